#include "communications.h"

#include "questions.h"
#include "receiver.h"
#include "receivercontrol.h"
#include "receiverprofile.h"
#include "settingsfile.h"

#include <QDir>
#include <QFileInfo>
#include <QSerialPortInfo>

#include <algorithm>

namespace {

// The delimiter button standing for a code: its own, or the model's last for any other.
DelimiterChoice delimiterChoice(const ReceiverSettingsFields &fields, int code)
{
    for (const DelimiterChoice &choice : fields.delimiters)
        if (choice.code == code)
            return choice;
    return fields.delimiters.empty() ? DelimiterChoice{int16_t(code), {}, {}} : fields.delimiters.back();
}

// A path goes into a settings line: anything that could break the line is refused.
bool usablePath(const std::string &path)
{
    if (path.empty())
        return false;
    // Accepts printable ASCII without the space. A newline in a path would split the entry in two;
    // bytes outside ASCII fail whether char is signed or not.
    return std::all_of(path.begin(), path.end(), [](char c) { return c > ' ' && c < 127; });
}

// The COM entry that stands for a device path, or -1.
int comEntryFor(const std::string &path)
{
    // Starts at 1 because entry 0 is "(none)" and stands for no device.
    for (int port = 1; port < ComEntries; ++port) {
        CommSettings com;
        com.CommPort = int16_t(port);
        if (DevicePath(com) == path)
            return port;
    }
    return -1;
}

} // namespace

std::vector<PortEntry> CommPortList(const std::vector<std::string> &systemPorts, const std::string &currentDevice)
{
    // These must stay first and number ComEntries: an index below ComEntries is used directly as a
    // CommPort value.
    std::vector<PortEntry> ports{{"(none)", {}}, {"COM1:", {}}, {"COM2:", {}}, {"COM3:", {}}, {"COM4:", {}}};
    const auto add = [&ports](const std::string &path) {
        if (!usablePath(path) || comEntryFor(path) >= 0)
            return;
        // Also drops a path that the system reports twice, and the current device when the system
        // has already listed it.
        if (std::any_of(ports.begin(), ports.end(), [&path](const PortEntry &entry) { return entry.path == path; }))
            return;
        ports.push_back({path, path});
    };
    for (const std::string &path : systemPorts)
        add(path);
    // Comes last, so an unlisted device lands at the end. With a COM port in use the string is
    // empty and usablePath refuses it.
    add(currentDevice);
    return ports;
}

std::string EntryDevice(const std::vector<PortEntry> &ports, int index)
{
    // Covers -1, the index for "no selection".
    if (index < 0 || index >= int(ports.size()))
        return {};
    if (index < ComEntries) {
        CommSettings com;
        com.CommPort = int16_t(index);
        return DevicePath(com);
    }
    return ports[std::size_t(index)].path;
}

int EntryForDevice(const std::vector<PortEntry> &ports, const std::string &device)
{
    if (device.empty())
        return -1;
    for (int row = 1; row < int(ports.size()); ++row)
        if (EntryDevice(ports, row) == device)
            return row;
    return -1;
}

std::vector<std::string> DeviceNamesIn(const std::string &folder)
{
    std::vector<std::string> paths;
    const QDir dir(QString::fromLocal8Bit(folder.c_str()));
    // The names are links to the devices; a link whose device went is no port.
    const QFileInfoList entries = dir.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries)
        if (entry.exists() && !entry.isDir())
            paths.push_back(entry.absoluteFilePath().toStdString());
    std::sort(paths.begin(), paths.end());
    return paths;
}

std::string DevicePathProblem(const std::string &path)
{
    if (path.empty() || path.front() != '/')
        return "Give the device's full path, beginning with /, for example /dev/ttyUSB0, a name under "
               "/dev/serial/by-id/ or the simulator's link.";
    if (!usablePath(path))
        return "A device path cannot hold blanks, control characters or letters outside ASCII.";
    if (path.size() > DevicePathMax)
        return "quorlin.ini keeps device paths of at most " + std::to_string(DevicePathMax)
               + " characters. Choose the device's short name (such as /dev/ttyUSB0), or make a shorter link to it.";
    return {};
}

std::vector<std::string> SystemSerialPorts()
{
    std::vector<std::string> paths = DeviceNamesIn("/dev/serial/by-id");
    std::vector<std::string> kernel;
    const QList<QSerialPortInfo> infos = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &info : infos)
        kernel.push_back(info.systemLocation().toStdString());
    std::sort(kernel.begin(), kernel.end());
    paths.insert(paths.end(), kernel.begin(), kernel.end());
    return paths;
}

