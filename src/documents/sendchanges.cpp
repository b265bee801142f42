#include "sendchanges.h"

#include "autoline.h"
#include "autotransfer.h"
#include "columns.h"
#include "documentlines.h"
#include "questions.h"
#include "itemreader.h"
#include "memorychannel.h"
#include "memorytransfer.h"
#include "passentry.h"
#include "receiver.h"
#include "receivercompare.h"
#include "passline.h"
#include "passtransfer.h"
#include "receivercontent.h"
#include "receiverprofile.h"
#include "searchbank.h"
#include "searchtransfer.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace {
constexpr int channelsPerBank = 50;
constexpr int readWaitMs = 250;
constexpr int writeWaitMs = 175;

std::string listOfBanks(const std::set<int> &banks, ReceiverModel model)
{
    std::string text = banks.size() == 1 ? "bank " : "banks ";
    std::size_t k = 0;
    for (int b : banks) {
        if (k > 0)
            text += k + 1 == banks.size() ? " and " : ", ";
        text += BankChar(model, b);
        ++k;
    }
    return text;
}

std::string channels(int n)
{
    return std::to_string(n) + (n == 1 ? " channel" : " channels");
}

} // namespace

const char *SendChangesCaption()
{
    return "File|Send Changes to RX...";
}

int MemoryChangePlan::writes() const
{
    return int(std::count_if(steps.begin(), steps.end(), [](const ChangeStep &s) { return !s.isClear(); }));
}

int MemoryChangePlan::clears() const
{
    return int(steps.size()) - writes();
}

std::string WriteCommandOf(const std::string &line, const LineFormat &format)
{
    return MemoryWriteCommand(ParseChannelLine(line, format), format);
}

namespace {

// The write command of a line and the record behind it, if any.
std::string writeCommandOf(const std::string &line, const std::optional<LineRecord> &record, const LineFormat &format)
{
    if (record) {
        if (const auto *info = std::get_if<MemoryChannelInfo>(&*record))
            return MemoryWriteCommand(*info, format);
    }
    return WriteCommandOf(line, format);
}

const std::optional<LineRecord> &recordIn(const std::vector<std::optional<LineRecord>> &records, int p)
{
    static const std::optional<LineRecord> none;
    return p >= 0 && std::size_t(p) < records.size() ? records[std::size_t(p)] : none;
}

} // namespace

std::vector<std::string> MemoryTarget(const LineStore &document, int lineCount, const LineFormat &format,
                                      std::vector<int> *lineOf, int *foreignLines,
                                      std::vector<std::optional<LineRecord>> *records)
{
    if (records)
        records->assign(std::size_t(std::max(0, lineCount)), std::nullopt);
    std::vector<std::string> target;
    target.reserve(std::size_t(lineCount));
    for (int p = 0; p < lineCount; ++p)
        target.push_back(EmptyLine(dkMemory, format.model, p));
    if (lineOf)
        lineOf->assign(std::size_t(lineCount), -1);
    int foreign = 0;
    // A whole Send writes the first lineCount lines in order: the last line of an
    // identifier is what the receiver keeps.
    const int lines = std::min(document.count(), lineCount);
    for (int i = 0; i < lines; ++i) {
        const std::string text = document.text(i);
        const MemoryChannelInfo info = ChannelAt(document, i, format);
        if (info.isEmpty())
            continue;
        const int p = ChannelPosition(format.model, info.identifier);
        if (p < 0 || p >= lineCount || ChannelId(format.model, p) != info.identifier) {
            ++foreign;
            continue;
        }
        target[std::size_t(p)] = text;
        if (records)
            (*records)[std::size_t(p)] = LineAt(document, i).record;
        if (lineOf)
            (*lineOf)[std::size_t(p)] = i;
    }
    if (foreignLines)
        *foreignLines = foreign;
    return target;
}

