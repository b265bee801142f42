// The tune dialog's logic: reading the typed frequency, the range check with its
// message, and filling the step and mode lists from the Initial Values File.
#pragma once

#include "receivermodel.h"
#include "tune.h"
#include "settingsfile.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The first characters of the field (at most 19) read as a decimal number of MHz;
// text that does not start with one reads as 0. Only plain decimal forms count, so
// "nan", "inf" and hex do not slip past the range check.
double ReadMHz(std::string_view text);

// "Frequency is not in range 0.1 - 1950 MHz"
std::string FrequencyRangeMessage(double lowMHz, double highMHz);
// Nothing when the typed frequency lies within the model's limits, else the message.
std::optional<std::string> CheckTuneFrequency(std::string_view text, const ModelLimits &limits);

struct TuneLists {
    std::vector<std::string> steps;
    std::vector<std::string> modes;
    int stepIndex = 0;  // the entry to select; 0 when none matched
    int modeIndex = 0;
    bool select = false;  // the record has a mode text: preselect both lists
    std::vector<std::string> errors;  // messages of missing entries, in order
};

// "nosteps", "step0".., "modes" (which finds "nomodes"), "mode0".. in `section`.
TuneLists LoadTuneLists(const LineArray &lines, std::string_view section, const TuneSettings &record);

// The entry that the record's mode text contains, the last one counting; 0 when none.
int TuneModeIndex(const std::vector<std::string> &entries, std::string_view modeText);
// The entry whose value the record's step text shows. The pane keeps only five
// characters of the step ("  6.2" for 6.25 kHz), so an entry matches when the text is
// its value cut to the digits shown; without such an entry, the last entry the text
// contains counts, and 0 when none does.
int TuneStepIndex(const std::vector<std::string> &entries, std::string_view stepText);

inline constexpr const char *TuneErrorCaption = "ERROR: Tune";
inline constexpr const char *InitialValuesCaption = "ERROR: Initial Values File";
