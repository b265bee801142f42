#include "hitrecord.h"

#include "columns.h"
#include "ids.h"
#include "polltimer.h"
#include "receiver.h"
#include "recorderlink.h"

#include <charconv>

namespace {

// Two hexadecimal digits; nullopt when they are not.
std::optional<int> hexPair(std::string_view text)
{
    if (text.size() < 2)
        return std::nullopt;
    unsigned value = 0;  // unsigned: a sign is not a digit
    const auto result = std::from_chars(text.data(), text.data() + 2, value, 16);
    if (result.ec != std::errc() || result.ptr != text.data() + 2)
        return std::nullopt;
    return int(value);
}

} // namespace

std::string HitFrequencyText(std::string_view hit)
{
    return FreqFromHz(Columns(hit, 7, 10));
}

int HitLevel(std::string_view hit)
{
    return hexPair(Columns(hit, 2, 2)).value_or(0);
}

std::string RecordText(std::string_view hit, RecordEnd end)
{
    return "RECORD: " + HitFrequencyText(hit) + ", S" + std::to_string(HitLevel(hit) / 4)
        + (end == RecordEnd::Space ? " " : "");
}

std::string LengthText(int pauseSeconds)
{
    return pauseSeconds >= 1 ? "LENGTH: " + std::to_string(pauseSeconds) : std::string("LENGTH: 99");
}

void RecordHit(RecorderLink *recorder, std::string_view hit, int pauseSeconds, RecordEnd end)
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
    rx.setButtonDown(ids::cmd::Sonvira, recorder->isOpen());
}

int16_t PauseFromReply(std::string_view reply, int16_t pause)
{
    if (const auto value = ReadInteger(Columns(reply, 2, 2)))
        return int16_t(*value);
    return pause;
}

std::string LinkEchoCommand(std::string_view letters, std::string reply, EchoTrim trim)
{
    if (trim == EchoTrim::LastCharacter) {
        if (!reply.empty())
            reply.pop_back();
    } else {
        // ReadReply took the last byte; a CR LF receiver leaves its CR behind.
        while (!reply.empty() && (reply.back() == '\r' || reply.back() == '\n'))
            reply.pop_back();
    }
    return std::string(letters) + " " + std::string(Columns(reply, 2));
}

std::optional<HitPoint> FindHitPoint(std::string_view hit)
{
    const auto rf = hit.find("RF");
    const auto lc = hit.find("LC");
    if (rf == std::string_view::npos || lc == std::string_view::npos)
        return std::nullopt;
    const auto level = hexPair(Columns(hit, lc + 2, 2));
    const auto mhz = ReadReal(FreqFromHz(Columns(hit, rf + 2, 10)));
    if (!level || !mhz)
        return std::nullopt;
    return HitPoint{*mhz, *level};
}

void StartListening(Receiver &rx, PollTimer &poll)
{
    rx.PollState = psListen;
    if (!poll.pollTimerRunning())
        poll.startPollTimer();
}

void StopListening(Receiver &rx, PollTimer &poll)
{
    rx.PollState = psIdle;
    poll.killPollTimer();
    rx.OperationMode = omNone;
}
