// The tool bar's gadgets from left to right, for a model.
#pragma once

#include "receivermodel.h"

#include <vector>

struct ToolItem {
    enum Kind { Button, Toggle, Separator, ReceiverPane, ActivityPane };
    Kind kind;
    int id = 0;  // command of a button
};

std::vector<ToolItem> ToolBarLayout(ReceiverModel model);

// Widths of the two text fields, in characters: nominally 16 and 8, but the status
// layout (" 145.500000 NFM  12.50 A") takes 24 and a hit's stamp ("@ 12:34:56") 10, and
// a field narrower than its text would hide the step and the seconds.
inline constexpr int ReceiverPaneChars = 24;
inline constexpr int ActivityPaneChars = 10;

// Position of the tool bar: 0 top, 1 left, 2 right; command 150 moves it on.
inline int NextToolBarPosition(int position)
{
    return (position + 1) % 3;
}

// Short tool tip of a button; empty for an id that has no button.
const char *ToolTipText(int id);
