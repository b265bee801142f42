// The lines of an open document with their selection, focus and anchor: the LineStore
// the editing and transfer logic works on, and what a document's list box shows.
//
// Observers hear what changed, precisely enough to repaint only that: a line inserted,
// changed or removed, the flags of a run of rows, the focus, or everything at once.
// Between beginBatch() and endBatch() they hear nothing, then one reset: a load or an
// undo changes every line and is repainted whole anyway.
//
// A copy carries the lines, never the observers: scratch copies and test fixtures are
// plain values.
#pragma once

#include "linestore.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

class DocumentLines final : public LineStore
{
public:
    // Indexes are those after the change.
    class Observer
    {
    public:
        // Lines from `index` down moved one on; selection, focus and anchor with them.
        virtual void lineInserted(int index) = 0;
        // Text and record of the line replaced; it lost its selection.
        virtual void lineChanged(int index) = 0;
        // The lines after `index` moved one up.
        virtual void lineRemoved(int index) = 0;
        // Anything may have changed: lines, flags, focus.
        virtual void linesReset() = 0;
        // The selection flags of rows first..last changed (some of them).
        virtual void selectionFlagsChanged(int first, int last) = 0;
        // The focus went from `from` to `to`; `selecting`: the line was selected there
        // (as a transfer walks the list), which a view follows.
        virtual void focusMoved(int from, int to, bool selecting) = 0;

    protected:
        ~Observer() = default;
    };

    DocumentLines() = default;
    explicit DocumentLines(LineParser parser) { setParser(std::move(parser)); }
    DocumentLines(const DocumentLines &other);
    DocumentLines(DocumentLines &&other) noexcept;
    DocumentLines &operator=(const DocumentLines &other);
    DocumentLines &operator=(DocumentLines &&other) noexcept;
    ~DocumentLines() override = default;

    // LineStore
    int count() const override { return int(m_lines.size()); }
    std::string text(int index) const override { return line(index); }
    const LineRecord *record(int index) const override
    {
        return valid(index) && m_records[std::size_t(index)] ? &*m_records[std::size_t(index)] : nullptr;
    }
    void insertLine(int index, const std::string &text, std::optional<LineRecord> record) override;
    void setLine(int index, const std::string &text, std::optional<LineRecord> record) override;
    void remove(int index) override;
    void clear() override;
    bool isSelected(int index) const override { return valid(index) && m_selected[std::size_t(index)] != 0; }
    void setSelected(int index, bool selected) override;
    std::vector<int> selected() const override;
    int focus() const override { return m_focus; }
    // Kept as given, also past the last line: the logic moves the focus there to mean
    // "after the last line".
    void setFocus(int index) override;
    void clearSelection() override;

    // The text without a copy; empty for an index out of range.
    const std::string &line(int index) const;
    const std::vector<std::string> &lines() const { return m_lines; }

    // Where a shift-click or shift-arrow range starts: the line last clicked, toggled
    // or selected. -1 when none.
    int anchor() const { return m_anchor; }
    void setAnchor(int index) { m_anchor = index; }
    // Selects from..to (either order, cut to the lines); without `additive` every
    // other line is deselected.
    void selectRange(int from, int to, bool additive);
    void toggleSelected(int index);
    // Gives each listed index the state; every line when `indexes` is empty and `all`
    // is set. Returns how many indexes were accepted.
    int setSelectedIndexes(const std::vector<int> &indexes, bool select, bool all = false);
    // The selected lines in index order, each cut to maxLength, at most maxCount of them.
    std::vector<std::string> selectedTexts(int maxCount, int maxLength) const;

    // Not owned: an observer is removed before it goes, and before the lines go if it
    // still holds them.
    void addObserver(Observer *observer);
    void removeObserver(Observer *observer);
    // Nested pairs; the outermost end tells the observers once, if anything changed.
    void beginBatch() { ++m_batch; }
    void endBatch();

private:
    bool valid(int index) const { return index >= 0 && index < count(); }
    // A run of rows whose flags changed.
    struct Rows {
        int first = -1;
        int last = -1;
        void add(int row)
        {
            first = first < 0 ? row : std::min(first, row);
            last = std::max(last, row);
        }
    };
    Rows setAllFlags(uint8_t flag);
    void tellSelection(Rows rows);
    void tellFocus(int from, int to, bool selecting);
    template<typename Call>
    void tell(Call call);
    void tellReset();

    std::vector<std::string> m_lines;
    std::vector<std::optional<LineRecord>> m_records;  // one per line
    std::vector<uint8_t> m_selected;                   // one flag per line
    int m_focus = -1;
    int m_anchor = -1;

    std::vector<Observer *> m_observers;
    int m_batch = 0;
    bool m_changedInBatch = false;
    bool m_selectedInBatch = false;  // a line was selected: a view follows the focus
};
