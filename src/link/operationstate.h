// What the running operation is doing, owned by the session: which operation runs,
// whether the poll listens for hits, whether the user asked the running transfer to
// stop, what the voice module does. Read through the accessors; every change is
// signalled, so menus, tool bar and listeners follow it without polling.
//
// Hits come in here from the poll step, parsed once, and go out to every listener
// (spectrum, hit log, recorder, hit command, network port, logbook) tagged with the
// running search or scan; the stay on a hit ends when the operation moves on.
#pragma once

#include "hitmessage.h"

#include <QDateTime>
#include <QObject>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class OperationMode { None, Search, Scan, SelectScan };
enum class PollState { Idle, Listen };
enum class VoiceState { Stopped = 0, Playing = 1, Recording = 2 };

// One hit as every listener takes it.
struct HitRecord {
    std::string text;    // as framed: what the receiver sent, without its line end
    HitMessage message;  // its fields, parsed once
    OperationMode mode = OperationMode::None;  // the operation it stopped
    QDateTime time;
};

// The bytes of the poll step into whole hit messages.
class HitFramer
{
public:
    // The hits the line ends in `bytes` close, however the message was split across
    // reads and however long it paused on the way.
    std::vector<std::string> byLine(std::string_view bytes);
    // A receiver without a line end: a hit is whatever HitMessageLength characters or
    // more have come; a read without bytes ends what is held.
    std::optional<std::string> byLength(std::string_view bytes);
    void clear() { m_text.clear(); }
    bool empty() const { return m_text.empty(); }

private:
    std::string m_text;  // at most HeldLimit characters
    static constexpr std::size_t HeldLimit = 98;
};

class OperationState final : public QObject
{
    Q_OBJECT
public:
    explicit OperationState(QObject *parent = nullptr) : QObject(parent) {}

    OperationMode mode() const { return m_mode; }
    bool running() const { return m_mode != OperationMode::None; }
    void setMode(OperationMode mode);

    PollState pollState() const { return m_poll; }
    bool listening() const { return m_poll == PollState::Listen; }
    void setPollState(PollState state);

    // The user asked the running transfer to stop (the abort window's Cancel): it
    // ends after its current item. Cleared when the next one starts.
    bool abortRequested() const { return m_abort; }
    void requestAbort();
    void clearAbort();

    VoiceState voiceState() const { return m_voice; }
    void setVoiceState(VoiceState state);

    HitFramer &framer() { return m_framer; }

    // A hit the poll step framed and parsed at `at` (none: now), published with the
    // operation it stopped.
    void publishHit(std::string text, HitMessage message, const QDateTime &at = {});
    // The receiver stays on the last hit until the operation moves on (skip, pass,
    // resume, stop) or the next hit comes.
    bool staying() const { return m_staying; }
    // At `at`; none: now.
    void endStay(const QDateTime &at = {});

Q_SIGNALS:
    void modeChanged(OperationMode mode);
    void pollStateChanged(PollState state);
    void abortRequestedChanged(bool requested);
    void voiceStateChanged(VoiceState state);
    void hitReceived(const HitRecord &hit);
    // The stay on the last hit is over, at `time`.
    void stayEnded(const QDateTime &time);

private:
    OperationMode m_mode = OperationMode::None;
    PollState m_poll = PollState::Idle;
    VoiceState m_voice = VoiceState::Stopped;
    bool m_abort = false;
    bool m_staying = false;
    HitFramer m_framer;
};
