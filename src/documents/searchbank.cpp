#include "searchbank.h"

#include "receivervalues.h"

#include <cmath>

namespace {

constexpr std::string_view keptMarker = "? ";
constexpr std::size_t bankKeptAt = 2;  // "B ? <text>"

bool contains(std::string_view text, std::string_view what)
{
    return text.find(what) != std::string_view::npos;
}

char after(std::string_view line, std::size_t tagPos)
{
    // The value follows the two-letter tag. A tag at the very end gives a null character, which
    // matches no setting.
    return tagPos + 2 < line.size() ? line[tagPos + 2] : '\0';
}

} // namespace

std::string BankLine(const SearchBankInfo &info, const LineFormat &format)
{
    std::string line = info.bank.substr(0, 1) + ' ';
    if (info.isEmpty())
        return line;
    line += FrequencyColumnOf(*info.lowerHz) + ' ';
    line += FrequencyColumnOf(*info.upperHz) + ' ';
    line += StepColumnOf(info.stepHz, info.stepKept, format.limits.SmallestStepHz) + "  ";
    line += ModeColumnOf(info.mode) + ' ';
    line += info.autoMode ? "AUTO" : "----";
    line += ' ';
    line += info.attenuator ? "ATT" : "---";
    line += "  ";
    line += info.comment.substr(0, BankCommentMax);
    return line;
}

bool IsKeptBankLine(std::string_view line)
{
    return line.size() >= bankKeptAt + 2 && line[1] == ' ' && line.substr(bankKeptAt, 2) == keptMarker;
}

SearchBankInfo ParseBankLine(std::string_view line)
{
    SearchBankInfo info;
    info.bank = std::string(Columns(line, 0, 1));
    if (line.size() < 31 || IsKeptBankLine(line))
        return info;
    info.lowerHz = FrequencyHzOfText(Columns(line, 2, 11));
    info.upperHz = FrequencyHzOfText(Columns(line, 14, 11));
    if (info.isEmpty()) {
        info.lowerHz.reset();
        info.upperHz.reset();
        return info;
    }
    const LineStep step = StepOfLine(line, 26);
    info.stepHz = step.hz;
    info.stepKept = step.kept;
    info.mode = ModeOfColumn(Columns(line, 33, 3));
    info.autoMode = contains(Columns(line, 37, 4), "AUTO");
    info.attenuator = contains(Columns(line, 42, 3), "ATT");
    info.comment = std::string(Columns(line, 47, BankCommentMax));
    return info;
}

std::string SearchFileLine(const SearchBankInfo &info, const LineFormat & /*format*/)
{
    std::string line = "SR" + info.bank;
    if (info.isEmpty())
        return SingleFileLine(line);
    line += " SL" + FrequencyDigitsOf(*info.lowerHz);
    line += " SU" + FrequencyDigitsOf(*info.upperHz);
    // Read back from the first five of the six digits, so only whole tens of hertz fit.
    if (const int64_t hz = info.stepHz.value_or(0); StepFitsFile(hz))
        line += " ST" + ZeroPadded(hz, 6);
    else
        line += " ST------";
    line += ' ';
    line += info.autoMode ? " AU1 " : " AU0 ";
    const std::string modes = ModeFields(info.mode);
    // No known mode: "MD-" keeps the required field, which reads back as a blank mode.
    line += modes.empty() ? std::string("MD-") : modes;
    line += std::string(" AT") + (info.attenuator ? '1' : '0');
    line += " TT" + info.comment.substr(0, BankCommentMax);
    return SingleFileLine(line);
}

std::string SearchSetCommand(const SearchBankInfo &info, const LineFormat &format)
{
    std::string cmd = "SE" + info.bank;
    if (info.isEmpty())
        return PrintableCommand(cmd);
    cmd += " SL" + FrequencyDigitsOf(*info.lowerHz);
    cmd += " SU" + FrequencyDigitsOf(*info.upperHz);
    const int64_t hz = info.stepHz.value_or(0);
    if (info.autoMode)
        cmd += " AU1";
    else
        cmd += " ST" + ZeroPadded(info.stepKept ? hz / 10 : hz, 6) + ' ' + ModeFields(info.mode);
    cmd += std::string(" AT") + (info.attenuator ? '1' : '0');
    if (format.profile().comments)
        cmd += " TT" + info.comment.substr(0, BankCommentMax);
    return PrintableCommand(cmd);
}

std::string SearchFileLineOf(std::string_view displayLine, const LineFormat &format)
{
    if (IsKeptBankLine(displayLine)) {
        std::string kept(displayLine.substr(bankKeptAt + keptMarker.size()));
        const std::string bank(Columns(displayLine, 0, 1));
        if (kept.size() < 3)
            return "SR" + bank;
        // The bank letter comes from the display line, not from the kept text: "C ? SRB
        // SL0118000000" is saved as "SRC SL0118000000". The size test above guarantees that
        // position 2 exists.
        kept.replace(2, 1, bank);
        return SingleFileLine(kept);
    }
    return SearchFileLine(ParseBankLine(displayLine), format);
}

