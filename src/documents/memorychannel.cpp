#include "memorychannel.h"

#include "receivervalues.h"

#include <cmath>

namespace {

constexpr std::string_view keptMarker = "? ";
constexpr std::size_t memoryKeptAt = 4;  // "A05 ? <text>"

// The receiver keeps a comment on each channel.
bool hasComments(const LineFormat &format)
{
    return format.profile().comments;
}

bool contains(std::string_view text, std::string_view what)
{
    return text.find(what) != std::string_view::npos;
}

// The character after the first occurrence of a tag; '\0' when the line ends there.
char after(std::string_view line, std::size_t tagPos)
{
    return tagPos + 2 < line.size() ? line[tagPos + 2] : '\0';
}

std::string trimRight(std::string_view text)
{
    std::size_t n = text.size();
    while (n > 0 && text[n - 1] == ' ')
        --n;
    return std::string(text.substr(0, n));
}

std::string modeFieldsForFile(const std::optional<int> &mode)
{
    // No known mode: "MD-" keeps the field, so the line reads back with a blank mode
    // instead of losing its columns.
    const std::string fields = ModeFields(mode);
    return fields.empty() ? std::string("MD-") : fields;
}

} // namespace

std::string WithFullComment(std::string line, std::string_view comment, const LineFormat &format)
{
    const std::size_t start = line.size();
    line += comment.substr(0, MemoryCommentMax);
    if (comment.empty() || !format.comments)
        return line;
    std::string full;
    if (FindValue(*format.comments, "[Full Comments]", comment, full) != 0)
        return line;
    while (!full.empty() && (full.back() == '\r' || full.back() == '\n'))
        full.pop_back();
    // The short comment adds at most 7 characters, so this pads and does not cut: from column 31
    // to 41 in a channel line. The full comment then has 65 - 41 = 24 columns.
    line.resize(start + 10, ' ');
    line += full;
    if (line.size() > ChannelLineMax)
        line.resize(ChannelLineMax);
    return line;
}

std::string ChannelLine(const MemoryChannelInfo &info, const LineFormat &format)
{
    std::string line = info.identifier + ' ';
    if (info.isEmpty())
        return line;
    line += FrequencyColumnOf(*info.frequencyHz) + ' ';
    line += StepColumnOf(info.stepHz, info.stepKept, format.limits.SmallestStepHz) + ' ';
    line += ModeColumnOf(info.mode) + ' ';
    line += info.attenuator ? "ATT" : "   ";
    line += "  ";
    line = WithFullComment(line, info.comment, format);
    return line;
}

bool IsKeptMemoryLine(std::string_view line)
{
    return line.size() >= memoryKeptAt + 2 && line[3] == ' ' && line.substr(memoryKeptAt, 2) == keptMarker;
}

MemoryChannelInfo ParseChannelLine(std::string_view line, const LineFormat &format)
{
    MemoryChannelInfo info;
    info.identifier = std::string(Columns(line, 0, 3));
    if (line.size() < 16 || IsKeptMemoryLine(line))
        return info;
    info.frequencyHz = FrequencyHzOfText(Columns(line, 4, 11));
    if (!info.frequencyHz)
        return info;
    const LineStep step = StepOfLine(line, 16);
    info.stepHz = step.hz;
    info.stepKept = step.kept;
    info.mode = ModeOfColumn(Columns(line, 22, 3));
    info.attenuator = PadRight(Columns(line, 26, 3), 3) != "   ";
    if (hasComments(format)) {
        const std::string_view comment = Columns(line, 31, MemoryCommentMax);
        // With a full comment behind it the comment is padded to its ten columns.
        info.comment = line.size() > 38 ? trimRight(comment) : std::string(comment);
    }
    return info;
}

