#include "transferframe.h"

#include "questions.h"
#include "itemreader.h"
#include "receiver.h"

namespace {
const char *const cancelText = "Click on cancel to abort...";
}

const char *TransferQuestion(TransferDirection direction)
{
    return direction == TransferDirection::Get
        ? "Warning: THIS WILL OVERWRITE THE CURRENT FILE!\n Are you sure you want to continue?"
        : "Warning: THIS WILL OVERWRITE DATA IN YOUR RADIO!\n Are you sure you want to continue?";
}

const char *TransferCaption(TransferDirection direction)
{
    return direction == TransferDirection::Get ? "File|Get from RX..." : "File|Send to RX...";
}

bool TransferFrame(TransferDirection direction, LineStore &lines, ViewState &state, Receiver &rx,
                   ui::Questions *questions, ProgressWindows *windows, const TransferLoop &loop)
{
    return TransferFrame(direction, TransferQuestion(direction), lines, state, rx, questions, windows, loop);
}

bool TransferFrame(TransferDirection direction, const std::string &question, LineStore &lines, ViewState &state,
                   Receiver &rx, ui::Questions *questions, ProgressWindows *windows, const TransferLoop &loop)
{
    // Inside another conversation (a click during a direct control's wait) the transfer
    // does not start: the user asks again once the line is free.
    const LinkLease lease = rx.session.take(Conversation::Transfer);
    if (!lease)
        return false;
    const int answer = ui::MessageBox(questions, question, TransferCaption(direction),
                                      ui::mbYesNoCancel, ui::iconStop);
    bool ran = false;
    if (answer == ui::idYes) {
        state.ViewIdle = 0;
        rx.operation().clearAbort();
        if (windows)
            windows->showCancel(cancelText);
        TransferContext ctx{lines, state, rx, windows, questions, false, {}};
        if (loop)
            loop(ctx);
        if (windows)
            windows->closeCancel();
        // A Get that read nothing new leaves the document as it was: nothing to save.
        if (direction == TransferDirection::Get && ctx.changed)
            state.DirtyFlag = 1;
        if (!ctx.report.empty())
            ui::MessageBox(questions, ctx.report, TransferCaption(direction), ui::mbOk, ui::iconExclamation);
        state.ViewIdle = 1;
        lines.clearSelection();
        lines.select(0);
        ran = true;
    }
    return ran;
}

std::string LineFailure(const Receiver &rx)
{
    // A closed port is tested first, so a lost line is named as lost even if it was also held.
    if (!rx.channel.isOpen())
        return "the line to the receiver was lost";
    if (rx.channel.lineHeld())
        return "the receiver held the line (XOFF) for too long";
    return {};
}

std::string SendStoppedByLine(const Receiver &rx)
{
    return "Send to RX stopped: " + LineFailure(rx) + "; nothing more was sent.";
}

bool TransferItem(TransferContext &ctx, int i, const std::function<void()> &exchange)
{
    ctx.lines.select(i);
    exchange();
    ctx.lines.setSelected(i, false);
    return ctx.rx.operation().abortRequested() || ctx.rx.session.cancelRequested();
}

void StoreLine(TransferContext &ctx, int i, const std::string &line)
{
    StoreLine(ctx, i, StoredLine{line, ctx.lines.parser() ? ctx.lines.parser()(line) : std::nullopt});
}

void StoreLine(TransferContext &ctx, int i, const StoredLine &line)
{
    // A document with lines deleted gets the item appended where it belongs.
    if (i < ctx.lines.count()) {
        const LineRecord *record = ctx.lines.record(i);
        const bool sameRecord = record ? line.record && *line.record == *record : !line.record;
        if (ctx.lines.text(i) == line.text && sameRecord)
            return;
        SetLine(ctx.lines, i, line);
    } else if (i == ctx.lines.count()) {
        InsertLine(ctx.lines, i, line);
    } else {
        return;
    }
    ctx.changed = true;
}

void GetItems(TransferContext &ctx, const GetItemNouns &nouns, int linesPerItem,
              const std::function<int(ItemReader &reader, int i)> &exchange)
{
    const int total = ctx.state.LineCount;
    // Rounds up to count a last, partly filled item: 10 lines at 4 per item give 13 / 4 = 3.
    ItemReader reader(ctx.rx, (total + linesPerItem - 1) / linesPerItem);
    ctx.rx.channel.FlushInput();
    for (int i = 0; i < total;) {
        ctx.progress(ProgressText(nouns.progress, i + 1, total), i, total);
        int next = i + linesPerItem;
        const bool stop = TransferItem(ctx, i, [&] { next = exchange(reader, i); });
        // Tested before the user's stop, so items left over are counted as not reached when the
        // reader gives up, but not after a plain Cancel.
        if (reader.shouldStop()) {
            reader.notReached((total - i - 1) / linesPerItem);
            break;
        }
        if (stop)
            break;
        i = next;
    }
    // Every way out of the loop ends here; TransferFrame shows the text after closing the cancel
    // window, and shows nothing if it is empty.
    ctx.report = reader.report(nouns.report);
}
