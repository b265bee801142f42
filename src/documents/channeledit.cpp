#include "channeledit.h"

#include "columns.h"
#include "decimaltext.h"
#include "questions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

float DialogReal(std::string_view text)
{
    const std::optional<double> value = ReadReal(text.substr(0, 20));
    return value ? float(*value) : 0.0f;
}

bool FrequencyInRange(std::string_view text, const ModelLimits &limits)
{
    const double value = DialogReal(text);
    return limits.LowestMHz <= value && value <= limits.HighestMHz;
}

std::string RangeMessage(std::string_view what, const ModelLimits &limits)
{
    return std::string(what) + " is not in range " + FormatDecimal(limits.LowestMHz) + " - "
        + FormatDecimal(limits.HighestMHz) + " MHz";
}

int MatchStep(const std::vector<std::string> &entries, std::string_view stepText)
{
    // Unreadable text selects entry 0 at once, before it could be compared as a number.
    if (!ReadReal(stepText))
        return 0;
    const double hz = StepHz(stepText);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::optional<double> khz = ReadReal(entries[i]);
        // "12.50" and the entry "12.5" both come to 12500 Hz. Half a hertz of tolerance absorbs
        // rounding yet keeps steps one hertz apart distinct.
        if (khz && std::fabs(*khz * 1000.0 - hz) < 0.5)
            return int(i);
    }
    return 0;
}

int MatchStep(const std::vector<std::string> &entries, int64_t stepHz)
{
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::optional<double> khz = ReadReal(entries[i]);
        if (khz && std::fabs(*khz * 1000.0 - double(stepHz)) < 0.5)
            return int(i);
    }
    return 0;
}

int MatchMode(const std::vector<std::string> &entries, std::string_view modeText)
{
    int found = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // An empty entry would be found in every text, hence the test. With "FM" before "NFM" in
        // the list, the text "NFM" contains both and gets the later index.
        if (!entries[i].empty() && modeText.find(entries[i]) != std::string_view::npos)
            found = int(i);
    }
    return found;
}

std::string StepEntryText(std::string_view entry)
{
    std::string text(entry);
    while (!text.empty() && text.front() == ' ')
        text.erase(text.begin());
    // The point carries meaning: a record's step without one is read as hertz, so "1" would turn
    // from 1 kHz into 1 Hz.
    if (!text.empty() && text.find('.') == std::string::npos)
        text += ".0";
    return text;
}

std::optional<int64_t> StepEntryHz(std::string_view entry)
{
    return StepOfColumn(StepEntryText(entry));
}

bool StepAccepted(std::string_view stepText)
{
    return stepText.empty() || StepFitsFile(stepText);
}

bool StepAccepted(std::optional<int64_t> stepHz)
{
    return !stepHz || StepFitsFile(*stepHz);
}

std::string StepMessage()
{
    return "Step size does not fit the file: at most 999.99 kHz in steps of 10 Hz";
}

std::string NextFrequency(std::string_view frequency, std::string_view step)
{
    // 145.5 plus 12500 / 1e6 gives " 145.512500". An unreadable frequency counts as 0, which
    // leaves the step alone.
    const double mhz = ReadReal(frequency).value_or(0.0) + StepHz(step) / 1e6;
    return FormatFixed(mhz, 11, 6);
}

std::string NextFrequency(std::string_view frequency, int64_t stepHz)
{
    const double mhz = ReadReal(frequency).value_or(0.0) + double(stepHz) / 1e6;
    return FormatFixed(mhz, 11, 6);
}

int NextIndex(int current, int channelCount)
{
    // With 100 channels, 98 goes to 99 and 99 stays. The outer max keeps the result at 0 when
    // there are no channels.
    return std::max(0, std::min(current + 1, channelCount - 1));
}

std::vector<std::string> SettingsList(const LineArray &lines, std::string_view section, std::string_view countKey,
                                      std::string_view itemKey, ui::Questions *questions)
{
    std::vector<std::string> entries;
    int16_t count = 0;
    if (FindValue(lines, section, countKey, count) < 0) {
        ui::MessageBox(questions, "Failed to find '" + std::string(countKey) + "'", "ERROR: Initial Values File");
        return entries;
    }
    for (int i = 0; i < std::min<int>(count, ListEntriesMax); ++i) {
        std::string text;
        if (FindValue(lines, section, std::string(itemKey) + std::to_string(i), text) < 0) {
            ui::MessageBox(questions, "Failed to find " + std::string(itemKey), "ERROR: Initial Values File");
            text.clear();
        }
        entries.push_back(text);
    }
    return entries;
}
