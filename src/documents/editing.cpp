#include "editing.h"

#include "memorychannel.h"
#include "receiver.h"
#include "searchbank.h"

LineParser KindParser(DocKind kind, const Receiver &rx)
{
    if (kind == dkMemory)
        return [&rx](std::string_view text) -> std::optional<LineRecord> {
            if (IsKeptMemoryLine(text))
                return std::nullopt;
            return ParseChannelLine(text, FormatOf(rx));
        };
    if (kind == dkSearch)
        return BankParser();
    return {};
}

std::optional<std::string> CopyLines(const LineStore &lines, const Receiver &rx)
{
    if (rx.LinkBusy() || lines.count() < 2)
        return std::nullopt;
    std::string text;
    for (int i : lines.selected()) {
        text += lines.text(i);
        text += "\r\n";
    }
    return text;
}

std::string CopiedRecords(const LineStore &lines, const Receiver &rx)
{
    const LineFormat format = FormatOf(rx);
    std::string out;
    for (int i : lines.selected()) {
        if (const LineRecord *record = lines.record(i)) {
            if (std::holds_alternative<MemoryChannelInfo>(*record))
                out += MemoryFileLineAt(lines, i, format);
            else
                out += SearchFileLineAt(lines, i, format);
        }
        out += '\n';
    }
    return out;
}

std::optional<std::string> CutLines(LineStore &lines, ViewState &state, const Receiver &rx)
{
    if (rx.LinkBusy())
        return std::nullopt;
    auto text = CopyLines(lines, rx);
    DeleteLines(lines, state, rx);
    return text;
}

bool PasteText(LineStore &lines, ViewState &state, const Receiver &rx, std::string_view text,
               std::string_view records)
{
    if (rx.LinkBusy() || lines.selected().size() != 1)
        return false;
    const int p = lines.focus() < 0 ? 0 : lines.focus();
    lines.setSelected(p, false);
    const LineFormat format = FormatOf(rx);
    std::vector<std::string_view> fileLines;
    for (std::size_t start = 0; start < records.size();) {
        const std::size_t end = std::min(records.find('\n', start), records.size());
        fileLines.push_back(records.substr(start, end - start));
        start = end + 1;
    }
    int k = 0;
    for (std::string &line : PastedLines(text)) {
        const std::string_view file = std::size_t(k) < fileLines.size() ? fileLines[std::size_t(k)] : std::string_view();
        std::optional<StoredLine> whole;
        if (state.kind == dkMemory && file.substr(0, 2) == "MX")
            whole = StoredChannelFromFile(file, format);
        else if (state.kind == dkSearch && file.substr(0, 2) == "SR")
            whole = StoredBankFromFile(file, format);
        if (whole && whole->record && whole->text == line)
            InsertLine(lines, p + k, *whole);
        else
            lines.insert(p + k, line);
        ++k;
    }
    lines.select(p + k);
    state.DirtyFlag = 1;
    return true;
}

std::vector<std::string> PastedLines(std::string_view text)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string_view::npos; end = text.find('\n', start)) {
        std::string_view piece = text.substr(start, end - start);
        if (!piece.empty())
            piece.remove_suffix(1);
        out.emplace_back(piece.substr(0, PastedLineMax));
        start = end + 1;
    }
    return out;
}

bool DeleteLines(LineStore &lines, ViewState &state, const Receiver &rx)
{
    const int focus = lines.focus();
    if (rx.LinkBusy() || lines.count() < 2 || focus < 0 || focus >= lines.count())
        return false;
    for (int i : lines.selected())
        lines.setText(i, std::string());
    int removed = 0;
    for (int i = 0; i < state.LineCount && i < lines.count();) {
        if (lines.text(i).empty()) {
            lines.remove(i);
            ++removed;
        } else {
            ++i;
        }
    }
    lines.clearSelection();
    if (state.kind == dkPass) {
        lines.select(0);
    } else {
        const int target = focus - removed;
        lines.select(target < 0 ? 0 : target);
    }
    state.DirtyFlag = 1;
    return true;
}

bool ClearLines(LineStore &lines, ViewState &state, const Receiver &rx)
{
    const int focus = lines.focus();
    if (rx.LinkBusy() || lines.count() < 2 || focus < 0 || focus >= lines.count())
        return false;
    for (int i : lines.selected())
        lines.setText(i, Identifier(state.kind, state.model, i));
    lines.select(focus);
    state.DirtyFlag = 1;
    return true;
}

void RenumberAll(LineStore &lines, ViewState &state)
{
    for (int i = 0; i < state.LineCount && i < lines.count(); ++i) {
        lines.select(i);
        StoredLine line = LineAt(lines, i);
        const auto space = line.text.find(' ');
        const std::string rest = space == std::string::npos ? std::string() : line.text.substr(space + 1);
        const std::string id = Identifier(state.kind, state.model, i);
        line.text = id + ' ' + rest;
        // The record keeps every value but its identifier; a line that reads differently
        // once renumbered (its text was no channel's) is read again.
        if (line.record)
            SetIdentifier(*line.record, id);
        if (space == std::string::npos)
            line.record = lines.parser() ? lines.parser()(line.text) : std::nullopt;
        SetLine(lines, i, line);
    }
    state.DirtyFlag = 1;
    lines.select(0);
}

bool RenumberLines(LineStore &lines, ViewState &state, const Receiver &rx)
{
    if (rx.LinkBusy())
        return false;
    RenumberAll(lines, state);
    return true;
}
