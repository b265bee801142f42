#include "searchtransfer.h"

#include "itemreader.h"
#include "receiver.h"
#include "receivercontent.h"
#include "searchbank.h"

namespace {
constexpr std::size_t shortestReply = 31;
} // namespace

namespace {

// The reply to "SR" + bank: the bank character alone (an empty bank), or a bank with
// its fields; two replies run together are refused.
ReplyMatch bankReplyOf(char bank)
{
    return [bank](std::string_view line) {
        if (line.size() < 3 || line.substr(0, 2) != "SR" || line[2] != bank)
            return false;
        if (line.size() == 3)
            return true;
        // The search stops at " TT" because the text behind it may itself contain "SR" or " SL". A
        // second "SR" from index 2 on means another reply has run into this one.
        const std::string_view fields = line.substr(0, line.find(" TT"));
        return line.size() >= shortestReply && fields.find("SR", 2) == std::string_view::npos
            && fields.find(" SL") != std::string_view::npos;
    };
}

} // namespace

void SearchGetLoop(TransferContext &ctx)
{
    const LineFormat format = FormatOf(ctx.rx);
    ReceiverContent &content = ReceiverContent::of(ctx.rx);
    content.beginRead(dkSearch, ctx.state.LineCount);
    GetItems(ctx, {"Bank", "banks"}, 1, [&](ItemReader &reader, int i) {
        const char bank = BankChar(format.model, i);
        const std::string reply =
            reader.read(std::string(1, bank), std::string("SR") + bank, StandardWaitMs, bankReplyOf(bank));
        // "SRA" alone is an empty bank; no reply keeps the line.
        if (reply.size() >= shortestReply) {
            const StoredLine line = StoredBankFromFile(RebuildSearchReply(reply), format);
            content.heard(i, line.text, line.record);
            StoreLine(ctx, i, line);
        } else if (reply == std::string("SR") + bank) {
            const std::string empty = EmptyLine(dkSearch, format.model, i);
            content.heard(i, empty);
            StoreLine(ctx, i, empty);
        }
        return i + 1;
    });
    content.endRead();
}

ReplyMatch SearchReplyOf(char bank)
{
    return bankReplyOf(bank);
}

void SearchSendLoop(TransferContext &ctx)
{
    Receiver &rx = ctx.rx;
    const LineFormat format = FormatOf(rx);
    const int total = ctx.state.LineCount;
    for (int i = 0; i < total; ++i) {
        ctx.progress(ProgressText("Bank", i + 1, total), i, total);
        const bool stop = TransferItem(ctx, i, [&] {
            const SearchBankInfo info = BankAt(ctx.lines, i);
            if (info.isEmpty())
                return;
            rx.channel.SendCommand(SearchSetCommand(info, format));
            rx.channel.WaitMs(StandardWaitMs);
        });
        if (stop || LineFailed(rx))
            break;
    }
    if (LineFailed(rx))
        ctx.report = SendStoppedByLine(rx);
    rx.channel.FlushInput();
}

bool SearchGet(LineStore &lines, ViewState &state, Receiver &rx, ui::Questions *questions, ProgressWindows *windows)
{
    return TransferFrame(TransferDirection::Get, lines, state, rx, questions, windows, SearchGetLoop);
}

bool SearchSend(LineStore &lines, ViewState &state, Receiver &rx, ui::Questions *questions, ProgressWindows *windows)
{
    return TransferFrame(TransferDirection::Send, lines, state, rx, questions, windows, SearchSendLoop);
}
