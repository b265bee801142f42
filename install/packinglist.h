// PACKING.LST: three header lines, then "source destination" per line. The source is a
// file of the distribution folder, the destination a name inside the installation
// directory. Lines outside that format are refused with a reason, never guessed at.
#pragma once

#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace inst {

inline constexpr std::string_view PackingListName = "PACKING.LST";
inline constexpr int PackingHeaderLines = 3;
// The list was read through an 80-byte buffer: 79 characters, newline included.
inline constexpr std::size_t MaxPackingLine = 79;

struct PackingEntry {
    int line = 0;
    std::string source;
    std::string destination;
};

// A line that was not installed, with the reason shown to the user.
struct PackingRefusal {
    int line = 0;
    std::string text;  // the line as read, non-text bytes shown as '?', cut to 79 characters
    std::string reason;
};

struct PackingList {
    std::vector<PackingEntry> entries;
    std::vector<PackingRefusal> refusals;
};

// Reads the list after its header. Empty lines carry nothing and are passed over.
PackingList ReadPackingList(std::istream &input);

// Why a destination name may not be installed, or empty when it may: it must be relative,
// must not climb out with "..", and must name a file.
std::string DestinationProblem(std::string_view destination);

} // namespace inst
