// Reading and writing the text files of the documents.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class LineStore;

// Longest file line the loaders take; the rest of a longer line is not read.
inline constexpr std::size_t FileLineMax = 99;

// The file's lines, at most maxLines of them, each without its line end (LF, CR LF)
// and cut at FileLineMax characters. A last line without a line feed is taken.
std::vector<std::string> SplitFileLines(std::string_view data, int maxLines);

// The whole file; false with a reason when it cannot be read.
bool ReadDocumentFile(const std::string &path, std::string &data, std::string *error = nullptr);
// Writes through a temporary file that replaces the old one only once it is complete,
// so a failure or a crash leaves the old file or the new one whole. False with a reason.
bool WriteDocumentFile(const std::string &path, const std::string &data, std::string *error = nullptr);

// Each file line followed by a line feed.
std::string JoinFileLines(const std::vector<std::string> &lines);
