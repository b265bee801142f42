// Identifiers and column formats shared by the channel documents.
//
// Display lines keep every column at a fixed character position; records are
// parsed out of a line when needed and formatted back afterwards:
//   "A05  145.500000 12.50 NFM      BBC"
//    id  frequency   step  mode att comment
// Frequencies are shown in MHz (11 characters), steps in kHz with a point or in
// hertz without one (5 characters), modes in 3 characters.
#pragma once

#include "receivermodel.h"
#include "receiverprofile.h"
#include "settingsfile.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class Receiver;

enum DocKind : int16_t { dkMemory = 0, dkSearch = 1, dkAuto = 2, dkPass = 3 };

// What formatting and parsing need to know of the program: the model, its limits
// and the full comments. A model other than the MORVID is treated as the ZELKAN.
struct LineFormat {
    ReceiverModel model = rmZELKAN;
    ModelLimits limits = LimitsFor(rmZELKAN);
    const LineArray *comments = nullptr;  // CommentLines; none: no full comments

    const ReceiverProfile &profile() const { return ProfileOrDefault(model); }
};
LineFormat FormatOf(const Receiver &rx);
LineFormat FormatFor(ReceiverModel model, const LineArray *comments = nullptr);

// Lines of a full document: memory 1000/500, search 20/10, auto 128/112, pass 1000/50.
int LineCount(DocKind kind, ReceiverModel model);

// ZELKAN "A".."J" for 0-9 and "a".."j" for 10-19; MORVID "0".."9". Outside those
// ranges the same arithmetic goes on (bank 20 of the ZELKAN is "k").
char BankChar(ReceiverModel model, int bank);
// The bank number of a bank character, without a range check.
int BankPosition(ReceiverModel model, char bank);
// Bank character and channel in two digits: 5 -> "A05", 999 -> "j49" (MORVID 462 -> "912").
std::string ChannelId(ReceiverModel model, int position);
// Bank * the channels of a bank (50) + channel. No range check: a foreign identifier gives a position outside
// the document, and callers must check before using it as an index.
int ChannelPosition(ReceiverModel model, std::string_view id);
// The identifier a kind shows for a position: ChannelId, BankChar, "%02d" (MORVID pass
// positions) or "%d" (auto-mode items).
std::string Identifier(DocKind kind, ReceiverModel model, int position);
// The line of an empty item at a position: the identifier and one space ("%d, " for auto).
std::string EmptyLine(DocKind kind, ReceiverModel model, int position);

// Numbers read the way the file and reply fields are read: leading blanks skipped,
// then as much of a number as there is. Locale-independent. Nothing readable: nullopt.
std::optional<int64_t> ReadInteger(std::string_view text);
std::optional<double> ReadReal(std::string_view text);
// "%*.*f" without the locale's decimal comma.
std::string FormatFixed(double value, int width, int precision);
// The digits of a count of units, zero-padded to `width` (a longer one is kept whole):
// ZeroPadded(1250, 5) -> "01250", the fields of commands and files.
std::string ZeroPadded(int64_t value, std::size_t width);

// Hertz in a text -> frequency column: "145500000" -> " 145.500000", "500000" -> "   0.500000".
std::string FreqFromHz(std::string_view text);
// MHz typed or stored -> frequency column of 11 characters: "145.5" -> " 145.500000".
// Values not above LowestMHz keep their text and are only padded.
std::string FreqColumn(std::string_view text, double lowestMHz);
// The 10 digits of hertz in commands and files: the column without its point, blanks as "0".
std::string FreqDigits(std::string_view column);
// The one reader of a frequency in MHz as the lists and dialogs show it: whole hertz,
// the MHz rounded to six decimals ("145.5" -> 145500000). No number: none.
std::optional<int64_t> FrequencyHzOfText(std::string_view mhz);
// The one writer of the frequency column: 145500000 -> " 145.500000", 500000 -> "   0.500000".
std::string FrequencyColumnOf(int64_t hz);
// The hertz digits of commands and files: 145500000 -> "0145500000".
std::string FrequencyDigitsOf(int64_t hz);

