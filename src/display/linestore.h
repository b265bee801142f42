// The lines of a document view and their selection, as the editing and transfer
// logic sees them. DocumentLines holds them; a list box shows those.
//
// Each line is the text shown and, for channels and banks, the record it stands for:
// the text may show a value rounded (a 125.05 kHz step as "125.1"), the record keeps
// it whole, and Save and Send write from the record. A line set as text is read into
// a record once, by the store's parser; without one it stays text only.
#pragma once

#include "channelrecords.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using LineParser = std::function<std::optional<LineRecord>(std::string_view text)>;

class LineStore
{
public:
    virtual ~LineStore() = default;

    virtual int count() const = 0;
    virtual std::string text(int index) const = 0;  // empty for an index out of range
    // The record behind a line; null for a text-only line or an index out of range.
    virtual const LineRecord *record(int index) const = 0;
    // Text and record as they are given (a record drawn as that text).
    virtual void insertLine(int index, const std::string &text, std::optional<LineRecord> record) = 0;  // index == count() appends
    virtual void setLine(int index, const std::string &text, std::optional<LineRecord> record) = 0;  // replace; the line loses its selection
    virtual void remove(int index) = 0;
    virtual void clear() = 0;

    virtual bool isSelected(int index) const = 0;
    virtual void setSelected(int index, bool selected) = 0;  // also moves the focus there when selecting
    virtual std::vector<int> selected() const = 0;           // ascending
    virtual int focus() const = 0;                           // -1 when none
    virtual void setFocus(int index) = 0;
    virtual void clearSelection() = 0;

    // A line given as text: read into a record by the parser.
    void insert(int index, const std::string &text) { insertLine(index, text, parsed(text)); }
    void setText(int index, const std::string &text) { setLine(index, text, parsed(text)); }
    void append(const std::string &line) { insert(count(), line); }

    // How text set on this store is read into records (the document kind's reader).
    void setParser(LineParser parser) { m_parser = std::move(parser); }
    const LineParser &parser() const { return m_parser; }

    // "Select line i": the single-line form the views use (focus and selection on i).
    void select(int index)
    {
        setSelected(index, true);
    }

private:
    std::optional<LineRecord> parsed(std::string_view text) const
    {
        return m_parser ? m_parser(text) : std::nullopt;
    }

    LineParser m_parser;
};

// A line as a store holds it: what copies, undo steps and sorts carry about.
struct StoredLine {
    std::string text;
    std::optional<LineRecord> record;
};
StoredLine LineAt(const LineStore &lines, int index);
void InsertLine(LineStore &lines, int index, const StoredLine &line);
void SetLine(LineStore &lines, int index, const StoredLine &line);
