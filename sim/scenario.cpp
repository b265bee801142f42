/*
 * Holds the list of simulated signals and decides which of them can be heard at a given moment.
 * load() reads a file and leaves the work to parse(), which checks each line and builds the list.
 * activeNear() then asks isActive() about the signals in tolerance; the answer depends only on the
 * signal and the time passed in, so no state is kept between calls.
 */
#include "scenario.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace rxsim {

Scenario Scenario::demo()
{
    return Scenario({
        {98500000, 0x7F, 1.0},    // broadcast FM
        {100100000, 0x66, 1.0},   // broadcast FM
        {118100000, 0x5A, 0.4},   // tower
        {119700000, 0x38, 0.5},   // ground
        {121500000, 0x30, 0.1},   // guard
        {125250000, 0x48, 0.6},   // approach
        {132350000, 0x26, 0.3},   // area control
        {144800000, 0x14, 0.5},   // 2 m packet
        {145287500, 0x0C, 0.7},   // 2 m simplex
        {145500000, 0x3F, 1.0},   // 2 m calling
        {145600000, 0x44, 0.5},   // repeater output
        {145737500, 0x1A, 0.4},   // repeater output
        {446006250, 0x28, 0.3},   // PMR channel 1
    });
}

// Collects into a local and assigns *out only at the end, so a file with a bad line leaves the
// caller's scenario as it was.
bool Scenario::parse(const std::string &text, Scenario *out, std::string *error)
{
    Scenario result;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    auto fail = [&](const std::string &why) {
        if (error)
            *error = "line " + std::to_string(number) + ": " + why;
        return false;
    };
    while (std::getline(in, line)) {
        ++number;
        // Comments go before the fields are split, so a line with nothing else counts as blank; it
        // is skipped but still numbered.
        if (const auto hash = line.find('#'); hash != std::string::npos)
            line.erase(hash);
        std::istringstream fields(line);
        std::string freq, level, duty, extra;
        if (!(fields >> freq))
            continue;
        if (!(fields >> level >> duty) || (fields >> extra))
            return fail("expected: frequency_hz level_hex duty");
        Signal s;
        char *end = nullptr;
        errno = 0;
        const long long hz = std::strtoll(freq.c_str(), &end, 10);
        if (errno || *end || hz <= 0 || hz > 9999999999LL)
            return fail("bad frequency '" + freq + "'");
        s.freqHz = hz;
        const long lv = std::strtol(level.c_str(), &end, 16);
        // The limit of two characters also keeps the level within 0xFF.
        if (*end || level.empty() || level.size() > 2 || lv < 0)
            return fail("bad level '" + level + "' (two hex digits)");
        s.level = int(lv);
        if (duty == "always") {
            s.duty = 1.0;
        } else {
            const double d = std::strtod(duty.c_str(), &end);
            // Written as a negated range so that NaN, which fails every comparison, is refused
            // too.
            if (*end || duty.empty() || !(d >= 0.0 && d <= 1.0))
                return fail("bad duty '" + duty + "' (0 to 1, or always)");
            s.duty = d;
        }
        result.add(s);
    }
    *out = std::move(result);
    return true;
}

bool Scenario::load(const std::string &path, Scenario *out, std::string *error)
{
    std::ifstream f(path);
    if (!f) {
        if (error)
            *error = "cannot read " + path;
        return false;
    }
    std::ostringstream text;
    text << f.rdbuf();
    return parse(text.str(), out, error);
}

bool Scenario::isActive(const Signal &s, qint64 nowMs)
{
    if (s.duty >= 1.0)
        return true;
    if (s.duty <= 0.0)
        return false;
    // Each signal keys up at its own moment of the cycle.
    const qint64 phase = (s.freqHz / 1000 * 7919) % kCycleMs;
    // For 118100000 Hz the phase is 118100 * 7919 % 4000 = 1900. With duty 0.4 the signal is on
    // for 1600 ms of each cycle, here from nowMs 2100 up to 3699.
    return double((nowMs + phase) % kCycleMs) < s.duty * double(kCycleMs);
}

const Signal *Scenario::activeNear(qint64 freqHz, qint64 toleranceHz, qint64 nowMs) const
{
    const Signal *best = nullptr;
    for (const Signal &s : m_signals) {
        const qint64 off = s.freqHz > freqHz ? s.freqHz - freqHz : freqHz - s.freqHz;
        // Of two equally strong signals the one listed first stays, since only a higher level
        // replaces it.
        if (off <= toleranceHz && isActive(s, nowMs) && (!best || s.level > best->level))
            best = &s;
    }
    return best;
}

}  // namespace rxsim
