/*
 * Each field is cut out of the message by tag and exact width, then its characters are tested, and
 * only a value that passes both is stored. The lookups are independent and start again from the
 * whole message, so field order does not matter.
 */
#include "hitmessage.h"

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHex(char c) { return isDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }
bool isBankChar(char c) { return isDigit(c) || (c >= 'A' && c <= 'J') || (c >= 'a' && c <= 'j'); }
bool endsField(char c) { return c == ' ' || c == '\r' || c == '\n'; }

// The value after the first occurrence of the tag when it is exactly `length`
// characters long; empty when the tag is missing or its value is cut short, too long
// or runs into something else.
std::string_view fieldValue(std::string_view message, std::string_view tag, std::size_t length)
{
    const std::size_t at = message.find(tag);
    if (at == std::string_view::npos)
        return {};
    const std::size_t from = at + tag.size();
    // In "LC3F RF0145500000" the RF tag is at 5, so from is 7 and the 17 characters are just
    // enough.
    if (message.size() < from + length)
        return {};
    if (message.size() > from + length && !endsField(message[from + length]))
        return {};
    return message.substr(from, length);
}

bool all(std::string_view text, bool (*allowed)(char))
{
    // Empty text passes, so callers rule it out first.
    for (const char c : text) {
        if (!allowed(c))
            return false;
    }
    return true;
}

int hexValue(char c)
{
    if (isDigit(c))
        return c - '0';
    // Setting bit 0x20 makes the letter lower case: 'F' gives 102 - 97 + 10 = 15. Only characters
    // that passed isHex give a meaningful result.
    return (c | 0x20) - 'a' + 10;
}

} // namespace

HitMessage ParseHitMessage(std::string_view message)
{
    HitMessage hit;
    if (const std::string_view rf = fieldValue(message, "RF", 10); !rf.empty() && all(rf, isDigit)) {
        // Ten digits reach 9999999999, which needs more than 32 bits.
        int64_t hz = 0;
        for (const char c : rf)
            hz = hz * 10 + (c - '0');
        hit.frequencyHz = hz;
    }
    if (const std::string_view lc = fieldValue(message, "LC", 2); !lc.empty() && all(lc, isHex))
        hit.level = hexValue(lc[0]) * 16 + hexValue(lc[1]);
    if (const std::string_view md = fieldValue(message, "MD", 1); !md.empty() && md[0] >= '0' && md[0] <= '5')
        hit.mode = md[0] - '0';
    if (const std::string_view bk = fieldValue(message, "BK", 1); !bk.empty() && isBankChar(bk[0]))
        hit.bank = bk[0];
    if (const std::string_view ch = fieldValue(message, "CH", 3);
        !ch.empty() && isBankChar(ch[0]) && isDigit(ch[1]) && isDigit(ch[2]))
        hit.channel = std::string(ch);
    return hit;
}
