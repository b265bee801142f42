// Program Manager, done the freedesktop way. It takes the same command text that was sent
// over DDE ("[CreateGroup(name)][AddItem(command line, title)]...") and carries it out in
// the user's data folders: one desktop entry per item under applications/, a directory
// entry for the group, and a merged menu that gathers the items under the group's name.
//
//   > [CreateGroup(Kelvad QUORLIN for Windows)][AddItem(/home/ann/QUORLIN/QUORLIN.EXE ZELKAN, QUORLIN for ZELKAN)]
//   applications/kelvad-quorlin-for-windows-1.desktop  Exec=/home/ann/QUORLIN/QUORLIN.EXE ZELKAN
//   desktop-directories/kelvad-quorlin-for-windows.directory
//   menus/applications-merged/kelvad-quorlin-for-windows.menu  (under the config folder)
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace inst {

struct XdgFolders {
    std::string dataHome;    // $XDG_DATA_HOME, else ~/.local/share
    std::string configHome;  // $XDG_CONFIG_HOME, else ~/.config
};

// The folders from the environment; none when neither they nor $HOME are absolute paths.
std::optional<XdgFolders> XdgFoldersFromEnvironment();

struct ProgmanItem {
    std::string commandLine;
    std::string title;
};

struct ProgmanGroup {
    std::string name;
    std::vector<ProgmanItem> items;
};

// Reads the command text; none when it holds anything but CreateGroup and AddItem
// commands in that grammar.
std::optional<std::vector<ProgmanGroup>> ParseProgmanCommands(std::string_view text);

class ProgmanLink final {
public:
    explicit ProgmanLink(XdgFolders folders);

    // The conversation "starts" when the folders exist or can be created.
    bool Connect();
    bool Connected() const { return m_connected; }
    void Disconnect() { m_connected = false; }

    // One transaction: true when every file was written. A failure to write is also
    // reported through the error callback, as a critical error of the conversation.
    bool Execute(std::string_view commands);
    void setErrorCallback(std::function<void()> callback) { m_onError = std::move(callback); }

    const XdgFolders &Folders() const { return m_folders; }
    std::string ApplicationsFolder() const;
    std::string DirectoriesFolder() const;
    std::string MenusFolder() const;

private:
    bool WriteGroup(const ProgmanGroup &group);

    XdgFolders m_folders;
    bool m_connected = false;
    std::function<void()> m_onError;
};

// "Kelvad QUORLIN for Windows" -> "kelvad-quorlin-for-windows"
std::string GroupFileStem(std::string_view groupName);

} // namespace inst
