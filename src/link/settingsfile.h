// The settings file "quorlin.ini" and the full comments file, held as arrays of
// line entries of at most 79 characters each, as fgets with an 80-byte buffer reads them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using LineArray = std::vector<std::string>;

enum ValueKind : int16_t { vkText = 0, vkInt = 1, vkReal = 2 };

inline constexpr std::size_t SettingsEntryMax = 79;

// Reads a text file into entries of at most 79 characters (newline kept when it fits).
// A file that cannot be opened gives an empty array.
LineArray ReadLineArray(const std::string &path);
// Writes the entries back through a temporary file renamed over the old one, so a
// failure never leaves a half-written file. Returns false (and keeps the old file) on error.
bool WriteLineArray(const std::string &path, const LineArray &lines, std::string *error = nullptr);

// 0 when found (target filled), -1 when the section or the key is missing.
// Keys match by substring; the first entry in file order wins.
int FindValue(const LineArray &lines, std::string_view section, std::string_view key, std::string &text);
int FindValue(const LineArray &lines, std::string_view section, std::string_view key, int16_t &number);
int FindValue(const LineArray &lines, std::string_view section, std::string_view key, float &real);

// 0 when the value was replaced, -1 when the section or key is missing, or when the
// new entry would not fit in 79 characters (the entry is then left as it was).
int ModifyValue(LineArray &lines, std::string_view section, std::string_view key, std::string_view text);
int ModifyValue(LineArray &lines, std::string_view section, std::string_view key, int number);
int ModifyValue(LineArray &lines, std::string_view section, std::string_view key, double real);
