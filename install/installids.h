// Fixed ids of the installer: its icon, its two dialogs and their controls.
// The installer shares nothing with the program, so it keeps its own.
#pragma once

namespace instids {

inline constexpr int IconInstall = 100;

// Dialog 100, the installer's main client.
inline constexpr int DlgProgTalk = 100;
inline constexpr int CtlInstall = 101;
inline constexpr int CtlQuit = 2;
inline constexpr int CtlHelp = 102;
inline constexpr int CtlMessage = 103;
inline constexpr int CmdEnter = 3;  // Enter issues this; nothing handles it

// Dialog 101, the installation directory.
inline constexpr int DlgDirectory = 101;
inline constexpr int CtlDirectoryPrompt = -1;
inline constexpr int CtlDirectoryEdit = 102;
inline constexpr int CtlOk = 1;
inline constexpr int CtlCancel = 2;

} // namespace instids
