// The four document kinds the program registers at start: their view names, window
// titles, file types and extensions.
#pragma once

#include "columns.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

struct DocumentKindInfo {
    DocKind kind;
    const char *viewName;     // "Memory View"
    const char *titlePrefix;  // "Memory file: " + document title
    const char *typeText;     // "Memory File (*.mem)", the file dialogs' filter
    const char *pattern;      // "*.mem"
    const char *extension;    // "mem", the default extension of Save As
};

const std::array<DocumentKindInfo, 4> &DocKinds();
const DocumentKindInfo &KindInfo(DocKind kind);
// The kind whose extension the file name ends with, case-insensitive ("X.PSS" is pass).
std::optional<DocKind> KindForFileName(std::string_view name);
// The kind whose type text is the filter ("Memory File (*.mem)").
std::optional<DocKind> KindForFilter(std::string_view filter);
// The filter list of the open dialog: the four kinds, then "All files (*)".
std::string OpenFilters();  // entries separated by ";;"
inline constexpr const char *AllFilesFilter = "All files (*)";
