// Auto-mode data: one entry of the receiver's segment table per line, free
// comma-separated text that the check holds to the rules before it can be sent.
//
//   ZELKAN "12, 145.500, NFM, 12.5, N"   number, start MHz, mode, step kHz, half step
//   MORVID "12, 145.500, NFM, 12.5"      empty entry "5, "
//
// One rule for "empty" serves the check and the encoder: nothing but blanks after
// the entry number's field.
#pragma once

#include "columns.h"
#include "linestore.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Highest entry number any model has (the ZELKAN's table of 128).
inline constexpr int AutoNumberMax = 127;

// The codes of the check, and of the encoder's refusals.
enum AutoCheckCode : int {
    acPassed = 0,
    acNumber = -1,
    acOrder = -2,
    acFrequency = -3,
    acStep = -4,
    acMode = -5,
    acFrequencyOrder = -10,
    acNotDivisible = -11,
    acNotDivisiblePrevious = -12,
    acHalfStep = -13,
};
// "Invalid channel number in line 3" and the others; the position counts from 0.
std::string AutoCheckMessage(int code, int position);
inline constexpr const char *AutoCheckCaption = "ERROR: Auto mode data";

// True when the line holds nothing after its number field (and the comma).
bool IsEmptyAutoLine(std::string_view line);

// What the check carries from one line to the next.
struct AutoCheckRun {
    int previousNumber = -1;
    double previousMHz = 0;
    int32_t previousStepHz = 50;
};
// The rules for the line at `position`, in their order; acPassed or the first code broken.
// An empty line passes and changes nothing. Every number written in a line must be
// its position: the receiver's entries are addressed by position.
int CheckAutoLine(std::string_view line, int position, AutoCheckRun &run, const LineFormat &format);

struct AutoCheckResult {
    int code = acPassed;
    int position = -1;  // the line that broke a rule
};
// Every line from 0 up to LineCount - 1 (or the last line there is).
AutoCheckResult CheckAutoLines(const LineStore &lines, int lineCount, const LineFormat &format);

// "MM780F" + 32 hex digits (ZELKAN entry 0), "MM190F..." (MORVID entry 0); the
// address names the last byte of the entry's 16.
std::string AutoModifyAddress(ReceiverModel model, int entry);
// The modify command that writes the line as the entry of its position. An empty
// line writes 16 bytes 0xFF. Refused (with the check's code) when the line's number is
// not its position, the position is outside the table, or a field cannot be written.
struct AutoEncoding {
    std::string command;
    int code = acPassed;
};
AutoEncoding EncodeAutoLine(std::string_view line, int position, const LineFormat &format, int lineCount);

// The first address of the dump of entries k to k + 7: "DM7800" for k = 0 (ZELKAN).
std::string AutoDumpCommand(ReceiverModel model, int k);
// The lines of entries k to k + 7 from a dump reply (eight lines of 16 bytes, each
// "7800 01 45 50 ..." ended by CR LF); an entry empty in the receiver (first digit F)
// gives the empty line "5, ". nullopt for an entry whose line keeps its content:
// missing, cut short, of another address, or not digits. Never reads outside the reply.
std::vector<std::optional<std::string>> DecodeAutoDump(std::string_view reply, int k, ReceiverModel model);
// The reply holds all eight lines of entries k to k + 7, each with its address and
// whole: anything less is asked again.
bool AutoDumpComplete(std::string_view reply, int k, ReceiverModel model);
// The fewest characters a whole line of a dump has (its line end not counted): the
// wait need not look at a line before that many can have come.
std::size_t AutoDumpShortestLine(ReceiverModel model);

// The modify command that the bytes of one dump line stand for, "MM780F" + the 16
// bytes as 32 upper-case hex digits, when the line is entry `entry`'s and holds all
// 16 bytes; nullopt otherwise. Unlike the decoded line it keeps every digit, so it
// says exactly what the receiver holds.
std::optional<std::string> AutoHeldCommand(std::string_view dumpLine, int entry, ReceiverModel model);
// The same for each entry k to k + 7 of a dump reply.
std::vector<std::optional<std::string>> AutoHeldCommands(std::string_view reply, int k, ReceiverModel model);
