#include "autotransfer.h"

#include "autoline.h"
#include "questions.h"
#include "itemreader.h"
#include "passfile.h"
#include "receiver.h"
#include "receivercontent.h"

namespace {
constexpr int dumpWaitMs = 1000;
constexpr std::size_t dumpBuffer = 500;
constexpr int writeWaitMs = 175;
constexpr int entriesPerDump = 8;
const char *const accessCommand = "KPV9D4";
const char *const sendCaption = "File|Send to RX...";

void showCheckFailure(LineStore &lines, const AutoCheckResult &result, ui::Questions *questions)
{
    ui::MessageBox(questions, AutoCheckMessage(result.code, result.position), AutoCheckCaption, ui::mbOk,
                   ui::iconExclamation);
    lines.clearSelection();
    lines.select(result.position);
}

// Blocks are named by their entries in the report: "16-23".
std::string blockId(int k)
{
    return std::to_string(k) + '-' + std::to_string(k + entriesPerDump - 1);
}

void aborted(ui::Questions *questions, const char *caption)
{
    ui::MessageBox(questions, "Aborted!", caption, ui::mbOk, ui::iconExclamation);
}
} // namespace

void AutoGetBlock(TransferContext &ctx, ItemReader &reader, int k)
{
    const ReceiverModel model = ctx.state.model;
    CommandChannel &channel = ctx.rx.channel;
    const std::string reply = reader.read(blockId(k), [&] {
        // A late or broken dump of the last query must not start this one.
        channel.FlushInput();
        QueryReply answer;
        answer.text = channel.Query(AutoDumpCommand(model, k), dumpWaitMs, ReplyShape::DumpLines, dumpBuffer,
                                    AutoDumpShortestLine(model));
        answer.status = AutoDumpComplete(answer.text, k, model) ? ReplyStatus::Complete
                        : answer.text.empty()                   ? ReplyStatus::None
                                                                : ReplyStatus::Incomplete;
        return answer;
    });
    if (reply.empty())
        return;
    // The bytes as they are, for Send Changes: the decoded line drops digits.
    ReceiverContent &content = ReceiverContent::of(ctx.rx);
    const auto held = AutoHeldCommands(reply, k, model);
    for (int j = 0; j < entriesPerDump; ++j)
        if (held[std::size_t(j)])
            content.heard(k + j, *held[std::size_t(j)]);
    const auto entries = DecodeAutoDump(reply, k, model);
    for (int j = 0; j < entriesPerDump; ++j) {
        const int i = k + j;
        if (entries[std::size_t(j)] && i < ctx.state.LineCount && i < ctx.lines.count())
            StoreLine(ctx, i, *entries[std::size_t(j)]);
    }
}

void AutoSendItem(TransferContext &ctx, const std::string &command)
{
    // No reply is read here. The fixed wait paces the writes, so 100 entries take about 17.5
    // seconds.
    ctx.rx.channel.SendCommand(command);
    ctx.rx.channel.WaitMs(writeWaitMs);
}

void AutoGetLoop(TransferContext &ctx)
{
    ReceiverContent &content = ReceiverContent::of(ctx.rx);
    content.beginRead(dkAuto, ctx.state.LineCount);
    ctx.rx.channel.SendCommand(accessCommand);
    ctx.rx.channel.WaitMs(StandardWaitMs);
    GetItems(ctx, {"Entry", "blocks of eight entries"}, entriesPerDump, [&](ItemReader &reader, int k) {
        AutoGetBlock(ctx, reader, k);
        return k + entriesPerDump;
    });
    content.endRead();
}

void AutoSendLoop(TransferContext &ctx, const std::vector<std::string> &commands)
{
    Receiver &rx = ctx.rx;
    rx.channel.SendCommand(accessCommand);
    int written = 0;
    for (int i = 0; i < int(commands.size()) && !LineFailed(rx); ++i) {
        const bool stop = TransferItem(ctx, i, [&] { AutoSendItem(ctx, commands[std::size_t(i)]); });
        if (LineFailed(rx))
            break;
        written = i + 1;
        if (stop)
            break;
    }
    if (LineFailed(rx))
        ctx.report = AutoSendStoppedReport(rx, written);
    rx.channel.FlushInput();
    // A Send that went through leaves the receiver holding exactly these bytes.
    if (!LineFailed(rx) && written == int(commands.size()))
        ReceiverContent::of(rx).record(dkAuto, commands, "written by the last Send");
}