MemoryChangePlan PlanMemoryChanges(const LineStore &document, int lineCount, const std::vector<std::string> &receiver,
                                   const LineFormat &format, const std::vector<std::optional<LineRecord>> &receiverRecords)
{
    MemoryChangePlan plan;
    std::vector<int> lineOf;
    plan.target = MemoryTarget(document, lineCount, format, &lineOf, &plan.foreignLines, &plan.targetRecords);
    const auto filled = [&](const std::string &line) { return !ParseChannelLine(line, format).isEmpty(); };
    const auto held = [&](int p) {
        return std::size_t(p) < receiver.size() ? receiver[std::size_t(p)] : EmptyLine(dkMemory, format.model, p);
    };
    for (int first = 0; first < lineCount; first += channelsPerBank) {
        const int bank = first / channelsPerBank;
        const int end = std::min(lineCount, first + channelsPerBank);
        std::vector<int> emptied;
        for (int p = first; p < end; ++p)
            if (lineOf[std::size_t(p)] < 0 && filled(held(p)))
                emptied.push_back(p);
        if (!emptied.empty()) {
            plan.steps.push_back(ChangeStep{bank, -1, -1, {}});
            plan.emptied.insert(plan.emptied.end(), emptied.begin(), emptied.end());
        }
        for (int p = first; p < end; ++p) {
            if (lineOf[std::size_t(p)] < 0)
                continue;
            const std::string command =
                writeCommandOf(plan.target[std::size_t(p)], plan.targetRecords[std::size_t(p)], format);
            if (emptied.empty() && command == writeCommandOf(held(p), recordIn(receiverRecords, p), format))
                continue;
            plan.steps.push_back(ChangeStep{bank, p, lineOf[std::size_t(p)], command});
        }
    }
    return plan;
}

std::string ChangeSummary(const MemoryChangePlan &plan, const LineFormat &format)
{
    std::set<int> cleared;
    std::set<int> written;
    for (const ChangeStep &s : plan.steps)
        (s.isClear() ? cleared : written).insert(s.bank);
    std::string text;
    if (!cleared.empty())
        text = listOfBanks(cleared, format.model) + " cleared";
    if (!written.empty())
        text += (text.empty() ? "" : "; ") + channels(plan.writes()) + " in " + listOfBanks(written, format.model);
    return text.empty() ? "nothing" : text;
}

ReadBack MemoryReadBack(const std::string &id, const std::string &command, const LineFormat &format)
{
    return ReadBack{"MR" + id, readWaitMs, MemoryReplyOf(id), [id, command, format](const std::string &reply) {
                        if (reply == "MX" + id)
                            return command == reply;
                        const StoredLine line = StoredChannelFromFile(RebuildMemoryReply(reply, format.model), format);
                        return writeCommandOf(line.text, line.record, format) == command;
                    }};
}

