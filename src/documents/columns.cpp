#include "columns.h"

#include "decimaltext.h"
#include "receiver.h"
#include "receivervalues.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view skipBlanks(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    return text.substr(i);
}

// int from a 64-bit value without overflow: far-off identifiers stay far off.
int clampToInt(int64_t v)
{
    constexpr int64_t limit = 1000000000;
    return int(v < -limit ? -limit : v > limit ? limit : v);
}

// The banks' characters as runs of consecutive characters ("A".."J", "a".."j"): a bank
// outside the model's range takes the next character of its nearest run.
struct BankRun {
    char first;
    int position;
};

std::vector<BankRun> bankRuns(std::string_view letters)
{
    std::vector<BankRun> runs;
    for (std::size_t i = 0; i < letters.size(); ++i) {
        if (i == 0 || letters[i] != char(letters[i - 1] + 1))
            runs.push_back({letters[i], int(i)});
    }
    if (runs.empty())
        runs.push_back({'A', 0});
    return runs;
}

const std::vector<BankRun> &runsOf(ReceiverModel model)
{
    static const std::vector<std::vector<BankRun>> all = [] {
        std::vector<std::vector<BankRun>> out;
        for (const ReceiverProfile &profile : AllProfiles())
            out.push_back(bankRuns(profile.bankLetters));
        return out;
    }();
    const ReceiverProfile &profile = ProfileOrDefault(model);
    return all[std::size_t(&profile - AllProfiles().data())];
}

} // namespace

LineFormat FormatOf(const Receiver &rx)
{
    LineFormat f;
    f.model = rx.model;
    // Limits are set with the communication settings; until then the model's own.
    f.limits = rx.limits.HighestMHz > 0 ? rx.limits : ProfileOrDefault(rx.model).limits;
    f.comments = &rx.CommentLines;
    return f;
}

LineFormat FormatFor(ReceiverModel model, const LineArray *comments)
{
    LineFormat f;
    f.model = model;
    f.limits = ProfileOrDefault(model).limits;
    f.comments = comments;
    return f;
}

int LineCount(DocKind kind, ReceiverModel model)
{
    const ReceiverProfile &profile = ProfileOrDefault(model);
    switch (kind) {
    case dkMemory:
        return profile.channelCount();
    case dkSearch:
        return profile.bankCount();
    case dkAuto:
        return profile.autoEntries;
    case dkPass:
        return profile.passEntries;
    }
    return 0;
}

char BankChar(ReceiverModel model, int bank)
{
    const std::vector<BankRun> &runs = runsOf(model);
    const BankRun *run = &runs.front();
    for (const BankRun &r : runs) {
        if (bank >= r.position)
            run = &r;
    }
    return char(run->first + (bank - run->position));
}

int BankPosition(ReceiverModel model, char bank)
{
    const int c = static_cast<unsigned char>(bank);
    const std::vector<BankRun> &runs = runsOf(model);
    const BankRun *run = &runs.front();
    for (const BankRun &r : runs) {
        if (c >= static_cast<unsigned char>(r.first))
            run = &r;
    }
    return c - static_cast<unsigned char>(run->first) + run->position;
}

std::string ChannelId(ReceiverModel model, int position)
{
    const int perBank = ProfileOrDefault(model).channelsPerBank;
    const int bank = position / perBank;
    const int channel = position % perBank;
    std::string id(1, BankChar(model, bank));
    if (channel >= 0 && channel < 10)
        id += '0';
    id += std::to_string(channel);
    return id;
}

int ChannelPosition(ReceiverModel model, std::string_view id)
{
    const char first = id.empty() ? '\0' : id[0];
    const int64_t bank = BankPosition(model, first);
    const int64_t channel = ReadInteger(id.empty() ? id : id.substr(1)).value_or(0);
    // Kept within int: channel numbers of any length still give a far-off position.
    const int64_t c = channel > 1000000000 ? 1000000000 : channel < -1000000000 ? -1000000000 : channel;
    return clampToInt(bank * ProfileOrDefault(model).channelsPerBank + c);
}

