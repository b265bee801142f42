#include "memorytransfer.h"

#include "ids.h"
#include "questions.h"
#include "itemreader.h"
#include "memorychannel.h"
#include "receiver.h"
#include "receivercontent.h"
#include "sendchanges.h"
#include "receivercontrol.h"

namespace {
constexpr int getWaitMs = 250;
constexpr int bankClearWaitMs = 1000;
// At 175 ms each, 1000 filled channels spend 175 seconds in these waits alone.
constexpr int writeWaitMs = 175;
constexpr int emptyWaitMs = 10;
constexpr std::size_t shortestReply = 16;
} // namespace

namespace {

bool digitsAt(std::string_view line, std::size_t pos, std::size_t n)
{
    // The length is tested first, so a number cut off at the end of the line is refused and the
    // loop stays inside the text.
    if (pos + n > line.size())
        return false;
    for (std::size_t k = pos; k < pos + n; ++k)
        if (line[k] < '0' || line[k] > '9')
            return false;
    return true;
}

// The reply to "MR" + id: "MX" + id alone (an empty channel), or a channel with its
// frequency. Two replies run together (a cut-off one and the next) are refused.
ReplyMatch memoryReplyOf(const std::string &id)
{
    // The identifier is captured by copy, since the returned matcher is used after this call has
    // ended.
    return [id](std::string_view line) {
        if (line.substr(0, 2) != "MX" || line.substr(2, id.size()) != id)
            return false;
        if (line.size() == 2 + id.size())
            return true;
        // Longer than "MXA05" but under 16 characters is a channel cut off on the way.
        if (line.size() < shortestReply)
            return false;
        const std::string_view fields = line.substr(0, line.find(" TM"));  // the comment may hold anything
        // "MXA05 RF01455MXA06 RF0145600000" holds a second MX and is refused. The search starts at
        // 2 to pass over the reply's own.
        if (fields.find("MX", 2) != std::string_view::npos)
            return false;
        const auto rf = fields.find(" RF");
        return rf != std::string_view::npos && digitsAt(line, rf + 3, 10);
    };
}

// A reply that goes on past "MX" + id holds a channel: none is shorter than its fields
// up to the attenuator, the file form's "MXA05 RF0145500000 ST01250 MD1 AT0" with the
// characters the file form leaves out of the reply. The same for every channel.
std::size_t shortestChannelReply(ReceiverModel model, std::size_t idLength)
{
    std::size_t length = 2 + idLength + std::string_view(" RF0145500000 ST01250 MD1 AT0").size();
    for (const ReplyCut &cut : ProfileOrDefault(model).memoryReplyCuts)
        length += cut.length;
    return length;
}

ReplyLength memoryReplyLengthOf(const std::string &id, std::size_t channelReply)
{
    return [id, channelReply](std::string_view partial) -> std::size_t {
        const std::size_t empty = 2 + id.size();
        if (partial.size() <= empty || partial.substr(0, 2) != "MX" || partial.substr(2, id.size()) != id)
            return 0;
        return channelReply;
    };
}

// Cancel once banks are cleared: stopping leaves the receiver partly written.
bool confirmStop(TransferContext &ctx, const std::string &state)
{
    const int answer = ui::MessageBox(ctx.questions, "Stop sending now?\n" + state + "\nYes stops here; No goes on sending.",
                                      TransferCaption(TransferDirection::Send), ui::mbYesNo, ui::iconQuestion);
    if (answer == ui::idYes)
        return true;
    ctx.rx.operation().clearAbort();
    return false;
}

std::string writtenState(int written, const std::string &lastId, ReceiverModel model, int cleared)
{
    if (lastId.empty() && cleared == 0)
        return "No channel is written yet and no bank is cleared.";
    // With 0 already handled above, cleared is at least 1 here, so cleared - 1 names a bank.
    if (lastId.empty() && cleared < BankCount(model))
        return std::string("No channel is written yet: banks ") + BankChar(model, 0) + " to " +
               BankChar(model, cleared - 1) + " are cleared in the receiver, the others are as they were.";
    if (lastId.empty())
        return "No channel is written yet: every bank is cleared in the receiver.";
    // The count can be lower than the position of lastId, which also moves over empty channels:
    // ten channels done with three of them empty report 7.
    return std::to_string(written) + " channels up to " + lastId +
           " are written; every channel after " + lastId + " is now empty in the receiver.";
}

// A line that holds no more than an identifier: an empty channel.
bool isEmptyChannelLine(std::string_view line)
{
    while (!line.empty() && line.back() == ' ')
        line.remove_suffix(1);
    return line.size() <= 3;
}

} // namespace

