// A pseudo-terminal whose slave side stands in for the receiver's serial port.
// We keep the slave open ourselves, so the master never reads EIO while the
// program closes and reopens the port, and it is raw from the start, so nothing
// the program sends is echoed back before it sets the line up itself.
#pragma once

#include <string>

namespace rxsim {

class PseudoTerminal
{
public:
    PseudoTerminal() = default;
    ~PseudoTerminal() { close(); }
    PseudoTerminal(const PseudoTerminal &) = delete;
    PseudoTerminal &operator=(const PseudoTerminal &) = delete;

    bool open(std::string *error);
    // Closes both sides: the program's port sees the line go away.
    void close();
    bool isOpen() const { return m_master >= 0; }
    int masterFd() const { return m_master; }
    // The program's side: its termios are the ones the program set on its port.
    int slaveFd() const { return m_slave; }
    const std::string &slavePath() const { return m_path; }

private:
    int m_master = -1;
    int m_slave = -1;
    std::string m_path;
};

}  // namespace rxsim