std::string Identifier(DocKind kind, ReceiverModel model, int position)
{
    switch (kind) {
    case dkMemory:
        return ChannelId(model, position);
    case dkSearch:
        return std::string(1, BankChar(model, position));
    case dkPass:
        // A pass list per search bank counts like the memory channels.
        if (ProfileOrDefault(model).passListPerBank)
            return ChannelId(model, position);
        return (position >= 0 && position < 10 ? "0" : "") + std::to_string(position);
    case dkAuto:
        return std::to_string(position);
    }
    return {};
}

std::string EmptyLine(DocKind kind, ReceiverModel model, int position)
{
    if (kind == dkAuto)
        return std::to_string(position) + ", ";
    return Identifier(kind, model, position) + ' ';
}

// Reads a sign and the digits behind it and ignores the rest, so "12.50" gives 12. There is no
// value only when no digit stands at the front.
std::optional<int64_t> ReadInteger(std::string_view text)
{
    text = skipBlanks(text);
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    std::size_t i = 0;
    int64_t value = 0;
    constexpr int64_t cap = std::numeric_limits<int64_t>::max() / 10 - 10;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        // Past the cap further digits are used up but not added. The value stays huge without
        // overflowing, and changing its sign is possible too.
        if (value < cap)
            value = value * 10 + (text[i] - '0');
        ++i;
    }
    if (i == 0)
        return std::nullopt;
    return negative ? -value : value;
}

std::optional<double> ReadReal(std::string_view text)
{
    text = skipBlanks(text);
    // The sign is noted before the conversion, because an out-of-range result leaves no value to
    // take it from.
    const bool negative = !text.empty() && text[0] == '-';
    double value = 0;
    const auto r = ReadDecimal(text, value);
    if (r.ec == std::errc::invalid_argument)
        return std::nullopt;
    // Too large (or too small) to hold: it can only be out of any range.
    if (r.ec == std::errc::result_out_of_range)
        value = negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    return value;
}

std::string FormatFixed(double value, int width, int precision)
{
    std::string s = FormatDecimal(value, std::chars_format::fixed, precision);
    // The result is never empty, which callers that look at its last character rely on.
    if (s.empty())
        s = "?";
    // The width is a minimum: a longer number comes back whole and can be wider than its column.
    if (int(s.size()) < width)
        s.insert(0, std::size_t(width) - s.size(), ' ');
    return s;
}

std::string ZeroPadded(int64_t value, std::size_t width)
{
    std::string s = std::to_string(value);
    if (s.size() < width)
        s.insert(s[0] == '-' ? 1 : 0, width - s.size(), '0');
    return s;
}

std::string FreqFromHz(std::string_view text)
{
    const int64_t n = ReadInteger(text).value_or(0);
    std::string ten = std::to_string(n);
    if (ten.size() < 10)
        ten.insert(0, 10 - ten.size(), ' ');
    // 145500000 is padded to " 145500000" and split into " 145" and "500000". Below 1 MHz the
    // front part would be all blanks, so a zero stands there.
    const std::string integerPart = n > 999999 ? ten.substr(0, ten.size() - 6) : std::string("   0");
    return integerPart + '.' + ten.substr(ten.size() - 6);
}

std::string FreqColumn(std::string_view text, double lowestMHz)
{
    std::string s(text);
    const auto f = ReadReal(text);
    // Only a number above the lowest frequency is formatted anew. Other text keeps its characters
    // and is just filled up: "0.05" with a limit of 0.1 becomes "   0.050000".
    if (f && *f > lowestMHz)
        s = FormatFixed(*f, 11, 6);
    // The loop below counts the decimals from the point, so a text without one gets ".0" first.
    auto point = s.find('.');
    if (point == std::string::npos) {
        s += ".0";
        point = s.size() - 2;
    }
    while (s.size() - point - 1 < 6)
        s += '0';
    if (s.size() < 11)
        s.insert(0, 11 - s.size(), ' ');
    return s;
}

