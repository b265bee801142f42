#include "operationstate.h"

std::vector<std::string> HitFramer::byLine(std::string_view bytes)
{
    std::vector<std::string> hits;
    for (const char c : bytes) {
        if (c != '\r' && c != '\n') {
            // No hit is this long: what has no line end after it is noise.
            if (m_text.size() >= HeldLimit)
                m_text.clear();
            m_text += c;
            continue;
        }
        // The LF of a CR LF closes an empty line.
        if (m_text.empty())
            continue;
        hits.push_back(std::move(m_text));
        m_text.clear();
    }
    return hits;
}

std::optional<std::string> HitFramer::byLength(std::string_view bytes)
{
    if (!bytes.empty() && m_text.size() < HitMessageLength)
        m_text += bytes;
    else
        m_text.clear();
    if (m_text.size() < HitMessageLength)
        return std::nullopt;
    std::string hit = std::move(m_text);
    m_text.clear();
    return hit;
}

void OperationState::setMode(OperationMode mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    if (mode == OperationMode::None)
        endStay();
    Q_EMIT modeChanged(mode);
}

void OperationState::setPollState(PollState state)
{
    if (state == m_poll)
        return;
    m_poll = state;
    if (state == PollState::Idle) {
        m_framer.clear();
        endStay();
    }
    Q_EMIT pollStateChanged(state);
}

void OperationState::requestAbort()
{
    const bool was = m_abort;
    m_abort = true;
    if (!was)
        Q_EMIT abortRequestedChanged(true);
}

void OperationState::clearAbort()
{
    if (!m_abort)
        return;
    m_abort = false;
    Q_EMIT abortRequestedChanged(false);
}

void OperationState::setVoiceState(VoiceState state)
{
    if (state == m_voice)
        return;
    m_voice = state;
    Q_EMIT voiceStateChanged(state);
}

void OperationState::publishHit(std::string text, HitMessage message, const QDateTime &at)
{
    HitRecord hit;
    hit.message = std::move(message);
    hit.text = std::move(text);
    hit.mode = m_mode;
    hit.time = at.isValid() ? at : QDateTime::currentDateTime();
    // The next hit ends the stay on the one before it.
    endStay(hit.time);
    m_staying = true;
    Q_EMIT hitReceived(hit);
}

void OperationState::endStay(const QDateTime &at)
{
    if (!m_staying)
        return;
    m_staying = false;
    Q_EMIT stayEnded(at.isValid() ? at : QDateTime::currentDateTime());
}
