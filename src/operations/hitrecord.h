// What the search and scan operations share around a hit: its frequency and level as
// the receiver lays them out, the texts the recorder gets, and starting and ending
// the listening.
//
//   < LC3F RF0145500000 MD1 BKA         level 0x3F at 2, the Hz digits from 7
//   > RECORD:  145.500000, S15          (a space follows "S15")
//   > LENGTH: 5                         the operation's pause; below 1 "LENGTH: 99"
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class PollTimer;
class Receiver;
class RecorderLink;

// From the fixed layout: frequency text of the ten digits at 7 (" 145.500000"), and
// the level of the two hexadecimal digits at 2 (0 when they are not hexadecimal).
std::string HitFrequencyText(std::string_view hit);
int HitLevel(std::string_view hit);

// "RECORD: " + frequency text + ", S" + level / 4 + " ".
std::string RecordText(std::string_view hit);
// "LENGTH: " + pause, or "LENGTH: 99" when the pause is below 1 s.
std::string LengthText(int pauseSeconds);
// Both texts to the recorder; nothing without one.
void RecordHit(RecorderLink *recorder, std::string_view hit, int pauseSeconds);
// "STOP:" to the recorder, when there is one.
void StopRecording(RecorderLink *recorder);

// A hit found by its tags anywhere in the message: "RF" and ten digits, "LC" and two
// hexadecimal digits. None when either tag is missing.
struct HitPoint {
    double frequencyMHz = 0.0;
    int level = 0;
};
std::optional<HitPoint> FindHitPoint(std::string_view hit);

// PollState to listening and the timer started unless it runs.
void StartListening(Receiver &rx, PollTimer &poll);
// PollState idle, the timer killed, OperationMode back to none.
void StopListening(Receiver &rx, PollTimer &poll);
