/*
 * Words the messages for a directory that could not be created and recognises an earlier
 * installation by its program file. The messages rest on the path and error number passed in; the
 * disk is not looked at again.
 */
#include "targetdirectory.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace inst {

namespace {

std::string ParentOf(const std::string &directory)
{
    // "/home/ann/Q/" loses its trailing slash and gives "/home/ann"; a bare name gives "." and
    // "/Q" gives "/". The size test keeps "/" itself from being emptied.
    std::string path = directory;
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

} // namespace

bool HoldsEarlierInstallation(const std::string &directory)
{
    struct stat info {};
    // stat follows symbolic links, so a link to a regular file counts, while a directory of that
    // name does not.
    return ::stat((directory + "/QUORLIN.EXE").c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string NotCreatedMessage(const std::string &directory, int error)
{
    std::string text(MsgNotCreated);
    text += "\n\n";
    switch (error) {
    case EEXIST:
        text += directory + " already exists.\n\nChoose another directory, or remove the old one first.";
        break;
    case ENOENT:
    case ENOTDIR:
        text += "The directory above it, " + ParentOf(directory)
              + ", does not exist.\n\nCreate it first, or choose another directory.";
        break;
    case EACCES:
    case EPERM:
    case EROFS:
        text += "You may not create directories in " + ParentOf(directory)
              + ".\n\nChoose a directory of your own, for example in your home folder.";
        break;
    // Other causes, such as a full disk, are given in the system's own words.
    default:
        text += directory + ": " + std::strerror(error) + '.';
        break;
    }
    return text;
}

std::string InstallOverQuestion(const std::string &directory)
{
    return std::string(MsgNotCreated) + "\n\n" + directory
         + " already holds an installation of QUORLIN.\n\nInstall this version over it? The package's files are "
           "replaced; your settings in "
         + std::string(SettingsFileName) + " are kept.";
}

} // namespace inst
