/*
 * Sorts the lines of a packing list into entries to install and refusals to report.
 * ReadPackingList skips the header, then takes lines from ReadRawLine and tests length,
 * characters, source and destination in turn; the first test that fails gives the reason. The
 * checks work on the text alone and never touch the disk, so symbolic links are left to the copy
 * step.
 */
#include "packinglist.h"

#include <map>

namespace inst {

namespace {

// Text and length are kept apart so that a huge line takes little memory and is still known to be
// too long.
struct RawLine {
    std::string text;       // at most MaxPackingLine + 1 bytes kept
    std::size_t length = 0; // full length without the newline
    bool newline = false;
};

// False means the input ended before any byte was read. An empty line still returns true, as does
// a last line without a newline.
bool ReadRawLine(std::istream &input, RawLine &line)
{
    line = RawLine();
    bool any = false;
    char c;
    while (input.get(c)) {
        any = true;
        if (c == '\n') {
            line.newline = true;
            break;
        }
        if (line.text.size() <= MaxPackingLine)
            line.text += c;
        ++line.length;
    }
    // Lists written on DOS end their lines in CR LF; reading as text drops the CR.
    if (line.length > 0 && line.length == line.text.size() && line.text.back() == '\r') {
        // The lengths agree only when nothing was cut off; otherwise the last kept byte is not the
        // end of the line.
        line.text.pop_back();
        --line.length;
    }
    return any;
}

bool IsText(std::string_view text)
{
    // The unsigned type matters: bytes above 0x7f would be negative as signed char. Tabs and
    // accented letters are refused, printable ASCII passes.
    for (unsigned char c : text) {
        if (c < 0x20 || c > 0x7e)
            return false;
    }
    return true;
}

std::string Shown(std::string_view text)
{
    std::string shown(text.substr(0, MaxPackingLine));
    for (char &c : shown) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u > 0x7e)
            c = '?';
    }
    return shown;
}

// "sub/./A", "sub//A" and "sub/A" name one file; the key drops what does not change it.
std::string DestinationKey(std::string_view destination)
{
    std::string key;
    std::size_t start = 0;
    // The "<=" admits one more round with an empty part after a trailing slash; after the last
    // part start is size + 1 and the loop ends. Letter case is kept, so "A" and "a" are different
    // keys.
    while (start <= destination.size()) {
        std::size_t slash = destination.find('/', start);
        if (slash == std::string_view::npos)
            slash = destination.size();
        const std::string_view part = destination.substr(start, slash - start);
        if (!part.empty() && part != ".") {
            if (!key.empty())
                key += '/';
            key += part;
        }
        start = slash + 1;
    }
    return key;
}

} // namespace

std::string DestinationProblem(std::string_view destination)
{
    if (destination.empty())
        return "no destination name";
    if (destination.front() == '/')
        return "destination is an absolute path";
    std::size_t start = 0;
    std::string_view last;
    while (true) {
        const std::size_t slash = destination.find('/', start);
        last = destination.substr(start, slash == std::string_view::npos ? std::string_view::npos
                                                                         : slash - start);
        // Whole components are compared: "..A" is an ordinary name, while "a/../b" is refused even
        // though it would stay inside.
        if (last == "..")
            return "destination climbs out of the installation directory";
        if (slash == std::string_view::npos)
            break;
        start = slash + 1;
    }
    // The loop leaves the final component in last: "sub/" gives an empty one and "sub/." gives
    // ".".
    if (last.empty() || last == ".")
        return "destination does not name a file";
    return {};
}

PackingList ReadPackingList(std::istream &input)
{
    PackingList list;
    std::map<std::string, int> destinations;  // key -> the line that gave it first
    RawLine raw;
    int number = 0;
    // The count is tested before reading, so the first line after the header is not swallowed.
    // Header lines are counted, which makes reported numbers match the file.
    while (number < PackingHeaderLines && ReadRawLine(input, raw))
        ++number;

    while (ReadRawLine(input, raw)) {
        ++number;
        if (raw.length == 0)
            continue;
        auto refuse = [&](std::string reason) {
            list.refusals.push_back({number, Shown(raw.text), std::move(reason)});
        };
        // The newline counts: 78 characters plus newline pass, 79 plus newline are refused, and 79
        // at the end of the file without one pass. Beyond this point raw.text is the complete
        // line.
        if (raw.length + (raw.newline ? 1 : 0) > MaxPackingLine) {
            refuse("line longer than 79 characters");
            continue;
        }
        const std::string_view text = raw.text;
        if (!IsText(text)) {
            refuse("line holds bytes that are not text");
            continue;
        }
        // The first space divides the line, so a destination may hold spaces: "A B C" is source
        // "A" and destination "B C".
        const std::size_t space = text.find(' ');
        if (space == std::string_view::npos) {
            refuse("no space between source and destination");
            continue;
        }
        PackingEntry entry{number, std::string(text.substr(0, space)),
                           std::string(text.substr(space + 1))};
        if (entry.source.empty()) {
            refuse("no source name");
            continue;
        }
        if (entry.source.find('/') != std::string::npos) {
            refuse("source is not a file of the distribution folder");
            continue;
        }
        if (std::string problem = DestinationProblem(entry.destination); !problem.empty()) {
            refuse(std::move(problem));
            continue;
        }
        // A second line for one file would silently replace what the first installed.
        const auto [first, isNew] = destinations.emplace(DestinationKey(entry.destination), number);
        // emplace leaves an existing key alone, so first->second is still the earlier line. Lines
        // refused above never get here and do not reserve a name.
        if (!isNew) {
            refuse("destination already given on line " + std::to_string(first->second));
            continue;
        }
        list.entries.push_back(std::move(entry));
    }
    return list;
}

} // namespace inst