bool SendsAsChannel(const MemoryChannelInfo &info)
{
    // Text that is no frequency (pasted words in the frequency columns) reads as an
    // empty channel, so it is not sent as one.
    return !info.isEmpty();
}

MemorySendCount CountMemorySend(const LineStore &lines, const ViewState &state, const LineFormat &format)
{
    MemorySendCount count;
    for (int i = 0; i < lines.count(); ++i) {
        const std::string line = lines.text(i);
        if (i < state.LineCount && SendsAsChannel(ChannelAt(lines, i, format)))
            ++count.channels;
        else if (!isEmptyChannelLine(line))
            ++count.notSent;
    }
    return count;
}

std::string MemorySendQuestion(const MemorySendCount &count)
{
    std::string text = TransferQuestion(TransferDirection::Send);
    if (count.notSent == 0)
        return text;
    return text + "\n\n" + std::to_string(count.channels) + (count.channels == 1 ? " channel" : " channels")
        + " will be written; " + std::to_string(count.notSent) + (count.notSent == 1 ? " line is" : " lines are")
        + " not a channel and will not be sent.";
}

const char *const NoChannelToSendText =
    "The document holds no channel: Send to RX would only clear the receiver's memory.\n"
    "Nothing is sent. To empty the receiver, use Scan, Delete Bank.";

bool MemorySendAllowed(const LineStore &lines, const ViewState &state, const Receiver &rx, ui::Questions *questions)
{
    if (rx.LinkBusy())
        return false;
    if (CountMemorySend(lines, state, FormatOf(rx)).channels > 0)
        return true;
    ui::MessageBox(questions, NoChannelToSendText, TransferCaption(TransferDirection::Send), ui::mbOk, ui::iconStop);
    return false;
}

void ClearMemoryBank(Receiver &rx, char bank)
{
    rx.channel.SendCommand(std::string("BN") + bank);
    rx.channel.WaitMs(StandardWaitMs);
    // A clear behind a select that did not go out would empty the bank selected before.
    if (!LineFailed(rx)) {
        rx.channel.SendCommand("MQ%%");
        rx.channel.WaitMs(bankClearWaitMs);
    }
    rx.channel.FlushInput();
}

ReplyMatch MemoryReplyOf(const std::string &id)
{
    return memoryReplyOf(id);
}

void MemoryGetLoop(TransferContext &ctx)
{
    const LineFormat format = FormatOf(ctx.rx);
    ReceiverContent &content = ReceiverContent::of(ctx.rx);
    content.beginRead(dkMemory, ctx.state.LineCount);
    const std::size_t channelReply = shortestChannelReply(format.model, ChannelId(format.model, 0).size());
    GetItems(ctx, {"Channel", "channels"}, 1, [&](ItemReader &reader, int i) {
        const std::string id = ChannelId(format.model, i);
        const ReplyMatch match = memoryReplyOf(id);
        const ReplyLength replyLength = memoryReplyLengthOf(id, channelReply);
        const std::string reply = reader.read(id, [&] {
            return ctx.rx.channel.Ask("MR" + id, getWaitMs, match, 80, replyLength);
        });
        // "MXA05" says the channel is empty: a line kept from before would be sent back as
        // a channel the receiver does not hold. No reply keeps the line (and is counted).
        if (reply.size() >= shortestReply) {
            const StoredLine line = StoredChannelFromFile(RebuildMemoryReply(reply, format.model), format);
            content.heard(i, line.text, line.record);
            StoreLine(ctx, i, line);
        } else if (reply == "MX" + id) {
            const std::string empty = EmptyLine(dkMemory, format.model, i);
            content.heard(i, empty);
            StoreLine(ctx, i, empty);
        }
        return i + 1;
    });
    content.endRead();
}

