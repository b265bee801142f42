#include "searchtransfer.h"

#include "receiver.h"
#include "searchbank.h"

namespace {
constexpr int bankWaitMs = 150;
constexpr std::size_t shortestReply = 31;
} // namespace

void SearchGetLoop(TransferContext &ctx)
{
    Receiver &rx = ctx.rx;
    const LineFormat format = FormatOf(rx);
    rx.channel.FlushInput();
    for (int i = 0; i < ctx.state.LineCount; ++i) {
        const bool stop = TransferItem(ctx, i, [&] {
            const char bank = BankChar(format.model, i);
            const std::string reply = rx.channel.Query(std::string("SR") + bank, bankWaitMs);
            // A late reply belongs to another bank; the line keeps its content.
            if (reply.size() < shortestReply || reply[2] != bank)
                return;
            const std::string line = BankLineFromFile(RebuildSearchReply(WithoutLineEnd(reply)), format);
            if (i < ctx.lines.count())
                ctx.lines.setText(i, line);
            else if (i == ctx.lines.count())
                ctx.lines.append(line);
        });
        if (stop)
            break;
    }
}

void SearchSendLoop(TransferContext &ctx)
{
    Receiver &rx = ctx.rx;
    const LineFormat format = FormatOf(rx);
    for (int i = 0; i < ctx.state.LineCount; ++i) {
        const bool stop = TransferItem(ctx, i, [&] {
            const SearchBankInfo info = ParseBankLine(ctx.lines.text(i));
            if (info.isEmpty())
                return;
            rx.channel.SendCommand(SearchSetCommand(info, format));
            rx.channel.WaitMs(bankWaitMs);
        });
        if (stop)
            break;
    }
    rx.channel.FlushInput();
}

bool SearchGet(LineStore &lines, ViewState &state, Receiver &rx, QWidget *owner, ProgressWindows *windows)
{
    return TransferFrame(TransferDirection::Get, lines, state, rx, owner, windows, SearchGetLoop);
}

bool SearchSend(LineStore &lines, ViewState &state, Receiver &rx, QWidget *owner, ProgressWindows *windows)
{
    return TransferFrame(TransferDirection::Send, lines, state, rx, owner, windows, SearchSendLoop);
}
