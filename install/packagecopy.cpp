/*
 * Installs the entries of the packing list one by one and gathers whatever could not go in.
 * CopyPackage resolves both folders once, then puts each entry through the destination, settings
 * and source checks before ExpandFile writes it. A failed check or copy adds a refusal and the
 * loop goes on, so one bad file does not stop the rest. NotInstalledMessage turns the collected
 * refusals into the user's text.
 */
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

// With a null buffer realpath allocates the result with malloc, so it is released with free, not
// delete. An empty string means the path could not be resolved.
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
    // For a path such as "/A" the slash is at 0, and the parent has to be "/" rather than an empty
    // string.
    const std::size_t slash = path.rfind('/');
    const std::string parent = RealPath(path.substr(0, slash == 0 ? 1 : slash));
    if (parent.empty())
        return true;  // a missing directory fails the copy itself
    // A bare prefix is not enough: with root "/opt/q" the parent "/opt/qx" also begins with it,
    // but has 'x' at index 6 where "/opt/q/sub" has '/'. The root "/" already ends in its slash,
    // so it skips that test.
    return parent == root || (parent.size() > root.size() && parent.compare(0, root.size(), root) == 0
                              && (root == "/" || parent[root.size()] == '/'));
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b)
{
    // Sizes are compared first because std::equal reads as many characters of b as a has. The
    // casts keep negative char values out of tolower, which is undefined for them.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

bool Exists(const std::string &path)
{
    struct stat info {};
    // lstat looks at the name itself, so a symbolic link counts as existing even when its target
    // is gone.
    return ::lstat(path.c_str(), &info) == 0;
}

// The source must be a file of the distribution folder itself: a symbolic link there that
// points elsewhere would install whatever it points at.
bool SourceStaysInside(const std::string &folder, const std::string &source)
{
    const std::string resolved = RealPath(source);
    if (resolved.empty())
        return true;  // a missing source fails the copy itself
    const std::size_t slash = resolved.rfind('/');
    // The parent must equal the folder exactly; ReadPackingList has already refused sources with a
    // "/", so no subfolder is expected here.
    return resolved.substr(0, slash == 0 ? 1 : slash) == folder;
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
    // Lines the parser refused start the report; copy failures are appended behind them.
    report.notInstalled = std::move(list.refusals);

    const std::string root = RealPath(directoryText);
    const std::string folder = RealPath(distributionFolder);
    for (const PackingEntry &entry : list.entries) {
        const std::string destination = directoryText + entry.destination;
        const std::string text = entry.source + ' ' + entry.destination;
        if (!StaysInside(root, destination)) {
            report.notInstalled.push_back(
                {entry.line, text, "destination leads outside the installation directory"});
            continue;
        }
        // A kept file counts neither as copied nor as not installed. Letter case is ignored, so a
        // list entry "QUORLIN.INI" is recognised too.
        if (keepSettings && SameNameIgnoringCase(entry.destination, SettingsFileName) && Exists(destination)) {
            ++report.kept;
            continue;
        }
        const std::string source = distributionFolder + '/' + entry.source;
        if (!SourceStaysInside(folder, source)) {
            report.notInstalled.push_back(
                {entry.line, text, "source leads outside the distribution folder"});
            continue;
        }
        // An empty std::function throws when called, so a caller may pass none. The call follows
        // the checks, and refused entries are not announced.
        if (progress)
            progress(destination);
        const CopyOutcome outcome = ExpandFile(source, destination);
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
    // Every line: the user has to know which files are missing. A long listing scrolls.
    std::string text = "These lines of PACKING.LST were not installed:\n";
    for (const PackingRefusal &line : lines)
        text += "\nline " + std::to_string(line.line) + ": " + line.text + "\n    " + line.reason;
    text += "\n\nInstallation is not complete.";
    return text;
}

} // namespace inst
