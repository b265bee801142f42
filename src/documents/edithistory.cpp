#include "edithistory.h"

#include <utility>

DocumentSnapshot TakeSnapshot(const LineStore &lines, const ViewState &state)
{
    DocumentSnapshot snapshot;
    snapshot.lines.reserve(std::size_t(lines.count()));
    for (int i = 0; i < lines.count(); ++i)
        snapshot.lines.push_back(LineAt(lines, i));
    snapshot.focus = lines.focus();
    snapshot.modified = state.DirtyFlag == 1;
    snapshot.notChecked = state.NotChecked;
    return snapshot;
}

bool SameLines(const DocumentSnapshot &snapshot, const LineStore &lines)
{
    if (int(snapshot.lines.size()) != lines.count())
        return false;
    for (int i = 0; i < lines.count(); ++i) {
        const StoredLine &kept = snapshot.lines[std::size_t(i)];
        const LineRecord *record = lines.record(i);
        if (kept.text != lines.text(i) || kept.record.has_value() != (record != nullptr)
            || (record && *kept.record != *record))
            return false;
    }
    return true;
}

void EditHistory::recorded(DocumentSnapshot before)
{
    m_undo.push_back(std::move(before));
    // Undo and redo move one step across, so both stacks together stay within Depth and need no
    // check of their own.
    if (m_undo.size() > Depth)
        m_undo.pop_front();
    m_redo.clear();
}

bool EditHistory::undo(LineStore &lines, ViewState &state)
{
    if (m_undo.empty())
        return false;
    m_redo.push_back(TakeSnapshot(lines, state));
    restore(m_undo.back(), lines, state);
    // Popped last, since restore still reads the step by reference.
    m_undo.pop_back();
    return true;
}

bool EditHistory::redo(LineStore &lines, ViewState &state)
{
    if (m_redo.empty())
        return false;
    m_undo.push_back(TakeSnapshot(lines, state));
    restore(m_redo.back(), lines, state);
    m_redo.pop_back();
    return true;
}

void EditHistory::fileWritten()
{
    for (DocumentSnapshot &snapshot : m_undo)
        snapshot.modified = true;
    for (DocumentSnapshot &snapshot : m_redo)
        snapshot.modified = true;
}

void EditHistory::clear()
{
    m_undo.clear();
    m_redo.clear();
}

void EditHistory::restore(const DocumentSnapshot &snapshot, LineStore &lines, ViewState &state)
{
    lines.clear();
    for (const StoredLine &line : snapshot.lines)
        InsertLine(lines, lines.count(), line);
    const int focus = std::min(std::max(snapshot.focus, 0), lines.count() - 1);
    if (focus >= 0)
        lines.select(focus);
    // 2 (just written here) stays: the file watcher's notice of our own write is still due.
    if (snapshot.modified)
        state.DirtyFlag = 1;
    else if (state.DirtyFlag == 1)
        state.DirtyFlag = 0;
    state.NotChecked = snapshot.notChecked;
}
