// One position of a pass list as a number, and its one reader and one writer for each
// form it takes:
//
//   receiver reply  "PRA07 0145500000"  (MORVID "PR07 0145500000")  ReadPassReply
//   command         "PS0145500000"                                   PassEntryCommand
//   list/file line  "A07  145.500000"   (MORVID "07   145.500000")   ReadPassEntryLine, PassEntryLine
//
// The printed line is the list line.
#pragma once

#include "columns.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct PassEntry {
    std::optional<int64_t> frequencyHz;  // none: an empty position

    bool operator==(const PassEntry &) const = default;
};

// What a list line holds: an entry, or text that is no frequency in the receiver's range.
struct PassLineEntry {
    PassEntry entry;
    bool readable = true;  // false: neither empty nor a frequency in range (not sent)
};
// Frequency = columns 4-14 of a line of at least 9 characters, in MHz.
PassLineEntry ReadPassEntryLine(std::string_view line, const ModelLimits &limits);
// The frequency column's text (or the dialog's) read in MHz; blank is the empty position.
PassLineEntry ReadPassFrequency(std::string_view column, const ModelLimits &limits);
// Identifier, one space, the frequency column; the empty position without it.
std::string PassEntryLine(const PassEntry &entry, ReceiverModel model, int position);

// "PS" and ten digits of hertz; nullopt for an empty position.
std::optional<std::string> PassEntryCommand(const PassEntry &entry);

// The echo a "PR" reply of the position starts with: "PRA07", MORVID "PR07".
std::string PassReplyEcho(ReceiverModel model, int position);
// What a "PR" reply says of the position asked for. A reply that names another
// position is none; a frequency field that is not digits in range is the empty position.
struct PassEntryReply {
    PassEntry entry;
    bool endOfBank = false;  // "-": the rest of the bank is not asked
};
std::optional<PassEntryReply> ReadPassReply(std::string_view reply, int position, const LineFormat &format);
