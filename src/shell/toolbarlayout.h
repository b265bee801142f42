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

// Widths of the two text fields, in characters.
inline constexpr int ReceiverPaneChars = 16;
inline constexpr int ActivityPaneChars = 8;

// Position of the tool bar: 0 top, 1 left, 2 right; command 150 moves it on.
inline int NextToolBarPosition(int position)
{
    return (position + 1) % 3;
}

// Short tool tip of a button; empty for an id that has no button.
const char *ToolTipText(int id);