void MemorySendChangesLoop(TransferContext &ctx, const MemoryChangePlan &plan)
{
    Receiver &rx = ctx.rx;
    const LineFormat format = FormatOf(rx);
    ReceiverContent &content = ReceiverContent::of(rx);
    const KnownContent *before = content.known(dkMemory);
    std::vector<std::string> held = before ? before->lines : std::vector<std::string>{};
    std::vector<std::optional<LineRecord>> heldRecords = before ? before->records : std::vector<std::optional<LineRecord>>{};
    held.resize(plan.target.size());
    heldRecords.resize(plan.target.size());
    WriteVerifier verifier(rx, VerifyAsItGoes(rx));
    std::string summary = ChangeSummary(plan, format);
    summary[0] = char(std::toupper(static_cast<unsigned char>(summary[0])));
    const int writes = plan.writes();
    int written = 0;
    bool unsure = false;
    bool sentMemoryMode = false;
    std::size_t done = 0;
    for (const ChangeStep &step : plan.steps) {
        if (step.isClear()) {
            const char bank = BankChar(format.model, step.bank);
            ctx.progress(summary + ": clearing bank " + bank, written, std::max(1, writes));
            if (!sentMemoryMode) {
                rx.channel.SendCommand("MR");
                sentMemoryMode = true;
            }
            ClearMemoryBank(rx, bank);
            if (!LineFailed(rx)) {
                const int first = step.bank * channelsPerBank;
                for (int p = first; p < first + channelsPerBank && std::size_t(p) < held.size(); ++p) {
                    held[std::size_t(p)] = EmptyLine(dkMemory, format.model, p);
                    heldRecords[std::size_t(p)].reset();
                }
                if (verifier.on()) {
                    for (int p : plan.emptied) {
                        if (p / channelsPerBank != step.bank)
                            continue;
                        const std::string id = ChannelId(format.model, p);
                        if (!verifier.check(id, MemoryReadBack(id, "MX" + id, format)))
                            unsure = true;
                    }
                }
            }
        } else {
            const std::string id = ChannelId(format.model, step.position);
            ctx.progress(summary + ": " + ProgressText("channel", written + 1, writes) + " (" + id + ")", written,
                         writes);
            bool holds = false;
            TransferItem(ctx, step.line,
                         [&] { holds = verifier.write(id, step.command, writeWaitMs, MemoryReadBack(id, step.command, format)); });
            if (!LineFailed(rx)) {
                ++written;
                held[std::size_t(step.position)] = plan.target[std::size_t(step.position)];
                heldRecords[std::size_t(step.position)] = plan.targetRecords[std::size_t(step.position)];
            }
            if (!holds)
                unsure = true;
        }
        ++done;
        if (LineFailed(rx) || rx.operation().abortRequested())
            break;
    }
    rx.channel.FlushInput();
    // What was written is known, so the next Send Changes sends only the rest; a
    // failed line or an item the receiver did not confirm leaves it unknown.
    if (LineFailed(rx) || unsure)
        content.forget(dkMemory);
    else if (done > 0)
        content.record(dkMemory, std::move(held), "written by the last Send Changes", std::move(heldRecords));
    std::string report;
    if (done < plan.steps.size()) {
        report = (LineFailed(rx) ? SendStoppedByLine(rx) : std::string("Send Changes to RX stopped."))
            + "\n" + channels(written) + " of " + std::to_string(writes) + " written."
            + (LineFailed(rx) ? "" : " Send Changes to RX again sends the rest.");
    }
    if (plan.foreignLines > 0)
        report += std::string(report.empty() ? "" : "\n") + std::to_string(plan.foreignLines)
            + " lines name no channel of this receiver and were not sent.";
    if (const std::string verified = verifier.report("channels"); !verified.empty())
        report += (report.empty() ? "" : "\n") + verified;
    ctx.report = report;
}