std::string FreqDigits(std::string_view column)
{
    std::string digits;
    for (char c : column) {
        if (c == '.')
            continue;
        // A blank becomes a zero so that digits keep their places: " 145.500000" gives
        // "0145500000".
        digits += c == ' ' ? '0' : c;
    }
    return digits;
}

std::optional<int64_t> FrequencyHzOfText(std::string_view mhz)
{
    const std::optional<double> value = ReadReal(mhz);
    // Past 1e12 MHz hertz no longer fit.
    if (!value || !(std::fabs(*value) < 1e12))
        return std::nullopt;
    // Rounded as the column's six decimals round it, so text and number agree.
    const std::string fixed = FormatFixed(std::fabs(*value), 0, 6);
    const auto point = fixed.find('.');
    if (point == std::string::npos)
        return std::nullopt;
    const int64_t whole = ReadInteger(std::string_view(fixed).substr(0, point)).value_or(0);
    const int64_t micro = ReadInteger(std::string_view(fixed).substr(point + 1)).value_or(0);
    const int64_t hz = whole * 1000000 + micro;
    return *value < 0 ? -hz : hz;
}

std::string FrequencyColumnOf(int64_t hz)
{
    const uint64_t magnitude = hz < 0 ? 0 - uint64_t(hz) : uint64_t(hz);
    std::string micro = std::to_string(magnitude % 1000000);
    micro.insert(0, 6 - micro.size(), '0');
    std::string text = (hz < 0 ? "-" : "") + std::to_string(magnitude / 1000000) + '.' + micro;
    if (text.size() < 11)
        text.insert(0, 11 - text.size(), ' ');
    return text;
}

std::string FrequencyDigitsOf(int64_t hz)
{
    return FreqDigits(FrequencyColumnOf(hz));
}

std::string StepColumn(double hz, int32_t smallestStepHz, std::string_view source)
{
    if (!(hz >= smallestStepHz))  // also NaN
        return PadLeft(source, 5);
    std::string s;
    if (hz < 1000) {
        s = FormatFixed(hz, 5, 0);
    } else if (hz < 100000) {
        s = FormatFixed(hz / 1000, 5, 2);
    } else if (hz < 1e12) {
        // Rounded on the whole number, half up: 125.05 kHz shows as 125.1, where the
        // binary 125.04999... would cut it to 125.0.
        const int64_t tenths = (std::llround(hz) + 50) / 100;
        s = std::to_string(tenths / 10) + '.' + char('0' + tenths % 10);
        if (s.size() < 5)
            s.insert(0, 5 - s.size(), ' ');
    } else {
        s = "------";
    }
    // 999.95 to 999.99 kHz round to "1000.0", which would push every following column
    // one place right: the column keeps the largest step it can show instead. Larger
    // steps do not fit the file's step field at all.
    if (s.size() > 5 && hz <= 999990.0 + 1e-6)
        s = "999.9";
    return s.size() > 5 ? std::string("-----") : s;
}

LineStep StepOfLine(std::string_view line, std::size_t column)
{
    const std::string_view field = Columns(line, column, 5);
    return {StepOfColumn(field), IsRawStepField(field)};
}

// Without a point the number is in Hz, with one in kHz: "50" is 50 and "12.50" is 12500. Text that
// is no number gives 0.
double StepHz(std::string_view stepText)
{
    const double v = ReadReal(stepText).value_or(0.0);
    return stepText.find('.') == std::string_view::npos ? v : v * 1000;
}

std::optional<int64_t> StepOfColumn(std::string_view column)
{
    if (IsRawStepField(column))
        return ReadInteger(column).value_or(0) * 10;
    const std::optional<double> v = ReadReal(column);
    if (!v)
        return std::nullopt;
    const double hz = column.find('.') == std::string_view::npos ? *v : *v * 1000;
    // Far beyond any step; also what ReadReal gives for a number it cannot hold.
    if (!(std::fabs(hz) < 1e15))
        return std::nullopt;
    return std::llround(hz);
}

