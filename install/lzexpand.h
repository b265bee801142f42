// Copying with expansion: a file compressed in the SZDD format (the "LZ" files of the
// old expansion library, made by mscompress or COMPRESS.EXE) is expanded through
// libmspack; any other file is copied unchanged.
#pragma once

#include <string>

namespace inst {

enum class CopyOutcome {
    Copied,
    SourceUnreadable,  // missing, not a regular file, or unreadable
    WriteFailed,       // the destination could not be created or written
    Damaged,           // a compressed file that does not expand to its stated length
};

// Writes to a temporary name beside the destination and renames it when complete, so a
// failed copy leaves no half file. The destination gets the source's permission bits
// (less the umask), so that an executable stays executable.
CopyOutcome ExpandFile(const std::string &source, const std::string &destination);

// True when the file starts with an SZDD signature.
bool IsCompressed(const std::string &path);

} // namespace inst
