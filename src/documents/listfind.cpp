/*
 * Turns what the user typed into a query and tests document lines against it. ParseFindQuery
 * settles the kind of search once, LineMatches applies it to a single line, and FindNextLine walks
 * the lines in a ring until one matches. Frequencies are compared as whole hertz, so typed and
 * shown numbers meet without floating-point tolerance.
 */
#include "listfind.h"

#include "decimaltext.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {

// The result is a view into the argument's characters, so it must not outlive them.
std::string_view trimmed(std::string_view s)
{
    // isspace is undefined for negative values, hence the cast: a Latin-1 byte may be negative as
    // a plain char.
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Digits with at most one point, at least one digit: "145", "145.5", "145.".
bool isNumber(std::string_view s)
{
    // The any_of test turns away a lone ".", which the other conditions would let through.
    return !s.empty() && std::count(s.begin(), s.end(), '.') <= 1 && std::any_of(s.begin(), s.end(), isDigit)
           && std::all_of(s.begin(), s.end(), [](char c) { return isDigit(c) || c == '.'; });
}

std::optional<int64_t> mhzToHz(std::string_view s)
{
    double mhz = 0;
    // isNumber comes first and keeps out signs and exponents. The limit of 1e6 MHz keeps the
    // product at 1e12 or less, far inside int64_t.
    if (!isNumber(s) || ReadDecimal(s, mhz).ec != std::errc() || !std::isfinite(mhz) || mhz > 1e6)
        return std::nullopt;
    // Rounded, not truncated: a decimal fraction is often inexact in binary, and a product just
    // below the whole number would lose a hertz.
    return std::llround(mhz * 1e6);
}

// The frequencies a line shows: numbers with six decimals, as every frequency column is.
std::vector<int64_t> frequenciesOf(std::string_view line)
{
    std::vector<int64_t> out;
    std::size_t i = 0;
    while (i < line.size()) {
        if (!isDigit(line[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < line.size() && (isDigit(line[end]) || line[end] == '.'))
            ++end;
        const std::string_view token = line.substr(i, end - i);
        const std::size_t point = token.find('.');
        // "145.500000" has its point at 3 and size 10, so 10 - 3 - 1 = 6 passes. "1.23.456" passes
        // here too, but mhzToHz refuses its second point.
        if (point != std::string_view::npos && token.size() - point - 1 == 6 && point > 0)
            if (const auto hz = mhzToHz(token))
                out.push_back(*hz);
        i = end;
    }
    return out;
}

bool containsNoCase(std::string_view haystack, std::string_view needle)
{
    const auto it = std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
    return it != haystack.end();
}

} // namespace

std::optional<FindQuery> ParseFindQuery(std::string_view typed)
{
    const std::string_view text = trimmed(typed);
    if (text.empty())
        return std::nullopt;
    FindQuery query;
    query.text = std::string(text);
    // A plain number becomes a Frequency, yet query.text stays set because LineMatches also tries
    // it as an identifier.
    if (const auto hz = mhzToHz(text)) {
        query.kind = FindQuery::Frequency;
        query.lowHz = query.highHz = *hz;
        return query;
    }
    const std::size_t dash = text.find('-');
    if (dash != std::string_view::npos) {
        const auto low = mhzToHz(trimmed(text.substr(0, dash)));
        const auto high = mhzToHz(trimmed(text.substr(dash + 1)));
        // Both sides must be numbers; "146-144" is put in order, while "F-16" falls through and
        // stays a Text query.
        if (low && high) {
            query.kind = FindQuery::Range;
            query.lowHz = std::min(*low, *high);
            query.highHz = std::max(*low, *high);
            return query;
        }
    }
    return query;
}

std::string_view LineIdentifier(std::string_view line)
{
    // Without a separator the result is npos, and substr then takes the whole line.
    const std::size_t end = line.find_first_of(" ,");
    return line.substr(0, end);
}

bool LineMatches(std::string_view line, const FindQuery &query)
{
    const std::string_view id = LineIdentifier(line);
    switch (query.kind) {
    case FindQuery::Frequency:
    case FindQuery::Range: {
        if (query.kind == FindQuery::Frequency && id == query.text)
            return true;
        // The identifier is cut off first, so its digits are not read as a frequency.
        const std::vector<int64_t> found = frequenciesOf(line.substr(id.size()));
        return std::any_of(found.begin(), found.end(),
                           [&](int64_t hz) { return hz >= query.lowHz && hz <= query.highHz; });
    }
    case FindQuery::Text:
        return id == query.text || containsNoCase(line.substr(id.size()), query.text);
    }
    return false;
}

FindResult FindNextLine(const std::vector<std::string> &lines, int from, const FindQuery &query)
{
    const int n = int(lines.size());
    if (n == 0)
        return {};
    const int start = from < 0 || from >= n ? -1 : from;
    for (int step = 1; step <= n; ++step) {
        const int i = (start + step) % n;
        if (LineMatches(lines[std::size_t(i)], query))
            return {i, start >= 0 && i <= start};
    }
    return {};
}
