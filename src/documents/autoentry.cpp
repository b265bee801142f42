#include "autoentry.h"

#include "receiverprofile.h"
#include "receivervalues.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

constexpr int entryBytes = 16;
constexpr std::size_t stepFieldDigits = 6;

char hexDigit(int v)
{
    return "0123456789ABCDEF"[v & 0xF];
}

std::string hex4(unsigned value)
{
    // "%4X": upper-case hex without leading zeros, blanks in front up to four.
    std::string hex;
    do {
        hex.insert(hex.begin(), hexDigit(int(value & 0xF)));
        value >>= 4;
    } while (value != 0);
    return PadLeft(hex, std::max<std::size_t>(4, hex.size()));
}

// Character of digit d (0 first) of the entry's bytes in a dump line.
std::size_t digitAt(int d)
{
    return 5 + 3 * std::size_t(d / 2) + std::size_t(d % 2);
}

std::string withoutBlanks(std::string_view text)
{
    std::string s;
    for (char c : text)
        if (c != ' ')
            s += c;
    return s;
}

// Megahertz with three decimals, more when the hertz need them (446.00625).
std::string megahertz(int64_t hz)
{
    std::string s = FormatFixed(double(hz) / 1e6, 0, 6);
    while (s.size() > 4 && s[s.size() - 4] != '.' && s.back() == '0')
        s.pop_back();
    return s;
}

// "%lg": six significant digits, no trailing zeros.
std::string general(double value)
{
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 6);
    return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string();
}

std::string_view trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The text up to the next comma; `rest` loses it and the comma. False without a comma.
bool takeField(std::string_view &rest, std::string_view &field)
{
    const auto comma = rest.find(',');
    if (comma == std::string_view::npos)
        return false;
    field = rest.substr(0, comma);
    rest.remove_prefix(comma + 1);
    return true;
}

// Rounded: 2.3 kHz is 2300 Hz, though 2.3 * 1000 falls just short of it. nullopt
// outside the model's steps, or off the receiver's 10 Hz units.
std::optional<int64_t> stepHzOf(std::optional<double> khz, const ModelLimits &limits)
{
    if (!khz)
        return std::nullopt;
    const double hz = *khz * 1000.0;
    if (!(hz >= limits.SmallestStepHz - 0.5 && hz <= limits.LargestStepHz + 0.5))
        return std::nullopt;
    const int64_t step = std::llround(hz);
    if (step < limits.SmallestStepHz || step > limits.LargestStepHz || step % 10 != 0)
        return std::nullopt;
    return step;
}

} // namespace

const AutoTableLayout &AutoLayoutOf(ReceiverModel model)
{
    return ProfileOrDefault(model).autoTable;
}

std::string AutoDumpAddress(ReceiverModel model, int entry)
{
    return hex4(unsigned(entry * entryBytes + AutoLayoutOf(model).baseAddress));
}

AutoDumpRead ReadAutoDumpLine(std::string_view line, int entry, ReceiverModel model)
{
    const AutoTableLayout &layout = AutoLayoutOf(model);
    const std::size_t modeAt = digitAt(2 * layout.modeByte + 1);
    if (line.size() <= modeAt || line.substr(0, 4) != AutoDumpAddress(model, entry))
        return {};
    if (line[5] == 'F')
        return {true, std::nullopt};
    const std::string freq = withoutBlanks(line.substr(5, 3 * std::size_t(layout.frequencyBytes) - 1));
    const int stepStart = 2 * layout.frequencyBytes;
    const std::size_t stepFrom = digitAt(stepStart + int(stepFieldDigits) - layout.stepDigitsRead);
    const std::size_t stepTo = digitAt(stepStart + int(stepFieldDigits) - 1);
    const std::string stepDigits = withoutBlanks(line.substr(stepFrom, stepTo - stepFrom + 1));
    if (!AllDigits(freq) || !AllDigits(stepDigits))
        return {};
    AutoEntry value;
    value.startHz = ReadInteger(freq).value_or(0) * layout.frequencyUnitHz;
    int64_t tens = ReadInteger(stepDigits).value_or(0);
    if (layout.zeroStepIsLargest && tens == 0)
        tens = 10000;  // 100 kHz: the byte before is 0x01, the digits 0000
    value.stepHz = tens * 10;
    const char mode = line[modeAt];
    if (mode >= '0' && mode < char('0' + ModeCount))
        value.mode = mode - '0';
    if (layout.halfStep) {
        const char half = line[modeAt - 1];
        if (half == '0' || half == '2')
            value.halfStep = half == '2';
    }
    return {true, value};
}

