#include "receivercompare.h"

#include "columns.h"
#include "questions.h"
#include "receiver.h"

#include <map>

namespace {

std::string identifierOf(const std::string &line)
{
    // Without a space, find returns npos and the whole line is the identifier.
    return line.substr(0, line.find(' '));
}

std::map<std::string, std::string> byIdentifier(const LineStore &lines)
{
    std::map<std::string, std::string> out;
    for (int i = 0; i < lines.count(); ++i) {
        const std::string text = lines.text(i);
        // emplace does not overwrite, so the first line wins when an identifier occurs twice.
        out.emplace(identifierOf(text), text);
    }
    return out;
}

} // namespace

ReceiverReading ReadFromReceiver(DocumentLines &into, ViewState &state, Receiver &rx, ui::Questions *questions,
                                 ProgressWindows *windows, const TransferLoop &loop, const char *caption)
{
    ReceiverReading reading;
    const LinkLease lease = rx.session.take(Conversation::Compare);
    if (!lease)
        return reading;
    into.clear();
    for (int i = 0; i < state.LineCount; ++i)
        into.append(EmptyLine(state.kind, state.model, i));
    ViewState scratch = state;
    state.ViewIdle = 0;
    rx.operation().clearAbort();
    if (windows)
        windows->showCancel("Click on cancel to abort...");
    TransferContext ctx{into, scratch, rx, windows, questions, false, {}};
    if (loop)
        loop(ctx);
    if (windows)
        windows->closeCancel();
    reading.ran = true;
    reading.complete = ctx.report.empty() && !rx.operation().abortRequested();
    if (!ctx.report.empty())
        ui::MessageBox(questions, ctx.report, caption, ui::mbOk, ui::iconExclamation);
    state.ViewIdle = 1;
    return reading;
}

std::vector<int> DifferingLines(const LineStore &document, const LineStore &receiver)
{
    const std::map<std::string, std::string> held = byIdentifier(receiver);
    std::map<std::string, int> heldAt;
    for (int i = 0; i < receiver.count(); ++i)
        heldAt.emplace(identifierOf(receiver.text(i)), i);
    std::vector<int> out;
    for (int i = 0; i < document.count(); ++i) {
        const std::string text = document.text(i);
        const auto it = held.find(identifierOf(text));
        if (it == held.end() || it->second != text) {
            out.push_back(i);
            continue;
        }
        // Alike as shown, yet apart in a value the line shows rounded (a 125.05 kHz step).
        const LineRecord *mine = document.record(i);
        const LineRecord *theirs = receiver.record(heldAt[it->first]);
        if (mine && theirs && *mine != *theirs)
            out.push_back(i);
    }
    return out;
}

std::vector<std::string> MissingLines(const LineStore &document, const LineStore &receiver, const ViewState &state)
{
    const std::map<std::string, std::string> have = byIdentifier(document);
    std::vector<std::string> out;
    for (int i = 0; i < receiver.count(); ++i) {
        const std::string text = receiver.text(i);
        // Position i is the one the empty line was made for, so an untouched line compares equal
        // and is not reported as filled.
        if (have.count(identifierOf(text)) == 0 && text != EmptyLine(state.kind, state.model, i))
            out.push_back(text);
    }
    return out;
}

std::string ComparisonReport(const LineStore &document, const LineStore &receiver, const ViewState &state,
                             bool complete, std::size_t shown)
{
    const std::vector<int> differing = DifferingLines(document, receiver);
    const std::vector<std::string> missing = MissingLines(document, receiver, state);
    const std::map<std::string, std::string> held = byIdentifier(receiver);
    std::string text;
    if (differing.empty() && missing.empty()) {
        text = "The document and the receiver agree.";
    } else {
        text = std::to_string(differing.size()) + (differing.size() == 1 ? " line differs" : " lines differ")
            + " from the receiver; the differing lines are selected.";
        std::size_t listed = 0;
        for (int i : differing) {
            // With shown at 12 and 15 differing lines, the loop stops at the thirteenth and the
            // text below says "... and 3 more."
            if (listed++ == shown)
                break;
            const std::string mine = document.text(i);
            const auto it = held.find(identifierOf(mine));
            text += "\n\nDocument: " + mine + "\nReceiver: " + (it == held.end() ? std::string("(none)") : it->second);
        }
        if (differing.size() > shown)
            text += "\n\n... and " + std::to_string(differing.size() - shown) + " more.";
        if (!missing.empty())
            text += "\n\nThe receiver also holds " + std::to_string(missing.size())
                + " filled items the document has no line for, the first: " + missing.front();
    }
    if (!complete)
        text += "\n\nThe receiver was not read to the end: the lines not read count as differing.";
    return text;
}
