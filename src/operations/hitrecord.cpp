#include "hitrecord.h"

#include "columns.h"
#include "hitmessage.h"
#include "ids.h"
#include "polltimer.h"
#include "receiver.h"
#include "recorderlink.h"

std::string RecordText(std::string_view hit, RecordEnd end)
{
    return RecordText(ParseHitMessage(hit), end);
}

std::string RecordText(const HitMessage &message, RecordEnd end)
{
    return "RECORD: " + FreqFromHz(std::to_string(message.frequencyHz.value_or(0))) + ", S"
        + std::to_string(message.level.value_or(0) / 4) + (end == RecordEnd::Space ? " " : "");
}

std::string LengthText(int pauseSeconds)
{
    // A pause of 0 or less has no length to send, so 99 goes out instead.
    return pauseSeconds >= 1 ? "LENGTH: " + std::to_string(pauseSeconds) : std::string("LENGTH: 99");
}

void RecordHit(RecorderLink *recorder, std::string_view hit, int pauseSeconds, RecordEnd end)
{
    RecordHit(recorder, ParseHitMessage(hit), pauseSeconds, end);
}

void RecordHit(RecorderLink *recorder, const HitMessage &hit, int pauseSeconds, RecordEnd end)
{
    if (!recorder)
        return;
    recorder->SendToSonvira(RecordText(hit, end));
    recorder->SendToSonvira(LengthText(pauseSeconds));
}

void StopRecording(RecorderLink *recorder)
{
    if (recorder)
        recorder->SendToSonvira("STOP:");
}

void ToggleRecorder(Receiver &rx, RecorderLink *recorder)
{
    if (!recorder)
        return;
    recorder->toggle();
    // Read back after toggle(), so the button shows the state the link really reached.
    rx.setButtonDown(ids::cmd::Sonvira, recorder->isOpen());
}

int16_t PauseFromReply(std::string_view reply, int16_t pause)
{
    // Without a readable number in those columns the caller's pause stays in force.
    if (const auto value = ReadInteger(Columns(reply, 2, 2)))
        return int16_t(*value);
    return pause;
}

std::string LinkEchoCommand(std::string_view letters, std::string reply, EchoTrim trim)
{
    (void)trim;
    // ReadReply took the last byte; a CR LF receiver leaves its CR behind.
    while (!reply.empty() && (reply.back() == '\r' || reply.back() == '\n'))
        reply.pop_back();
    return std::string(letters) + " " + std::string(Columns(reply, 2));
}

std::optional<HitPoint> FindHitPoint(std::string_view hit)
{
    return FindHitPoint(ParseHitMessage(hit));
}

std::optional<HitPoint> FindHitPoint(const HitMessage &message)
{
    if (!message.frequencyHz || !message.level)
        return std::nullopt;
    return HitPoint{double(*message.frequencyHz) / 1e6, *message.level};
}

void StartListening(Receiver &rx, PollTimer &poll)
{
    rx.operation().setPollState(PollState::Listen);
    if (!poll.pollTimerRunning())
        poll.startPollTimer();
}

void StopListening(Receiver &rx, PollTimer &poll)
{
    rx.operation().setPollState(PollState::Idle);
    poll.killPollTimer();
    rx.operation().setMode(OperationMode::None);
}
