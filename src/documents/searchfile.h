// Search bank files (*.sch): one "SR" line per bank, each ended by a line feed.
#pragma once

#include "linestore.h"
#include "viewstate.h"

#include <string>
#include <string_view>

namespace ui {
class Questions;
}

// Replaces the view's lines by the file's banks: model warning, gaps filled, empty
// banks up to LineCount, focus selected, renumbered when the file was foreign; DirtyFlag 0.
void LoadSearchText(std::string_view data, LineStore &lines, ViewState &state, const LineFormat &format,
                    ui::Questions *questions, int focus = 0);
// False (lines untouched, reason in *error) when the file cannot be read.
bool LoadSearchFile(const std::string &path, LineStore &lines, ViewState &state, const LineFormat &format,
                    ui::Questions *questions, int focus = 0, std::string *error = nullptr);

// Every line of the view in file form, each followed by a line feed.
// Both models share the lowest frequency, so the format only matters for records whose
// edges are not yet frequency columns.
std::string SearchFileText(const LineStore &lines, const LineFormat &format);
std::string SearchFileText(const LineStore &lines);
// Writes the file safely; on success DirtyFlag 2.
bool SaveSearchFile(const std::string &path, const LineStore &lines, ViewState &state, const LineFormat &format,
                    std::string *error = nullptr);