CommSelection SelectionFromSettings(ReceiverModel model, const CommSettings &settings,
                                    const std::vector<PortEntry> &ports)
{
    CommSelection selection;
    if (settings.CommBaud == 2400 || settings.CommBaud == 4800 || settings.CommBaud == 9600)
        selection.baud = settings.CommBaud;
    const ReceiverSettingsFields &fields = ProfileOrDefault(model).commDialog;
    if (fields.handshake)
        selection.handshake = settings.CommHandshake == hsNone ? hsNone : hsXonXoff;
    selection.delimiter = delimiterChoice(fields, settings.CommDelimiter).code;

    if (!settings.device.empty()) {
        const int com = comEntryFor(settings.device);
        if (com >= 0)
            selection.port = com;
        for (std::size_t i = ComEntries; i < ports.size() && selection.port < 0; ++i)
            if (ports[i].path == settings.device)
                selection.port = int(i);
    } else if (settings.CommPort >= 0 && settings.CommPort < ComEntries && int(ports.size()) >= ComEntries) {
        selection.port = settings.CommPort;
    }
    return selection;
}

void ApplySelection(ReceiverModel model, const CommSelection &selection, const std::vector<PortEntry> &ports,
                    CommSettings &settings)
{
    int port = selection.port;
    if (!selection.device.empty()) {
        port = EntryForDevice(ports, selection.device);
        // Not on the list: a device the system does not report (the simulator's link,
        // an adapter not plugged in yet).
        if (port < 0 && usablePath(selection.device))
            settings.device = selection.device;
    }
    if (port >= 0 && port < int(ports.size())) {
        if (port < ComEntries) {
            settings.CommPort = int16_t(port);
            settings.device.clear();
        } else {
            settings.device = ports[std::size_t(port)].path;
        }
    }
    const ReceiverSettingsFields &fields = ProfileOrDefault(model).commDialog;
    settings.CommDelimiter = delimiterChoice(fields, selection.delimiter).code;
    if (fields.handshake)
        settings.CommHandshake = selection.handshake == hsNone ? hsNone : hsXonXoff;
    for (int baud : {2400, 4800, 9600})
        if (selection.baud == baud) {
            settings.CommBaud = int16_t(baud);
            break;
        }
}

std::vector<std::pair<std::string, std::string>> CommValuesToStore(ReceiverModel model,
                                                                   const CommSettings &settings)
{
    std::vector<std::pair<std::string, std::string>> values;
    values.emplace_back("port", std::to_string(settings.CommPort));
    values.emplace_back("device", settings.device);
    values.emplace_back("baud", std::to_string(settings.CommBaud));
    const ReceiverProfile &profile = ProfileOrDefault(model);
    values.emplace_back("delimiter", std::string(delimiterChoice(profile.commDialog, settings.CommDelimiter).stored));
    if (!profile.handshakeKey.empty())
        values.emplace_back(std::string(profile.handshakeKey),
                            settings.CommHandshake == hsXonXoff ? "XON/XOFF" : "NONE");
    return values;
}

void StoreExactWaits(LineArray &lines, const std::string &section, bool exactWaits)
{
    const std::string text = exactWaits ? "1" : "0";
    // An existing key is updated for either choice; with the choice off, a missing key is simply
    // left missing.
    if (ModifyValue(lines, section, "exactwaits", text) == 0 || !exactWaits)
        return;
    // After the section's last line, before the next section.
    const auto header = std::find_if(lines.begin(), lines.end(),
                                     [&section](const std::string &line) { return line.rfind(section, 0) == 0; });
    if (header == lines.end())
        return;
    auto end = std::find_if(header + 1, lines.end(), [](const std::string &line) { return line.rfind('[', 0) == 0; });
    // Steps back over blank lines so the key joins the section's entries and the spacing before
    // the next header survives. For "[A]", "port=1", "", "[B]" the new line goes right after
    // "port=1".
    while (end != header + 1 && (end - 1)->find_first_not_of(" \t\r\n") == std::string::npos)
        --end;
    // A last line without its line end would run into the new one.
    if (end != header && !(end - 1)->empty() && (end - 1)->back() != '\n')
        (end - 1)->push_back('\n');
    lines.insert(end, "exactwaits=" + text + "\n");
}

void RunCommunications(Receiver &rx, const CommEditor &edit)
{
    if (!FindProfile(rx.model))
        return;
    // The port closes and opens again: no conversation may be on it meanwhile.
    const LinkLease lease = rx.session.take(Conversation::Settings);
    if (!lease)
        return;
    CommandChannel &channel = rx.channel;
    channel.ClosePort();

    CommSettings edited = channel.settings();
    const bool accepted = edit && edit(rx.model, edited);
    if (accepted) {
        channel.settings() = edited;
        for (const auto &[key, text] : CommValuesToStore(rx.model, edited)) {
            if (ModifyValue(rx.SettingsLines, rx.SectionName, key, text) == 0)
                continue;
            // Files from before device paths have no "device" line; a COM port needs none.
            if (key == "device" && text.empty())
                continue;
            ui::MessageBox(rx.messageQuestions(), "Failed to initialise value", "ERROR: Initial Values File");
        }
        StoreExactWaits(rx.SettingsLines, rx.SectionName, edited.exactWaits);
    }
    channel.OpenPort();
    // The tool bar said the receiver gave no reply: new settings may have mended that,
    // and the user should see so without touching the receiver.
    if (accepted && channel.isOpen() && rx.ReceiverPane() == NoReplyPane)
        RefreshStatus(rx, rx.ActivityPane());
}
