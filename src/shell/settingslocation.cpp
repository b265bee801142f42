#include "settingslocation.h"

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

constexpr const char *SettingsName = "quorlin.ini";
constexpr const char *CommentsName = "COMMENTS.TXT";

bool isFile(const fs::path &path)
{
    std::error_code error;
    return fs::is_regular_file(path, error);
}

// The copy must be the user's to change: the installed files are read-only to them.
bool copyForUser(const fs::path &from, const fs::path &to, std::error_code &error)
{
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
    if (!error)
        fs::permissions(to, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, error);
    return !error;
}

// Through a ".part" file renamed into place: a start killed in the middle of a copy
// leaves the file whole or absent, never cut, and the next start copies it again.
bool copyWhole(const fs::path &from, const fs::path &to, std::error_code &error)
{
    const fs::path part = to.string() + ".part";
    if (copyForUser(from, part, error))
        fs::rename(part, to, error);
    if (error) {
        std::error_code ignored;
        fs::remove(part, ignored);
    }
    return !error;
}

bool copyDefaults(const fs::path &defaults, const fs::path &user, std::string *why)
{
    std::error_code error;
    fs::create_directories(user, error);
    // The comments first: quorlin.ini, last, marks a finished copy, so an interrupted
    // one is made again at the next start.
    if (!error && isFile(defaults / CommentsName) && !isFile(user / CommentsName))
        copyWhole(defaults / CommentsName, user / CommentsName, error);
    if (!error)
        copyWhole(defaults / SettingsName, user / SettingsName, error);
    if (error && why)
        *why = "Could not copy the default settings to " + user.string() + ": " + error.message();
    return !error;
}

} // namespace

std::string UserSettingsDir()
{
    const char *config = std::getenv("XDG_CONFIG_HOME");
    if (config && fs::path(config).is_absolute())
        return (fs::path(config) / "quorlin").string();
    const char *home = std::getenv("HOME");
    if (home && fs::path(home).is_absolute())
        return (fs::path(home) / ".config" / "quorlin").string();
    return {};
}

std::string InstalledDataDir(const std::string &programDir)
{
    return (fs::path(programDir) / ".." / "share" / "quorlin").lexically_normal().string();
}

std::string ChooseSettingsFolder(const SettingsPlaces &places, std::string *error)
{
    if (isFile(fs::path(places.currentDir) / SettingsName) || places.userDir.empty())
        return places.currentDir;
    const fs::path user(places.userDir);
    if (isFile(user / SettingsName))
        return places.userDir;
    const fs::path defaults(places.defaultsDir);
    if (places.defaultsDir.empty() || !isFile(defaults / SettingsName))
        return places.currentDir;
    return copyDefaults(defaults, user, error) ? places.userDir : places.currentDir;
}