// Step column of 5 characters from v Hz: "   50", "12.50", "100.0". Below smallestStepHz
// the column keeps `source` (the text it was made from), padded or cut to 5 characters.
// A step too wide for the column (from 999.95 kHz up) shows as "-----".
// From 100 kHz the column keeps tenths of a kHz (125.05 kHz shows as "125.1"); the
// record behind the list line keeps the whole step.
std::string StepColumn(double hz, int32_t smallestStepHz, std::string_view source);
// Hertz of a step text: with a point kHz, without one Hz.
double StepHz(std::string_view stepText);
// The one reader of a list line's step column: the receiver's field kept below the
// smallest step ("00005", tens of hertz), kHz with a point, hertz without one. A blank
// or unreadable column is no step.
std::optional<int64_t> StepOfColumn(std::string_view column);
// The one writer of the step column from a record's step: a kept receiver field as it
// stood ("00005", tens of hertz); StepColumn from the smallest step up; below it the
// kHz with every digit ("1.0"). No step: five blanks.
std::string StepColumnOf(std::optional<int64_t> hz, bool kept, int32_t smallestStepHz);
// The step of a list line whose step column starts at `column`, as the column shows it.
struct LineStep {
    std::optional<int64_t> hz;
    bool kept = false;  // the receiver's field below the smallest step, as it stood
};
LineStep StepOfLine(std::string_view line, std::size_t column);
// A step as the file's field can hold it: a whole multiple of 10 Hz from 0 to 999.99 kHz.
bool StepFitsFile(int64_t hz);
// True when the step can be written to a memory or search file and read back as the
// same step: a whole multiple of 10 Hz from 0 to 999.99 kHz. The channel dialogs refuse
// other steps; the file writers write "-----" for them, which reads back as no step.
bool StepFitsFile(std::string_view stepText);
// A step column kept from a file field below the smallest step ("00005" on the MORVID):
// five digits with a leading zero, in 10 Hz units, written back to a file as it stands.
bool IsRawStepField(std::string_view step);

// 0 "WFM", 1 "NFM", 2 " AM", 3 "USB", 4 "LSB", 5 " CW"; any other digit "   ".
std::string ModeColumn(int digit);
std::string ModeColumn(char digitChar);
// The digit of a mode text: the last of "WFM" "NFM" " AM" "USB" "LSB" " CW" it contains; -1 none.
int ModeDigit(std::string_view modeText);
// "MD" and the digit for each mode name the text contains, in digit order ("MD1").
std::string ModeFields(std::string_view modeText);
// The one reader and writer of the records' mode as the lists' mode column shows it:
// "NFM" <-> 1; a column without a known mode is none, and none is three blanks.
std::optional<int> ModeOfColumn(std::string_view column);
std::string ModeColumnOf(const std::optional<int> &mode);
// The mode's "MD" field of commands and files ("MD1"); none: nothing.
std::string ModeFields(const std::optional<int> &mode);

// Text from files, replies and pastes goes into commands: only printable ASCII may
// reach the receiver, or a CR in a comment ("A\rMQ%%") would end the command and start
// another one. Other bytes become blanks.
std::string PrintableCommand(std::string command);
// A file line stays one line: CR and LF inside it become blanks.
std::string SingleFileLine(std::string line);
// A reply without what is left of a two-byte line end (the CR of CR LF), so that it
// does not end up in a comment.
std::string_view WithoutLineEnd(std::string_view reply);
// True for a text of decimal digits only, at least one.
bool AllDigits(std::string_view text);
// Characters [pos, pos + n) of a text, as far as it reaches.
std::string_view Columns(std::string_view line, std::size_t pos, std::size_t n = std::string_view::npos);
// The text padded with blanks (left or right) or cut to exactly `width` characters.
std::string PadLeft(std::string_view text, std::size_t width);
std::string PadRight(std::string_view text, std::size_t width);
