// Command routing by id. Each window in the routing chain (the active document view,
// the MDI client, the application) owns a table; the frame offers a command to each
// table in that order, and asks the same tables whether the command is enabled.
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
    }
    void remove(int id) { m_entries.erase(id); }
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

private:
    struct Entry {
        Handler handler;
        Enabler enabler;
    };
    std::map<int, Entry> m_entries;
};

// A window that carries commands: the frame asks the active document view, the
// document manager, the MDI client and the application, in this order.
class CommandTarget
{
public:
    virtual ~CommandTarget() = default;
    virtual CommandTable &commandTable() = 0;
};
