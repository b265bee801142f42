// Reading and writing the text files of the documents.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class LineStore;

// Longest file line the loaders take; the rest of a longer line is not read.
inline constexpr std::size_t FileLineMax = 99;

// The file's lines, at most maxLines of them, each without its line end (LF, CR LF)
// and cut at FileLineMax characters. A last line without a line feed is taken.
std::vector<std::string> SplitFileLines(std::string_view data, int maxLines);

// What the loaders read of a file: at most maxLines lines, each cut at FileLineMax and
// ended by a line feed, so SplitFileLines gives the same lines as on the whole file.
// moreLines tells that the file went on past them.
struct DocumentText {
    std::string text;
    bool moreLines = false;
};

// Gathers DocumentText from the file's bytes in pieces of any size; line ends split
// across pieces (a CR at the end of one, its LF at the start of the next) count once.
class DocumentTextReader
{
public:
    explicit DocumentTextReader(int maxLines) : m_maxLines(maxLines) {}
    // False once the text is complete and the rest of the file need not be read.
    bool feed(std::string_view bytes);
    DocumentText finish();

private:
    DocumentText m_out;
    int m_maxLines;
    int m_lines = 0;
    std::size_t m_lineLength = 0;
    bool m_inLine = false;
    bool m_afterCr = false;
};

DocumentText BoundedDocumentText(std::string_view data, int maxLines);

// How far a read has come: bytes read, and the file's size (-1 for a pipe or a device,
// whose size nobody knows). Called after each piece and while a slow source has nothing
// to give; false stops the read.
using ReadProgress = std::function<bool(long long done, long long total)>;

// The file's text as the loaders read it, never more of it held than maxLines short
// lines, however large the file; false with a reason when it cannot be read. A pipe
// is read as it comes, never waiting longer than a moment without telling `progress`;
// when that stops the read, the result is false and *cancelled true.
bool ReadDocumentText(const std::string &path, int maxLines, DocumentText &text, std::string *error = nullptr,
                      const ReadProgress &progress = {}, bool *cancelled = nullptr);

// The whole file; false with a reason when it cannot be read.
bool ReadDocumentFile(const std::string &path, std::string &data, std::string *error = nullptr);
// Writes through a temporary file that replaces the old one only once it is complete,
// so a failure or a crash leaves the old file or the new one whole. False with a reason.
bool WriteDocumentFile(const std::string &path, const std::string &data, std::string *error = nullptr);

// Each file line followed by a line feed.
std::string JoinFileLines(const std::vector<std::string> &lines);
