#include "scanoperation.h"

#include "receiver.h"
#include "receivercontrol.h"
#include "recorderlink.h"

#include <cctype>

namespace {

constexpr int ReplyWaitMs = 150;
constexpr int SkipResumeWaitMs = 75;
constexpr char StepUpByte = 0x1E;  // also skips the hit the receiver stopped on

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    const char lower = char(std::tolower(static_cast<unsigned char>(c)));
    if (lower >= 'a' && lower <= 'f')
        return lower - 'a' + 10;
    return -1;
}

// Leading hexadecimal digits of the text, 0 when there are none.
int hexNumber(std::string_view text)
{
    int value = 0;
    for (char c : text) {
        const int digit = hexDigit(c);
        if (digit < 0)
            break;
        value = value * 16 + digit;
    }
    return value;
}

} // namespace

int16_t PauseFromReply(std::string_view reply, int16_t pause)
{
    if (reply.size() < 3)
        return pause;
    std::string_view field = reply.substr(2, 2);
    while (!field.empty() && field.front() == ' ')
        field.remove_prefix(1);
    bool negative = false;
    if (!field.empty() && (field.front() == '-' || field.front() == '+')) {
        negative = field.front() == '-';
        field.remove_prefix(1);
    }
    int value = 0;
    bool any = false;
    for (char c : field) {
        if (c < '0' || c > '9')
            break;
        value = value * 10 + (c - '0');
        any = true;
    }
    if (!any)
        return pause;
    return int16_t(negative ? -value : value);
}

std::string ScanRecordText(std::string_view hit)
{
    const std::string_view digits = hit.size() > 7 ? hit.substr(7, 10) : std::string_view();
    const std::string_view level = hit.size() > 2 ? hit.substr(2, 2) : std::string_view();
    return "RECORD: " + FrequencyText(digits) + ", S" + std::to_string(hexNumber(level) / 4);
}

std::string RecordLengthText(int16_t pause)
{
    return pause >= 1 ? "LENGTH: " + std::to_string(pause) : std::string("LENGTH: 99");
}

std::string LinkEchoCommand(std::string_view letters, std::string reply)
{
    // ReadReply took the last byte; a CR LF receiver leaves its CR behind.
    while (!reply.empty() && (reply.back() == '\r' || reply.back() == '\n'))
        reply.pop_back();
    return std::string(letters) + " " + (reply.size() > 2 ? reply.substr(2) : std::string());
}

ScanOperation::ScanOperation(Receiver &rx, RecorderLink *recorder, PollTimerControl poll, QObject *parent)
    : QObject(parent)
    , m_rx(rx)
    , m_recorder(recorder)
    , m_poll(std::move(poll))
{
    connect(&m_rx, &Receiver::recordHit, this, &ScanOperation::record);
}

bool ScanOperation::waitStill(int ms, unsigned run)
{
    m_rx.channel.WaitMs(ms);
    return run == m_run;
}

bool ScanOperation::start(const std::vector<char> &banks)
{
    const unsigned run = m_run;
    CommandChannel &channel = m_rx.channel;
    m_rx.OperationMode = omScan;

    channel.SendCommand(m_rx.model == rmZELKAN ? "XP" : "TP");
    if (!waitStill(ReplyWaitMs, run))
        return false;
    m_pause = PauseFromReply(channel.ReadReply(), m_pause);

    if (banks.empty())
        return true;
    if (banks.size() == 1) {
        channel.SendCommand("ML0");
    } else {
        channel.FlushInput();
        channel.SendCommand("BM");
        if (!waitStill(ReplyWaitMs, run))
            return false;
        channel.SendCommand(LinkEchoCommand("BM", channel.ReadReply()));
        channel.SendCommand("BM " + std::string(banks.begin(), banks.end()));
        channel.SendCommand("ML1");
    }

    channel.SendCommand("MR" + std::string(1, banks.back()) + "00");
    if (!waitStill(ReplyWaitMs, run))
        return false;
    channel.FlushInput();

    channel.SendCommand("MG");
    if (!waitStill(ReplyWaitMs, run))
        return false;
    channel.FlushInput();

    m_rx.PollState = psListen;
    if (m_poll.start && !(m_poll.running && m_poll.running()))
        m_poll.start();
    m_rx.setReceiverPane("");
    m_rx.setActivityPane("Scanning...");
    return true;
}

void ScanOperation::skip()
{
    const unsigned run = m_run;
    if (m_recorder)
        m_recorder->SendToSonvira("STOP:");
    m_rx.channel.SendCommand(std::string(1, StepUpByte));
    if (!waitStill(ReplyWaitMs, run))
        return;
    m_rx.channel.SendCommand("MG");
    if (!waitStill(SkipResumeWaitMs, run))
        return;
    m_rx.channel.FlushInput();
    m_rx.setReceiverPane("");
    m_rx.setActivityPane("Scanning...");
}

void ScanOperation::pass()
{
    const unsigned run = m_run;
    m_rx.channel.SendCommand("MP");
    if (!waitStill(ReplyWaitMs, run))
        return;
    m_rx.channel.SendCommand("MG");
    m_rx.setActivityPane("Scanning...");
}

void ScanOperation::stop()
{
    end("Stopped!");
}

void ScanOperation::close()
{
    end("");
}

void ScanOperation::end(const char *activity)
{
    ++m_run;
    m_rx.OperationMode = omNone;
    // Nothing listens any more: the poll step only empties its accumulator.
    m_rx.PollState = psIdle;
    if (m_poll.kill)
        m_poll.kill();
    if (m_recorder)
        m_recorder->SendToSonvira("STOP:");
    m_rx.channel.SendCommand("RF");
    m_rx.channel.WaitMs(ReplyWaitMs);
    RefreshStatus(m_rx, "");
    m_rx.setActivityPane(activity);
}

void ScanOperation::record(const std::string &hit)
{
    if (m_rx.OperationMode != omScan || !m_recorder || !m_recorder->isOpen())
        return;
    m_recorder->SendToSonvira(ScanRecordText(hit));
    m_recorder->SendToSonvira(RecordLengthText(m_pause));
}