std::string AutoEntryCommand(int entry, const std::optional<AutoEntry> &value, ReceiverModel model)
{
    const AutoTableLayout &layout = AutoLayoutOf(model);
    std::string command = "MM" + hex4(unsigned(entry * entryBytes + layout.baseAddress + entryBytes - 1));
    if (!value)
        return command + std::string(2 * entryBytes, 'F');
    const int64_t unit = layout.frequencyUnitHz;
    std::string digits = ZeroPadded((value->startHz + unit / 2) / unit, 2 * std::size_t(layout.frequencyBytes));
    digits += ZeroPadded(value->stepHz / 10, stepFieldDigits);
    digits.resize(2 * std::size_t(layout.modeByte), '0');
    digits += layout.halfStep && value->halfStep.value_or(false) ? '2' : '0';
    digits += char('0' + std::clamp(value->mode, 0, 9));
    digits.resize(2 * entryBytes, 'F');
    return command + digits;
}

std::string AutoEntryLine(int entry, const std::optional<AutoEntry> &value)
{
    std::string text = std::to_string(entry) + ", ";
    if (!value)
        return text;
    text += megahertz(value->startHz) + ", ";
    if (value->mode >= 0)
        text += std::string(ModeName(value->mode)) + ", ";
    text += general(double(value->stepHz / 10) * 0.01);
    if (value->halfStep)
        text += *value->halfStep ? ", Y" : ", N";
    return text;
}

std::optional<AutoEntry> AutoLineFields::entry(ReceiverModel model) const
{
    if (empty || !hz || mode < 0 || !stepHz)
        return std::nullopt;
    AutoEntry out{*hz, mode, *stepHz, std::nullopt};
    if (AutoLayoutOf(model).halfStep)
        out.halfStep = halfStepY;
    return out;
}

AutoLineFields ReadAutoLine(std::string_view line, const LineFormat &format)
{
    const ReceiverProfile &profile = ProfileOrDefault(format.model);
    AutoLineFields out;
    const auto comma = line.find(',');
    const std::string_view number = trimmed(line.substr(0, std::min(comma, line.size())));
    out.numberBlank = number.empty();
    out.number = ReadInteger(number);
    out.empty = comma == std::string_view::npos || trimmed(line.substr(comma + 1)).empty();
    if (out.empty)
        return out;

    std::string_view rest = line.substr(comma + 1);
    std::string_view field;
    out.frequencyClosed = takeField(rest, field);
    if (!out.frequencyClosed)
        return out;
    out.mhz = ReadReal(field);
    if (out.mhz && *out.mhz >= format.limits.LowestMHz && *out.mhz <= format.limits.HighestMHz)
        out.hz = int64_t(*out.mhz * 1000000.0 + 0.5);

    out.modeClosed = takeField(rest, field);
    if (!out.modeClosed)
        return out;
    for (int digit : profile.modeDigits)
        if (field.find(ModeName(digit)) != std::string_view::npos)
            out.mode = std::max(out.mode, digit);

    // The step is the last field unless a half-step flag follows it.
    if (profile.autoTable.halfStep)
        out.stepClosed = takeField(rest, field);
    if (!out.stepClosed) {
        field = rest;
        rest = {};
    }
    out.stepKhz = ReadReal(field);
    out.stepHz = stepHzOf(out.stepKhz, format.limits);
    out.halfStepY = rest.find('Y') != std::string_view::npos;
    out.halfStepMarked = out.halfStepY || rest.find('N') != std::string_view::npos;
    return out;
}
