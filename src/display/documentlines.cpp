#include "documentlines.h"

#include <utility>

namespace {
const std::string noLine;
} // namespace

DocumentLines::DocumentLines(const DocumentLines &other)
    : LineStore(other)
    , m_lines(other.m_lines)
    , m_records(other.m_records)
    , m_selected(other.m_selected)
    , m_focus(other.m_focus)
    , m_anchor(other.m_anchor)
{
}

DocumentLines::DocumentLines(DocumentLines &&other) noexcept
    : LineStore(other)
    , m_lines(std::move(other.m_lines))
    , m_records(std::move(other.m_records))
    , m_selected(std::move(other.m_selected))
    , m_focus(other.m_focus)
    , m_anchor(other.m_anchor)
{
    other.clear();
}

DocumentLines &DocumentLines::operator=(const DocumentLines &other)
{
    if (this != &other) {
        LineStore::operator=(other);
        m_lines = other.m_lines;
        m_records = other.m_records;
        m_selected = other.m_selected;
        m_focus = other.m_focus;
        m_anchor = other.m_anchor;
        tellReset();
    }
    return *this;
}

DocumentLines &DocumentLines::operator=(DocumentLines &&other) noexcept
{
    if (this != &other) {
        LineStore::operator=(other);
        m_lines = std::move(other.m_lines);
        m_records = std::move(other.m_records);
        m_selected = std::move(other.m_selected);
        m_focus = other.m_focus;
        m_anchor = other.m_anchor;
        other.clear();
        tellReset();
    }
    return *this;
}

const std::string &DocumentLines::line(int index) const
{
    return valid(index) ? m_lines[std::size_t(index)] : noLine;
}

void DocumentLines::insertLine(int index, const std::string &text, std::optional<LineRecord> record)
{
    if (index < 0 || index > count())
        index = count();
    m_lines.insert(m_lines.begin() + index, text);
    m_records.insert(m_records.begin() + index, std::move(record));
    m_selected.insert(m_selected.begin() + index, 0);
    if (m_focus >= index)
        ++m_focus;
    if (m_anchor >= index)
        ++m_anchor;
    tell([index](Observer *o) { o->lineInserted(index); });
}

void DocumentLines::setLine(int index, const std::string &text, std::optional<LineRecord> record)
{
    if (!valid(index))
        return;
    m_lines[std::size_t(index)] = text;
    m_records[std::size_t(index)] = std::move(record);
    m_selected[std::size_t(index)] = 0;
    tell([index](Observer *o) { o->lineChanged(index); });
}

void DocumentLines::remove(int index)
{
    if (!valid(index))
        return;
    m_lines.erase(m_lines.begin() + index);
    m_records.erase(m_records.begin() + index);
    m_selected.erase(m_selected.begin() + index);
    if (m_focus > index)
        --m_focus;
    if (m_focus >= count())
        m_focus = count() - 1;
    // The anchor only stays on a line: a shift-click after a Delete starts from the
    // line the Delete selected.
    if (m_anchor >= count())
        m_anchor = count() - 1;
    tell([index](Observer *o) { o->lineRemoved(index); });
}

void DocumentLines::clear()
{
    m_lines.clear();
    m_records.clear();
    m_selected.clear();
    m_focus = -1;
    m_anchor = -1;
    tellReset();
}

void DocumentLines::setSelected(int index, bool select)
{
    if (!valid(index))
        return;
    // The focus first: a view that scrolls to follow it then repaints the row where
    // it ends up.
    if (select) {
        const int from = m_focus;
        m_focus = index;
        m_anchor = index;
        tellFocus(from, index, true);
    }
    uint8_t &flag = m_selected[std::size_t(index)];
    if (flag != uint8_t(select)) {
        flag = uint8_t(select);
        tellSelection({index, index});
    }
}

std::vector<int> DocumentLines::selected() const
{
    std::vector<int> out;
    for (std::size_t i = 0; i < m_selected.size(); ++i) {
        if (m_selected[i])
            out.push_back(int(i));
    }
    return out;
}

