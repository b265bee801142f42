/*
 * Turns a help request, a file name and a context number, into a place on disk. HelpSetFolder maps
 * the name to one of three folder names, and an unknown name ends the search with an empty result.
 * FindHelpTarget then picks the layout by helpDir alone: a page in a folder of HTML files, or a
 * single file beside the program plus an anchor. Nothing is kept between calls, so a lookup sees
 * the disk as it is at that moment.
 */
#include "helplibrary.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

std::string lower(std::string_view text)
{
    std::string out(text);
    for (char &c : out)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool isFile(const fs::path &path)
{
    // The error_code overload does not throw on a file system error; a path that cannot be
    // examined simply counts as no file.
    std::error_code error;
    return fs::is_regular_file(path, error);
}

// A file of `dir` named `name` in any case; an exact match wins over the others.
fs::path fileAnyCase(const fs::path &dir, const std::string &name)
{
    if (isFile(dir / name))
        return dir / name;
    const std::string wanted = lower(name);
    std::error_code error;
    fs::path found;
    // Directory order is unspecified, so among several spellings the smallest path wins and the
    // answer stays the same from run to run. A folder that cannot be read gives an empty path, not
    // an exception.
    for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
        const fs::path candidate = it->path();
        if (lower(candidate.filename().string()) == wanted && isFile(candidate) && (found.empty() || candidate < found))
            found = candidate;
    }
    return found;
}

bool hasAnchor(const fs::path &file, const std::string &anchor)
{
    std::ifstream in(file, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The closing quote keeps "221" from matching the anchor "22100".
    return text.find("<a name=\"" + anchor + "\"") != std::string::npos;
}

} // namespace

std::string HelpSetFolder(std::string_view file)
{
    const std::string name = lower(file);
    if (name.empty())
        return "usinghelp";
    if (name == "quorlin.hlp")
        return "quorlin";
    if (name == "brindal.hlp")
        return "brindal";
    return {};
}

std::vector<std::string> HelpSearchDirs(const std::string &programDir)
{
    const fs::path dir(programDir);
    return {(dir / "help").string(), (dir / ".." / "share" / "quorlin" / "help").lexically_normal().string()};
}

std::string FindHelpDir(const std::string &programDir)
{
    for (const std::string &dir : HelpSearchDirs(programDir)) {
        // Only the main set marks a folder as the help directory; the other sets may be absent,
        // which is why HelpPagePath tests its files again.
        if (isFile(fs::path(dir) / "quorlin" / "index.html"))
            return dir;
    }
    return {};
}

std::string HelpPagePath(const std::string &helpDir, std::string_view file, int context)
{
    const std::string folder = HelpSetFolder(file);
    if (folder.empty() || helpDir.empty())
        return {};
    const fs::path set = fs::path(helpDir) / folder;
    if (context != 0) {
        const fs::path page = set / (std::to_string(context) + ".html");
        if (isFile(page))
            return page.string();
    }
    const fs::path contents = set / "index.html";
    return isFile(contents) ? contents.string() : std::string();
}

HelpTarget HelpFileTarget(const std::string &programDir, std::string_view file, int context)
{
    const std::string folder = HelpSetFolder(file);
    if (folder.empty() || programDir.empty())
        return {};
    const bool plan = folder == "brindal";
    const fs::path path = fileAnyCase(programDir, plan ? "BRINDAL.HLP" : "QUORLIN.HLP");
    if (path.empty())
        return {};
    std::string anchor;
    // An empty name with context 221 still asks for "usinghelp", "quorlin.hlp" with 221 asks for
    // "221", and the plan opens at its top whatever the context.
    if (folder == "usinghelp")
        anchor = "usinghelp";
    else if (!plan && context != 0)
        anchor = std::to_string(context);
    if (!anchor.empty() && !hasAnchor(path, anchor))
        anchor.clear();
    return {path.string(), anchor};
}

HelpTarget FindHelpTarget(const std::string &helpDir, const std::string &programDir, std::string_view file,
                          int context)
{
    // A non-empty helpDir settles the choice: a set missing there gives an empty path and does not
    // fall back to the single files.
    if (!helpDir.empty())
        return {HelpPagePath(helpDir, file, context), {}};
    return HelpFileTarget(programDir, file, context);
}
