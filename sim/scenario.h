// The signals on the air while the simulated receiver searches or scans.
//
// File form, one signal a line, '#' starts a comment:
//   145500000 3F always      frequency in Hz, level in two hex digits, duty
//   118100000 5A 0.4         active 40 % of the time
#pragma once

#include <QtGlobal>

#include <string>
#include <vector>

namespace rxsim {

struct Signal
{
    qint64 freqHz = 0;
    int level = 0;      // 0x00-0xFF, sent as the two hex digits after "LC"
    double duty = 1.0;  // fraction of time active; 1 is always
    bool operator==(const Signal &) const = default;
};

class Scenario
{
public:
    Scenario() = default;
    explicit Scenario(std::vector<Signal> signalList) : m_signals(std::move(signalList)) {}

    // A few realistic signals: air band AM, 2 m NFM, broadcast FM, PMR.
    static Scenario demo();
    // Reads the file form above; on failure returns false and says why (line number).
    static bool parse(const std::string &text, Scenario *out, std::string *error);
    static bool load(const std::string &path, Scenario *out, std::string *error);

    const std::vector<Signal> &signalList() const { return m_signals; }
    void add(const Signal &s) { m_signals.push_back(s); }

    // The strongest signal active at nowMs within toleranceHz of freqHz, or none.
    const Signal *activeNear(qint64 freqHz, qint64 toleranceHz, qint64 nowMs) const;
    static bool isActive(const Signal &s, qint64 nowMs);

    // Length of one on/off cycle of a signal with a duty below 1.
    static constexpr qint64 kCycleMs = 4000;

private:
    std::vector<Signal> m_signals;
};

}  // namespace rxsim
