// Files dropped on the frame or the client: each is opened, in the order the drop
// lists them, by the first document kind whose file pattern fits its name; the rest
// are skipped without a message. The document kinds register themselves here.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct TFileDrop {
    std::string path;  // full path
    int x = 0, y = 0;  // drop point in the receiving window
    bool inClientArea = true;
};

class DropRegistry
{
public:
    using Opener = std::function<void(const std::string &path)>;

    // `pattern` is a file-name wildcard such as "*.mem", matched without regard to case.
    void add(std::string pattern, Opener opener);
    bool empty() const { return m_kinds.empty(); }

    // The opener for a file name; empty when no kind fits.
    const Opener *find(const std::string &path) const;
    // Opens every file that fits a kind, in order; returns how many were opened.
    int open(const std::vector<TFileDrop> &files) const;

private:
    struct Kind {
        std::string pattern;
        Opener opener;
    };
    std::vector<Kind> m_kinds;
};

// Wildcard match of a file's name (the part after the last '/'): '*' any run, '?' one
// character, letters without regard to case.
bool FileNameMatches(const std::string &pattern, const std::string &path);
