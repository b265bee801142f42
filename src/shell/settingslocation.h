// Which folder the program runs in. It reads quorlin.ini, the comments file it names and
// writes its desktop file in the current folder; a quorlin.ini there wins. Started from a
// menu, the current folder is rarely one that holds the file: then the user's folder
// under $XDG_CONFIG_HOME is used, given the installed defaults on first start.
//
//   ~/radio/quorlin.ini present        -> ~/radio
//   none, ~/.config/quorlin/ missing   -> copies <prefix>/share/quorlin/{COMMENTS.TXT,quorlin.ini}
//                                         there, then ~/.config/quorlin
#pragma once

#include <string>

struct SettingsPlaces {
    std::string currentDir;
    std::string userDir;      // $XDG_CONFIG_HOME/quorlin; empty: none known
    std::string defaultsDir;  // the installed quorlin.ini and COMMENTS.TXT
};

// $XDG_CONFIG_HOME/quorlin, else ~/.config/quorlin; empty when neither is an absolute path.
std::string UserSettingsDir();
// <programDir>/../share/quorlin: the data folder of an installed program.
std::string InstalledDataDir(const std::string &programDir);

// The folder to run in. When the defaults cannot be copied (reason in `error`), the
// current folder, where the missing file is then reported.
std::string ChooseSettingsFolder(const SettingsPlaces &places, std::string *error = nullptr);
