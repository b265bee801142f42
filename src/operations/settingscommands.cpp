#include "settingscommands.h"

#include "decimaltext.h"
#include "ids.h"
#include "questions.h"
#include "receiver.h"
#include "settingranges.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

constexpr int BankClearWaitMs = 1000;
const char *const DeleteBankCaption = "Scan|Delete Bank";
const char *const NoReplyText = "The receiver did not answer, so its settings are unknown.\n"
                                "Nothing was sent. Check the receiver and Setup, Communications.";

// The queries behind a settings dialog. A value the receiver did not give is not made
// up: the dialog does not open, and nothing is written back.
class SettingReads
{
public:
    explicit SettingReads(Receiver &rx, int waitMs = StandardWaitMs) : m_rx(rx), m_waitMs(waitMs) {}
    // The reply to `query` (a reply starts with the query's letters); empty when none came.
    std::string operator()(const std::string &query)
    {
        QueryReply reply = m_rx.channel.Ask(query, m_waitMs, [&](std::string_view line) {
            return line.substr(0, 2) == std::string_view(query).substr(0, 2);
        });
        m_missing = m_missing || !reply.complete();
        return std::move(reply.text);
    }
    // True when every query had its reply; otherwise tells the user.
    bool answered(const std::string &area)
    {
        if (!m_missing)
            return true;
        ui::MessageBox(m_rx.messageQuestions(), NoReplyText, "ERROR: " + area, ui::mbOk, ui::iconExclamation);
        return false;
    }

private:
    Receiver &m_rx;
    int m_waitMs;
    bool m_missing = false;
};

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The value part of a reply: after the two letters, leading blanks skipped as "%d" does.
std::string_view valueText(std::string_view reply)
{
    // A reply of just the two letters has no value part; the number readers then give 0.
    if (reply.size() <= 2)
        return {};
    std::string_view value = reply.substr(2);
    while (!value.empty() && isSpace(value.front()))
        value.remove_prefix(1);
    return value;
}

int16_t saturate(long long value)
{
    constexpr long long low = std::numeric_limits<int16_t>::min();
    constexpr long long high = std::numeric_limits<int16_t>::max();
    return int16_t(value < low ? low : value > high ? high : value);
}

// 0 stands for "off" in these settings; anything else is kept inside the dialog's range.
int16_t offOrInRange(int value, const SettingRange &range)
{
    // With the Delay range, 0 stays 0, -3 becomes 1 and 120 becomes 99.
    return value == 0 ? int16_t(0) : range.clamp(value);
}

// The queries a model lacks leave their fields as they were, and are not written back.
void runExpert(Receiver &rx, const ReceiverProfile &profile, ExpertScope scope, const ExpertEditor &edit)
{
    CommandChannel &channel = rx.channel;
    const ExpertQueries &q = profile.expert(scope == ExpertScope::Scan);
    const int waitMs = profile.settingWaitMs;
    const std::string holdForm = profile.delayHold ? std::string(q.delay) + "FF" : std::string();

    if (profile.flushBeforeExpertReads)
        channel.FlushInput();
    ExpertOptions options;
    SettingReads read(rx, waitMs);
    if (!q.level.empty())
        options.level = ReplyInteger(read(std::string(q.level)));
    if (!q.audioSquelch.empty())
        options.audioSquelch = ReplyFlag(read(std::string(q.audioSquelch)), std::string(q.audioSquelch) + "0");
    options.delay = ReplyDelay(read(std::string(q.delay)), holdForm);
    options.freeTime = ReplyInteger(read(std::string(q.freeTime)));

    const std::string caption(q.caption);
    if (read.answered(caption) && edit && edit(profile.model, options, caption)) {
        const auto sendThenWait = [&](const std::string &command) {
            channel.SendCommand(command);
            channel.WaitMs(waitMs);
        };
        if (!q.level.empty())
            sendThenWait(SettingCommand(q.level, offOrInRange(options.level, ranges::Level)));
        if (!q.audioSquelch.empty())
            sendThenWait(std::string(q.audioSquelch) + (options.audioSquelch != 0 ? "1" : "0"));
        if (!holdForm.empty() && options.delay == DelayHold)
            sendThenWait(holdForm);
        else
            sendThenWait(SettingCommand(q.delay, offOrInRange(options.delay, ranges::Delay)));
        channel.SendCommand(SettingCommand2(q.freeTime, offOrInRange(options.freeTime, ranges::FreeTime)));
    }
    channel.WaitMs(waitMs);
    channel.FlushInput();
}

