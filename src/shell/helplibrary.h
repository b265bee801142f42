// Where the help sets live and which page answers a request. Each help file of the
// program is a folder of HTML pages under help/: "quorlin.hlp" is quorlin/, with
// index.html for its contents and <context>.html for each context number;
// "BRINDAL.HLP" is brindal/; the help on using help is usinghelp/.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The folder of a help file, matched without regard to case; empty for an unknown file.
// An empty name means the help on using help.
std::string HelpSetFolder(std::string_view file);

// Places searched, in order: help/ beside the program (the build tree and an installed
// folder), then ../share/quorlin/help.
std::vector<std::string> HelpSearchDirs(const std::string &programDir);
// The first of those that holds quorlin/index.html; empty when none does.
std::string FindHelpDir(const std::string &programDir);

// The page for a request: the context's own page, or the set's contents when the
// context is 0 or has no page. Empty when the set is unknown or missing.
std::string HelpPagePath(const std::string &helpDir, std::string_view file, int context);