namespace {

struct KindWords {
    const char *what;   // "memory", "search banks"
    const char *items;  // "channels", "banks"
};

KindWords wordsOf(DocKind kind)
{
    if (kind == dkPass)
        return KindWords{"pass frequencies", "pass frequencies"};
    if (kind == dkAuto)
        return KindWords{"auto-mode data", "entries"};
    return kind == dkSearch ? KindWords{"search banks", "banks"} : KindWords{"memory", "channels"};
}

// The receiver's content of the kind from a known read, or from a fresh one; false when
// there is none.
bool askAndRead(ViewState &state, Receiver &rx, ui::Questions *questions, ProgressWindows *windows,
                const TransferLoop &getLoop)
{
    const KindWords words = wordsOf(state.kind);
    ReceiverContent &content = ReceiverContent::of(rx);
    if (const KnownContent *known = content.known(state.kind); known && int(known->lines.size()) == state.LineCount) {
        const std::string text = std::string("Send Changes to RX compares the document with the receiver's ") + words.what
            + " as " + known->source + " at " + known->when.toString(QStringLiteral("HH:mm:ss")).toStdString()
            + " and writes only what differs.\nChanges made on the receiver's own keys since then are not seen."
              "\n\nYes sends the changes; No reads the receiver afresh first; Cancel sends nothing.";
        const int answer = ui::MessageBox(questions, text, SendChangesCaption(), ui::mbYesNoCancel, ui::iconQuestion);
        if (answer == ui::idYes)
            return true;
        if (answer != ui::idNo)
            return false;
    } else {
        const std::string text = std::string("No read of the receiver's ") + words.what
            + " in this run can be relied on: none was made, or the receiver was written since.\nThe receiver is read first ("
            + std::to_string(state.LineCount) + ' ' + words.items
            + "); Cancel in its window stops the read, and nothing is sent.";
        if (ui::MessageBox(questions, text, SendChangesCaption(), ui::mbOkCancel, ui::iconQuestion) != ui::idOk)
            return false;
    }
    DocumentLines scratch;
    ReceiverReading reading;
    {
        ReceiverContent::ReadName name(rx, "read for Send Changes");
        reading = ReadFromReceiver(scratch, state, rx, questions, windows, getLoop, SendChangesCaption());
    }
    if (!reading.ran)
        return false;
    const KnownContent *fresh = content.known(state.kind);
    if (!reading.complete || !fresh || int(fresh->lines.size()) != state.LineCount) {
        ui::MessageBox(questions, "The receiver was not read to the end, so nothing was sent.", SendChangesCaption(),
                       ui::mbOk, ui::iconExclamation);
        return false;
    }
    return true;
}

// The frame of a Send without its question: that was asked before.
void runSend(LineStore &lines, ViewState &state, Receiver &rx, ui::Questions *questions, ProgressWindows *windows,
             const TransferLoop &loop)
{
    const LinkLease lease = rx.session.take(Conversation::Transfer);
    if (!lease)
        return;
    state.ViewIdle = 0;
    rx.operation().clearAbort();
    if (windows)
        windows->showCancel("Click on cancel to abort...");
    TransferContext ctx{lines, state, rx, windows, questions, false, {}};
    loop(ctx);
    if (windows)
        windows->closeCancel();
    if (!ctx.report.empty())
        ui::MessageBox(questions, ctx.report, SendChangesCaption(), ui::mbOk, ui::iconExclamation);
    state.ViewIdle = 1;
    lines.clearSelection();
    lines.select(0);
}

void nothingToSend(ui::Questions *questions)
{
    ui::MessageBox(questions, "The receiver already holds what the document holds: nothing was sent.",
                   SendChangesCaption(), ui::mbOk, ui::iconInformation);
}

} // namespace

bool MemorySendChanges(LineStore &lines, ViewState &state, Receiver &rx, ui::Questions *questions,
                       ProgressWindows *windows)
{
    if (rx.LinkBusy() || state.ViewIdle == 0)
        return false;
    if (!askAndRead(state, rx, questions, windows, MemoryGetLoop))
        return false;
    const KnownContent *known = ReceiverContent::of(rx).known(dkMemory);
    if (!known)
        return false;
    const MemoryChangePlan plan = PlanMemoryChanges(lines, state.LineCount, known->lines, FormatOf(rx), known->records);
    if (plan.nothingToSend()) {
        nothingToSend(questions);
        return false;
    }
    runSend(lines, state, rx, questions, windows, [&plan](TransferContext &ctx) { MemorySendChangesLoop(ctx, plan); });
    return true;
}

std::vector<BankWrite> PlanSearchChanges(const LineStore &document, int lineCount,
                                         const std::vector<std::string> &receiver, const LineFormat &format,
                                         const std::vector<std::optional<LineRecord>> &receiverRecords)
{
    // As a whole Send: every filled line of the first lineCount, the last one of a bank winning.
    std::vector<int> lineOf(std::size_t(std::max(0, lineCount)), -1);
    const int lines = std::min(document.count(), lineCount);
    for (int i = 0; i < lines; ++i) {
        const SearchBankInfo info = BankAt(document, i);
        if (info.isEmpty() || info.bank.size() != 1)
            continue;
        const int p = BankPosition(format.model, info.bank[0]);
        if (p >= 0 && p < lineCount && BankChar(format.model, p) == info.bank[0])
            lineOf[std::size_t(p)] = i;
    }
    std::vector<BankWrite> writes;
    for (int p = 0; p < lineCount; ++p) {
        const int line = lineOf[std::size_t(p)];
        if (line < 0)
            continue;
        const std::string command = SearchSetCommand(BankAt(document, line), format);
        SearchBankInfo held = std::size_t(p) < receiver.size() ? ParseBankLine(receiver[std::size_t(p)]) : SearchBankInfo{};
        if (const auto &record = recordIn(receiverRecords, p); record && std::holds_alternative<SearchBankInfo>(*record))
            held = std::get<SearchBankInfo>(*record);
        if (held.isEmpty() || SearchSetCommand(held, format) != command)
            writes.push_back(BankWrite{p, line, command});
    }
    return writes;
}

