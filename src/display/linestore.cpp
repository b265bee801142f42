/*
 * Edits an in-memory list of lines while keeping the selection set and the focus attached to the
 * same lines: insert and remove change the text first, then renumber the indexes behind the
 * change.
 */
#include "linestore.h"

namespace {
// Selection indexes at or after `from` move by `delta` when lines are inserted or removed.
std::set<int> shifted(const std::set<int> &in, int from, int delta)
{
    std::set<int> out;
    for (int i : in) {
        out.insert(i < from ? i : i + delta);
    }
    return out;
}
} // namespace

void PlainLineStore::insert(int index, const std::string &text)
{
    if (index < 0 || index > count())
        index = count();
    m_lines.insert(m_lines.begin() + index, text);
    m_selected = shifted(m_selected, index, 1);
    if (m_focus >= index)
        ++m_focus;
}

void PlainLineStore::remove(int index)
{
    if (index < 0 || index >= count())
        return;
    m_lines.erase(m_lines.begin() + index);
    // The removed index goes first; otherwise it would stay in the set and select the line that
    // moves up. With {2, 3} selected, removing 2 leaves {3}, which shifts to {2}.
    m_selected.erase(index);
    m_selected = shifted(m_selected, index + 1, -1);
    if (m_focus > index)
        --m_focus;
    if (m_focus >= count())
        m_focus = count() - 1;
}

void PlainLineStore::setText(int index, const std::string &text)
{
    if (index < 0 || index >= count())
        return;
    m_lines[std::size_t(index)] = text;
    m_selected.erase(index);
}

void PlainLineStore::setSelected(int index, bool selected)
{
    if (index < 0 || index >= count())
        return;
    if (selected) {
        m_selected.insert(index);
        m_focus = index;
    } else {
        m_selected.erase(index);
    }
}
