// Modify (601, 24328, double-click) of a pass view, around the pass frequency dialog.
#pragma once

#include "linestore.h"
#include "passline.h"
#include "viewstate.h"

#include <optional>
#include <string>

class Receiver;

struct PassEdit {
    PassRecord record;
    std::string title;  // "Modify Pass Frequency: A05" (MORVID "... 05")
};

// nullopt unless exactly one line is selected, or while LinkBusy is set.
std::optional<PassEdit> PreparePassModify(const LineStore &lines, const Receiver &rx);
// After OK: the focus line replaced by the record's line, selected; the view modified.
void FinishPassModify(LineStore &lines, ViewState &state, const PassRecord &record, const LineFormat &format);