std::string AutoSendStoppedReport(const Receiver &rx, int written)
{
    return SendStoppedByLine(rx) + '\n' +
           (written == 0 ? std::string("No entry is written yet")
                         : "The first " + std::to_string(written) + (written == 1 ? " entry is" : " entries are") +
                               " written") +
           "; the others keep what the receiver held.\nThe document is unchanged: Send to RX again writes every entry.";
}

bool AutoCheck(LineStore &lines, ViewState &state, const Receiver &rx, ui::Questions *questions)
{
    if (rx.LinkBusy())
        return false;
    const AutoCheckResult result = CheckAutoLines(lines, state.LineCount, FormatOf(rx));
    if (result.code != acPassed) {
        showCheckFailure(lines, result, questions);
        return false;
    }
    lines.clearSelection();
    lines.select(0);
    state.NotChecked = 0;
    ui::MessageBox(questions, "No errors found in auto mode data", "Auto mode check", ui::mbOk, ui::iconInformation);
    return true;
}

bool AutoRenumber(LineStore &lines, ViewState &state, const Receiver &rx)
{
    if (rx.LinkBusy())
        return false;
    for (int i = 0; i < state.LineCount && i < lines.count(); ++i) {
        const std::string old = lines.text(i);
        const auto comma = old.find(',');
        lines.setText(i, std::to_string(i) + ',' + (comma == std::string::npos ? std::string() : old.substr(comma + 1)));
    }
    state.DirtyFlag = 1;
    lines.clearSelection();
    lines.select(0);
    return true;
}

bool AutoGet(LineStore &lines, ViewState &state, Receiver &rx, ui::Questions *questions, ProgressWindows *windows)
{
    bool complete = false;
    bool changed = false;
    const bool ran = TransferFrame(TransferDirection::Get, lines, state, rx, questions, windows, [&](TransferContext &ctx) {
        PadToLineCount(ctx.lines, ctx.state);
        AutoGetLoop(ctx);
        complete = ctx.report.empty() && !ctx.rx.operation().abortRequested();
        changed = ctx.changed;
    });
    // Only the whole table as the receiver holds it counts as checked; a part of it
    // beside lines from before has never been through the check.
    if (ran && complete)
        state.NotChecked = 0;
    else if (ran && changed)
        state.NotChecked = 1;
    return ran;
}

std::optional<std::vector<std::string>> AutoCheckedCommands(LineStore &lines, ViewState &state, const Receiver &rx,
                                                            ui::Questions *questions, const char *caption)
{
    if (state.NotChecked) {
        const int answer = ui::MessageBox(questions, "Data is not checked.\n Do you want to check it before sending?",
                                          caption, ui::mbYesNoCancel, ui::iconStop);
        if (answer == ui::idYes)
            AutoCheck(lines, state, rx, questions);
        if (answer == ui::idCancel || state.NotChecked) {
            aborted(questions, caption);
            return std::nullopt;
        }
    }
    const LineFormat format = FormatOf(rx);
    std::vector<std::string> commands;
    for (int i = 0; i < state.LineCount; ++i) {
        const std::string line = i < lines.count() ? lines.text(i) : std::to_string(i) + ",";
        const AutoEncoding encoding = EncodeAutoLine(line, i, format, state.LineCount);
        if (encoding.code != acPassed) {
            // Lines a Get kept (their block did not answer) were never checked.
            showCheckFailure(lines, {encoding.code, i}, questions);
            state.NotChecked = 1;
            aborted(questions, caption);
            return std::nullopt;
        }
        commands.push_back(encoding.command);
    }
    return commands;
}

bool AutoSend(LineStore &lines, ViewState &state, Receiver &rx, ui::Questions *questions, ProgressWindows *windows)
{
    if (rx.LinkBusy())
        return false;
    const auto commands = AutoCheckedCommands(lines, state, rx, questions, sendCaption);
    if (!commands)
        return false;
    return TransferFrame(TransferDirection::Send, lines, state, rx, questions, windows,
                         [&commands](TransferContext &ctx) { AutoSendLoop(ctx, *commands); });
}