ReadBack SearchReadBack(char bank, const std::string &command, const LineFormat &format)
{
    return ReadBack{std::string("SR") + bank, StandardWaitMs, SearchReplyOf(bank), [command, format](const std::string &reply) {
                        const StoredLine line = StoredBankFromFile(RebuildSearchReply(reply), format);
                        const SearchBankInfo info = line.record && std::holds_alternative<SearchBankInfo>(*line.record)
                            ? std::get<SearchBankInfo>(*line.record)
                            : ParseBankLine(line.text);
                        return !info.isEmpty() && SearchSetCommand(info, format) == command;
                    }};
}

namespace {

void searchSendChangesLoop(TransferContext &ctx, const std::vector<BankWrite> &writes)
{
    Receiver &rx = ctx.rx;
    const LineFormat format = FormatOf(rx);
    ReceiverContent &content = ReceiverContent::of(rx);
    const KnownContent *before = content.known(dkSearch);
    std::vector<std::string> held = before ? before->lines : std::vector<std::string>{};
    std::vector<std::optional<LineRecord>> heldRecords = before ? before->records : std::vector<std::optional<LineRecord>>{};
    held.resize(std::size_t(ctx.state.LineCount));
    heldRecords.resize(std::size_t(ctx.state.LineCount));
    WriteVerifier verifier(rx, VerifyAsItGoes(rx));
    std::set<int> banks;
    for (const BankWrite &w : writes)
        banks.insert(w.position);
    std::string summary = listOfBanks(banks, format.model);
    summary[0] = char(std::toupper(static_cast<unsigned char>(summary[0])));
    const int total = int(writes.size());
    int written = 0;
    bool unsure = false;
    for (const BankWrite &w : writes) {
        const char bank = BankChar(format.model, w.position);
        ctx.progress(summary + ": " + ProgressText("bank", written + 1, total) + " (" + bank + ")", written, total);
        bool holds = false;
        TransferItem(ctx, w.line, [&] {
            holds = verifier.write(std::string(1, bank), w.command, StandardWaitMs, SearchReadBack(bank, w.command, format));
        });
        if (!LineFailed(rx)) {
            ++written;
            held[std::size_t(w.position)] = ctx.lines.text(w.line);
            heldRecords[std::size_t(w.position)] = LineAt(ctx.lines, w.line).record;
        }
        if (!holds)
            unsure = true;
        if (LineFailed(rx) || rx.operation().abortRequested())
            break;
    }
    rx.channel.FlushInput();
    if (LineFailed(rx) || unsure)
        content.forget(dkSearch);
    else if (written > 0)
        content.record(dkSearch, std::move(held), "written by the last Send Changes", std::move(heldRecords));
    std::string report;
    if (written < total)
        report = (LineFailed(rx) ? SendStoppedByLine(rx) : std::string("Send Changes to RX stopped.")) + "\n"
            + std::to_string(written) + " of " + std::to_string(total) + " banks written."
            + (LineFailed(rx) ? "" : " Send Changes to RX again sends the rest.");
    if (const std::string verified = verifier.report("banks"); !verified.empty())
        report += (report.empty() ? "" : "\n") + verified;
    ctx.report = report;
}

} // namespace

