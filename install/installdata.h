// What Install works with: the proposed directory, the check of the typed directory,
// the group and its nine items, and the command text that creates them.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace inst {

inline constexpr std::string_view GroupName = "Kelvad QUORLIN for Windows";
inline constexpr std::string_view GroupCommandFormat = "[CreateGroup(%s)]";
inline constexpr std::string_view ItemCommandFormat = "[AddItem(%s)]";
inline constexpr std::size_t MaxDirectoryLength = 255;

// Command line, ", ", title. The command line is later prefixed with the directory.
inline constexpr std::array<std::string_view, 9> ItemTexts = {
    "QUORLIN.EXE ZELKAN, QUORLIN for ZELKAN",
    "QUORLIN.EXE MORVID, QUORLIN for MORVID",
    "SONVIRA.EXE, Sonvira",
    "RESPONSE.WRI, Response Form",
    "PRIMLYS.TXT, READ ME FIRST!",
    "ZELKAN.TRM, Terminal settings for ZELKAN",
    "ZELKAN.HT, HyperTerminal settings for ZELKAN",
    "BRINDAL.HLP, International Brindal",
    "COMMENTS.TXT, Full Comments",
};

inline constexpr std::string_view MsgNoDirectory = "ERROR: No target directory specified";
inline constexpr std::string_view MsgBadDrive = "ERROR: Drive incorrectly specified";
inline constexpr std::string_view CaptionInstall = "QUORLIN Install";

// The home folder followed by "/QUORLIN".
std::string ProposedDirectory(std::string_view home);

// The message that keeps the directory dialog open, or none when the text will do.
std::optional<std::string_view> CheckDirectoryText(std::string_view text);

// The directory text that the copy and the items are joined to: trailing "/" removed,
// then one "/" appended.
std::string DirectoryText(std::string_view directory);

// "[CreateGroup(...)]" followed by "[AddItem(...)]" for each item in order, each with
// the directory text joined directly to the item text.
std::string BuildProgmanCommands(std::string_view directoryText);

} // namespace inst
