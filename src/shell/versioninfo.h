// The program's version record, compiled in: string fields under one translation,
// looked up by name. SpecialBuild exists only in builds configured with
// -DQUORLIN_SPECIAL_BUILD="...".
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The first translation as eight hex digits, language then code page: "040904E4".
std::string VersionTranslation();
// A string field ("ProductName", "ProductVersion", ...); nothing when absent.
std::optional<std::string> VersionField(std::string_view name);
// Lookup by block path, "\StringFileInfo\040904E4\ProductName"; nothing when the
// block or the field is absent.
std::optional<std::string> VersionQuery(std::string_view path);
