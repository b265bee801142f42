// Why the installation directory could not be created, told so that the user knows what
// to do; and whether it holds an earlier installation that may be installed over.
#pragma once

#include <string>
#include <string_view>

namespace inst {

inline constexpr std::string_view MsgNotCreated = "ERROR: Could not create target subdirectory.";
// The user's settings: kept when an earlier installation is installed over.
inline constexpr std::string_view SettingsFileName = "quorlin.ini";

// A directory with the program file in it was installed before.
bool HoldsEarlierInstallation(const std::string &directory);

// The message for a failed creation: the fixed first line, then the cause (from the
// errno of mkdir) and what to do about it.
std::string NotCreatedMessage(const std::string &directory, int error);

// The question that offers to install over an earlier installation.
std::string InstallOverQuestion(const std::string &directory);

} // namespace inst
