// What the channel edit dialogs decide without a widget: the frequency check and its
// message, which list entry a record's text selects, and the arithmetic of "Next".
#pragma once

#include "receivermodel.h"
#include "settingsfile.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {
class Questions;
}

// A list of the Initial Values File's model section: countKey ("nosteps") gives the
// number of entries, itemKey + index ("step0") each entry. A missing count shows
// "Failed to find 'nosteps'" and gives no entries; a missing entry shows "Failed to find
// step" and gives an empty one (caption "ERROR: Initial Values File"). At most
// ListEntriesMax entries are read.
inline constexpr int ListEntriesMax = 100;
std::vector<std::string> SettingsList(const LineArray &lines, std::string_view section, std::string_view countKey,
                                      std::string_view itemKey, ui::Questions *questions);

// The edit's text (at most 20 characters) read as a 32-bit real; not a number reads as 0.
float DialogReal(std::string_view text);
// LowestMHz <= value <= HighestMHz; an empty or unreadable text fails (it reads as 0).
bool FrequencyInRange(std::string_view text, const ModelLimits &limits);
// "<what> is not in range 0.1 - 1950 MHz", what being "Frequency", "Lower frequency"...
std::string RangeMessage(std::string_view what, const ModelLimits &limits);

// The step list entry for a record's step text, compared by value: the entries are kHz
// ("12.5", "1"), the record's text kHz with a point or hertz without one ("12.50",
// "   50"). No entry of that value: 0. (Matching the texts as substrings would pick
// "50" for "12.50".)
int MatchStep(const std::vector<std::string> &entries, std::string_view stepText);
int MatchStep(const std::vector<std::string> &entries, int64_t stepHz);
// The mode list entry whose text the record's mode text contains, the last one winning;
// none: 0. Empty entries never match.
int MatchMode(const std::vector<std::string> &entries, std::string_view modeText);

// A step list entry as the record keeps it: kHz, always with a point ("1" -> "1.0").
std::string StepEntryText(std::string_view entry);
// A step list entry as the records hold it, in hertz; none for an unreadable entry.
std::optional<int64_t> StepEntryHz(std::string_view entry);
// The step and frequency checks of OK and "Next" for steps: the step can be written to
// a file and read back unchanged.
bool StepAccepted(std::string_view stepText);
bool StepAccepted(std::optional<int64_t> stepHz);
std::string StepMessage();

// "Next" in add mode: frequency + step, "%11.6f" (" 145.512500").
std::string NextFrequency(std::string_view frequency, std::string_view step);
std::string NextFrequency(std::string_view frequency, int64_t stepHz);
// "Next" moves on by one channel and stays on the last one (channelCount - 1).
int NextIndex(int current, int channelCount);
