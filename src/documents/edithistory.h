// Undo and redo of a document view's edits. Each step keeps the whole set of lines as
// it was: a memory document is at most a thousand short lines, so a copy per edit is
// cheaper to get right than diffs and still small.
#pragma once

#include "linestore.h"
#include "viewstate.h"

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

struct DocumentSnapshot {
    std::vector<StoredLine> lines;  // text and record, so an undone line keeps its whole values
    int focus = -1;
    bool modified = false;  // differs from the document's file
    int16_t notChecked = 0;
};

DocumentSnapshot TakeSnapshot(const LineStore &lines, const ViewState &state);
bool SameLines(const DocumentSnapshot &snapshot, const LineStore &lines);

class EditHistory
{
public:
    // Steps kept in each direction; the oldest go first.
    static constexpr std::size_t Depth = 100;

    // An edit changed the lines; `before` is how they were. Clears the redo steps.
    void recorded(DocumentSnapshot before);
    // Swap the lines for the last step's (or the next one's). False when there is none.
    // The modified mark comes back with the lines: a step that matched the file
    // leaves the document unmodified again.
    bool undo(LineStore &lines, ViewState &state);
    bool redo(LineStore &lines, ViewState &state);
    bool canUndo() const { return !m_undo.empty(); }
    bool canRedo() const { return !m_redo.empty(); }

    // The file was written: no kept step matches it any more.
    void fileWritten();
    void clear();

private:
    static void restore(const DocumentSnapshot &snapshot, LineStore &lines, ViewState &state);

    std::deque<DocumentSnapshot> m_undo;
    std::deque<DocumentSnapshot> m_redo;
};