bool SearchSendChanges(LineStore &lines, ViewState &state, Receiver &rx, ui::Questions *questions,
                       ProgressWindows *windows)
{
    if (rx.LinkBusy() || state.ViewIdle == 0)
        return false;
    if (!askAndRead(state, rx, questions, windows, SearchGetLoop))
        return false;
    const KnownContent *known = ReceiverContent::of(rx).known(dkSearch);
    if (!known)
        return false;
    const std::vector<BankWrite> writes = PlanSearchChanges(lines, state.LineCount, known->lines, FormatOf(rx), known->records);
    if (writes.empty()) {
        nothingToSend(questions);
        return false;
    }
    runSend(lines, state, rx, questions, windows,
            [&writes](TransferContext &ctx) { searchSendChangesLoop(ctx, writes); });
    return true;
}

std::vector<PassBankStep> PlanPassChanges(const LineStore &document, int lineCount,
                                          const std::vector<std::string> &receiver, const LineFormat &format)
{
    std::vector<PassBankStep> steps;
    for (int first = 0; first < lineCount; first += PassesPerBank) {
        PassBankStep step;
        step.bank = first / PassesPerBank;
        std::vector<std::string> held;
        for (int i = first; i < std::min(lineCount, first + PassesPerBank); ++i) {
            if (i < document.count()) {
                if (auto command = PassSetCommand(ParsePassLine(document.text(i)), format.limits)) {
                    step.lines.push_back(i);
                    step.commands.push_back(std::move(*command));
                }
            }
            if (std::size_t(i) < receiver.size())
                if (auto command = PassSetCommand(ParsePassLine(receiver[std::size_t(i)]), format.limits))
                    held.push_back(std::move(*command));
        }
        if (held != step.commands)
            steps.push_back(std::move(step));
    }
    return steps;
}

ReadBack PassReadBack(int position, const std::string &command, const LineFormat &format)
{
    const ReceiverModel model = format.model;
    return ReadBack{PassReadCommand(position), readWaitMs,
                    [position, model](std::string_view line) { return IsPassReplyOf(line, position, model); },
                    [position, command, format](const std::string &reply) {
                        const auto answer = ReadPassReply(reply, position, format);
                        const auto held = answer ? PassEntryCommand(answer->entry) : std::nullopt;
                        return held && *held == command;
                    }};
}

