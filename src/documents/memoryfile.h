// Memory channel files (*.mem): one memory-write line per channel, each ended by a
// line feed. Loading also imports TASKET memory files (a header line holding
// "TASKET memory data", then lines numbered from 000).
#pragma once

#include "linestore.h"
#include "progresswindows.h"
#include "viewstate.h"

#include <string>
#include <string_view>

namespace ui {
class Questions;
}

// Replaces the view's lines by the file's: gaps filled, empty lines up to LineCount,
// the focus line selected; renumbered afterwards when the file was foreign. The
// model warning or the TASKET switch, and how many of the file's lines are not
// channels, in one message box asked through `questions` once the file is read.
// DirtyFlag 0, also after the renumbering: the document is what the file holds.
void LoadMemoryText(std::string_view data, LineStore &lines, ViewState &state, const LineFormat &format,
                    ui::Questions *questions, int focus = 0, std::string_view fileName = {});
// "18 of 18 lines of junk.mem are not channels; they are not sent to the receiver."
std::string NotChannelsText(int notChannels, int lines, std::string_view fileName);
// Reads the file with the "Opening memory bank file..." notice shown. False (lines
// untouched, reason in *error) when the file cannot be read.
bool LoadMemoryFile(const std::string &path, LineStore &lines, ViewState &state, const LineFormat &format,
                    ui::Questions *questions, ProgressWindows *windows, int focus = 0, std::string *error = nullptr);

// Every line of the view in file form, each followed by a line feed.
std::string MemoryFileText(const LineStore &lines, const LineFormat &format);
// Writes the file safely; on success DirtyFlag 2 (written by this view).
bool SaveMemoryFile(const std::string &path, const LineStore &lines, ViewState &state, const LineFormat &format,
                    std::string *error = nullptr);
