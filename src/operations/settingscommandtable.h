// Puts the receiver settings commands into the MDI client's command table: expert
// options (301, 403), power save (208), priority interval (209), password (206), bank
// erase (407-439, 427) and communications (203), each with its real dialog.
#pragma once

#include "communications.h"
#include "settingscommands.h"

#include <functional>
#include <string>
#include <vector>

class CommandTable;
class QWidget;
class Receiver;

// The serial devices offered in the communications dialog after COM1-COM4.
using PortSource = std::function<std::vector<std::string>()>;

// `owner` parents the dialogs and the notice window (the MDI client window). Commands
// that the receiver's model has no menu entry for are not added.
void RegisterSettingsCommands(CommandTable &table, Receiver &rx, QWidget *owner,
                              PortSource systemPorts = SystemSerialPorts);

// The expert options dialog of a model, parented by `owner`, as RunExpertOptions takes
// it: for the "Expert..." buttons of the search and scan dialogs.
ExpertEditor ExpertDialogEditor(QWidget *owner);
