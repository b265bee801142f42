// Memory channels: the record, the display line, the file line and the memory-write
// command.
//
//   file line     MXA05 RF0145500000 ST01250 MD1 AT0 TMBBC     (step in 10 Hz units)
//   display line  A05  145.500000 12.50 NFM      BBC
//   write command MXA05 RF0145500000 ST12500 MD1 AT0 TMBBC     (step in Hz)
//
// A file line or reply that lacks one of RF, ST, MD or AT is kept whole behind a "? "
// marker ("A05 ? MXA05 ST01250 MD1"): the channel counts as empty, the text is shown,
// and Save writes it back, so nothing is lost and no column is misread.
#pragma once

#include "channelrecords.h"
#include "columns.h"
#include "linestore.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

inline constexpr std::size_t MemoryCommentMax = 7;
inline constexpr std::size_t ChannelLineMax = 65;  // with the full comment

// The record as a display line (full comment from the comments of the format).
std::string ChannelLine(const MemoryChannelInfo &info, const LineFormat &format);
// A display line back into a record; lines under 16 characters, and kept lines that
// were not understood, are empty channels.
MemoryChannelInfo ParseChannelLine(std::string_view line, const LineFormat &format);
// A display line that holds a file line or reply that was not understood: its text.
bool IsKeptMemoryLine(std::string_view line);

// "MX" + identifier + fields; an empty channel is "MX" + identifier alone.
std::string MemoryFileLine(const MemoryChannelInfo &info, const LineFormat &format);
// The memory-write command sent to the receiver.
std::string MemoryWriteCommand(const MemoryChannelInfo &info, const LineFormat &format);
// The file line that Save writes for a display line (kept text with its identifier
// brought up to date, else the record's file line).
std::string MemoryFileLineOf(std::string_view displayLine, const LineFormat &format);

// A file line, or a receiver reply rebuilt into that form, as a display line.
std::string ChannelLineFromFile(std::string_view fileLine, const LineFormat &format);
// One line of a TASKET memory file (position in its first three characters).
std::string ChannelLineFromTasket(std::string_view line, const LineFormat &format);
int TasketPosition(std::string_view line);
// A reply to "MR" + identifier in file form: the ZELKAN drops characters 5-8 and
// 30-31, the MORVID characters 5-8.
std::string RebuildMemoryReply(std::string_view reply, ReceiverModel model);

// The full comment of a short comment, appended to a display line at column 41.
std::string WithFullComment(std::string line, std::string_view comment, const LineFormat &format);

// A record as a list line and the record behind it: the text as ChannelLine draws it,
// the record as that text reads back, except for a step the text shows rounded, which
// the record keeps whole.
StoredLine StoredChannel(const MemoryChannelInfo &info, const LineFormat &format);
// A file line or rebuilt reply as a list line and its record; a line that was not
// understood is kept as text, without a record.
StoredLine StoredChannelFromFile(std::string_view fileLine, const LineFormat &format);
// How a memory view reads a line set as text.
LineParser ChannelParser(const LineFormat &format);
// The channel of a line: its record, else its text read as a list line.
MemoryChannelInfo ChannelAt(const LineStore &lines, int index, const LineFormat &format);
// The file line Save writes for a line: from its record, else from its text.
std::string MemoryFileLineAt(const LineStore &lines, int index, const LineFormat &format);
