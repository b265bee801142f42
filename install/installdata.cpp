/*
 * Holds the text rules of the installation: the directory to propose, the check of what was typed,
 * and the command string for the group. BuildProgmanCommands joins directory and item without a
 * separator, so its argument must already have passed through DirectoryText.
 */
#include "installdata.h"

namespace inst {

namespace {

// The format must contain %s; only the first one is replaced.
std::string Format(std::string_view format, std::string_view value)
{
    const std::size_t at = format.find("%s");
    std::string text(format.substr(0, at));
    text += value;
    text += format.substr(at + 2);
    return text;
}

} // namespace

std::string ProposedDirectory(std::string_view home)
{
    std::string directory(home);
    // Stops at one character so that "/" survives: "/home/ann//" gives "/home/ann/QUORLIN", and
    // "/" gives "/QUORLIN".
    while (directory.size() > 1 && directory.back() == '/')
        directory.pop_back();
    if (directory != "/")
        directory += '/';
    return directory + "QUORLIN";
}

std::optional<std::string_view> CheckDirectoryText(std::string_view text)
{
    if (text.empty())
        return MsgNoDirectory;
    // Linux has no drives: the counterpart of "a drive letter and a colon" is an absolute path.
    if (text.front() != '/')
        return MsgBadDrive;
    return std::nullopt;
}

std::string DirectoryText(std::string_view directory)
{
    std::string text(directory);
    // The root is stripped to nothing and comes back as "/"; "/opt//" becomes "/opt/".
    while (!text.empty() && text.back() == '/')
        text.pop_back();
    return text + '/';
}

std::string BuildProgmanCommands(std::string_view directoryText)
{
    std::string commands = Format(GroupCommandFormat, GroupName);
    for (std::string_view item : ItemTexts)
        commands += Format(ItemCommandFormat, std::string(directoryText) + std::string(item));
    return commands;
}

} // namespace inst
