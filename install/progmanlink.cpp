/*
 * Carries out Program Manager commands by writing desktop entry, directory and menu files. Connect
 * creates the folders and must succeed before Execute does anything. Execute parses the complete
 * text first, so a malformed command writes nothing, then passes the groups to WriteGroup one at a
 * time. WriteGroup converts items with ItemFromCommandLine and stores each file through
 * WriteWhole. File names derive from the group name by way of GroupFileStem, so the same group
 * written again replaces its files.
 */
#include "progmanlink.h"

#include "desktopentry.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace inst {

namespace {

std::string EnvironmentPath(const char *name)
{
    const char *value = std::getenv(name);
    // A relative or empty value is treated as if the variable were not set.
    return value && value[0] == '/' ? std::string(value) : std::string();
}

// Creates an absolute path level by level: "/home/ann/.local" tries "/home", "/home/ann", then the
// whole. Starting the search at 1 steps over the leading slash.
bool MakePath(const std::string &path)
{
    std::string partial;
    std::size_t start = 1;
    while (true) {
        const std::size_t slash = path.find('/', start);
        partial = path.substr(0, slash);
        if (!partial.empty() && ::mkdir(partial.c_str(), 0777) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    struct stat info;
    // EEXIST is also what mkdir reports for a plain file of that name, so the end result is
    // checked to be a directory that can be written to.
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && ::access(path.c_str(), W_OK) == 0;
}

// Writes to a temporary file beside the target and renames it over the target, so a reader finds
// the old content or the new, never a part. On failure an existing target stays as it was.
bool WriteWhole(const std::string &path, const std::string &text)
{
    std::string temporary = path + ".XXXXXX";
    // mkostemp replaces the X's in place; from here on temporary holds the real name that rename
    // and unlink need.
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    const char *data = text.data();
    std::size_t left = text.size();
    // mkostemp creates the file readable by its owner alone; fchmod sets the final mode regardless
    // of the umask.
    bool ok = ::fchmod(fd, 0644) == 0;
    while (ok && left > 0) {
        const ssize_t put = ::write(fd, data, left);
        if (put < 0 && errno == EINTR)
            continue;
        // write may take fewer bytes than asked, so the loop advances by what was taken. A result
        // of 0 counts as failure, otherwise the loop could spin forever.
        ok = put > 0;
        if (ok) {
            data += put;
            left -= static_cast<std::size_t>(put);
        }
    }
    // close stands first so that the descriptor is released even after a failed write; its own
    // error counts as well, since it can report a late write failure.
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok)
        ::unlink(temporary.c_str());
    return ok;
}

bool EndsWithNoCase(std::string_view text, std::string_view tail)
{
    // Without this test the subtraction below would wrap around for a text shorter than the tail.
    if (text.size() < tail.size())
        return false;
    text = text.substr(text.size() - tail.size());
    for (std::size_t i = 0; i < tail.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(tail[i])))
            return false;
    }
    return true;
}

// "/dir with spaces/QUORLIN.EXE ZELKAN": the directory may hold spaces (it ends at the
// last "/"); the file name ends at the first space after it, and words follow.
DesktopItem ItemFromCommandLine(const ProgmanItem &item)
{
    DesktopItem desktop;
    desktop.name = item.title;
    const std::string &line = item.commandLine;
    const std::size_t slash = line.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t space = line.find(' ', nameStart);
    const std::string file = line.substr(0, space);
    // No slash means no working directory; for "/A" it is "/", since cutting at index 0 would
    // leave an empty string.
    desktop.workingDirectory = slash == std::string::npos ? std::string()
                             : slash == 0                 ? std::string("/")
                                                          : line.substr(0, slash);
    // Programs run from the installation directory; documents open with the desktop's
    // default application for their kind.
    const bool program = EndsWithNoCase(file, ".EXE");
    if (!program)
        desktop.exec.push_back("xdg-open");
    // A program shows the picture installed beside it (QUORLIN.EXE: QUORLIN.SVG), else
    // the theme's icon for programs; documents the theme's icon for text.
    desktop.icon = program ? "application-x-executable" : "text-x-generic";
    if (program) {
        // The 4 is the length of ".EXE", which EndsWithNoCase has just confirmed. The new ending
        // is upper case however the program's own is written.
        const std::string picture = file.substr(0, file.size() - 4) + ".SVG";
        struct stat info;
        if (::stat(picture.c_str(), &info) == 0 && S_ISREG(info.st_mode))
            desktop.icon = picture;
    }
    desktop.exec.push_back(file);
    std::size_t at = space;
    // With no space after the file name, at is npos and there are no arguments. Runs of spaces
    // yield no empty words, and quotes have no special meaning.
    while (at != std::string::npos) {
        const std::size_t begin = line.find_first_not_of(' ', at);
        if (begin == std::string::npos)
            break;
        at = line.find(' ', begin);
        desktop.exec.push_back(line.substr(begin, at == std::string::npos ? std::string::npos : at - begin));
    }
    return desktop;
}

} // namespace

// HOME is needed only for a folder whose own variable is unset; with both variables given, a
// missing HOME does no harm.
std::optional<XdgFolders> XdgFoldersFromEnvironment()
{
    XdgFolders folders{EnvironmentPath("XDG_DATA_HOME"), EnvironmentPath("XDG_CONFIG_HOME")};
    const std::string home = EnvironmentPath("HOME");
    if (folders.dataHome.empty()) {
        if (home.empty())
            return std::nullopt;
        folders.dataHome = home + "/.local/share";
    }
    if (folders.configHome.empty()) {
        if (home.empty())
            return std::nullopt;
        folders.configHome = home + "/.config";
    }
    return folders;
}