std::string MemoryWriteCommand(const MemoryChannelInfo &info, const LineFormat &format)
{
    std::string cmd = "MX" + info.identifier;
    if (info.isEmpty())
        return PrintableCommand(cmd);
    cmd += " RF" + FrequencyDigitsOf(*info.frequencyHz);
    const int64_t hz = info.stepHz.value_or(0);
    cmd += " ST" + ZeroPadded(info.stepKept ? hz / 10 : hz, 5);
    cmd += ' ' + ModeFields(info.mode);
    cmd += std::string(" AT") + (info.attenuator ? '1' : '0');
    if (hasComments(format))
        cmd += " TM" + info.comment.substr(0, MemoryCommentMax);
    return PrintableCommand(cmd);
}

std::string MemoryFileLine(const MemoryChannelInfo &info, const LineFormat &format)
{
    std::string line = "MX" + info.identifier;
    if (info.isEmpty())
        return SingleFileLine(line);
    line += " RF" + FrequencyDigitsOf(*info.frequencyHz);
    if (const int64_t hz = info.stepHz.value_or(0); StepFitsFile(hz))
        line += " ST" + ZeroPadded(hz / 10, 5);
    else
        line += " ST-----";
    line += ' ' + modeFieldsForFile(info.mode);
    line += std::string(" AT") + (info.attenuator ? '1' : '0');
    if (hasComments(format))
        line += " TM" + info.comment.substr(0, MemoryCommentMax);
    return SingleFileLine(line);
}

std::string MemoryFileLineOf(std::string_view displayLine, const LineFormat &format)
{
    if (IsKeptMemoryLine(displayLine)) {
        std::string kept(displayLine.substr(memoryKeptAt + keptMarker.size()));
        const std::string id(Columns(displayLine, 0, 3));
        // Text under five characters has no room for an identifier at 2 to 4, so a bare empty
        // channel is written. Otherwise just those three characters change, since the line may
        // have been renumbered.
        if (kept.size() < 5)
            return "MX" + id;
        kept.replace(2, 3, id);
        return SingleFileLine(kept);
    }
    return MemoryFileLine(ParseChannelLine(displayLine, format), format);
}

std::string ChannelLineFromFile(std::string_view fileLine, const LineFormat &format)
{
    const std::string id(Columns(fileLine, 2, 3));
    std::string line = id + ' ';
    if (fileLine.size() <= 15)
        return line;
    const auto rf = fileLine.find("RF");
    const auto st = fileLine.find("ST");
    const auto md = fileLine.find("MD");
    const auto at = fileLine.find("AT");
    if (rf == std::string_view::npos || st == std::string_view::npos || md == std::string_view::npos
        || at == std::string_view::npos)
        return line + std::string(keptMarker) + std::string(fileLine);

    line += FreqFromHz(Columns(fileLine, rf + 2, 11)) + ' ';
    const std::string_view stepField = Columns(fileLine, st + 2, 5);
    const double hz = ReadReal(stepField).value_or(0.0) * 10;
    line += StepColumn(hz, format.limits.SmallestStepHz, stepField) + ' ';
    line += ModeColumn(after(fileLine, md)) + ' ';
    line += after(fileLine, at) == '1' ? "ATT" : "   ";
    line += "  ";
    if (hasComments(format) && contains(fileLine, "TM"))
        line = WithFullComment(line, Columns(fileLine, 37, MemoryCommentMax), format);
    return line;
}

int TasketPosition(std::string_view line)
{
    const int64_t n = ReadInteger(Columns(line, 0, 3)).value_or(-1);
    return int(n);
}