void DocumentLines::setFocus(int index)
{
    const int from = std::exchange(m_focus, index);
    if (from != index)
        tellFocus(from, index, false);
}

void DocumentLines::clearSelection()
{
    tellSelection(setAllFlags(0));
}

DocumentLines::Rows DocumentLines::setAllFlags(uint8_t flag)
{
    // Select All and Clear run over the whole document: the rows that change are found
    // from both ends, and the flags set in one sweep.
    const auto differs = [flag](uint8_t f) { return f != flag; };
    const auto first = std::find_if(m_selected.begin(), m_selected.end(), differs);
    if (first == m_selected.end())
        return {};
    const auto last = std::find_if(m_selected.rbegin(), m_selected.rend(), differs).base();
    std::fill(first, last, flag);
    return {int(first - m_selected.begin()), int(last - m_selected.begin()) - 1};
}

void DocumentLines::selectRange(int from, int to, bool additive)
{
    if (from > to)
        std::swap(from, to);
    Rows rows;
    for (int i = 0; i < count(); ++i) {
        uint8_t &flag = m_selected[std::size_t(i)];
        const uint8_t want = i >= from && i <= to ? 1 : additive ? flag : 0;
        if (flag != want) {
            flag = want;
            rows.add(i);
        }
    }
    tellSelection(rows);
}

void DocumentLines::toggleSelected(int index)
{
    if (!valid(index))
        return;
    m_selected[std::size_t(index)] ^= 1;
    tellSelection({index, index});
}

int DocumentLines::setSelectedIndexes(const std::vector<int> &indexes, bool select, bool all)
{
    const uint8_t want = select ? 1 : 0;
    if (indexes.empty() && all) {
        tellSelection(setAllFlags(want));
        return count();
    }
    Rows rows;
    int accepted = 0;
    for (int index : indexes) {
        if (!valid(index))
            continue;
        ++accepted;
        uint8_t &flag = m_selected[std::size_t(index)];
        if (flag != want) {
            flag = want;
            rows.add(index);
        }
    }
    tellSelection(rows);
    return accepted;
}

std::vector<std::string> DocumentLines::selectedTexts(int maxCount, int maxLength) const
{
    std::vector<std::string> out;
    for (std::size_t i = 0; i < m_selected.size() && int(out.size()) < maxCount; ++i) {
        if (m_selected[i])
            out.push_back(m_lines[i].substr(0, std::size_t(std::max(0, maxLength))));
    }
    return out;
}

void DocumentLines::addObserver(Observer *observer)
{
    if (observer && std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        m_observers.push_back(observer);
}

void DocumentLines::removeObserver(Observer *observer)
{
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer), m_observers.end());
}

void DocumentLines::endBatch()
{
    if (m_batch == 0 || --m_batch > 0 || !m_changedInBatch)
        return;
    m_changedInBatch = false;
    const bool selected = std::exchange(m_selectedInBatch, false);
    for (Observer *o : m_observers)
        o->linesReset();
    if (selected) {
        for (Observer *o : m_observers)
            o->focusMoved(m_focus, m_focus, true);
    }
}

template<typename Call>
void DocumentLines::tell(Call call)
{
    if (m_batch > 0) {
        m_changedInBatch = true;
        return;
    }
    for (Observer *o : m_observers)
        call(o);
}

void DocumentLines::tellReset()
{
    tell([](Observer *o) { o->linesReset(); });
}

void DocumentLines::tellSelection(Rows rows)
{
    if (rows.first >= 0)
        tell([rows](Observer *o) { o->selectionFlagsChanged(rows.first, rows.last); });
}

void DocumentLines::tellFocus(int from, int to, bool selecting)
{
    if (m_batch > 0)
        m_selectedInBatch = m_selectedInBatch || selecting;
    tell([from, to, selecting](Observer *o) { o->focusMoved(from, to, selecting); });
}
