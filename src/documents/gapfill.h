// Loading memory and search files that list only some positions: before each line the
// loader appends empty lines for the positions skipped since the previous line, and
// after the last line empty lines up to LineCount.
//
//   MXA00 ...  MXA03 ...  MXb10 ...   ->  A00 A01 A02 A03 A04 ... b09 b10 ... j49
//
// Only ever appends, so a foreign identifier (a position outside the document) never
// addresses a line: its line is appended where it comes.
#pragma once

#include "linestore.h"

#include <functional>
#include <string>

class GapFill
{
public:
    // emptyLine(i): the line of an empty item at list position i.
    GapFill(LineStore &lines, int lineCount, std::function<std::string(int)> emptyLine);

    // Call before appending the line of `position`; appends the empty lines of the gap.
    void before(int position);
    // Appends one line (counts towards the gap limit).
    void append(const std::string &line);
    void append(const StoredLine &line);
    // After the last line: empty lines until the list holds LineCount lines.
    void finish();

private:
    LineStore &m_lines;
    int m_lineCount;
    std::function<std::string(int)> m_emptyLine;
    int m_previous = -1;
    int m_appended = 0;
};
