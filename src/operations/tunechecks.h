// The tune dialog's logic: reading the typed frequency, the range check with its
// message, and filling the step and mode lists from the Initial Values File.
#pragma once

#include "receivermodel.h"
#include "tune.h"
#include "settingsfile.h"

#include <cstdint>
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
    bool select = false;  // the record has a mode: preselect both lists
    std::vector<std::string> errors;  // messages of missing entries, in order
};

// "nosteps", "step0".., "modes" (which finds "nomodes"), "mode0".. in `section`.
TuneLists LoadTuneLists(const LineArray &lines, std::string_view section, const TuneSettings &record);

// The number a list entry stands for: a step entry in kHz ("8.33") as hertz (8330), a
// mode entry ("NFM", " AM", "AM") as its digit. Empty for an entry that is none.
std::optional<int64_t> TuneStepEntryHz(std::string_view entry);
std::optional<int> TuneModeEntryDigit(std::string_view entry);
// The entry to select for the record's step or mode: the last whose number it is, 0
// when none is.
int TuneStepIndex(const std::vector<std::string> &entries, std::optional<int64_t> stepHz);
int TuneModeIndex(const std::vector<std::string> &entries, std::optional<int> mode);
// The frequency field: MHz to the hertz, as the pane shows it (" 145.500000").
std::string TuneFrequencyText(std::optional<int64_t> hz);
// The typed frequency to the hertz (ReadMHz's reading).
int64_t TuneFrequencyHz(std::string_view typed);

inline constexpr const char *TuneErrorCaption = "ERROR: Tune";
inline constexpr const char *InitialValuesCaption = "ERROR: Initial Values File";
