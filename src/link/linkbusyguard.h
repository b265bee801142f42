// Holds LinkBusy for as long as a conversation runs, and restores it however the
// conversation ends.
#pragma once

#include <cstdint>

class LinkBusyGuard
{
public:
    explicit LinkBusyGuard(int16_t &flag) : m_flag(flag), m_previous(flag) { m_flag = 1; }
    ~LinkBusyGuard() { m_flag = m_previous; }
    LinkBusyGuard(const LinkBusyGuard &) = delete;
    LinkBusyGuard &operator=(const LinkBusyGuard &) = delete;

private:
    int16_t &m_flag;
    int16_t m_previous;
};
