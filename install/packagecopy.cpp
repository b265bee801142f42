#include "packagecopy.h"

#include "lzexpand.h"
#include "targetdirectory.h"

#include <algorithm>
#include <climits>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string_view>
#include <sys/stat.h>

namespace inst {

namespace {

std::string RealPath(const std::string &path)
{
    std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr),
                                                         &std::free);
    return resolved ? std::string(resolved.get()) : std::string();
}

// The directory that will hold the file must resolve inside the installation directory;
// a symbolic link on the way must not carry the file elsewhere.
bool StaysInside(const std::string &root, const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    const std::string parent = RealPath(path.substr(0, slash == 0 ? 1 : slash));
    if (parent.empty())
        return true;  // a missing directory fails the copy itself
    return parent == root || (parent.size() > root.size() && parent.compare(0, root.size(), root) == 0
                              && (root == "/" || parent[root.size()] == '/'));
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

bool Exists(const std::string &path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

const char *Reason(CopyOutcome outcome)
{
    switch (outcome) {
    case CopyOutcome::SourceUnreadable: return "source file missing or unreadable";
    case CopyOutcome::WriteFailed: return "destination could not be written";
    case CopyOutcome::Damaged: return "compressed file is damaged or cut short";
    case CopyOutcome::Copied: break;
    }
    return "";
}

} // namespace

CopyReport CopyPackage(const std::string &distributionFolder, const std::string &directoryText,
                       const CopyProgress &progress, bool keepSettings)
{
    CopyReport report;
    std::ifstream input(distributionFolder + '/' + std::string(PackingListName), std::ios::binary);
    if (!input) {
        report.listMissing = true;
        return report;
    }
    PackingList list = ReadPackingList(input);
    report.notInstalled = std::move(list.refusals);

    const std::string root = RealPath(directoryText);
    for (const PackingEntry &entry : list.entries) {
        const std::string destination = directoryText + entry.destination;
        const std::string text = entry.source + ' ' + entry.destination;
        if (!StaysInside(root, destination)) {
            report.notInstalled.push_back(
                {entry.line, text, "destination leads outside the installation directory"});
            continue;
        }
        if (keepSettings && SameNameIgnoringCase(entry.destination, SettingsFileName) && Exists(destination)) {
            ++report.kept;
            continue;
        }
        if (progress)
            progress(destination);
        const CopyOutcome outcome = ExpandFile(distributionFolder + '/' + entry.source, destination);
        if (outcome == CopyOutcome::Copied)
            ++report.copied;
        else
            report.notInstalled.push_back({entry.line, text, Reason(outcome)});
    }
    std::stable_sort(report.notInstalled.begin(), report.notInstalled.end(),
                     [](const PackingRefusal &a, const PackingRefusal &b) { return a.line < b.line; });
    return report;
}

std::string NotInstalledMessage(const std::vector<PackingRefusal> &lines)
{
    // A damaged list can hold thousands of lines; the first few tell the story.
    constexpr std::size_t Shown = 12;
    std::string text = "These lines of PACKING.LST were not installed:\n";
    for (std::size_t i = 0; i < lines.size() && i < Shown; ++i) {
        text += "\nline " + std::to_string(lines[i].line) + ": " + lines[i].text + "\n    "
              + lines[i].reason;
    }
    if (lines.size() > Shown)
        text += "\n\n... and " + std::to_string(lines.size() - Shown) + " more.";
    return text;
}

} // namespace inst
