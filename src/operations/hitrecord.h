// What the search and scan operations share around a hit: its point on the spectrum,
// the texts the recorder gets, and starting and ending the listening.
//
//   < LC3F RF0145500000 MD1 BKA         level 0x3F, 145.5 MHz (hitmessage.h)
//   > RECORD:  145.500000, S15          (the search's: a space follows "S15")
//   > LENGTH: 5                         the operation's pause; below 1 "LENGTH: 99"
//   > TP    < TP05                      the pause, asked before a search or scan
//   > BS    < BSAC   > BS AC            the linked banks echoed back before relinking
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct HitMessage;
class PollTimer;
class Receiver;
class RecorderLink;

// The search's record text ends in a space, the scan's does not.
enum class RecordEnd { Space, Bare };
// "RECORD: " + frequency text + ", S" + level / 4, then the space if asked. A field the
// message lacks reads as 0 Hz ("   0.     0") or level 0: the hit is still recorded.
std::string RecordText(std::string_view hit, RecordEnd end = RecordEnd::Space);
std::string RecordText(const HitMessage &hit, RecordEnd end = RecordEnd::Space);
// "LENGTH: " + pause, or "LENGTH: 99" when the pause is below 1 s.
std::string LengthText(int pauseSeconds);
// Both texts to the recorder; nothing without one.
void RecordHit(RecorderLink *recorder, std::string_view hit, int pauseSeconds, RecordEnd end = RecordEnd::Space);
void RecordHit(RecorderLink *recorder, const HitMessage &hit, int pauseSeconds, RecordEnd end = RecordEnd::Space);
// "STOP:" to the recorder, when there is one.
void StopRecording(RecorderLink *recorder);
// The dialogs' "Sonvira..." button: the recorder opens or closes, the tool bar's
// toggle follows. Nothing without a recorder.
void ToggleRecorder(Receiver &rx, RecorderLink *recorder);

// The pause from a "TP"/"SP"/"XP" reply: the two characters after the letters as a
// decimal number; `pause` unchanged when they are not one.
int16_t PauseFromReply(std::string_view reply, int16_t pause);

// What is cut from a "BM"/"BS" reply before it is echoed: only the line end a CR LF
// receiver leaves, never a bank character.
enum class EchoTrim { LineEnds };
// The link command that repeats the reply: letters + " " + the banks after its letters.
std::string LinkEchoCommand(std::string_view letters, std::string reply, EchoTrim trim);

// A hit as the spectrum takes it: frequency in MHz and level. None when the message
// lacks either.
struct HitPoint {
    double frequencyMHz = 0.0;
    int level = 0;
};
std::optional<HitPoint> FindHitPoint(std::string_view hit);
std::optional<HitPoint> FindHitPoint(const HitMessage &hit);

// The poll listening and the timer started unless it runs.
void StartListening(Receiver &rx, PollTimer &poll);
// The poll idle, the timer killed, the operation mode back to none.
void StopListening(Receiver &rx, PollTimer &poll);