namespace {

void passSendChangesLoop(TransferContext &ctx, const std::vector<PassBankStep> &steps)
{
    Receiver &rx = ctx.rx;
    const LineFormat format = FormatOf(rx);
    const bool perBank = ProfileOrDefault(format.model).passListPerBank;
    ReceiverContent &content = ReceiverContent::of(rx);
    const KnownContent *before = content.known(dkPass);
    std::vector<std::string> held = before ? before->lines : std::vector<std::string>{};
    std::vector<std::optional<LineRecord>> heldRecords = before ? before->records : std::vector<std::optional<LineRecord>>{};
    held.resize(std::size_t(ctx.state.LineCount));
    heldRecords.resize(std::size_t(ctx.state.LineCount));
    WriteVerifier verifier(rx, VerifyAsItGoes(rx));
    int total = 0;
    std::set<int> banks;
    for (const PassBankStep &step : steps) {
        total += int(step.commands.size());
        banks.insert(step.bank);
    }
    const std::string summary = perBank ? "Pass frequencies of " + listOfBanks(banks, format.model) : std::string("Pass frequencies");
    int written = 0;
    std::size_t done = 0;
    bool unsure = false;
    bool stopped = false;
    for (const PassBankStep &step : steps) {
        const int first = step.bank * PassesPerBank;
        ctx.progress(summary + ": clearing" + (perBank ? std::string(" bank ") + BankChar(format.model, step.bank) : ""),
                     written, std::max(1, total));
        if (perBank)
            SelectPassBank(rx, format.model, step.bank);
        // A clear behind a select that did not go out would empty the bank before.
        if (!LineFailed(rx))
            ClearPassBank(rx);
        if (LineFailed(rx))
            break;
        for (int p = first; p < first + PassesPerBank && std::size_t(p) < held.size(); ++p)
            held[std::size_t(p)] = EmptyLine(dkPass, format.model, p);
        for (std::size_t k = 0; k < step.commands.size(); ++k) {
            const int position = first + int(k);
            const std::string id = Identifier(dkPass, format.model, position);
            ctx.progress(summary + ": " + ProgressText("pass frequency", written + 1, total) + " (" + id + ")", written,
                         total);
            bool holds = false;
            TransferItem(ctx, step.lines[k], [&] {
                holds = verifier.write(id, step.commands[k], writeWaitMs, PassReadBack(position, step.commands[k], format));
            });
            if (!LineFailed(rx)) {
                ++written;
                held[std::size_t(position)] = ctx.lines.text(step.lines[k]);
            }
            if (!holds)
                unsure = true;
            // A bank stopped halfway holds the first of its list: known, as the receiver keeps it.
            if (LineFailed(rx) || rx.operation().abortRequested()) {
                stopped = true;
                break;
            }
        }
        ++done;
        if (stopped || LineFailed(rx) || rx.operation().abortRequested())
            break;
    }
    rx.channel.FlushInput();
    if (LineFailed(rx) || unsure)
        content.forget(dkPass);
    else
        content.record(dkPass, std::move(held), "written by the last Send Changes");
    std::string report;
    if (done < steps.size() || stopped)
        report = (LineFailed(rx) ? SendStoppedByLine(rx) : std::string("Send Changes to RX stopped.")) + "\n"
            + std::to_string(written) + " of " + std::to_string(total) + " pass frequencies written."
            + (LineFailed(rx) ? "" : " Send Changes to RX again sends the rest.");
    if (const std::string verified = verifier.report("pass frequencies"); !verified.empty())
        report += (report.empty() ? "" : "\n") + verified;
    ctx.report = report;
}

} // namespace

bool PassSendChanges(LineStore &lines, ViewState &state, Receiver &rx, ui::Questions *questions,
                     ProgressWindows *windows)
{
    if (rx.LinkBusy() || state.ViewIdle == 0)
        return false;
    if (!askAndRead(state, rx, questions, windows, PassGetLoop))
        return false;
    const KnownContent *known = ReceiverContent::of(rx).known(dkPass);
    if (!known)
        return false;
    const std::vector<PassBankStep> steps = PlanPassChanges(lines, state.LineCount, known->lines, FormatOf(rx));
    if (steps.empty()) {
        nothingToSend(questions);
        return false;
    }
    runSend(lines, state, rx, questions, windows, [&steps](TransferContext &ctx) { passSendChangesLoop(ctx, steps); });
    return true;
}

std::vector<AutoEntryWrite> PlanAutoChanges(const std::vector<std::string> &commands,
                                            const std::vector<std::string> &receiver)
{
    std::vector<AutoEntryWrite> writes;
    for (std::size_t p = 0; p < commands.size(); ++p)
        if (p >= receiver.size() || receiver[p] != commands[p])
            writes.push_back(AutoEntryWrite{int(p), commands[p]});
    return writes;
}

ReadBack AutoReadBack(int position, const std::string &command, ReceiverModel model)
{
    const std::string address = AutoDumpCommand(model, position).substr(2) + ' ';
    return ReadBack{AutoDumpCommand(model, position), readWaitMs,
                    [address](std::string_view line) { return line.substr(0, address.size()) == address; },
                    [position, command, model](const std::string &reply) {
                        const auto held = AutoHeldCommand(reply, position, model);
                        return held && *held == command;
                    }};
}

std::string AutoChangeSummary(const std::vector<AutoEntryWrite> &writes)
{
    constexpr std::size_t named = 6;
    if (writes.empty())
        return "nothing";
    std::string text = writes.size() == 1 ? "Entry " : "Entries ";
    const std::size_t shown = writes.size() > named ? named : writes.size();
    for (std::size_t k = 0; k < shown; ++k) {
        if (k > 0)
            text += k + 1 == shown && shown == writes.size() ? " and " : ", ";
        text += std::to_string(writes[k].position);
    }
    if (shown < writes.size())
        text += " and " + std::to_string(writes.size() - shown) + " more";
    return text;
}

