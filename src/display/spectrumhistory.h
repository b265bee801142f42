// What the spectrum keeps beside the bars: the peak of every column since the last
// Clear, and a waterfall of hits over time, one row per period (newest first). No
// widget in here.
//
//   period 5 s, rows 40: a hit at t lands in the row of t / 5 s; rows older than
//   40 periods fall off the bottom.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

struct SweepScale;

class SpectrumHistory
{
public:
    SpectrumHistory(int columns, int rows, int64_t periodMs);

    // A bar of `height` px at a column, at a time in ms.
    void add(int column, int height, int64_t timeMs);
    void clear();

    int columns() const { return m_columns; }
    int rows() const { return m_rows; }
    int64_t periodMs() const { return m_periodMs; }
    const std::vector<int16_t> &peaks() const { return m_peaks; }
    // Row 0 is the newest period; each holds the highest bar of a column in it.
    const std::deque<std::vector<int16_t>> &waterfall() const { return m_waterfall; }

private:
    int m_columns;
    int m_rows;
    int64_t m_periodMs;
    int64_t m_newestPeriod = -1;
    std::vector<int16_t> m_peaks;
    std::deque<std::vector<int16_t>> m_waterfall;
};

// The levels as CSV: one line a column with a bar or a peak: its frequency (the hit
// that drew it, else the column's lower edge on the step grid, MHz), the last bar and
// the peak as a share of `fullHeight`.
//   "Frequency (MHz),Level (%),Peak (%)"  "145.000000,50,75"
std::string SpectrumCsv(const SweepScale &scale, const std::vector<int16_t> &levels,
                        const std::vector<int16_t> &peaks, const std::vector<double> &hitsMHz, int fullHeight);
