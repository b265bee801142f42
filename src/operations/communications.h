// Command 203: choose the port, speed, delimiter and (ZELKAN) handshake in the model's
// dialog, keep them in the settings lines (written to quorlin.ini at shutdown) and open
// the port again. The mapping between settings and dialog controls lives here, free
// of widgets; the two dialogs only show a selection and hand one back.
#pragma once

#include "commandchannel.h"
#include "receivermodel.h"
#include "settingsfile.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

class Receiver;

// One entry of the port list. The first five stand for CommPort 0-4 and carry no path;
// the others are serial devices, opened by their path.
struct PortEntry {
    std::string label;
    std::string path;
};
inline constexpr int ComEntries = 5;  // "(none)", "COM1:" .. "COM4:"

// "(none)", "COM1:" .. "COM4:", then the system's serial devices, then the current
// device when it is a path not listed yet (the simulator's link, an unplugged adapter).
// Devices that COM1-COM4 already stand for are not listed twice.
std::vector<PortEntry> CommPortList(const std::vector<std::string> &systemPorts, const std::string &currentDevice);
// The device an entry opens: its path, or for COM1-COM4 the serial port it stands for
// ("/dev/ttyS0" for COM1:); empty for "(none)".
std::string EntryDevice(const std::vector<PortEntry> &ports, int index);
// The row of the port list that opens the device (a COM entry for /dev/ttyS0-3), or -1.
int EntryForDevice(const std::vector<PortEntry> &ports, const std::string &device);
// The names under a folder such as /dev/serial/by-id, as full paths, sorted; they stay
// the same when an adapter is plugged into another socket.
std::vector<std::string> DeviceNamesIn(const std::string &folder);
// The serial devices the system reports: the /dev/serial/by-id names, then the kernel's
// names (/dev/ttyUSB0, /dev/ttyACM0, ...).
std::vector<std::string> SystemSerialPorts();

// The longest device path a settings line keeps: "device=", the path and the line end
// in one entry of quorlin.ini.
inline constexpr std::size_t DevicePathMax = SettingsEntryMax - 8;
// Why a device path typed in the dialog cannot be used; empty when it can.
std::string DevicePathProblem(const std::string &path);

// The controls a dialog shows selected: radio button ids (0 for none) and the port
// list index (-1 for none).
struct CommSelection {
    int baud = 0;       // 2400, 4800, 9600
    int handshake = 0;  // ZELKAN: 5 Xon/Xoff, 6 None
    int delimiter = 0;  // ZELKAN: 8 CR, 9 CR LF; MORVID: 11 None, 10 LF
    int port = -1;
    // The device entry: a path no row opens is opened as it stands; empty: the row.
    std::string device;
};

CommSelection SelectionFromSettings(ReceiverModel model, const CommSettings &settings,
                                    const std::vector<PortEntry> &ports);
// What OK makes of a selection; a speed or port left unselected keeps its setting.
void ApplySelection(ReceiverModel model, const CommSelection &selection, const std::vector<PortEntry> &ports,
                    CommSettings &settings);

// The keys written into the model section, in order, with their value texts.
std::vector<std::pair<std::string, std::string>> CommValuesToStore(ReceiverModel model,
                                                                   const CommSettings &settings);

// Stores the full-wait choice ("exactwaits") in the model section. A file without the key
// gets it only when the choice is on, so older files keep their lines otherwise.
void StoreExactWaits(LineArray &lines, const std::string &section, bool exactWaits);

// Edits a copy of the settings in the model's dialog; true on OK.
using CommEditor = std::function<bool(ReceiverModel model, CommSettings &settings)>;
void RunCommunications(Receiver &rx, const CommEditor &edit);