std::string ChannelLineFromTasket(std::string_view tasket, const LineFormat &format)
{
    std::string line = ChannelId(format.model, TasketPosition(tasket)) + ' ';
    if (tasket.size() <= 15)
        return line;
    line += PadRight(Columns(tasket, 7, 11), 11) + ' ';
    const std::string_view stepText = Columns(tasket, 19, 6);
    const double hz = ReadReal(stepText).value_or(0.0) * 1000;
    line += StepColumn(hz, format.limits.SmallestStepHz, stepText) + ' ';
    const std::string_view mode = Columns(tasket, 32, 3);
    if (contains(mode, " FM"))
        line += contains(tasket, "110k") ? "WFM" : "NFM";
    else if (contains(mode, "SAM") || contains(mode, "SAH") || contains(mode, "SAL"))
        line += " AM";
    else
        line += PadRight(mode, 3);
    line += ' ';
    line += contains(tasket, " 0dB") ? "   " : "ATT";
    line += "  ";
    if (hasComments(format) && tasket.size() > 45)
        line = WithFullComment(line, Columns(tasket, 47, MemoryCommentMax), format);
    return line;
}

std::string RebuildMemoryReply(std::string_view reply, ReceiverModel model)
{
    std::string out;
    std::size_t from = 0;
    for (const ReplyCut &cut : ProfileOrDefault(model).memoryReplyCuts) {
        out += Columns(reply, from, cut.at - from);
        from = cut.at + cut.length;
    }
    out += Columns(reply, from);
    return out;
}

namespace {

// The record of a list line, with the step the line was drawn from where the column
// shows it with fewer digits than it has.
MemoryChannelInfo recordOf(const std::string &line, std::optional<int64_t> wholeStepHz, const LineFormat &format)
{
    MemoryChannelInfo info = ParseChannelLine(line, format);
    if (!info.isEmpty() && info.stepHz && !info.stepKept && wholeStepHz && *info.stepHz != *wholeStepHz)
        info.stepHz = wholeStepHz;
    return info;
}

// The hertz of a file's or reply's frequency field, every digit of it.
std::optional<int64_t> fieldHz(std::string_view fileLine, std::string_view tag)
{
    const auto at = fileLine.find(tag);
    if (at == std::string_view::npos)
        return std::nullopt;
    return ReadInteger(Columns(fileLine, at + 2, 11));
}

} // namespace

StoredLine StoredChannel(const MemoryChannelInfo &info, const LineFormat &format)
{
    StoredLine line{ChannelLine(info, format), std::nullopt};
    line.record = recordOf(line.text, info.stepKept ? std::nullopt : info.stepHz, format);
    return line;
}

StoredLine StoredChannelFromFile(std::string_view fileLine, const LineFormat &format)
{
    StoredLine line{ChannelLineFromFile(fileLine, format), std::nullopt};
    if (IsKeptMemoryLine(line.text))
        return line;
    std::optional<int64_t> whole;
    if (const auto st = fileLine.find("ST"); st != std::string_view::npos) {
        const std::optional<double> tens = ReadReal(Columns(fileLine, st + 2, 5));
        if (tens && std::fabs(*tens) < 1e12)
            whole = std::llround(*tens * 10);
    }
    MemoryChannelInfo info = recordOf(line.text, whole, format);
    if (const std::optional<int64_t> hz = fieldHz(fileLine, "RF"); hz && !info.isEmpty())
        info.frequencyHz = hz;
    line.record = std::move(info);
    return line;
}

LineParser ChannelParser(const LineFormat &format)
{
    return [format](std::string_view text) -> std::optional<LineRecord> {
        if (IsKeptMemoryLine(text))
            return std::nullopt;
        return ParseChannelLine(text, format);
    };
}

MemoryChannelInfo ChannelAt(const LineStore &lines, int index, const LineFormat &format)
{
    if (const LineRecord *record = lines.record(index)) {
        if (const auto *info = std::get_if<MemoryChannelInfo>(record))
            return *info;
    }
    return ParseChannelLine(lines.text(index), format);
}

std::string MemoryFileLineAt(const LineStore &lines, int index, const LineFormat &format)
{
    if (const LineRecord *record = lines.record(index)) {
        if (const auto *info = std::get_if<MemoryChannelInfo>(record))
            return MemoryFileLine(*info, format);
    }
    return MemoryFileLineOf(lines.text(index), format);
}
