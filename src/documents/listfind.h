// Find and Find Next in the lines of any document view. What the user types decides
// what is looked for:
//
//   "145.5"      a frequency in MHz: a line showing 145.500000 (any column of six decimals)
//   "144-146"    a range in MHz, edges included: a line with a frequency inside it
//   "A05", "7"   an identifier: the line whose identifier is exactly that (case counts:
//                on the ZELKAN "a05" is another bank); a number is tried as both
//   "tower"      text: a line holding it, case ignored
//
// The search starts after the focus line and wraps round to the top. No widget here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct FindQuery {
    enum Kind { Frequency, Range, Text };
    Kind kind = Text;
    std::string text;    // as typed, trimmed
    int64_t lowHz = 0;   // Frequency: both edges the same
    int64_t highHz = 0;
};

// Nothing to look for (blank): nullopt.
std::optional<FindQuery> ParseFindQuery(std::string_view typed);

// The identifier of a line: up to the first blank or comma ("A05", "7" of "7, ...").
std::string_view LineIdentifier(std::string_view line);
bool LineMatches(std::string_view line, const FindQuery &query);

struct FindResult {
    int index = -1;        // -1: no line matches
    bool wrapped = false;  // the match lies at or above the line the search started from
};
// The first matching line after `from` (-1: from the top), wrapping round once.
FindResult FindNextLine(const std::vector<std::string> &lines, int from, const FindQuery &query);
