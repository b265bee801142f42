// The main menus of the two models: every item with its command id, text and the state
// it starts in. The frame builds its menu bar from these; command enabling takes over
// from the first update on.
#pragma once

#include "receivermodel.h"

#include <string>
#include <vector>

enum class ItemState {
    Enabled,
    Grayed,    // disabled and drawn gray
    Inactive,  // disabled, drawn normally where the toolkit can (Qt draws it gray)
};

struct MenuItem {
    int id = 0;        // 0 for a separator and for a popup
    std::string text;  // empty for a separator
    ItemState state = ItemState::Enabled;
    std::vector<MenuItem> items;  // a popup's items

    bool isSeparator() const { return text.empty(); }
    bool isPopup() const { return !items.empty(); }
};

// The popups of the menu bar, left to right: menu 100 for the ZELKAN, 101 for the
// MORVID; a model that is neither gets menu 100.
std::vector<MenuItem> MainMenu(ReceiverModel model);
int MenuResourceId(ReceiverModel model);

// A popup's hint has the id of its first item minus one; 0 when it has no command item.
int PopupHintId(const MenuItem &popup);

// An entry of the list of open windows at the end of the Window menu: numbered from 1,
// the first nine with their number as access key; an '&' of the title stays a character.
std::string WindowListText(int number, const std::string &title);

// Keyboard accelerators, both tables: key text in QKeySequence's portable form.
struct Accelerator {
    const char *key;
    int command;
};
const std::vector<Accelerator> &Accelerators();
