// Where the help sets live and which page answers a request. Each help file of the
// program is a folder of HTML pages under help/: "quorlin.hlp" is quorlin/, with
// index.html for its contents and <context>.html for each context number;
// "BRINDAL.HLP" is brindal/; the help on using help is usinghelp/. An installed program
// has the same sets as single files beside it instead (the installer copies no folders).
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

// A place in a help file: the file and the anchor to scroll to (empty: its top).
struct HelpTarget {
    std::string path;
    std::string fragment;
    bool operator==(const HelpTarget &) const = default;
};

// The single files beside the program, names matched without regard to case:
// QUORLIN.HLP holds the contents at its top, each topic under an anchor named after its
// context number and the help on using help under "usinghelp"; BRINDAL.HLP holds the
// allocation plan. A context that is 0 or has no anchor gives the contents. Empty path
// when the file is unknown or missing.
HelpTarget HelpFileTarget(const std::string &programDir, std::string_view file, int context);

// Where a request goes: the page of a folder set when `helpDir` is not empty, otherwise
// the single files beside the program.
HelpTarget FindHelpTarget(const std::string &helpDir, const std::string &programDir, std::string_view file,
                          int context);