// The settings command's lease; empty, and the command refused, while another
// conversation is on the line. Not put off: its dialogs and windows belong to the
// moment it was chosen.
LinkLease settingsLease(Receiver &rx)
{
    return rx.session.take(Conversation::Settings);
}

} // namespace

int16_t ReplyInteger(std::string_view reply)
{
    std::string_view value = valueText(reply);
    bool negative = false;
    if (!value.empty() && (value.front() == '-' || value.front() == '+')) {
        negative = value.front() == '-';
        value.remove_prefix(1);
    }
    long long number = 0;
    bool digits = false;
    for (char c : value) {
        if (c < '0' || c > '9')
            break;
        digits = true;
        // Further digits are read but no longer counted. The number stays below 10,000,000, so a
        // long run of digits cannot overflow, and saturate() still turns it into 32767.
        if (number < 1000000)
            number = number * 10 + (c - '0');
    }
    if (!digits)
        return 0;
    return saturate(negative ? -number : number);
}

int16_t ReplyDelay(std::string_view reply, std::string_view holdForm)
{
    // Checked before the number is read, because the "FF" of a hold reply is not a decimal.
    if (!holdForm.empty() && reply.find(holdForm) != std::string_view::npos)
        return DelayHold;
    // A float, as "%f" reads it: 1.45 s must round as the receiver's own reading does.
    float seconds = 0.0f;
    if (ReadDecimal(valueText(reply), seconds).ec != std::errc() || !std::isfinite(seconds))
        return 0;
    // Adding a half and cutting rounds to the nearest tenth: 1.5 s gives 15.5 and so 15; 1.45 s, a
    // little above that as a float, gives 15 too.
    const double tenths = std::trunc(double(seconds) * 10.0 + 0.5);
    // A number above the range would otherwise come out as 255 and read as hold.
    if (tenths > ranges::Delay.high)
        return ranges::Delay.high;
    // The lower bound is applied while the value is still a double, since converting one that does
    // not fit a long long is undefined.
    return saturate(static_cast<long long>(std::max(tenths, double(std::numeric_limits<int16_t>::min()))));
}

int16_t ReplyFlag(std::string_view reply, std::string_view offForm)
{
    // An empty reply also reads as on. The callers rely on SettingReads::answered() to keep that
    // value from the editor.
    return reply.find(offForm) != std::string_view::npos ? 0 : 1;
}

std::string ReplyPassword(std::string_view reply)
{
    return reply.size() > 2 ? std::string(reply.substr(2, 4)) : std::string();
}

std::string SettingCommand(std::string_view letters, int value)
{
    return std::string(letters) + std::to_string(value);
}

std::string SettingCommand2(std::string_view letters, int value)
{
    // "%2d" with its leading blank turned into "0".
    std::string digits = std::to_string(value);
    // 7 becomes "07"; 12 and longer numbers stay as they are.
    if (digits.size() < 2)
        digits.insert(0, 2 - digits.size(), '0');
    return std::string(letters) + digits;
}

