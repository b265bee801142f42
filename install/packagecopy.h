// The installer's copy: every file of PACKING.LST from the distribution folder into
// the installation directory, with expansion. Nothing passes in silence: each line
// that is refused or whose file could not be copied comes back in the report.
#pragma once

#include "packinglist.h"

#include <functional>
#include <string>
#include <vector>

namespace inst {

struct CopyReport {
    bool listMissing = false;
    int copied = 0;
    int kept = 0;  // files of the user's left as they were
    std::vector<PackingRefusal> notInstalled;
};

// Called with each destination path before its file is copied.
using CopyProgress = std::function<void(const std::string &destinationPath)>;

// directoryText is the installation directory ending in "/". Installing over an earlier
// installation keeps the user's settings file where there is one.
CopyReport CopyPackage(const std::string &distributionFolder, const std::string &directoryText,
                       const CopyProgress &progress, bool keepSettings = false);

// The text that lists the lines that were not installed.
std::string NotInstalledMessage(const std::vector<PackingRefusal> &lines);

} // namespace inst
