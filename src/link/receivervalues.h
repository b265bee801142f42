// Values the receiver holds and says, as numbers: the one mode table of the program
// and the status record of an "RX" reply. Texts are made from them at the edge.
//
//   > RX   < RXRF0145500000 MD1 ST012500
//   ReceiverStatus {145500000 Hz, mode 1, step 12500 Hz}  ->  " 145.500000 NFM  12.50"
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Mode digits as the receiver counts them.
enum ReceiverMode : int { mdWFM = 0, mdNFM = 1, mdAM = 2, mdUSB = 3, mdLSB = 4, mdCW = 5 };
inline constexpr int ModeCount = 6;

// "WFM", "NFM", "AM", "USB", "LSB", "CW"; empty for any other digit.
std::string_view ModeName(int digit);
// The names other programs give the modes (CHIRP lists, hamlib): "FM" for NFM.
std::string_view InterchangeModeName(int digit);
// The three-character column of the lists: "WFM", " AM", " CW"; three blanks for others.
std::string ModeColumnText(int digit);
// The four-character mode of the tool bar's pane: " WFM", "  AM"; empty for others.
std::string ModePaneText(int digit);
// The digit of a mode text: the last column text ("WFM" ... " CW") it contains; -1 none.
int ModeOfText(std::string_view text);

// What an "RX" reply says. A field the reply does not carry stays empty.
struct ReceiverStatus {
    std::optional<int64_t> frequencyHz;
    std::optional<int> mode;
    std::optional<int64_t> stepHz;
};

// Frequency after the first of RF, VA, VB; mode from "MD" and a digit; step from "ST"
// (six digits of hertz).
ReceiverStatus ParseStatusReply(std::string_view reply);
// " 145.500000 NFM  12.50", and " A" after it with auto mode on: the tool bar's
// receiver pane, made here only.
std::string StatusPane(const ReceiverStatus &status, bool autoMode = false);
// Pane parts: "%4ld.%06ld" of the frequency, "%3ld.%02ld" of the step in kHz.
std::string PaneFrequency(int64_t hz);
std::string PaneStep(int64_t hz);
// A step in kHz with every digit it has, and always a point (a step text without one
// counts in hertz): 8330 -> "8.33", 125050 -> "125.05", 12500 -> "12.5", 5000 -> "5.0".
std::string StepKhzText(int64_t hz);
