#include "autoline.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

const char *const modeNames[] = {"WFM", "NFM", "AM", "USB", "LSB", "CW"};
constexpr int zelkanModes = 6;
constexpr int morvidModes = 3;
constexpr int entryBytes = 16;
// Characters of a dump line up to the last one the decoder reads (the mode digit).
constexpr std::size_t zelkanDumpLine = 34;
constexpr std::size_t morvidDumpLine = 28;

bool isZelkan(ReceiverModel model)
{
    return model != rmMORVID;
}

int autoBase(ReceiverModel model)
{
    return isZelkan(model) ? 0x7800 : 0x1900;
}

bool blank(std::string_view text)
{
    return text.find_first_not_of(" \t") == std::string_view::npos;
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

std::string_view numberField(std::string_view line)
{
    return line.substr(0, std::min(line.find(','), line.size()));
}

// The last mode name the text holds; -1 for none. The MORVID knows the first three.
int modeOf(std::string_view text, ReceiverModel model)
{
    int digit = -1;
    const int count = isZelkan(model) ? zelkanModes : morvidModes;
    for (int i = 0; i < count; ++i) {
        if (text.find(modeNames[i]) != std::string_view::npos)
            digit = i;
    }
    return digit;
}

char hexDigit(int v)
{
    return "0123456789ABCDEF"[v & 0xF];
}

bool allDigits(std::string_view text)
{
    if (text.empty())
        return false;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// A "%*.*f" form with its blanks as zeros and without the point: the packed digits.
std::string packedDigits(double value, int width, int precision)
{
    std::string s;
    for (char c : FormatFixed(value, width, precision)) {
        if (c != '.')
            s += c == ' ' ? '0' : c;
    }
    return s;
}

std::string withoutBlanks(std::string_view text)
{
    std::string s;
    for (char c : text) {
        if (c != ' ')
            s += c;
    }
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

} // namespace

std::string AutoCheckMessage(int code, int position)
{
    const char *text = "Invalid channel number in line ";
    switch (code) {
    case acNumber: text = "Invalid channel number in line "; break;
    case acOrder: text = "Channel number not in ascending order at line "; break;
    case acFrequency: text = "Invalid frequency in line "; break;
    case acStep: text = "Invalid step size in line "; break;
    case acMode: text = "Invalid mode type in line "; break;
    case acFrequencyOrder: text = "Frequency not in ascending order in line "; break;
    case acNotDivisible: text = "Frequency not divisible by step in line "; break;
    case acNotDivisiblePrevious: text = "Frequency not divisible by previous step in line "; break;
    case acHalfStep: text = "Invalid half step value in line "; break;
    default: break;
    }
    return text + std::to_string(position);
}

bool IsEmptyAutoLine(std::string_view line)
{
    const auto comma = line.find(',');
    return comma == std::string_view::npos || blank(line.substr(comma + 1));
}

int CheckAutoLine(std::string_view line, int position, AutoCheckRun &run, const LineFormat &format)
{
    if (IsEmptyAutoLine(line)) {
        const std::string_view number = trimmed(numberField(line));
        if (number.empty())
            return acPassed;
        const std::optional<int64_t> n = ReadInteger(number);
        if (!n || *n < 0 || *n > AutoNumberMax)
            return acNumber;
        return *n == position ? acPassed : acOrder;
    }
    std::string_view rest = line;
    std::string_view field;
    if (!takeField(rest, field))
        return acNumber;
    const std::optional<int64_t> n = ReadInteger(field);
    if (!n || *n < 0 || *n > AutoNumberMax)
        return acNumber;
    if (*n != run.previousNumber + 1 || *n != position)
        return acOrder;
    run.previousNumber = int(*n);

    if (!takeField(rest, field))
        return acFrequency;
    const double f = ReadReal(field).value_or(0.0);
    if (!(f >= format.limits.LowestMHz && f <= format.limits.HighestMHz))
        return acFrequency;
    if (f < run.previousMHz)
        return acFrequencyOrder;
    run.previousMHz = f;
    const int64_t hz = int64_t(f * 1000000.0 + 0.5);

    if (!takeField(rest, field) || modeOf(field, format.model) < 0)
        return acMode;

    if (isZelkan(format.model)) {
        if (!takeField(rest, field))
            return acStep;
    } else {
        field = rest;
        rest = {};
    }
    const double s = ReadReal(field).value_or(0.0) * 1000.0;
    if (!(s >= format.limits.SmallestStepHz && s <= format.limits.LargestStepHz + 0.5))
        return acStep;
    // Rounded: 2.3 kHz is 2300 Hz, though 2.3 * 1000 falls just short of it.
    const int64_t stepHz = std::llround(s);
    if (stepHz < format.limits.SmallestStepHz || stepHz > format.limits.LargestStepHz)
        return acStep;
    if (hz % stepHz != 0)
        return acNotDivisible;
    if (hz % run.previousStepHz != 0)
        return acNotDivisiblePrevious;
    run.previousStepHz = int32_t(stepHz);

    if (isZelkan(format.model) && rest.find('Y') == std::string_view::npos && rest.find('N') == std::string_view::npos)
        return acHalfStep;
    return acPassed;
}

AutoCheckResult CheckAutoLines(const LineStore &lines, int lineCount, const LineFormat &format)
{
    AutoCheckRun run;
    for (int i = 0; i < lineCount && i < lines.count(); ++i) {
        const int code = CheckAutoLine(lines.text(i), i, run, format);
        if (code != acPassed)
            return {code, i};
    }
    return {};
}

std::string AutoModifyAddress(ReceiverModel model, int entry)
{
    const int high = isZelkan(model) ? 8 : 9;
    return std::string{isZelkan(model) ? '7' : '1', hexDigit(high + entry / 16), hexDigit(entry % 16), 'F'};
}

AutoEncoding EncodeAutoLine(std::string_view line, int position, const LineFormat &format, int lineCount)
{
    const ReceiverModel model = format.model;
    AutoEncoding out;
    const auto refuse = [&out](int code) {
        out.command.clear();
        out.code = code;
        return out;
    };
    if (position < 0 || position >= lineCount || position > AutoNumberMax)
        return refuse(acNumber);
    const std::string_view number = trimmed(numberField(line));
    if (!number.empty()) {
        const std::optional<int64_t> n = ReadInteger(number);
        if (!n || *n < 0 || *n >= lineCount)
            return refuse(acNumber);
        if (*n != position)
            return refuse(acOrder);
    }
    out.command = "MM" + AutoModifyAddress(model, position);
    if (IsEmptyAutoLine(line)) {
        out.command += std::string(2 * entryBytes, 'F');
        return out;
    }

    std::string_view rest = line.substr(line.find(',') + 1);
    std::string_view field;
    if (!takeField(rest, field))
        return refuse(acFrequency);
    const std::optional<double> f = ReadReal(field);
    if (!f || !(*f >= format.limits.LowestMHz && *f <= format.limits.HighestMHz))
        return refuse(acFrequency);
    const std::string frequency = isZelkan(model) ? packedDigits(*f, 11, 6) : packedDigits(*f, 9, 4);
    if (frequency.size() != (isZelkan(model) ? 10u : 8u))
        return refuse(acFrequency);

    if (!takeField(rest, field))
        return refuse(acMode);
    const int mode = modeOf(field, model);
    if (mode < 0)
        return refuse(acMode);

    if (isZelkan(model)) {
        if (!takeField(rest, field)) {
            field = rest;
            rest = {};
        }
    } else {
        field = rest;
        rest = {};
    }
    const std::optional<double> s = ReadReal(field);
    if (!s || !(*s > 0))
        return refuse(acStep);
    // The receiver keeps steps in 10 Hz units.
    const double tens = *s * 100.0;
    if (std::fabs(tens - std::round(tens)) > 1e-6)
        return refuse(acStep);
    std::string step;
    if (isZelkan(model)) {
        step = packedDigits(*s / 10.0, 7, 3);
        if (step.size() != 6)
            return refuse(acStep);
    } else if (*s == 100.0) {
        step = "010000";
    } else {
        step = packedDigits(*s / 10.0, 5, 3);
        if (step.size() != 4)
            return refuse(acStep);
        step = "00" + step;
    }

    out.command += frequency;
    if (isZelkan(model)) {
        out.command += step + "00";
        out.command += rest.find('Y') != std::string_view::npos ? '2' : '0';
        out.command += char('0' + mode);
        out.command += std::string(12, 'F');
    } else {
        out.command += step;
        out.command += '0';
        out.command += char('0' + mode);
        out.command += std::string(16, 'F');
    }
    return out;
}

std::string AutoDumpCommand(ReceiverModel model, int k)
{
    // "%4X": upper-case hex without leading zeros, blanks in front up to four.
    unsigned address = unsigned(k * entryBytes + autoBase(model));
    std::string hex;
    do {
        hex.insert(hex.begin(), hexDigit(int(address & 0xF)));
        address >>= 4;
    } while (address != 0);
    return "DM" + PadLeft(hex, std::max<std::size_t>(4, hex.size()));
}

std::vector<std::optional<std::string>> DecodeAutoDump(std::string_view reply, int k, ReceiverModel model)
{
    std::vector<std::optional<std::string>> out(8);
    const bool zelkan = isZelkan(model);
    std::size_t pos = 0;
    for (int j = 0; j < 8; ++j) {
        const std::size_t cr = reply.find('\r', pos);
        if (cr == std::string_view::npos)
            break;
        const std::string_view line = reply.substr(pos, cr - pos);
        // After the CR comes the LF; the last line's LF may not be in the reply.
        pos = std::min(reply.size(), cr + 2);

        const int entry = k + j;
        if (line.size() < (zelkan ? zelkanDumpLine : morvidDumpLine))
            continue;
        const std::string address = AutoDumpCommand(model, entry).substr(2);
        if (line.substr(0, 4) != address || line[5] == 'F')
            continue;
        const std::string freq = withoutBlanks(line.substr(5, zelkan ? 14 : 11));
        const std::string stepDigits = withoutBlanks(zelkan ? line.substr(21, 8) : line.substr(20, 5));
        if (!allDigits(freq) || !allDigits(stepDigits))
            continue;
        const int64_t hz = ReadInteger(freq).value_or(0) * (zelkan ? 1 : 100);
        int64_t step = ReadInteger(stepDigits).value_or(0);
        if (!zelkan && step == 0)
            step = 10000;  // 100 kHz: byte 4 is 0x01, the digits 0000

        std::string text = std::to_string(entry) + ", " + megahertz(hz) + ", ";
        const char mode = line[zelkan ? 33 : 27];
        if (mode >= '0' && mode <= '5')
            text += std::string(modeNames[mode - '0']) + ", ";
        text += general(double(step) * 0.01);
        if (zelkan) {
            if (line[32] == '0')
                text += ", N";
            else if (line[32] == '2')
                text += ", Y";
        }
        out[std::size_t(j)] = text;
    }
    return out;
}
