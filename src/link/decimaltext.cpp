/*
 * Both ReadDecimal overloads go through one template that strips blanks and the sign before
 * std::from_chars runs, and both FormatDecimal overloads let std::to_chars fill a stack buffer.
 * Neither path consults the locale. Reading reports failure in ec, formatting as an empty string.
 */
#include "decimaltext.h"

#include <cctype>

namespace {

template<class T>
std::from_chars_result readLeading(std::string_view text, T &value)
{
    // The cast matters: isspace is undefined for a negative char, which a byte above 127 can be.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // from_chars takes a '-' of its own: "--5" is no number.
    if (text.empty() || text.front() == '+' || text.front() == '-')
        return {text.data(), std::errc::invalid_argument};
    T read{};
    const std::from_chars_result result = std::from_chars(text.data(), text.data() + text.size(), read);
    if (result.ec == std::errc())
        value = negative ? -read : read;
    // ptr still points into the caller's text, because remove_prefix only moved the view.
    return result;
}

} // namespace

std::from_chars_result ReadDecimal(std::string_view text, double &value)
{
    return readLeading(text, value);
}

std::from_chars_result ReadDecimal(std::string_view text, float &value)
{
    return readLeading(text, value);
}

std::string FormatDecimal(double value, std::chars_format format, int precision)
{
    // Room for "%f" of the largest double.
    char text[400];
    const auto result = std::to_chars(text, text + sizeof text, value, format, precision);
    return result.ec == std::errc() ? std::string(text, result.ptr) : std::string();
}

std::string FormatDecimal(double value)
{
    // The longest shortest form, such as -2.2250738585072014e-308, has 24 characters.
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return result.ec == std::errc() ? std::string(text, result.ptr) : std::string();
}
