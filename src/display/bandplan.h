// The frequency allocation plan: which radio service a frequency belongs to, by ITU
// region. The table is help/brindal/allocations.txt, built into the program; the help
// page "International Brindal" is made from the same file, so both say the same.
//
//   145.5 MHz, region 1   -> "amateur, amateur-satellite"
//   200 kHz, region 1     -> "broadcasting (long wave)"
//   200 kHz, region 2     -> "fixed, maritime mobile, aeronautical radionavigation"
//   5.8 MHz (no band)     -> ""
//
// No widget in here.
#pragma once

#include "settingsfile.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct BandEntry {
    int64_t lowHz = 0;   // the band's low edge, included
    int64_t highHz = 0;  // its high edge, not included
    unsigned regions = 0;  // bit 0 region 1, bit 1 region 2, bit 2 region 3
    std::string services;  // as the page shows them, without the bold marks
};

class BandPlan
{
public:
    // Reads the table's text (format at the top of allocations.txt). A line that does
    // not read gives an empty plan, and `error` names the line.
    static BandPlan fromText(std::string_view text, std::string *error = nullptr);
    // The plan built into the program.
    static const BandPlan &builtIn();

    // The services of the band holding the frequency in the region (1-3); empty where
    // the plan names no band, and for any other region. Where bands overlap, the one
    // that starts higher wins.
    std::string serviceAt(int64_t hz, int region) const;
    std::string serviceAtMHz(double mhz, int region) const;

    const std::vector<BandEntry> &entries() const { return m_entries; }
    bool isEmpty() const { return m_entries.empty(); }

private:
    std::vector<BandEntry> m_entries;  // by low edge
};

// The service of a frequency typed or shown in MHz (" 145.500000", "145.5, S3"): the
// number that starts the text; empty when none does.
std::string ServiceOfText(std::string_view mhzText, int region);

inline constexpr int DefaultRegion = 1;
// "[Band Plan]" "region=" of quorlin.ini: 1, 2 or 3; anything else (or nothing) is 1.
int RegionSetting(const LineArray &settings);
// "[Band Plan]" "column=1": memory windows show each channel's service after its line.
bool ServiceColumnSetting(const LineArray &settings);
