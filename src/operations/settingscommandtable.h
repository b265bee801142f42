// Puts the receiver settings commands into the MDI client's command table: expert
// options (301, 403), power save (208), priority interval (209), password (206), bank
// erase (407-439, 427) and communications (203), each with its real dialog.
#pragma once

#include "settingscommands.h"

class CommandTable;
class QWidget;
class Receiver;

// `owner` parents the dialogs and the notice window (the MDI client window). Commands
// that the receiver's model has no menu entry for are not added.
void RegisterSettingsCommands(CommandTable &table, Receiver &rx, QWidget *owner);

// The expert options dialog of a model, parented by `owner`, as RunExpertOptions takes
// it: for the "Expert..." buttons of the search and scan dialogs.
ExpertEditor ExpertDialogEditor(QWidget *owner);
