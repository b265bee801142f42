#include "autoline.h"

#include "autoentry.h"
#include "receiverprofile.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr int entryBytes = 16;

bool blank(std::string_view text)
{
    return text.find_first_not_of(" \t") == std::string_view::npos;
}

// The dump's eight lines, each up to its CR, as far as they came; the LF after a CR
// is skipped, and the last line's may not be in the reply.
std::vector<std::string_view> dumpLines(std::string_view reply)
{
    std::vector<std::string_view> lines;
    std::size_t pos = 0;
    while (lines.size() < 8) {
        const std::size_t cr = reply.find('\r', pos);
        if (cr == std::string_view::npos)
            break;
        lines.push_back(reply.substr(pos, cr - pos));
        pos = std::min(reply.size(), cr + 2);
    }
    return lines;
}

} // namespace

std::size_t AutoDumpShortestLine(ReceiverModel model)
{
    // Up to the last character the reader takes, the mode digit.
    return 5 + 3 * std::size_t(AutoLayoutOf(model).modeByte) + 2;
}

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
    // An unknown code keeps the channel number text set at the start. The position is printed as
    // passed, counted from 0.
    return text + std::to_string(position);
}

bool IsEmptyAutoLine(std::string_view line)
{
    const auto comma = line.find(',');
    // A number alone, with or without its comma, counts as empty: "5" and "5," both do.
    return comma == std::string_view::npos || blank(line.substr(comma + 1));
}

int CheckAutoLine(std::string_view line, int position, AutoCheckRun &run, const LineFormat &format)
{
    const AutoLineFields fields = ReadAutoLine(line, format);
    if (fields.empty) {
        if (fields.numberBlank)
            return acPassed;
        if (!fields.number || *fields.number < 0 || *fields.number > AutoNumberMax)
            return acNumber;
        return *fields.number == position ? acPassed : acOrder;
    }
    const std::optional<int64_t> n = fields.number;
    if (!n || *n < 0 || *n > AutoNumberMax)
        return acNumber;
    if (*n != run.previousNumber + 1 || *n != position)
        return acOrder;
    run.previousNumber = int(*n);

    if (!fields.frequencyClosed || !fields.hz)
        return acFrequency;
    const double f = *fields.mhz;
    if (f < run.previousMHz)
        return acFrequencyOrder;
    run.previousMHz = f;
    const int64_t hz = *fields.hz;

    if (!fields.modeClosed || fields.mode < 0)
        return acMode;

    const bool halfStep = ProfileOrDefault(format.model).autoTable.halfStep;
    if ((halfStep && !fields.stepClosed) || !fields.stepHz)
        return acStep;
    const int64_t stepHz = *fields.stepHz;
    if (hz % stepHz != 0)
        return acNotDivisible;
    if (hz % run.previousStepHz != 0)
        return acNotDivisiblePrevious;
    run.previousStepHz = int32_t(stepHz);

    if (halfStep && !fields.halfStepMarked)
        return acHalfStep;
    return acPassed;
}

AutoCheckResult CheckAutoLines(const LineStore &lines, int lineCount, const LineFormat &format)
{
    AutoCheckRun run;
    // Stops at the first line that fails and returns its index, because later lines would be
    // judged against a half-updated run.
    for (int i = 0; i < lineCount && i < lines.count(); ++i) {
        const int code = CheckAutoLine(lines.text(i), i, run, format);
        if (code != acPassed)
            return {code, i};
    }
    return {};
}

std::string AutoModifyAddress(ReceiverModel model, int entry)
{
    return AutoEntryCommand(entry, std::nullopt, model).substr(2, 4);
}

AutoEncoding EncodeAutoLine(std::string_view line, int position, const LineFormat &format, int lineCount)
{
    const auto refuse = [](int code) { return AutoEncoding{{}, code}; };
    if (position < 0 || position >= lineCount || position > AutoNumberMax)
        return refuse(acNumber);
    const AutoLineFields fields = ReadAutoLine(line, format);
    if (!fields.numberBlank) {
        if (!fields.number || *fields.number < 0 || *fields.number >= lineCount)
            return refuse(acNumber);
        if (*fields.number != position)
            return refuse(acOrder);
    }
    if (fields.empty)
        return {AutoEntryCommand(position, std::nullopt, format.model), acPassed};
    if (!fields.frequencyClosed || !fields.hz)
        return refuse(acFrequency);
    if (!fields.modeClosed || fields.mode < 0)
        return refuse(acMode);
    if (!fields.stepHz)
        return refuse(acStep);
    return {AutoEntryCommand(position, fields.entry(format.model), format.model), acPassed};
}

std::string AutoDumpCommand(ReceiverModel model, int k)
{
    return "DM" + AutoDumpAddress(model, k);
}

std::vector<std::optional<std::string>> DecodeAutoDump(std::string_view reply, int k, ReceiverModel model)
{
    std::vector<std::optional<std::string>> out(8);
    const std::vector<std::string_view> lines = dumpLines(reply);
    for (std::size_t j = 0; j < lines.size(); ++j) {
        const AutoDumpRead read = ReadAutoDumpLine(lines[j], k + int(j), model);
        if (read.taken)
            out[j] = AutoEntryLine(k + int(j), read.entry);
    }
    return out;
}

bool AutoDumpComplete(std::string_view reply, int k, ReceiverModel model)
{
    const std::size_t shortest = AutoDumpShortestLine(model);
    const std::vector<std::string_view> lines = dumpLines(reply);
    if (lines.size() < 8)
        return false;
    for (std::size_t j = 0; j < lines.size(); ++j)
        if (lines[j].size() < shortest || lines[j].substr(0, 4) != AutoDumpAddress(model, k + int(j)))
            return false;
    return true;
}

std::optional<std::string> AutoHeldCommand(std::string_view dumpLine, int entry, ReceiverModel model)
{
    const std::string address = AutoDumpAddress(model, entry);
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
    const std::vector<std::string_view> lines = dumpLines(reply);
    for (std::size_t j = 0; j < lines.size(); ++j)
        out[j] = AutoHeldCommand(lines[j], k + int(j), model);
    return out;
}
