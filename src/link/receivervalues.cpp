#include "receivervalues.h"

#include <cstdio>
#include <cstdlib>

namespace {

// The one table: the columns of the lists; names and pane texts are made from it.
constexpr std::string_view modeColumns[ModeCount] = {"WFM", "NFM", " AM", "USB", "LSB", " CW"};

std::string_view after(std::string_view text, std::string_view tag, std::size_t count)
{
    const std::size_t at = text.find(tag);
    if (at == std::string_view::npos)
        return {};
    return text.substr(at + tag.size(), count);
}

// As strtol reads the field: blanks, a sign, digits; 0 when none.
int64_t leadingNumber(std::string_view text)
{
    std::string copy(text);
    return std::strtoll(copy.c_str(), nullptr, 10);
}

} // namespace

std::string_view ModeName(int digit)
{
    if (digit < 0 || digit >= ModeCount)
        return {};
    std::string_view name = modeColumns[digit];
    while (!name.empty() && name.front() == ' ')
        name.remove_prefix(1);
    return name;
}

std::string_view InterchangeModeName(int digit)
{
    return digit == mdNFM ? std::string_view("FM") : ModeName(digit);
}

std::string ModeColumnText(int digit)
{
    return digit >= 0 && digit < ModeCount ? std::string(modeColumns[digit]) : std::string("   ");
}

std::string ModePaneText(int digit)
{
    return digit >= 0 && digit < ModeCount ? ' ' + std::string(modeColumns[digit]) : std::string();
}

int ModeOfText(std::string_view text)
{
    int digit = -1;
    for (int i = 0; i < ModeCount; ++i) {
        if (text.find(modeColumns[i]) != std::string_view::npos)
            digit = i;
    }
    return digit;
}

ReceiverStatus ParseStatusReply(std::string_view reply)
{
    ReceiverStatus status;
    for (std::string_view tag : {"RF", "VA", "VB"}) {
        if (reply.find(tag) != std::string_view::npos) {
            status.frequencyHz = leadingNumber(after(reply, tag, 10));
            break;
        }
    }
    for (int digit = 0; digit < ModeCount && !status.mode; ++digit) {
        if (reply.find("MD" + std::to_string(digit)) != std::string_view::npos)
            status.mode = digit;
    }
    if (reply.find("ST") != std::string_view::npos)
        status.stepHz = leadingNumber(after(reply, "ST", 6));
    return status;
}

std::string PaneFrequency(int64_t hz)
{
    char text[48];
    std::snprintf(text, sizeof text, "%4lld.%06lld", static_cast<long long>(hz / 1000000),
                  static_cast<long long>(hz % 1000000));
    return text;
}

std::string PaneStep(int64_t hz)
{
    char text[48];
    std::snprintf(text, sizeof text, "%3lld.%02lld", static_cast<long long>(hz / 1000),
                  static_cast<long long>((hz % 1000) / 10));
    return text;
}

std::string StatusPane(const ReceiverStatus &status, bool autoMode)
{
    std::string pane;
    if (status.frequencyHz)
        pane = PaneFrequency(*status.frequencyHz);
    if (status.mode)
        pane += ModePaneText(*status.mode);
    pane += ' ';
    if (status.stepHz)
        pane += PaneStep(*status.stepHz);
    if (autoMode)
        pane += " A";
    return pane;
}

std::string StepKhzText(int64_t hz)
{
    const bool negative = hz < 0;
    const uint64_t magnitude = negative ? uint64_t(0) - uint64_t(hz) : uint64_t(hz);
    std::string text = std::to_string(magnitude / 1000);
    std::string fraction = std::to_string(magnitude % 1000);
    fraction.insert(0, 3 - fraction.size(), '0');
    while (fraction.size() > 1 && fraction.back() == '0')
        fraction.pop_back();
    text += '.' + fraction;
    return negative ? '-' + text : text;
}