std::string BankLineFromFile(std::string_view fileLine, const LineFormat &format)
{
    const std::string bank(Columns(fileLine, 2, 1));
    std::string line = bank + ' ';
    if (fileLine.size() <= 15)
        return line;
    // The fields stand before the comment; a tag inside the comment is no field.
    const auto tt = fileLine.find("TT");
    const std::string_view fields = fileLine.substr(0, tt);
    const auto sl = fields.find("SL");
    const auto su = fields.find("SU");
    const auto st = fields.find("ST");
    const auto md = fields.find("MD");
    const auto at = fields.find("AT");
    constexpr auto none = std::string_view::npos;
    if (sl == none || su == none || st == none || md == none || at == none)
        return line + std::string(keptMarker) + std::string(fileLine);

    line += FreqFromHz(Columns(fileLine, sl + 2, 11)) + ' ';
    line += FreqFromHz(Columns(fileLine, su + 2, 11)) + ' ';
    const std::string_view stepField = Columns(fileLine, st + 2, 5);
    const double hz = ReadReal(stepField).value_or(0.0) * 10;
    line += StepColumn(hz, format.limits.SmallestStepHz, stepField) + "  ";
    line += ModeColumn(after(fileLine, md)) + ' ';
    // The field, never the comment behind it: a comment "AU1" does not turn auto on.
    const auto au = fields.find("AU");
    line += au != none && after(fileLine, au) == '1' ? "AUTO" : "----";
    line += ' ';
    line += after(fileLine, at) == '1' ? "ATT" : "---";
    line += "  ";
    if (tt != none)
        line += Columns(fileLine, tt + 2, BankCommentMax);
    return line;
}

std::string RebuildSearchReply(std::string_view reply)
{
    // Where ST starts at position 30, as in the file line example, the five step digits
    // BankLineFromFile reads are at 32 to 36. The cut falls just behind them and leaves the step
    // intact.
    return std::string(Columns(reply, 0, 37)) + std::string(Columns(reply, 38));
}

namespace {

SearchBankInfo recordOf(const std::string &line, std::optional<int64_t> wholeStepHz)
{
    SearchBankInfo info = ParseBankLine(line);
    if (!info.isEmpty() && info.stepHz && !info.stepKept && wholeStepHz && *info.stepHz != *wholeStepHz)
        info.stepHz = wholeStepHz;
    return info;
}

} // namespace

StoredLine StoredBank(const SearchBankInfo &info, const LineFormat &format)
{
    StoredLine line{BankLine(info, format), std::nullopt};
    line.record = recordOf(line.text, info.stepKept ? std::nullopt : info.stepHz);
    return line;
}

StoredLine StoredBankFromFile(std::string_view fileLine, const LineFormat &format)
{
    StoredLine line{BankLineFromFile(fileLine, format), std::nullopt};
    if (IsKeptBankLine(line.text))
        return line;
    std::optional<int64_t> whole;
    if (const auto st = fileLine.substr(0, fileLine.find("TT")).find("ST"); st != std::string_view::npos) {
        // The file's six digits are read from their first five, in 10 Hz units.
        const std::optional<double> tens = ReadReal(Columns(fileLine, st + 2, 5));
        if (tens && std::fabs(*tens) < 1e12)
            whole = std::llround(*tens * 10);
    }
    SearchBankInfo info = recordOf(line.text, whole);
    // Every hertz of the edges' fields, whatever the columns show of them.
    if (!info.isEmpty()) {
        const std::string_view fields = fileLine.substr(0, fileLine.find("TT"));
        const std::optional<int64_t> lower = ReadInteger(Columns(fileLine, fields.find("SL") + 2, 11));
        const std::optional<int64_t> upper = ReadInteger(Columns(fileLine, fields.find("SU") + 2, 11));
        if (lower && upper) {
            info.lowerHz = lower;
            info.upperHz = upper;
        }
    }
    line.record = std::move(info);
    return line;
}

LineParser BankParser()
{
    return [](std::string_view text) -> std::optional<LineRecord> {
        if (IsKeptBankLine(text))
            return std::nullopt;
        return ParseBankLine(text);
    };
}

SearchBankInfo BankAt(const LineStore &lines, int index)
{
    if (const LineRecord *record = lines.record(index)) {
        if (const auto *info = std::get_if<SearchBankInfo>(record))
            return *info;
    }
    return ParseBankLine(lines.text(index));
}

std::string SearchFileLineAt(const LineStore &lines, int index, const LineFormat &format)
{
    if (const LineRecord *record = lines.record(index)) {
        if (const auto *info = std::get_if<SearchBankInfo>(record))
            return SearchFileLine(*info, format);
    }
    return SearchFileLineOf(lines.text(index), format);
}
