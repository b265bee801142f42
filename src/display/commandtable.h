// Command routing by id. Each window in the routing chain (the active document view,
// the MDI client, the application) owns a table; the frame offers a command to each
// table in that order, and asks the same tables whether the command is enabled.
// Whoever shows the commands listens to a table: its owner says when what the
// enablers answer may have changed, and the shown states follow without polling.
#pragma once

#include <functional>
#include <map>

class CommandTable
{
public:
    using Handler = std::function<void()>;
    using Enabler = std::function<bool()>;

    // An empty enabler means "enabled whenever this table carries the command".
    void add(int id, Handler handler, Enabler enabler = {})
    {
        m_entries[id] = {std::move(handler), std::move(enabler)};
        changed();
    }
    void remove(int id)
    {
        if (m_entries.erase(id) != 0)
            changed();
    }
    bool handles(int id) const { return m_entries.count(id) != 0; }
    bool enabled(int id) const
    {
        auto it = m_entries.find(id);
        return it != m_entries.end() && (!it->second.enabler || it->second.enabler());
    }
    // Carries the command out when it is handled and enabled; false otherwise.
    bool execute(int id) const
    {
        auto it = m_entries.find(id);
        if (it == m_entries.end() || (it->second.enabler && !it->second.enabler()))
            return false;
        it->second.handler();
        return true;
    }

    // One listener (the frame); it should only note the change and look later, since
    // changed() may come from the middle of an edit.
    void setChangeListener(std::function<void()> listener) { m_listener = std::move(listener); }
    // What an enabler answers, or which commands the table carries, may have changed.
    void changed() const
    {
        if (m_listener)
            m_listener();
    }

private:
    struct Entry {
        Handler handler;
        Enabler enabler;
    };
    std::map<int, Entry> m_entries;
    std::function<void()> m_listener;
};

// A window that carries commands: the frame asks the active document view, the
// document manager, the MDI client and the application, in this order.
class CommandTarget
{
public:
    virtual ~CommandTarget() = default;
    virtual CommandTable &commandTable() = 0;
};
