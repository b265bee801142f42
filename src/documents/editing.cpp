#include "editing.h"

#include "receiver.h"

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

std::optional<std::string> CutLines(LineStore &lines, ViewState &state, const Receiver &rx)
{
    if (rx.LinkBusy())
        return std::nullopt;
    auto text = CopyLines(lines, rx);
    DeleteLines(lines, state, rx);
    return text;
}

bool PasteText(LineStore &lines, ViewState &state, const Receiver &rx, std::string_view text)
{
    if (rx.LinkBusy() || lines.selected().size() != 1)
        return false;
    const int p = lines.focus() < 0 ? 0 : lines.focus();
    lines.setSelected(p, false);
    int k = 0;
    for (std::string &line : PastedLines(text))
        lines.insert(p + k++, std::move(line));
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
        const std::string old = lines.text(i);
        const auto space = old.find(' ');
        const std::string rest = space == std::string::npos ? std::string() : old.substr(space + 1);
        lines.setText(i, Identifier(state.kind, state.model, i) + ' ' + rest);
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
