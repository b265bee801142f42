#include "tunechecks.h"

#include "decimaltext.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace {

bool isDigit(char c)
{
    // The cast matters for Latin-1 text: a negative char passed to isdigit is undefined behaviour.
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// The length of the decimal number at the start of `text` after blanks: sign, digits,
// point, digits, exponent. 0 when there is none.
std::size_t decimalLength(std::string_view text, std::size_t start)
{
    std::size_t i = start;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    // Digits on both sides of the point are counted together, so ".5" and "5." are numbers, but a
    // lone "." or "-" is not.
    std::size_t digits = 0;
    while (i < text.size() && isDigit(text[i]))
        ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i]))
            ++i, ++digits;
    }
    if (digits == 0)
        return 0;
    // The exponent counts only if a digit follows it: "5e3" has length 3, while "5e" and "5e+"
    // stop after the 5 and have length 1.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            ++j;
        if (j < text.size() && isDigit(text[j])) {
            while (j < text.size() && isDigit(text[j]))
                ++j;
            i = j;
        }
    }
    return i - start;
}

// Gives no value when there is no number, so that callers can tell this from a real 0.
std::optional<double> readNumber(std::string_view text)
{
    std::size_t start = 0;
    while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start])))
        ++start;
    const std::size_t length = decimalLength(text, start);
    if (length == 0)
        return std::nullopt;
    // Read without the locale: a German session would stop at the point.
    const std::string_view number = text.substr(start, length);
    double value = 0.0;
    // The error code is the same for too large and too small, so the sign of the exponent decides:
    // "1e-999" becomes 0 and "1e999" becomes infinity. The sign of the number itself is put back
    // afterwards.
    if (ReadDecimal(number, value).ec == std::errc::result_out_of_range) {
        const bool tiny = number.find("e-") != std::string_view::npos || number.find("E-") != std::string_view::npos;
        value = tiny ? 0.0 : HUGE_VAL;
        if (number.front() == '-')
            value = -value;
    }
    return value;
}


} // namespace

double ReadMHz(std::string_view text)
{
    return readNumber(text.substr(0, 19)).value_or(0.0);
}

std::string FrequencyRangeMessage(double lowMHz, double highMHz)
{
    return "Frequency is not in range " + FormatDecimal(lowMHz, std::chars_format::general, 6) + " - "
        + FormatDecimal(highMHz, std::chars_format::general, 6) + " MHz";
}

std::optional<std::string> CheckTuneFrequency(std::string_view text, const ModelLimits &limits)
{
    // Text without a number reads as 0 and is therefore refused wherever the lowest limit lies
    // above 0. Both limits themselves are allowed.
    const double mhz = ReadMHz(text);
    // A number too large for a double reads as infinity, which is out of range too.
    if (mhz < limits.LowestMHz || mhz > limits.HighestMHz)
        return FrequencyRangeMessage(limits.LowestMHz, limits.HighestMHz);
    return std::nullopt;
}

std::optional<int64_t> TuneStepEntryHz(std::string_view entry)
{
    const std::optional<double> khz = readNumber(entry);
    if (!khz || !std::isfinite(*khz) || std::fabs(*khz) > 1e12)
        return std::nullopt;
    return std::llround(*khz * 1000.0);
}

std::optional<int> TuneModeEntryDigit(std::string_view entry)
{
    const int digit = ModeOfText(entry);
    if (digit >= 0)
        return digit;
    // An entry written without the list's blank ("AM") names the mode all the same.
    while (!entry.empty() && entry.front() == ' ')
        entry.remove_prefix(1);
    while (!entry.empty() && entry.back() == ' ')
        entry.remove_suffix(1);
    for (int d = 0; d < ModeCount; ++d) {
        if (!entry.empty() && entry == ModeName(d))
            return d;
    }
    return std::nullopt;
}

int TuneStepIndex(const std::vector<std::string> &entries, std::optional<int64_t> stepHz)
{
    int index = 0;
    for (std::size_t i = 0; stepHz && i < entries.size(); ++i) {
        if (TuneStepEntryHz(entries[i]) == stepHz)
            index = int(i);
    }
    return index;
}

int TuneModeIndex(const std::vector<std::string> &entries, std::optional<int> mode)
{
    int index = 0;
    for (std::size_t i = 0; mode && i < entries.size(); ++i) {
        if (TuneModeEntryDigit(entries[i]) == mode)
            index = int(i);
    }
    return index;
}

std::string TuneFrequencyText(std::optional<int64_t> hz)
{
    return hz ? PaneFrequency(*hz) : std::string();
}

int64_t TuneFrequencyHz(std::string_view typed)
{
    const double mhz = ReadMHz(typed);
    if (!std::isfinite(mhz) || std::fabs(mhz) > 1e9)
        return 0;
    return std::llround(mhz * 1e6);
}

TuneLists LoadTuneLists(const LineArray &lines, std::string_view section, const TuneSettings &record)
{
    TuneLists lists;
    int16_t count = 0;
    if (FindValue(lines, section, "nosteps", count) < 0) {
        lists.errors.push_back("Failed to find 'nosteps'");
        count = 0;
    }
    for (int i = 0; i < count; ++i) {
        std::string text;
        if (FindValue(lines, section, "step" + std::to_string(i), text) < 0) {
            lists.errors.push_back("Failed to find step size");
            text.clear();
        }
        lists.steps.push_back(text);
    }
    lists.stepIndex = TuneStepIndex(lists.steps, record.stepHz);

    count = 0;
    if (FindValue(lines, section, "modes", count) < 0) {
        lists.errors.push_back("Failed to find 'nomodes'");
        count = 0;
    }
    for (int i = 0; i < count; ++i) {
        std::string text;
        if (FindValue(lines, section, "mode" + std::to_string(i), text) < 0) {
            lists.errors.push_back("Failed to find mode");
            text.clear();
        }
        lists.modes.push_back(text);
    }
    lists.modeIndex = TuneModeIndex(lists.modes, record.mode);
    lists.select = record.mode.has_value();
    return lists;
}
