#include "settingsfile.h"

#include "decimaltext.h"
#include "safefile.h"

#include <cctype>
#include <charconv>
#include <cstdio>

namespace {

bool containsText(std::string_view haystack, std::string_view needle)
{
    return haystack.find(needle) != std::string_view::npos;
}

// Index of the first entry that contains the section text, or -1.
int sectionStart(const LineArray &lines, std::string_view section)
{
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (containsText(lines[i], section))
            return int(i);
    return -1;
}

bool endsSection(const std::string &entry)
{
    return !entry.empty() && entry.front() == '[';
}

// The value text of the first entry of the section whose key part contains key.
const std::string *findEntry(const LineArray &lines, std::string_view section, std::string_view key,
                             std::size_t *valueStart)
{
    const int start = sectionStart(lines, section);
    if (start < 0)
        return nullptr;
    for (std::size_t i = std::size_t(start) + 1; i < lines.size() && !endsSection(lines[i]); ++i) {
        const std::size_t eq = lines[i].find('=');
        if (eq == std::string::npos)
            continue;
        if (containsText(std::string_view(lines[i]).substr(0, eq), key)) {
            *valueStart = eq + 1;
            return &lines[i];
        }
    }
    return nullptr;
}

// FindValue's frame: the target empty or zero, then filled by `parse` from the value text
// when the key is there (a value that does not parse leaves it so).
template<class Target, class Parse>
int readValue(const LineArray &lines, std::string_view section, std::string_view key, Target &target, Parse parse)
{
    target = Target{};
    std::size_t at = 0;
    const std::string *entry = findEntry(lines, section, key, &at);
    if (!entry)
        return -1;
    parse(std::string_view(*entry).substr(at), target);
    return 0;
}

// The entry FindValue reads is the one changed: a line that only mentions the key (a
// comment, another key's value) must not take the change or stop it.
int replaceValue(LineArray &lines, std::string_view section, std::string_view key, std::string value)
{
    std::size_t at = 0;
    const std::string *found = findEntry(lines, section, key, &at);
    if (!found)
        return -1;
    std::string entry = found->substr(0, at) + value;
    // The entries live in 80-byte buffers: a longer one is refused, not cut.
    if (entry.size() > SettingsEntryMax)
        return -1;
    lines[std::size_t(found - lines.data())] = std::move(entry);
    return 0;
}

} // namespace

LineArray ReadLineArray(const std::string &path)
{
    LineArray lines;
    std::FILE *file = std::fopen(path.c_str(), "rb");
    if (!file)
        return lines;
    std::string entry;
    int c;
    while ((c = std::fgetc(file)) != EOF) {
        if (c == '\r') {
            // Text-mode reading: CR LF reads as a newline.
            const int next = std::fgetc(file);
            if (next == '\n')
                c = '\n';
            else if (next != EOF)
                std::ungetc(next, file);
        }
        entry.push_back(char(c));
        if (c == '\n' || entry.size() == SettingsEntryMax) {
            lines.push_back(std::move(entry));
            entry.clear();
        }
    }
    if (!entry.empty())
        lines.push_back(std::move(entry));
    std::fclose(file);
    return lines;
}

bool WriteLineArray(const std::string &path, const LineArray &lines, std::string *error)
{
    std::string bytes;
    for (const std::string &entry : lines)
        bytes += entry;
    return WriteFileReplacing(path, bytes, error);
}

int FindValue(const LineArray &lines, std::string_view section, std::string_view key, std::string &text)
{
    return readValue(lines, section, key, text, [](std::string_view value, std::string &target) {
        if (value.ends_with('\n'))
            value.remove_suffix(1);
        target = value;
    });
}

int FindValue(const LineArray &lines, std::string_view section, std::string_view key, int16_t &number)
{
    return readValue(lines, section, key, number, [](std::string_view value, int16_t &target) {
        int parsed = 0;
        if (std::sscanf(std::string(value).c_str(), "%d", &parsed) == 1)
            target = int16_t(parsed);
    });
}

int FindValue(const LineArray &lines, std::string_view section, std::string_view key, float &real)
{
    return readValue(lines, section, key, real, [](std::string_view value, float &target) {
        // "%f" without the locale: a German session would stop at the point.
        float parsed = 0.0f;
        if (ReadDecimal(value, parsed).ec == std::errc())
            target = parsed;
    });
}

int ModifyValue(LineArray &lines, std::string_view section, std::string_view key, std::string_view text)
{
    std::string value(text);
    if (value.empty() || value.back() != '\n')
        value.push_back('\n');
    return replaceValue(lines, section, key, std::move(value));
}

int ModifyValue(LineArray &lines, std::string_view section, std::string_view key, int number)
{
    return replaceValue(lines, section, key, std::to_string(number) + '\n');
}

int ModifyValue(LineArray &lines, std::string_view section, std::string_view key, double real)
{
    // "%f\n" without the locale.
    const std::string text = FormatDecimal(real, std::chars_format::fixed, 6);
    if (text.empty())
        return -1;
    return replaceValue(lines, section, key, text + '\n');
}
