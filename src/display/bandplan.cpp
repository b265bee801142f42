/*
 * Turns the allocation table into entries sorted by low edge and answers which service a frequency
 * has in a region. Text flows through split and trimmed into readBand and readRegions, and the
 * first line that does not read drops the whole plan. The lookups by MHz and by typed text narrow
 * down to serviceAt, which works in whole hertz. The built-in plan is read once and shared by
 * later calls.
 */
#include "bandplan.h"

#include "decimaltext.h"

#include <QFile>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// Also strips '\r', so a table with CRLF line ends reads like one with LF.
std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Returns views into the caller's text, which must outlive them. Empty parts are kept: "a||b"
// gives three parts, and an empty text gives one empty part.
std::vector<std::string_view> split(std::string_view s, char by)
{
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t at = s.find(by);
        parts.push_back(trimmed(s.substr(0, at)));
        if (at == std::string_view::npos)
            return parts;
        s.remove_prefix(at + 1);
    }
}

// A decimal number of the table ("148.5"): digits with at most one point.
bool readNumber(std::string_view s, double &value)
{
    // The character test keeps out signs, exponents and words such as "inf" that from_chars would
    // take. A lone "." passes it but fails in from_chars.
    if (s.empty() || std::count(s.begin(), s.end(), '.') > 1
        || !std::all_of(s.begin(), s.end(), [](char c) { return (c >= '0' && c <= '9') || c == '.'; }))
        return false;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    return ec == std::errc() && end == s.data() + s.size();
}

// "148.5 - 283.5 kHz" -> Hz.
bool readBand(std::string_view s, int64_t &low, int64_t &high)
{
    // The last space separates the unit, so spaces around the dash do no harm: "148.5 - 283.5 kHz"
    // leaves "148.5 - 283.5", which splits into the edges 148500 and 283500 Hz.
    const std::size_t space = s.rfind(' ');
    if (space == std::string_view::npos)
        return false;
    const std::string_view unit = s.substr(space + 1);
    const double scale = unit == "kHz" ? 1e3 : unit == "MHz" ? 1e6 : 0.0;
    const std::vector<std::string_view> edges = split(s.substr(0, space), '-');
    double lo = 0, hi = 0;
    if (scale == 0.0 || edges.size() != 2 || !readNumber(edges[0], lo) || !readNumber(edges[1], hi))
        return false;
    low = std::llround(lo * scale);
    high = std::llround(hi * scale);
    // An empty or reversed band is refused, so each entry of a plan has its low edge below its
    // high edge.
    return low < high;
}

// "all" or "2,3" -> region bits.
bool readRegions(std::string_view s, unsigned &bits)
{
    if (s == "all") {
        bits = 7;
        return true;
    }
    bits = 0;
    for (std::string_view r : split(s, ',')) {
        if (r.size() != 1 || r[0] < '1' || r[0] > '3')
            return false;
        // Region 1 is bit 0, so "2,3" gives 2 | 4 = 6, and "all" is the three bits together, 7.
        bits |= 1u << (r[0] - '1');
    }
    return bits != 0;
}

std::string withoutMarks(std::string_view s)
{
    std::string out;
    for (char c : s)
        if (c != '*')
            out += c;
    return out;
}

} // namespace

BandPlan BandPlan::fromText(std::string_view text, std::string *error)
{
    BandPlan plan;
    int number = 0;
    const auto fail = [&](const char *why) {
        if (error)
            *error = "line " + std::to_string(number) + ": " + why;
        return BandPlan();
    };
    for (std::string_view line : split(text, '\n')) {
        // Counts blank, comment and heading lines too, so the number in the error matches the line
        // in an editor.
        ++number;
        if (line.empty() || line.front() == '#' || line.front() == '=')
            continue;
        std::vector<std::string_view> fields = split(line, '|');
        if (fields.size() < 3)
            return fail("a band needs its services and a notes field");
        int64_t low = 0, high = 0;
        if (!readBand(fields.front(), low, high))
            return fail("the band does not read");
        unsigned named = 0;
        // Field 0 is the band and the last field the notes; those between hold "regions:
        // services". A line with four fields therefore gives two entries with the same edges.
        for (std::size_t i = 1; i + 1 < fields.size(); ++i) {
            const std::size_t colon = fields[i].find(':');
            unsigned bits = 0;
            if (colon == std::string_view::npos || !readRegions(trimmed(fields[i].substr(0, colon)), bits))
                return fail("services without their regions");
            // named collects the regions of this line only; a region may turn up again in another
            // line with an overlapping band.
            if (bits & named)
                return fail("a region named twice");
            named |= bits;
            plan.m_entries.push_back({low, high, bits, withoutMarks(trimmed(fields[i].substr(colon + 1)))});
        }
    }
    // serviceAt searches by binary search and needs this order. The stable sort keeps bands with
    // equal low edges in table order.
    std::stable_sort(plan.m_entries.begin(), plan.m_entries.end(),
                     [](const BandEntry &a, const BandEntry &b) { return a.lowHz < b.lowHz; });
    if (error)
        error->clear();
    return plan;
}

const BandPlan &BandPlan::builtIn()
{
    // The first call reads the table, later ones get the same object. If the resource does not
    // open or read, the plan stays empty and lookups give an empty text.
    static const BandPlan plan = [] {
        QFile file(QStringLiteral(":/bandplan/allocations.txt"));
        if (!file.open(QIODevice::ReadOnly))
            return BandPlan();
        const QByteArray bytes = file.readAll();
        return fromText(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    }();
    return plan;
}

std::string BandPlan::serviceAt(int64_t hz, int region) const
{
    if (region < 1 || region > 3)
        return {};
    const unsigned bit = 1u << (region - 1);
    // The last entry starting at or below the frequency that holds it: the higher start.
    auto it = std::upper_bound(m_entries.begin(), m_entries.end(), hz,
                               [](int64_t f, const BandEntry &e) { return f < e.lowHz; });
    // Walks on to the start because a wide band that begins much lower may still hold the
    // frequency when nearer ones end before it or belong to other regions. Among equal starts the
    // later table line is met first.
    while (it != m_entries.begin()) {
        --it;
        if ((it->regions & bit) && hz < it->highHz)
            return it->services;
    }
    return {};
}

std::string BandPlan::serviceAtMHz(double mhz, int region) const
{
    // Refuses NaN and infinities before llround, and the limit of 1e6 MHz keeps the result at 1e12
    // Hz or less, well inside int64_t.
    if (!std::isfinite(mhz) || mhz < 0 || mhz > 1e6)
        return {};
    return serviceAt(std::llround(mhz * 1e6), region);
}

int RegionSetting(const LineArray &settings)
{
    int16_t region = 0;
    // A return of 0 counts as found; the range test then catches values such as 0 or 4.
    if (FindValue(settings, "[Band Plan]", "region", region) != 0 || region < 1 || region > 3)
        return DefaultRegion;
    return region;
}

bool ServiceColumnSetting(const LineArray &settings)
{
    int16_t on = 0;
    return FindValue(settings, "[Band Plan]", "column", on) == 0 && on == 1;
}

std::string ServiceOfText(std::string_view mhzText, int region)
{
    double mhz = 0;
    // Only the error code is tested, not where the number ended, so text after it does not matter.
    if (ReadDecimal(mhzText, mhz).ec != std::errc())
        return {};
    return BandPlan::builtIn().serviceAtMHz(mhz, region);
}