namespace {
constexpr int autoWriteWaitMs = 175;
// The rest of a dump: eight lines at the line's speed, with room.
constexpr int dumpRestMs = 1000;

void autoSendChangesLoop(TransferContext &ctx, const std::vector<AutoEntryWrite> &writes)
{
    Receiver &rx = ctx.rx;
    const ReceiverModel model = ctx.state.model;
    ReceiverContent &content = ReceiverContent::of(rx);
    const KnownContent *before = content.known(dkAuto);
    std::vector<std::string> held = before ? before->lines : std::vector<std::string>{};
    std::vector<std::optional<LineRecord>> heldRecords = before ? before->records : std::vector<std::optional<LineRecord>>{};
    held.resize(std::size_t(ctx.state.LineCount));
    heldRecords.resize(std::size_t(ctx.state.LineCount));
    WriteVerifier verifier(rx, VerifyAsItGoes(rx));
    const std::string summary = AutoChangeSummary(writes);
    const int total = int(writes.size());
    int written = 0;
    bool unsure = false;
    rx.channel.SendCommand("KPV9D4");
    for (const AutoEntryWrite &w : writes) {
        if (LineFailed(rx))
            break;
        const std::string id = std::to_string(w.position);
        ctx.progress(summary + ": " + ProgressText("entry", written + 1, total) + " (" + id + ")", written, total);
        bool holds = false;
        const bool stop = TransferItem(ctx, w.position, [&] {
            holds = verifier.write(id, w.command, autoWriteWaitMs, AutoReadBack(w.position, w.command, model));
            // The dump goes on for eight lines: the next write waits until the receiver
            // has finished talking, and none of those lines is left for a later read.
            if (verifier.on())
                rx.channel.WaitForQuiet(dumpRestMs);
        });
        if (!LineFailed(rx)) {
            ++written;
            held[std::size_t(w.position)] = w.command;
        }
        if (!holds)
            unsure = true;
        if (stop || LineFailed(rx))
            break;
    }
    rx.channel.FlushInput();
    if (LineFailed(rx) || unsure)
        content.forget(dkAuto);
    else if (written > 0)
        content.record(dkAuto, std::move(held), "written by the last Send Changes");
    std::string report;
    if (written < total)
        report = (LineFailed(rx) ? SendStoppedByLine(rx) : std::string("Send Changes to RX stopped.")) + "\n"
            + std::to_string(written) + " of " + std::to_string(total) + " entries written."
            + (LineFailed(rx) ? "" : " Send Changes to RX again sends the rest.");
    if (const std::string verified = verifier.report("entries"); !verified.empty())
        report += (report.empty() ? "" : "\n") + verified;
    ctx.report = report;
}

} // namespace

bool AutoSendChanges(LineStore &lines, ViewState &state, Receiver &rx, ui::Questions *questions,
                     ProgressWindows *windows)
{
    if (rx.LinkBusy() || state.ViewIdle == 0)
        return false;
    // As for Send: only checked data goes out, and every entry encodes before anything is read.
    const auto commands = AutoCheckedCommands(lines, state, rx, questions, SendChangesCaption());
    if (!commands)
        return false;
    if (!askAndRead(state, rx, questions, windows, AutoGetLoop))
        return false;
    const KnownContent *known = ReceiverContent::of(rx).known(dkAuto);
    if (!known)
        return false;
    const std::vector<AutoEntryWrite> writes = PlanAutoChanges(*commands, known->lines);
    if (writes.empty()) {
        nothingToSend(questions);
        return false;
    }
    runSend(lines, state, rx, questions, windows,
            [&writes](TransferContext &ctx) { autoSendChangesLoop(ctx, writes); });
    return true;
}
