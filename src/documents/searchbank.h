// Search banks: the record, the display line, the file line and the search-set command.
//
//   file line     SRA SL0118000000 SU0136000000 ST025000  AU0 MD2 AT0 TTAIR  (step in Hz)
//   display line  A  118.000000  136.000000 25.00   AM ---- ---  AIR
//   set command   SEA SL0118000000 SU0136000000 ST025000 MD2 AT0 TTAIR
//
// A file line or reply that lacks one of SL, SU, ST, MD or AT keeps its place as an
// empty bank that shows the text behind a "? " marker ("B ? SRB SL0118000000"); Save
// writes the text back, so the list never ends up a line short and nothing is lost.
#pragma once

#include "channelrecords.h"
#include "columns.h"
#include "linestore.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

inline constexpr std::size_t BankCommentMax = 7;

std::string BankLine(const SearchBankInfo &info, const LineFormat &format);
// Lines under 31 characters, and kept lines that were not understood, are empty banks.
SearchBankInfo ParseBankLine(std::string_view line);
bool IsKeptBankLine(std::string_view line);

// "SR" + bank + fields; an empty bank is "SR" + bank alone.
std::string SearchFileLine(const SearchBankInfo &info, const LineFormat &format);
// The command that programs a bank; the ZELKAN also gets the comment (" TT").
std::string SearchSetCommand(const SearchBankInfo &info, const LineFormat &format);
// The file line Save writes for a display line.
std::string SearchFileLineOf(std::string_view displayLine, const LineFormat &format);

// A file line, or a rebuilt "SR" reply, as a display line (bank from character 2).
std::string BankLineFromFile(std::string_view fileLine, const LineFormat &format);
// A reply to "SR" + bank in file form: character 37 is dropped.
std::string RebuildSearchReply(std::string_view reply);

// A record as a list line and the record behind it, the step kept whole where the
// line shows it rounded (as for memory channels).
StoredLine StoredBank(const SearchBankInfo &info, const LineFormat &format);
// A file line or rebuilt reply as a list line and its record; a line that was not
// understood is kept as text, without a record.
StoredLine StoredBankFromFile(std::string_view fileLine, const LineFormat &format);
// How a search bank view reads a line set as text.
LineParser BankParser();
// The bank of a line: its record, else its text read as a list line.
SearchBankInfo BankAt(const LineStore &lines, int index);
// The file line Save writes for a line: from its record, else from its text.
std::string SearchFileLineAt(const LineStore &lines, int index, const LineFormat &format);
