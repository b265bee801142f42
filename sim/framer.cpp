/*
 * Cuts a received byte stream into command events, ending a command at CR, LF, a step byte or an
 * idle gap. Feeding may split a command anywhere, because partial text and the last delimiter seen
 * carry over between calls. The caller has to poll once the deadline passes, or text without a
 * delimiter stays pending until more bytes end it.
 */
#include "framer.h"

namespace rxsim {

namespace {
constexpr char kCr = '\r';
constexpr char kLf = '\n';
constexpr char kStepUp = '\x1e';
constexpr char kStepDown = '\x1f';
}  // namespace

void CommandFramer::reset()
{
    m_text.clear();
    m_after = After::Nothing;
}

void CommandFramer::finish(std::vector<Event> &out, std::string delimiter)
{
    Event e;
    e.kind = Event::Command;
    e.us = m_firstUs;
    e.text = std::move(m_text);
    e.raw = e.text + delimiter;
    out.push_back(std::move(e));
    // A moved-from string has unspecified content, and empty text is what marks that no command is
    // pending.
    m_text.clear();
}

void CommandFramer::feed(const char *data, std::size_t n, qint64 nowUs, std::vector<Event> &out)
{
    for (std::size_t i = 0; i < n; ++i) {
        const char c = data[i];
        // Delimiter bytes that belong to the command just handed out.
        if (m_text.empty()) {
            // "SG\r\n" gives command "SG" and a tail "\n", while "SG\r\r" gives "SG" and then an
            // empty command.
            const bool tail = (c == kLf && (m_after == After::Cr || m_after == After::StepByte
                                            || m_after == After::StepByteCr))
                              || (c == kCr && m_after == After::StepByte);
            if (tail) {
                out.push_back(Event{Event::Tail, nowUs, std::string(1, c), {}});
                m_after = c == kCr ? After::StepByteCr : After::Nothing;
                continue;
            }
        }
        m_after = After::Nothing;
        if (c == kCr || c == kLf) {
            if (m_text.empty())
                m_firstUs = nowUs;
            finish(out, std::string(1, c));
            m_after = c == kCr ? After::Cr : After::Nothing;
        } else if (c == kStepUp || c == kStepDown) {
            // A step byte is a whole command by itself, so pending text goes out first, with its
            // own start time.
            if (!m_text.empty())
                finish(out, {});
            m_firstUs = nowUs;
            m_text = std::string(1, c);
            finish(out, {});
            m_after = After::StepByte;
        } else {
            if (m_text.empty())
                m_firstUs = nowUs;
            m_text.push_back(c);
        }
        m_lastUs = nowUs;
    }
}

void CommandFramer::poll(qint64 nowUs, std::vector<Event> &out)
{
    if (!m_text.empty() && nowUs - m_lastUs >= m_idleGapUs)
        finish(out, {});
}

qint64 CommandFramer::deadline() const
{
    // At exactly this time the >= test in poll() already holds.
    return m_text.empty() ? -1 : m_lastUs + m_idleGapUs;
}

}  // namespace rxsim