void MemorySendLoop(TransferContext &ctx)
{
    Receiver &rx = ctx.rx;
    const LineFormat format = FormatOf(rx);
    const int banks = BankCount(format.model);
    const int total = ctx.state.LineCount;
    if (ctx.windows)
        ctx.windows->showNotice("Clearing memories then sending data...");
    rx.channel.SendCommand("MR");
    bool stopped = false;
    int cleared = 0;
    for (int b = 0; b < banks && !stopped; ++b) {
        const char bank = BankChar(format.model, b);
        ctx.progress("Clearing bank " + std::string(1, bank) + " (" + std::to_string(b + 1) + " of " +
                         std::to_string(banks) + ")",
                     b, banks);
        ClearMemoryBank(rx, bank);
        if (!LineFailed(rx))
            cleared = b + 1;
        stopped = LineFailed(rx) ||
                  (rx.operation().abortRequested() && confirmStop(ctx, writtenState(0, {}, format.model, cleared)));
    }
    if (ctx.windows)
        ctx.windows->closeNotice();
    int written = 0;
    std::string lastId;
    WriteVerifier verifier(rx, VerifyAsItGoes(rx));
    for (int i = 0; i < total && !stopped; ++i) {
        ctx.progress(ProgressText("Channel", i + 1, total), i, total);
        const bool stop = TransferItem(ctx, i, [&] {
            const MemoryChannelInfo info = ChannelAt(ctx.lines, i, format);
            if (SendsAsChannel(info)) {
                const std::string command = MemoryWriteCommand(info, format);
                verifier.write(info.identifier, command, writeWaitMs, MemoryReadBack(info.identifier, command, format));
                if (!LineFailed(rx))
                    ++written;
            } else {
                rx.channel.WaitMs(emptyWaitMs);
            }
        });
        if (!LineFailed(rx))
            lastId = ChannelId(format.model, i);
        if (i + 1 < total)
            stopped = LineFailed(rx) || (stop && confirmStop(ctx, writtenState(written, lastId, format.model, cleared)));
    }
    if (stopped) {
        const std::string why = LineFailed(rx) ? SendStoppedByLine(rx) : "Send to RX stopped.";
        ctx.report = why + '\n' + writtenState(written, lastId, format.model, cleared) +
                     "\nThe document is unchanged: Send to RX again writes every channel.";
    }
    if (const std::string verified = verifier.report("channels"); !verified.empty())
        ctx.report += (ctx.report.empty() ? "" : "\n") + verified;
    rx.channel.FlushInput();
    // A Send that went through leaves the receiver holding the document.
    if (!stopped && !LineFailed(rx) && verifier.notConfirmed().empty()) {
        std::vector<std::optional<LineRecord>> records;
        std::vector<std::string> target = MemoryTarget(ctx.lines, total, format, nullptr, nullptr, &records);
        ReceiverContent::of(rx).record(dkMemory, std::move(target), "written by the last Send", std::move(records));
    }
}

bool MemoryGet(LineStore &lines, ViewState &state, Receiver &rx, ui::Questions *questions, ProgressWindows *windows)
{
    return TransferFrame(TransferDirection::Get, lines, state, rx, questions, windows, MemoryGetLoop);
}

bool MemorySend(LineStore &lines, ViewState &state, Receiver &rx, ui::Questions *questions, ProgressWindows *windows)
{
    if (!MemorySendAllowed(lines, state, rx, questions))
        return false;
    const std::string question = MemorySendQuestion(CountMemorySend(lines, state, FormatOf(rx)));
    return TransferFrame(TransferDirection::Send, question, lines, state, rx, questions, windows, MemorySendLoop);
}

std::string TunePart(const std::string &writeCommand)
{
    // From "RF" up to and including the attenuator digit; a six-digit step (100 kHz
    // and up) makes the command one character longer than the fixed 28.
    const auto rf = writeCommand.find(" RF");
    // The write command of an empty channel has no RF field, so there is nothing to tune to.
    if (rf == std::string::npos)
        return {};
    const auto at = writeCommand.find(" AT", rf);
    // at + 4 is one past the attenuator digit. "MXA05 RF0145500000 ST12500 MD1 AT0 TMBBC" has "
    // RF" at 5 and " AT" at 30, so end is 34 and the 28 characters from 6 are returned, without
    // identifier and comment.
    const std::size_t end = at == std::string::npos ? writeCommand.size() : std::min(writeCommand.size(), at + 4);
    return writeCommand.substr(rf + 1, end - rf - 1);
}

bool TuneToChannel(const LineStore &lines, Receiver &rx)
{
    // Refused inside another conversation: the user double-clicks again.
    const LinkLease lease = rx.session.take(Conversation::Control);
    if (!lease)
        return false;
    const LineFormat format = FormatOf(rx);
    const MemoryChannelInfo info = ChannelAt(lines, lines.focus(), format);
    if (!info.isEmpty()) {
        rx.channel.SendCommand(TunePart(MemoryWriteCommand(info, format)));
        rx.channel.WaitMs(StandardWaitMs);
        rx.channel.FlushInput();
    }
    rx.setAutoMode(0);
    rx.setButtonDown(ids::cmd::Attenuator, info.attenuator != 0);
    RefreshStatus(rx, info.comment);
    return true;
}