std::string StepColumnOf(std::optional<int64_t> hz, bool kept, int32_t smallestStepHz)
{
    if (!hz)
        return std::string(5, ' ');
    if (kept && *hz >= 0 && *hz <= 99990) {
        std::string field = std::to_string(*hz / 10);
        field.insert(0, 5 - field.size(), '0');
        return field;
    }
    if (*hz >= smallestStepHz)
        return StepColumn(double(*hz), smallestStepHz, {});
    return PadLeft(StepKhzText(*hz), 5);
}

bool StepFitsFile(int64_t hz)
{
    return hz >= 0 && hz <= 999990 && hz % 10 == 0;
}

bool StepFitsFile(std::string_view stepText)
{
    const double hz = StepHz(stepText);
    if (!(hz >= 0 && hz <= 999990.0 + 1e-6))
        return false;
    const double tens = hz / 10;
    // The tolerance absorbs the floating-point error of the kHz conversion; half a unit, as in
    // 6255 Hz, is far outside it.
    return std::fabs(tens - std::round(tens)) < 1e-6;
}

// The leading zero tells this form from others: "01250" is raw, "12500" and "12.50" are not.
bool IsRawStepField(std::string_view step)
{
    if (step.size() != 5 || step[0] != '0')
        return false;
    for (char c : step) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

std::string ModeColumn(int digit)
{
    return ModeColumnText(digit);
}

std::string ModeColumn(char digitChar)
{
    return digitChar >= '0' && digitChar <= '5' ? ModeColumn(digitChar - '0') : std::string("   ");
}

int ModeDigit(std::string_view modeText)
{
    return ModeOfText(modeText);
}

std::string ModeFields(std::string_view modeText)
{
    std::string fields;
    for (int i = 0; i < ModeCount; ++i) {
        if (modeText.find(ModeColumnText(i)) != std::string_view::npos)
            fields += "MD" + std::to_string(i);
    }
    return fields;
}

std::optional<int> ModeOfColumn(std::string_view column)
{
    const int digit = ModeOfText(column);
    return digit >= 0 ? std::optional<int>(digit) : std::nullopt;
}

std::string ModeColumnOf(const std::optional<int> &mode)
{
    return ModeColumnText(mode.value_or(-1));
}

std::string ModeFields(const std::optional<int> &mode)
{
    return ModeFields(std::string_view(ModeColumnOf(mode)));
}

std::string PrintableCommand(std::string command)
{
    for (char &c : command) {
        // Replaced one for one, so the length and the places of the other characters stay.
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || u > 0x7E)
            c = ' ';
    }
    return command;
}

std::string SingleFileLine(std::string line)
{
    for (char &c : line) {
        if (c == '\r' || c == '\n')
            c = ' ';
    }
    return line;
}

std::string_view WithoutLineEnd(std::string_view reply)
{
    while (!reply.empty() && (reply.back() == '\r' || reply.back() == '\n'))
        reply.remove_suffix(1);
    return reply;
}

bool AllDigits(std::string_view text)
{
    if (text.empty())
        return false;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

std::string_view Columns(std::string_view line, std::size_t pos, std::size_t n)
{
    // substr throws for a start past the end, so a short line gives an empty column here. A column
    // cut off by the line's end comes back shorter than n.
    if (pos >= line.size())
        return {};
    return line.substr(pos, n);
}

std::string PadLeft(std::string_view text, std::size_t width)
{
    // Cutting to the first width characters comes first; otherwise the unsigned difference below
    // would wrap for a longer text.
    std::string s(text.substr(0, width));
    s.insert(0, width - s.size(), ' ');
    return s;
}

std::string PadRight(std::string_view text, std::size_t width)
{
    std::string s(text.substr(0, width));
    s.append(width - s.size(), ' ');
    return s;
}
