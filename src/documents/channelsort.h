// Sorting a memory document's channels and finding channels programmed twice. The
// channels change places, not positions: the programmed ones among the given positions
// are put in order into the positions they held, so empty channels stay where they are
// and every channel is still there afterwards.
//
//   A00 145.500000 ... ROAD    A00 118.100000 ... TOWER
//   A01                    ->  A01
//   A02 118.100000 ... TOWER   A02 145.500000 ... ROAD
//
// No widget here.
#pragma once

#include "columns.h"
#include "linestore.h"

#include <string>
#include <utility>
#include <vector>

enum class ChannelSortKey { Frequency, Comment };

// The document's lines with the channels at `positions` sorted (stable: equal keys keep
// their order). A channel that is empty, or kept as text that was not understood, does
// not move. Positions outside the lines are left out.
// A moved line takes its record along, under the identifier of its new position.
std::vector<StoredLine> SortedChannels(const std::vector<StoredLine> &lines, const std::vector<int> &positions,
                                       ChannelSortKey key, const LineFormat &format);
std::vector<std::string> SortedChannels(const std::vector<std::string> &lines, const std::vector<int> &positions,
                                        ChannelSortKey key, const LineFormat &format);

// Programmed channels with the same frequency and mode as an earlier one: (earlier, later)
// position pairs, each later channel paired with the first of its kind, in position order.
std::vector<std::pair<int, int>> DuplicateChannels(const std::vector<std::string> &lines, const LineFormat &format);
