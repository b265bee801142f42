// Cuts the byte stream from the program into commands.
//
// A command ends at CR or LF; an LF right after a CR belongs to the same
// delimiter. Without any delimiter a command ends after an idle gap. The step
// bytes 0x1E and 0x1F are commands of their own; the delimiter that follows one
// is counted to it. Delimiter bytes that arrive after a command has been handed
// out are reported as a tail of that command, so its raw bytes stay complete.
#pragma once

#include <QtGlobal>

#include <string>
#include <vector>

namespace rxsim {

class CommandFramer
{
public:
    struct Event
    {
        enum Kind { Command, Tail } kind = Command;
        qint64 us = 0;      // arrival of the first byte, on the caller's clock
        std::string raw;    // bytes as received, delimiter included
        std::string text;   // without the delimiter (Command only)
    };

    // Times are in microseconds.
    explicit CommandFramer(int idleGapMs = 20) : m_idleGapUs(qint64(idleGapMs) * 1000) {}

    void setIdleGap(int ms) { m_idleGapUs = qint64(ms) * 1000; }
    void feed(const char *data, std::size_t n, qint64 nowUs, std::vector<Event> &out);
    // Ends a pending command whose idle gap has passed.
    void poll(qint64 nowUs, std::vector<Event> &out);
    // When poll() has something to do, or -1.
    qint64 deadline() const;
    void reset();

private:
    enum class After { Nothing, Cr, StepByte, StepByteCr };
    void finish(std::vector<Event> &out, std::string delimiter);

    qint64 m_idleGapUs;
    std::string m_text;
    qint64 m_firstUs = 0;
    qint64 m_lastUs = 0;
    After m_after = After::Nothing;
};

}  // namespace rxsim
