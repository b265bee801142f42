// Desktop entries as the freedesktop.org standard writes them: the quoting of Exec
// arguments, the escapes of string values, and the files of an item and a group.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace inst {

// One Exec argument, in double quotes when it holds a reserved character.
std::string QuoteExecArgument(std::string_view argument);
// A string value: backslash, newline, tab and carriage return escaped.
std::string EscapeValue(std::string_view value);

struct DesktopItem {
    std::string name;
    std::vector<std::string> exec;  // program and arguments, unquoted
    std::string workingDirectory;
    std::string icon;  // an icon theme name or an absolute path; empty: none
};

std::string DesktopEntryText(const DesktopItem &item);
std::string DirectoryEntryText(std::string_view name);

// The merged menu that gathers the entries under a submenu of the applications menu.
std::string MenuText(std::string_view name, std::string_view directoryFile,
                     const std::vector<std::string> &desktopFiles);

} // namespace inst
