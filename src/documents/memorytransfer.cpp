#include "memorytransfer.h"

#include "ids.h"
#include "memorychannel.h"
#include "receiver.h"
#include "receivercontrol.h"

namespace {
constexpr int getWaitMs = 250;
constexpr int bankSelectWaitMs = 150;
constexpr int bankClearWaitMs = 1000;
constexpr int writeWaitMs = 175;
constexpr int emptyWaitMs = 10;
constexpr std::size_t shortestReply = 16;
} // namespace

void MemoryGetLoop(TransferContext &ctx)
{
    Receiver &rx = ctx.rx;
    const LineFormat format = FormatOf(rx);
    rx.channel.FlushInput();
    for (int i = 0; i < ctx.state.LineCount; ++i) {
        const bool stop = TransferItem(ctx, i, [&] {
            const std::string id = ChannelId(format.model, i);
            const std::string reply = rx.channel.Query("MR" + id, getWaitMs);
            // A reply that came too late for its own query answers another channel:
            // taking it would shift every following line.
            if (reply.size() < shortestReply || reply.compare(2, id.size(), id) != 0)
                return;
            const std::string line = ChannelLineFromFile(RebuildMemoryReply(WithoutLineEnd(reply), format.model), format);
            // A document with lines deleted gets the channel appended where it belongs.
            if (i < ctx.lines.count())
                ctx.lines.setText(i, line);
            else if (i == ctx.lines.count())
                ctx.lines.append(line);
        });
        if (stop)
            break;
    }
}

void MemorySendLoop(TransferContext &ctx)
{
    Receiver &rx = ctx.rx;
    const LineFormat format = FormatOf(rx);
    if (ctx.windows)
        ctx.windows->showNotice("Clearing memories then sending data...");
    rx.channel.SendCommand("MR");
    bool aborted = false;
    for (int b = 0; b < BankCount(format.model) && !aborted; ++b) {
        rx.channel.SendCommand(std::string("BN") + BankChar(format.model, b));
        rx.channel.WaitMs(bankSelectWaitMs);
        rx.channel.SendCommand("MQ%%");
        rx.channel.WaitMs(bankClearWaitMs);
        rx.channel.FlushInput();
        aborted = rx.AbortRequested != 0;
    }
    if (ctx.windows)
        ctx.windows->closeNotice();
    if (!aborted) {
        for (int i = 0; i < ctx.state.LineCount; ++i) {
            const bool stop = TransferItem(ctx, i, [&] {
                const MemoryChannelInfo info = ParseChannelLine(ctx.lines.text(i), format);
                if (!info.isEmpty()) {
                    rx.channel.SendCommand(MemoryWriteCommand(info, format));
                    rx.channel.WaitMs(writeWaitMs);
                } else {
                    rx.channel.WaitMs(emptyWaitMs);
                }
            });
            if (stop)
                break;
        }
    }
    rx.channel.FlushInput();
}

bool MemoryGet(LineStore &lines, ViewState &state, Receiver &rx, QWidget *owner, ProgressWindows *windows)
{
    return TransferFrame(TransferDirection::Get, lines, state, rx, owner, windows, MemoryGetLoop);
}

bool MemorySend(LineStore &lines, ViewState &state, Receiver &rx, QWidget *owner, ProgressWindows *windows)
{
    return TransferFrame(TransferDirection::Send, lines, state, rx, owner, windows, MemorySendLoop);
}

std::string TunePart(const std::string &writeCommand)
{
    // From "RF" up to and including the attenuator digit; a six-digit step (100 kHz
    // and up) makes the command one character longer than the fixed 28.
    const auto rf = writeCommand.find(" RF");
    if (rf == std::string::npos)
        return {};
    const auto at = writeCommand.find(" AT", rf);
    const std::size_t end = at == std::string::npos ? writeCommand.size() : std::min(writeCommand.size(), at + 4);
    return writeCommand.substr(rf + 1, end - rf - 1);
}

bool TuneToChannel(const LineStore &lines, Receiver &rx)
{
    if (rx.LinkBusy)
        return false;
    const LineFormat format = FormatOf(rx);
    const MemoryChannelInfo info = ParseChannelLine(lines.text(lines.focus()), format);
    if (!info.isEmpty()) {
        rx.channel.SendCommand(TunePart(MemoryWriteCommand(info, format)));
        rx.channel.WaitMs(150);
        rx.channel.FlushInput();
    }
    rx.AutoMode = 0;
    rx.setButtonDown(ids::cmd::Attenuator, info.attenuator != 0);
    RefreshStatus(rx, info.comment);
    return true;
}
