#include "helplibrary.h"

#include <cctype>
#include <filesystem>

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
    std::error_code error;
    return fs::is_regular_file(path, error);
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
