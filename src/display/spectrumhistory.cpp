/*
 * Collects bar heights into two records, a lasting peak per column and a queue of rows by time
 * period, and formats levels and peaks as CSV. A hit raises its column's peak first, then the
 * queue is moved forward to the hit's period before the matching cell is raised. clear empties
 * both records and forgets the period, so the next hit starts a new queue.
 */
#include "spectrumhistory.h"

#include "decimaltext.h"
#include "spectrumscale.h"

#include <algorithm>
#include <cmath>

// Raising the sizes and the period to at least 1 keeps the vectors non-empty and the division by
// the period valid.
SpectrumHistory::SpectrumHistory(int columns, int rows, int64_t periodMs)
    : m_columns(std::max(columns, 1))
    , m_rows(std::max(rows, 1))
    , m_periodMs(std::max<int64_t>(periodMs, 1))
    , m_peaks(std::size_t(m_columns), 0)
{
}

void SpectrumHistory::add(int column, int height, int64_t timeMs)
{
    // A height of 0 leaves no trace here: it neither lowers a peak nor starts a row.
    if (column < 0 || column >= m_columns || height <= 0)
        return;
    const auto c = std::size_t(column);
    m_peaks[c] = std::max<int16_t>(m_peaks[c], int16_t(height));

    const int64_t period = timeMs / m_periodMs;
    if (m_newestPeriod < 0 || m_waterfall.empty()) {
        m_waterfall.assign(1, std::vector<int16_t>(std::size_t(m_columns), 0));
        m_newestPeriod = period;
    } else if (period > m_newestPeriod) {
        // Quiet periods stay as empty rows, so the rows keep their time apart.
        const int64_t added = std::min<int64_t>(period - m_newestPeriod, m_rows);
        // From period 100 to 103, three rows go in front, so the old newest row becomes row 3.
        // After a long silence the cap at m_rows is enough to push out all older rows without
        // looping over the whole gap.
        for (int64_t i = 0; i < added; ++i)
            m_waterfall.emplace_front(std::size_t(m_columns), 0);
        m_newestPeriod = period;
    }
    // A clock set back: the hit goes to the newest row rather than into the past.
    const int64_t age = std::max<int64_t>(0, m_newestPeriod - period);
    if (age < int64_t(m_waterfall.size())) {
        int16_t &cell = m_waterfall[std::size_t(age)][c];
        cell = std::max<int16_t>(cell, int16_t(height));
    }
    while (int(m_waterfall.size()) > m_rows)
        m_waterfall.pop_back();
}

void SpectrumHistory::clear()
{
    std::fill(m_peaks.begin(), m_peaks.end(), 0);
    m_waterfall.clear();
    // -1 marks that no period has been seen yet.
    m_newestPeriod = -1;
}

std::string SpectrumCsv(const SweepScale &scale, const std::vector<int16_t> &levels,
                        const std::vector<int16_t> &peaks, const std::vector<double> &hitsMHz, int fullHeight)
{
    std::string text = "Frequency (MHz),Level (%),Peak (%)\n";
    const int height = std::max(fullHeight, 1);
    const std::size_t n = std::min(levels.size(), peaks.size());
    const double columnMHz = scale.PointsPerColumn * scale.step;
    for (std::size_t j = 0; j < n; ++j) {
        if (levels[j] <= 0 && peaks[j] <= 0)
            continue;
        double mhz = j < hitsMHz.size() ? hitsMHz[j] : 0.0;
        // The recorded hit is preferred because the column's edge can lie a step lower. At 144
        // MHz, step 0.0125 and 0.322 points a column, column 248 starts at 144.9982, which snaps
        // down to 144.9875 although the hit was 145.000.
        if (!(mhz > 0.0)) {
            mhz = scale.lower + columnMHz * double(j);
            if (scale.step > 0.0)
                mhz = scale.lower + std::trunc((mhz - scale.lower) / scale.step + 1e-6) * scale.step;
        }
        // Integer division drops the fraction: 96 of 192 px gives 50, 95 gives 49.
        text += FormatDecimal(mhz, std::chars_format::fixed, 6) + ',' + std::to_string(levels[j] * 100 / height) + ','
            + std::to_string(peaks[j] * 100 / height) + '\n';
    }
    return text;
}
