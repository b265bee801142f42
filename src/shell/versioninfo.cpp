/*
 * Answers lookups in a version record held as constants. VersionQuery checks and strips the block
 * prefix, which it builds from VersionTranslation, and hands the rest to VersionField, which
 * searches the table and then the fields kept outside it. Names must match exactly, including
 * case.
 */
#include "versioninfo.h"

#include <array>
#include <utility>

namespace {

constexpr unsigned Language = 0x0409;  // U.S. English
constexpr unsigned CodePage = 0x04E4;  // 1252

struct Field {
    std::string_view name;
    std::string_view value;
};

// The size must follow the entries: a ninth would not compile, and a missing one would leave an
// empty field that an empty name matches.
constexpr std::array<Field, 8> Fields = {{
    {"ProductName", "QUORLIN"},
    {"ProductVersion", "1.8.9"},
    {"FileVersion", "1.8.9"},
    {"FileDescription", "QUORLIN for Windows"},
    {"InternalName", "quorlin"},
    {"OriginalFilename", "QUORLIN.EXE"},
    {"LegalCopyright", "Copyright (C) the QUORLIN authors.\n"
                       "Provided as is, without warranty of any kind."},
    {"Distribution", "\tDistributed by the QUORLIN project\n"
                     "\tfor Linux desktops, together with the\n"
                     "\treceiver simulator rxsim.\n"
                     "\tHelp: press F1 in the main window."},
}};

constexpr std::string_view Trademarks =
    "Linux is a registered trademark of Linus Torvalds. Qt is a trademark of The Qt Company Ltd.";

} // namespace

std::string VersionTranslation()
{
    static const char digits[] = "0123456789ABCDEF";
    // Gives 0x040904E4. The loop takes four bits at a time from the low end and fills the text
    // from the right: 4 at index 7, E at index 6, up to 0 at index 0.
    const unsigned value = (Language << 16) | CodePage;
    std::string text(8, '0');
    for (int i = 7, v = int(value); i >= 0; --i, v >>= 4)
        text[std::size_t(i)] = digits[v & 0xF];
    return text;
}

std::optional<std::string> VersionField(std::string_view name)
{
    for (const Field &field : Fields) {
        if (field.name == name)
            return std::string(field.value);
    }
    if (name == "LegalTrademarks")
        return std::string(Trademarks);
#ifdef QUORLIN_SPECIAL_BUILD
    if (name == "SpecialBuild")
        return std::string(QUORLIN_SPECIAL_BUILD);
#endif
    return std::nullopt;
}

std::optional<std::string> VersionQuery(std::string_view path)
{
    const std::string prefix = "\\StringFileInfo\\" + VersionTranslation() + "\\";
    // substr() stops at the end of the path, so a path shorter than the 25-character prefix simply
    // compares unequal.
    if (path.substr(0, prefix.size()) != prefix)
        return std::nullopt;
    return VersionField(path.substr(prefix.size()));
}
