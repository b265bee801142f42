#include "autoline.h"

#include "receivervalues.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace {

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
        if (text.find(ModeName(i)) != std::string_view::npos)
            digit = i;
    }
    return digit;
}

char hexDigit(int v)
{
    return "0123456789ABCDEF"[v & 0xF];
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

// The check and the encoder read frequency and step the same way, so that whatever
// passes the check can be written.
int64_t hertzOf(double mhz)
{
    return int64_t(mhz * 1000000.0 + 0.5);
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

std::string zeroPadded(int64_t value, std::size_t width)
{
    std::string s = std::to_string(value);
    if (s.size() < width)
        s.insert(0, width - s.size(), '0');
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
    const int64_t hz = hertzOf(f);

    if (!takeField(rest, field) || modeOf(field, format.model) < 0)
        return acMode;

    if (isZelkan(format.model)) {
        if (!takeField(rest, field))
            return acStep;
    } else {
        field = rest;
        rest = {};
    }
    const std::optional<int64_t> step = stepHzOf(ReadReal(field), format.limits);
    if (!step)
        return acStep;
    const int64_t stepHz = *step;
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
    const int64_t hz = hertzOf(*f);
    // ZELKAN ten digits of hertz; MORVID eight of 100 Hz.
    const std::string frequency = isZelkan(model) ? zeroPadded(hz, 10) : zeroPadded((hz + 50) / 100, 8);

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
    const std::optional<int64_t> stepHz = stepHzOf(ReadReal(field), format.limits);
    if (!stepHz)
        return refuse(acStep);
    // Steps in 10 Hz units: ZELKAN six digits; MORVID 0x01 and 0000 for 100 kHz, else
    // 0x00 and four digits.
    const int64_t tens = *stepHz / 10;
    const std::string step = isZelkan(model) ? zeroPadded(tens, 6)
                           : *stepHz == 100000 ? std::string("010000")
                                               : "00" + zeroPadded(tens, 4);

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
        if (line.substr(0, 4) != address)
            continue;
        if (line[5] == 'F') {
            out[std::size_t(j)] = EmptyLine(dkAuto, model, entry);
            continue;
        }
        const std::string freq = withoutBlanks(line.substr(5, zelkan ? 14 : 11));
        const std::string stepDigits = withoutBlanks(zelkan ? line.substr(21, 8) : line.substr(20, 5));
        if (!AllDigits(freq) || !AllDigits(stepDigits))
            continue;
        const int64_t hz = ReadInteger(freq).value_or(0) * (zelkan ? 1 : 100);
        int64_t step = ReadInteger(stepDigits).value_or(0);
        if (!zelkan && step == 0)
            step = 10000;  // 100 kHz: byte 4 is 0x01, the digits 0000

        std::string text = std::to_string(entry) + ", " + megahertz(hz) + ", ";
        const char mode = line[zelkan ? 33 : 27];
        if (mode >= '0' && mode <= '5')
            text += std::string(ModeName(mode - '0')) + ", ";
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

bool AutoDumpComplete(std::string_view reply, int k, ReceiverModel model)
{
    const std::size_t shortest = isZelkan(model) ? zelkanDumpLine : morvidDumpLine;
    std::size_t pos = 0;
    for (int j = 0; j < 8; ++j) {
        const std::size_t cr = reply.find('\r', pos);
        if (cr == std::string_view::npos)
            return false;
        const std::string_view line = reply.substr(pos, cr - pos);
        if (line.size() < shortest || line.substr(0, 4) != AutoDumpCommand(model, k + j).substr(2))
            return false;
        pos = std::min(reply.size(), cr + 2);
    }
    return true;
}

std::optional<std::string> AutoHeldCommand(std::string_view dumpLine, int entry, ReceiverModel model)
{
    const std::string address = AutoDumpCommand(model, entry).substr(2);
    // "7800 " and 16 times two digits and a blank; the last blank may be missing.
    if (dumpLine.size() < 5 + 3 * entryBytes - 1 || dumpLine.substr(0, 4) != address || dumpLine[4] != ' ')
        return std::nullopt;
    std::string command = "MM" + AutoModifyAddress(model, entry);
    for (int j = 0; j < entryBytes; ++j) {
        const std::size_t at = 5 + 3 * std::size_t(j);
        if (j > 0 && dumpLine[at - 1] != ' ')
            return std::nullopt;
        for (std::size_t d = at; d < at + 2; ++d) {
            const char c = char(std::toupper(static_cast<unsigned char>(dumpLine[d])));
            if (!std::isxdigit(static_cast<unsigned char>(c)))
                return std::nullopt;
            command += c;
        }
    }
    return command;
}

std::vector<std::optional<std::string>> AutoHeldCommands(std::string_view reply, int k, ReceiverModel model)
{
    std::vector<std::optional<std::string>> out(8);
    std::size_t pos = 0;
    for (int j = 0; j < 8; ++j) {
        const std::size_t cr = reply.find('\r', pos);
        if (cr == std::string_view::npos)
            break;
        out[std::size_t(j)] = AutoHeldCommand(reply.substr(pos, cr - pos), k + j, model);
        pos = std::min(reply.size(), cr + 2);
    }
    return out;
}
