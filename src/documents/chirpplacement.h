// Where the channels of a CHIRP import go, named before anything is written: into the
// document's empty channels (the default, nothing is overwritten), or at the file's
// Locations (the lines there are replaced, and the report names them):
//
//   "They go into the empty channels A04-A07; no channel is replaced."
//   "They go to the file's Locations: A00-A03 are replaced; A04 was empty."
#pragma once

#include "chirpcsv.h"

#include <string>
#include <vector>

enum class ChirpPlacement { EmptyChannels, Locations };

struct ChirpPlan {
    ChirpImport import;             // the channels at the positions they go to
    std::vector<int> replaced;      // positions whose line held anything but an empty channel
    std::vector<int> filled;        // empty positions that get a channel
    std::vector<int> leftOutLines;  // file lines of channels no empty channel was left for
};

// `lines` is the document, or null for a new one (every channel empty). Empty
// channels are taken in order, the channels in the order of their Locations.
ChirpPlan PlanChirpImport(const ChirpImport &import, const LineStore *lines, int lineCount,
                          ChirpPlacement placement, const LineFormat &format);
// The sentence of the report that says where the plan's channels go.
std::string ChirpPlacementText(const ChirpPlan &plan, ChirpPlacement placement, ReceiverModel model);

// Notes on names that became the same when they were cut to seven characters, one per
// name, with the file lines of the rows:
// "Names cut to 7 characters are the same, \"KDR444 \", on lines 2-9: ..."
std::vector<ChirpIssue> ChirpNameCollisions(const ChirpImport &import);

// Positions as identifiers with runs joined: "A00-A03, A07, b10".
std::string PositionRanges(const std::vector<int> &positions, ReceiverModel model);
// Numbers with runs joined: "2-9, 12".
std::string NumberRanges(const std::vector<int> &numbers);
