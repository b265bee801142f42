#include "passline.h"

#include "passentry.h"

namespace {

constexpr std::size_t shortestFilledLine = 9;
constexpr std::size_t shortestFrequencyReply = 11;

std::string twoDigits(int n)
{
    return std::string{char('0' + (n / 10) % 10), char('0' + n % 10)};
}

// The identifier as it sits in columns 0-2: MORVID two digits and a space.
std::string identifierColumns(ReceiverModel model, int position)
{
    // Padding "05" to three columns makes the frequency start in the same column on both models.
    return PadRight(Identifier(dkPass, model, position), 3);
}

} // namespace

PassRecord ParsePassLine(std::string_view line)
{
    PassRecord record;
    record.identifier = std::string(Columns(line, 0, 3));
    if (line.size() >= shortestFilledLine)
        record.frequency = std::string(Columns(line, 4, 11));
    return record;
}

std::string PassLine(const PassRecord &record, const LineFormat &format)
{
    return record.identifier + ' ' + FreqColumn(record.frequency, format.limits.LowestMHz);
}

std::string PassLineAt(ReceiverModel model, int position, std::string_view column)
{
    if (column.empty())
        return EmptyLine(dkPass, model, position);
    return identifierColumns(model, position) + ' ' + std::string(column);
}

std::optional<std::string> PassSetCommand(const PassRecord &record, const ModelLimits &limits)
{
    return PassEntryCommand(ReadPassFrequency(record.frequency, limits).entry);
}

std::string PassReadCommand(int position)
{
    return "PR" + twoDigits(position % PassesPerBank);
}

bool IsPassReplyOf(std::string_view line, int position, ReceiverModel model)
{
    const std::string echo = PassReplyEcho(model, position);
    if (line.substr(0, echo.size()) != echo)
        return false;
    if (line.find('-') != std::string_view::npos)
        return true;
    // A garbled frequency is asked again: taken as an empty position it would drop a
    // pass frequency the receiver holds.
    std::string_view field = WithoutLineEnd(Columns(line, echo.size() + 1, 10));
    while (!field.empty() && field.back() == ' ')
        field.remove_suffix(1);
    return line.size() >= shortestFrequencyReply && AllDigits(field);
}

PassReply PassLineFromReply(std::string_view reply, int position, const LineFormat &format)
{
    const std::optional<PassEntryReply> answer = ReadPassReply(reply, position, format);
    PassReply out;
    out.line = PassEntryLine(answer ? answer->entry : PassEntry{}, format.model, position);
    out.endOfBank = answer && answer->endOfBank;
    return out;
}
