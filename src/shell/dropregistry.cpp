/*
 * Finds the opener for a dropped file by testing its name against the registered patterns in the
 * order they were added, so the first fit wins and an earlier "*" would hide later kinds.
 */
#include "dropregistry.h"

#include <cctype>

namespace {

// A '*' tries each possible run length by recursion: for "*.mem" and "a.mem" an empty run fails on
// 'a', a run of one leaves ".mem" and matches.
bool matchFrom(const std::string &pattern, std::size_t p, const std::string &name, std::size_t n)
{
    while (p < pattern.size()) {
        const char c = pattern[p];
        if (c == '*') {
            for (std::size_t k = n; k <= name.size(); ++k) {
                if (matchFrom(pattern, p + 1, name, k))
                    return true;
            }
            return false;
        }
        if (n >= name.size())
            return false;
        if (c != '?' && std::tolower(static_cast<unsigned char>(c)) != std::tolower(static_cast<unsigned char>(name[n])))
            return false;
        ++p;
        ++n;
    }
    return n == name.size();
}

} // namespace

bool FileNameMatches(const std::string &pattern, const std::string &path)
{
    const std::size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return matchFrom(pattern, 0, name, 0);
}

void DropRegistry::add(std::string pattern, Opener opener)
{
    m_kinds.push_back({std::move(pattern), std::move(opener)});
}

// The pointer goes into m_kinds and may be invalid after the next add().
const DropRegistry::Opener *DropRegistry::find(const std::string &path) const
{
    for (const Kind &kind : m_kinds) {
        if (FileNameMatches(kind.pattern, path))
            return &kind.opener;
    }
    return nullptr;
}

int DropRegistry::open(const std::vector<TFileDrop> &files) const
{
    int opened = 0;
    for (const TFileDrop &file : files) {
        if (const Opener *opener = find(file.path)) {
            (*opener)(file.path);
            ++opened;
        }
    }
    return opened;
}
