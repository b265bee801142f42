// Pass frequency lines: one per position, the identifier and the frequency column.
//
//   ZELKAN "A05  145.500000"   MORVID "05   145.500000"   empty "A05 ", "05 "
//    id   frequency (4-14)      id+space
//
// The pass-set command of a line is "PS" and the frequency in ten digits of hertz.
#pragma once

#include "columns.h"

#include <optional>
#include <string>
#include <string_view>

struct PassRecord {
    std::string identifier;  // ZELKAN ChannelId; MORVID the two digits and the space after them
    std::string frequency;   // frequency column text in MHz; empty for an empty position
};

// Positions of one ZELKAN bank's pass list; the MORVID has one list of as many.
inline constexpr int PassesPerBank = 50;

// Identifier = columns 0-2; a line of fewer than 9 characters has no frequency,
// otherwise it is columns 4-14.
PassRecord ParsePassLine(std::string_view line);
// Identifier, one space, FreqColumn of the frequency.
std::string PassLine(const PassRecord &record, const LineFormat &format);
// The line of a position with a frequency column (already 11 characters), or the
// empty position when the column is empty.
std::string PassLineAt(ReceiverModel model, int position, std::string_view column);

// "PS0145500000". nullopt when the line's frequency is not a number within the
// receiver's range: an empty position, or text that is no frequency (nothing wrong
// is sent).
std::optional<std::string> PassSetCommand(const PassRecord &record, const ModelLimits &limits);

// What a "PR" reply says about the position it was asked for.
//   > PR07   < PRA07 0145500000   (ZELKAN, bank A selected; MORVID "PR07 0145500000")
//   > PR08   < PRA08 -            no more in this bank
struct PassReply {
    std::string line;        // the position's new line (the empty position without a frequency)
    bool endOfBank = false;  // the reply holds "-": the rest of the bank is not asked
};
// A reply that names another position (a late one) counts as no answer. A frequency
// field that is not a number within the receiver's range gives the empty position.
PassReply PassLineFromReply(std::string_view reply, int position, const LineFormat &format);
// Whether a line is the reply to the query of `position`: it names the position and
// holds the "-" or a whole frequency field of digits. Anything else is asked again.
bool IsPassReplyOf(std::string_view line, int position, ReceiverModel model);
// "PR" and the two-digit channel part of a position: "PR07".
std::string PassReadCommand(int position);
