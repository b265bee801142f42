#include "passentry.h"

#include <cmath>

namespace {

constexpr std::size_t shortestFilledLine = 9;
constexpr std::size_t shortestFrequencyReply = 11;
constexpr std::size_t frequencyReplyDigits = 11;

std::string_view withoutTrailingBlanks(std::string_view text)
{
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

} // namespace

PassLineEntry ReadPassEntryLine(std::string_view line, const ModelLimits &limits)
{
    if (line.size() < shortestFilledLine)
        return {};
    return ReadPassFrequency(Columns(line, 4, 11), limits);
}

PassLineEntry ReadPassFrequency(std::string_view column, const ModelLimits &limits)
{
    PassLineEntry out;
    if (column.find_first_not_of(' ') == std::string_view::npos)
        return out;
    const std::optional<double> mhz = ReadReal(column);
    if (!mhz || !(*mhz >= limits.LowestMHz && *mhz <= limits.HighestMHz)) {
        out.readable = false;
        return out;
    }
    // The digits "%11.6f" writes: what the typed text has always been sent as.
    out.entry.frequencyHz = ReadInteger(FreqDigits(FormatFixed(*mhz, 11, 6)));
    return out;
}

std::string PassEntryLine(const PassEntry &entry, ReceiverModel model, int position)
{
    if (!entry.frequencyHz)
        return EmptyLine(dkPass, model, position);
    return PadRight(Identifier(dkPass, model, position), 3) + ' ' + FreqFromHz(std::to_string(*entry.frequencyHz));
}

std::optional<std::string> PassEntryCommand(const PassEntry &entry)
{
    if (!entry.frequencyHz)
        return std::nullopt;
    std::string digits = std::to_string(*entry.frequencyHz);
    if (digits.size() < 10)
        digits.insert(0, 10 - digits.size(), '0');
    return "PS" + digits;
}

std::string PassReplyEcho(ReceiverModel model, int position)
{
    return "PR" + Identifier(dkPass, model, position);
}

std::optional<PassEntryReply> ReadPassReply(std::string_view reply, int position, const LineFormat &format)
{
    const std::string echo = PassReplyEcho(format.model, position);
    if (reply.substr(0, echo.size()) != echo)
        return std::nullopt;
    PassEntryReply out;
    out.endOfBank = reply.find('-') != std::string_view::npos;
    if (reply.size() < shortestFrequencyReply)
        return out;
    // The frequency after the echo and a blank.
    const std::string_view field =
        withoutTrailingBlanks(WithoutLineEnd(Columns(reply, echo.size() + 1, frequencyReplyDigits)));
    if (!AllDigits(field))
        return out;
    const int64_t hz = ReadInteger(field).value_or(0);
    if (!(double(hz) >= std::round(format.limits.LowestMHz * 1e6) && double(hz) <= std::round(format.limits.HighestMHz * 1e6)))
        return out;
    out.entry.frequencyHz = hz;
    return out;
}
