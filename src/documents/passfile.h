// Pass frequency files (*.pss): the lines as the view shows them, one per position,
// each ended by a line feed; and the realignment of the banks after foreign data or
// a Delete.
#pragma once

#include "linestore.h"
#include "viewstate.h"

#include <string>
#include <string_view>
#include <vector>

namespace ui {
class Questions;
}
class Receiver;

// Every bank (20 on the ZELKAN, the single list of the MORVID) made of its own lines,
// in their order, renumbered from its first position, with empty positions after them
// up to 50. A ZELKAN line belongs to the bank of its first character (one below "A"
// counts as "A"); every MORVID line to the single bank. The frequency stays in its
// columns whatever the width of the old identifier. Lines of no bank, and those of a
// bank that already holds 50 frequencies, stay below the last position; they are
// returned (and not sent). DirtyFlag 1, line 0 selected.
std::vector<std::string> RealignBanks(LineStore &lines, ViewState &state);
// RealignBanks, and a warning asked through `questions` when lines were left over.
void RealignBanksTelling(LineStore &lines, ViewState &state, ui::Questions *questions);
// The warning's text for the lines left over.
std::string UnplacedPassesText(const std::vector<std::string> &unplaced);

// Paste: the text's lines (cut as PasteText cuts them) go in before the single
// selected line as positions of that line's bank, the bank's
// lines from there on move down, and empty positions after them make room, so no
// frequency leaves its bank and no bank grows past 50. When the bank has too few
// empty positions from there on, nothing changes and the reason is returned. Past the
// last position the lines are inserted as they are. Nothing while LinkBusy is set.
struct PassPaste {
    bool pasted = false;
    std::string refusal;  // why nothing was pasted, empty when there is nothing to say
};
PassPaste PastePasses(LineStore &lines, ViewState &state, const Receiver &rx, std::string_view text);
// PastePasses, and its refusal in a message asked through `questions`. True when it pasted.
bool PastePassesTelling(LineStore &lines, ViewState &state, const Receiver &rx, std::string_view text,
                        ui::Questions *questions);

// Replaces the lines by the file's, at most LineCount, unchanged; the model check on
// each line's first character; the focus line selected; the banks realigned when the
// file was of the other model; DirtyFlag 0 either way. No gap filling: a pass file
// holds every position.
void LoadPassText(std::string_view data, LineStore &lines, ViewState &state, const LineFormat &format,
                  ui::Questions *questions, int focus = 0);
std::string PassFileText(const LineStore &lines);

// Adds empty positions until the list holds LineCount lines (a short file was loaded).
void PadToLineCount(LineStore &lines, const ViewState &state);