bool PasswordValid(std::string_view text)
{
    // The length is tested first, so an empty text fails here instead of passing the loop without
    // a single check.
    if (text.size() != 4)
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

void WipeSecret(std::string &text)
{
    // Writing through a volatile pointer keeps the compiler from dropping the zeros as dead
    // stores. clear() alone only resets the length and leaves the characters in the buffer.
    volatile char *bytes = text.data();
    for (std::size_t i = 0; i < text.size(); ++i)
        bytes[i] = '\0';
    text.clear();
}

char BankForCommand(int command)
{
    using namespace ids::cmd;
    // Each block maps by its offset: the third command of the upper-case block gives 'C', the
    // third of the digit block '2'.
    if (command >= DeleteBankFirstUpper && command < DeleteBankFirstUpper + 10)
        return char('A' + (command - DeleteBankFirstUpper));
    if (command >= DeleteBankFirstLower && command < DeleteBankFirstLower + 10)
        return char('a' + (command - DeleteBankFirstLower));
    if (command >= DeleteBankFirstDigit && command <= DeleteBankLast)
        return char('0' + (command - DeleteBankFirstDigit));
    // The null character, not the digit '0', which is a real bank. EraseBank() turns it away.
    return 0;
}

void RunExpertOptions(Receiver &rx, ExpertScope scope, const ExpertEditor &edit)
{
    const LinkLease lease = settingsLease(rx);
    if (!lease)
        return;
    if (const ReceiverProfile *profile = FindProfile(rx.model))
        runExpert(rx, *profile, scope, edit);
}

void RunPowerSave(Receiver &rx, const PowerSaveEditor &edit)
{
    const LinkLease lease = settingsLease(rx);
    if (!lease)
        return;
    CommandChannel &channel = rx.channel;
    PowerSaveOptions options;
    SettingReads read(rx);
    options.delay = ReplyInteger(read("PA"));
    options.cycle = ReplyInteger(read("PI"));
    if (read.answered("Power Save Options") && edit && edit(options, "Power Save Options")) {
        channel.SendCommand(SettingCommand2("PA", offOrInRange(options.delay, ranges::PowerDelay)));
        channel.WaitMs(StandardWaitMs);
        channel.SendCommand(SettingCommand("PI", ranges::PowerCycle.clamp(options.cycle)));
    }
    channel.WaitMs(StandardWaitMs);
    channel.FlushInput();
}

void RunPriorityInterval(Receiver &rx, const PriorityEditor &edit)
{
    const LinkLease lease = settingsLease(rx);
    if (!lease)
        return;
    CommandChannel &channel = rx.channel;
    SettingReads read(rx);
    int16_t interval = ReplyInteger(read("TI"));
    if (read.answered("Priority Scan Interval") && edit && edit(interval, "Priority Scan Interval"))
        channel.SendCommand(SettingCommand2("TI", ranges::Priority.clamp(interval)));
    channel.WaitMs(StandardWaitMs);
    channel.FlushInput();
}

void RunPassword(Receiver &rx, const PasswordEditor &edit)
{
    const LinkLease lease = settingsLease(rx);
    if (!lease)
        return;
    CommandChannel &channel = rx.channel;
    // Stale input goes before the query: a flush after it could take the reply with it.
    SettingReads read(rx);
    std::string reply = read("SN");
    std::string text = ReplyPassword(reply);
    WipeSecret(reply);
    // An invented password written back would lock the user out.
    if (!read.answered("Password")) {
        WipeSecret(text);
        return;
    }

    if (edit && edit(text, "Password", "Edit password") && PasswordValid(text)) {
        std::string command;
        command.reserve(2 + text.size());
        command += "SN";
        command += text;
        channel.SendCommand(command);
        WipeSecret(command);
    }
    WipeSecret(text);
}

void EraseBank(Receiver &rx, char bank)
{
    if (bank == 0 || BankLetters(rx.model).find(bank) == std::string_view::npos)
        return;
    CommandChannel &channel = rx.channel;
    {
        // 1.3 s of waits with the message loop alive: no transfer may start inside them.
        const LinkBusyGuard busy = settingsLease(rx);
        if (!busy)
            return;
        channel.SendCommand("MR");
        channel.WaitMs(StandardWaitMs);
        channel.SendCommand(std::string("BN") + bank);
        channel.WaitMs(StandardWaitMs);
        channel.SendCommand("MQ%%");
        channel.WaitMs(BankClearWaitMs);
        channel.FlushInput();
    }
    ui::MessageBox(rx.messageQuestions(), std::string("Bank ") + bank + " Erased!", DeleteBankCaption);
}

void EraseAllBanks(Receiver &rx, const NoticeCallbacks &notice)
{
    const std::string_view banks = BankLetters(rx.model);
    if (banks.empty())
        return;
    // A transfer owns the link: no question, nothing sent. The erase runs for seconds
    // with the message loop alive; a transfer started meanwhile would have its banks
    // erased under it.
    LinkBusyGuard busy = settingsLease(rx);
    if (!busy)
        return;
    const int answer = ui::MessageBox(
        rx.messageQuestions(),
        "Warning: THIS WILL DELETE ALL MEMORY DATA IN YOUR RADIO!\n Are you sure you want to continue?",
        DeleteBankCaption, ui::mbYesNoCancel, ui::iconStop);
    if (answer != ui::idYes)
        return;

    {
        CommandChannel &channel = rx.channel;
        if (notice.show)
            notice.show("Clearing all memory banks...");
        channel.SendCommand("MR");
        channel.WaitMs(StandardWaitMs);
        for (char bank : banks) {
            channel.SendCommand(std::string("BN") + bank);
            channel.WaitMs(StandardWaitMs);
            channel.SendCommand("MQ%%");
            channel.WaitMs(BankClearWaitMs);
        }
        if (notice.close)
            notice.close();
        channel.FlushInput();
    }
    busy.release();
    ui::MessageBox(rx.messageQuestions(), "All Banks Erased!", DeleteBankCaption);
}
