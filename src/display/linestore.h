// The lines of a document view and their selection, as the editing and transfer
// logic sees them. TODListBox implements it on screen; PlainLineStore in memory.
#pragma once

#include <set>
#include <string>
#include <vector>

class LineStore
{
public:
    virtual ~LineStore() = default;

    virtual int count() const = 0;
    virtual std::string text(int index) const = 0;  // empty for an index out of range
    virtual void insert(int index, const std::string &text) = 0;  // index == count() appends
    virtual void remove(int index) = 0;
    virtual void setText(int index, const std::string &text) = 0;  // replace; the line loses its selection
    virtual void clear() = 0;

    virtual bool isSelected(int index) const = 0;
    virtual void setSelected(int index, bool selected) = 0;  // also moves the focus there when selecting
    virtual std::vector<int> selected() const = 0;           // ascending
    virtual int focus() const = 0;                           // -1 when none
    virtual void setFocus(int index) = 0;
    virtual void clearSelection() = 0;

    // "Select line i": the single-line form the views use (focus and selection on i).
    void select(int index)
    {
        setSelected(index, true);
    }
    void append(const std::string &line) { insert(count(), line); }
};

class PlainLineStore final : public LineStore
{
public:
    int count() const override { return int(m_lines.size()); }
    std::string text(int index) const override
    {
        return index >= 0 && index < count() ? m_lines[std::size_t(index)] : std::string();
    }
    void insert(int index, const std::string &text) override;
    void remove(int index) override;
    void setText(int index, const std::string &text) override;
    void clear() override
    {
        m_lines.clear();
        m_selected.clear();
        m_focus = -1;
    }
    bool isSelected(int index) const override { return m_selected.count(index) != 0; }
    void setSelected(int index, bool selected) override;
    std::vector<int> selected() const override { return {m_selected.begin(), m_selected.end()}; }
    int focus() const override { return m_focus; }
    void setFocus(int index) override { m_focus = index; }
    void clearSelection() override { m_selected.clear(); }

    const std::vector<std::string> &lines() const { return m_lines; }

private:
    std::vector<std::string> m_lines;
    std::set<int> m_selected;
    int m_focus = -1;
};
