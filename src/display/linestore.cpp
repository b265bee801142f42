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

StoredLine LineAt(const LineStore &lines, int index)
{
    StoredLine line{lines.text(index), std::nullopt};
    if (const LineRecord *record = lines.record(index))
        line.record = *record;
    return line;
}

void InsertLine(LineStore &lines, int index, const StoredLine &line)
{
    lines.insertLine(index, line.text, line.record);
}

void SetLine(LineStore &lines, int index, const StoredLine &line)
{
    lines.setLine(index, line.text, line.record);
}

void PlainLineStore::insertLine(int index, const std::string &text, std::optional<LineRecord> record)
{
    if (index < 0 || index > count())
        index = count();
    m_lines.insert(m_lines.begin() + index, text);
    m_records.insert(m_records.begin() + index, std::move(record));
    m_selected = shifted(m_selected, index, 1);
    if (m_focus >= index)
        ++m_focus;
}

void PlainLineStore::remove(int index)
{
    if (index < 0 || index >= count())
        return;
    m_lines.erase(m_lines.begin() + index);
    m_records.erase(m_records.begin() + index);
    m_selected.erase(index);
    m_selected = shifted(m_selected, index + 1, -1);
    if (m_focus > index)
        --m_focus;
    if (m_focus >= count())
        m_focus = count() - 1;
}

void PlainLineStore::setLine(int index, const std::string &text, std::optional<LineRecord> record)
{
    if (index < 0 || index >= count())
        return;
    m_lines[std::size_t(index)] = text;
    m_records[std::size_t(index)] = std::move(record);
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
