// Memory channels as CHIRP's generic CSV channel list, the exchange format of most
// radio programming software. One row per programmed channel:
//
//   Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,
//   RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE,Attenuator
//   5,BBC,145.500000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,12.50,,,BBC World,,,,,
//
// Location is the line's position in the document (A00 is 0), Name the short comment,
// Comment the full comment. Attenuator is our own column (CHIRP skips columns it does
// not know); without it a list read back would lose the attenuator. The mapping is in
// docs/chirp-csv.md.
#pragma once

#include "linestore.h"
#include "memorychannel.h"
#include "viewstate.h"

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The file; also the positions of lines that hold no channel (kept foreign text, lines
// past the document's channels), which have no row.
struct ChirpExport {
    std::string text;
    std::vector<int> skipped;
};
ChirpExport ChirpCsvText(const LineStore &lines, const LineFormat &format, int lineCount);

// The receiver's mode digit for a CHIRP mode name ("FM" -> 1, NFM), -1 when the
// receivers have no such mode; and back (1 -> "FM"). CHIRP's names, kept apart from the
// rigctld ones that happen to agree today.
int ModeDigitOfChirp(std::string_view chirpMode);
std::string ChirpModeName(int modeDigit);

struct ChirpIssue {
    int line = 0;  // file line, from 1; 0 for the file as a whole
    std::string text;
};

// What a file would put into a document: the channels by position, the rows that are
// not taken (with the reason), and the notes on rows taken with a change (a name cut
// to seven characters). Nothing is written until the user has seen these.
struct ChirpImport {
    std::vector<std::pair<int, MemoryChannelInfo>> channels;
    std::vector<ChirpIssue> problems;
    std::vector<ChirpIssue> notes;
    std::map<int, int> rowLines;  // a channel's Location -> the file line of its row
    std::set<int> cutNames;       // the Locations of channels whose name was cut
};
ChirpImport ReadChirpCsv(std::string_view data, const LineFormat &format, int lineCount);

// The report shown before anything is written: a summary and one line per problem and note.
std::string ChirpImportSummary(const ChirpImport &import);
std::string ChirpImportDetails(const ChirpImport &import);

// Writes the channels into their lines (empty lines added up to the highest position);
// the other lines stay as they are. DirtyFlag 1 when anything was written.
void ApplyChirpImport(LineStore &lines, ViewState &state, const ChirpImport &import, const LineFormat &format);