// Empty text gives an empty list of groups, which is not an error. One bad command rejects the
// whole text, including the good commands before it.
std::optional<std::vector<ProgmanGroup>> ParseProgmanCommands(std::string_view text)
{
    // "[Name(arguments)]" one after another. The arguments hold a directory the user
    // typed, which may itself hold "(" or ")": a command ends at the first ")]" that is
    // followed by the next "[" or by the end of the text.
    std::vector<ProgmanGroup> groups;
    std::size_t at = 0;
    while (at < text.size()) {
        if (text[at] != '[')
            return std::nullopt;
        const std::size_t open = text.find('(', at);
        if (open == std::string_view::npos)
            return std::nullopt;
        const std::string_view name = text.substr(at + 1, open - at - 1);
        std::size_t close = open;
        while (true) {
            close = text.find(")]", close + 1);
            if (close == std::string_view::npos)
                return std::nullopt;
            // The end test comes first, so the index close + 2 is not read past the text. In
            // "[CreateGroup(A)]" the match is at 14 and 14 + 2 equals the size of 16.
            if (close + 2 == text.size() || text[close + 2] == '[')
                break;
        }
        const std::string arguments(text.substr(open + 1, close - open - 1));
        if (name == "CreateGroup") {
            if (arguments.empty())
                return std::nullopt;
            groups.push_back({arguments, {}});
        } else if (name == "AddItem") {
            // An item joins the group created last, so AddItem needs a CreateGroup before it.
            if (groups.empty() || arguments.empty())
                return std::nullopt;
            // The title follows the last ", "; the directory may hold commas of its own.
            const std::size_t comma = arguments.rfind(", ");
            ProgmanItem item;
            // With no ", " comma is npos and substr takes all the arguments as the command line.
            item.commandLine = arguments.substr(0, comma);
            if (comma != std::string::npos)
                item.title = arguments.substr(comma + 2);
            // An item without a title takes what follows the last slash: "/q/READ.ME" is titled
            // "READ.ME".
            if (item.title.empty()) {
                const std::size_t slash = item.commandLine.rfind('/');
                item.title = item.commandLine.substr(slash == std::string::npos ? 0 : slash + 1);
            }
            groups.back().items.push_back(std::move(item));
        } else {
            return std::nullopt;
        }
        // Lands on the next "[" or on the end of the text, as the search above has made sure.
        at = close + 2;
    }
    return groups;
}

// Runs of other characters become one dash, with none at either end: "A & B (x)" gives "a-b-x". No
// slash or dot can therefore reach the file names. A name without ASCII letters or digits gives
// "group".
std::string GroupFileStem(std::string_view groupName)
{
    std::string stem;
    for (char c : groupName) {
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u) && u < 0x80)
            stem += static_cast<char>(std::tolower(u));
        else if (!stem.empty() && stem.back() != '-')
            stem += '-';
    }
    while (!stem.empty() && stem.back() == '-')
        stem.pop_back();
    return stem.empty() ? std::string("group") : stem;
}

ProgmanLink::ProgmanLink(XdgFolders folders)
    : m_folders(std::move(folders))
{
}

std::string ProgmanLink::ApplicationsFolder() const
{
    return m_folders.dataHome + "/applications";
}

std::string ProgmanLink::DirectoriesFolder() const
{
    return m_folders.dataHome + "/desktop-directories";
}

std::string ProgmanLink::MenusFolder() const
{
    return m_folders.configHome + "/menus/applications-merged";
}

// Stops at the first folder that fails, leaving those already made. A failed call also ends a
// connection that stood before.
bool ProgmanLink::Connect()
{
    m_connected = MakePath(ApplicationsFolder()) && MakePath(DirectoriesFolder())
               && MakePath(MenusFolder());
    return m_connected;
}

// Calls the error callback for a failed write but not for a missing connection or malformed text.
// Groups written before the failing one stay in place.
bool ProgmanLink::Execute(std::string_view commands)
{
    if (!m_connected)
        return false;
    const std::optional<std::vector<ProgmanGroup>> groups = ParseProgmanCommands(commands);
    if (!groups)
        return false;
    for (const ProgmanGroup &group : *groups) {
        if (!WriteGroup(group)) {
            if (m_onError)
                m_onError();
            return false;
        }
    }
    return true;
}

bool ProgmanLink::WriteGroup(const ProgmanGroup &group)
{
    const std::string stem = GroupFileStem(group.name);
    // Bare file names go into the menu; written holds full paths, for removal if a later step
    // fails.
    std::vector<std::string> files;
    std::vector<std::string> written;
    bool ok = true;
    for (std::size_t i = 0; ok && i < group.items.size(); ++i) {
        const std::string file = stem + '-' + std::to_string(i + 1) + ".desktop";
        const std::string path = ApplicationsFolder() + '/' + file;
        ok = WriteWhole(path, DesktopEntryText(ItemFromCommandLine(group.items[i])));
        if (ok) {
            files.push_back(file);
            written.push_back(path);
        }
    }
    const std::string directoryFile = stem + ".directory";
    const std::string directoryPath = DirectoriesFolder() + '/' + directoryFile;
    if (ok) {
        ok = WriteWhole(directoryPath, DirectoryEntryText(group.name));
        if (ok)
            written.push_back(directoryPath);
    }
    // The menu comes last: until it is written, no half group shows in the menu.
    ok = ok && WriteWhole(MenusFolder() + '/' + stem + ".menu", MenuText(group.name, directoryFile, files));
    // The menu file need not be in written: nothing follows it, and WriteWhole removes its own
    // temporary file when it fails.
    if (!ok) {
        // Entries without their menu would land in the desktop's catch-all section.
        for (const std::string &path : written)
            ::unlink(path.c_str());
    }
    return ok;
}

} // namespace inst
