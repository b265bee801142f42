#include "spectrumscale.h"

#include "bandplan.h"
#include "receiverprofile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

constexpr std::size_t TextMax = 79;  // the caption buffers hold 79 characters
// A bank of one frequency with no step still needs a step for the arithmetic: 1 Hz.
constexpr double OneHzInMHz = 1e-6;
// Beyond this the count means nothing on a 500-column plot; it only has to stay finite.
constexpr double MostPoints = 1e15;

std::string fixed(double value, int width, int precision)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, precision);
    // If the number does not fit the buffer, the text is empty and then padded to the width with
    // spaces.
    std::string text(buffer, result.ec == std::errc() ? result.ptr : buffer);
    if (int(text.size()) < width)
        text.insert(0, std::size_t(width) - text.size(), ' ');
    return text;
}

} // namespace

SweepScale ScaleFor(double lowerMHz, double upperMHz, double stepMHz, int W)
{
    SweepScale scale;
    scale.lower = lowerMHz;
    scale.upper = upperMHz;
    scale.step = stepMHz;
    scale.points = 0;
    scale.PointsPerColumn = 0.0;
    if (!std::isfinite(lowerMHz) || !std::isfinite(upperMHz) || W <= 0)
        return scale;

    const double span = upperMHz - lowerMHz;
    // The negated test also catches NaN. A range of 2 MHz on 500 columns then gets a step of 0.004
    // MHz.
    if (!(std::isfinite(stepMHz) && stepMHz > 0.0))
        scale.step = span > 0.0 ? span / W : OneHzInMHz;

    // The last point of a range on the step's grid must not fall to rounding.
    const double count = std::trunc(span / scale.step + 1.0 + 1e-6);
    if (!(count > 0.0))
        return scale;
    // The cap comes before the cast, because converting a double beyond the 64-bit range is
    // undefined.
    scale.points = int64_t(std::min(count, MostPoints));
    scale.PointsPerColumn = double(scale.points) / W;
    return scale;
}

int ColumnOf(const SweepScale &scale, double frequencyMHz, int W)
{
    if (!(scale.PointsPerColumn > 0.0) || !(scale.step > 0.0))
        return -1;
    // The nearest grid point: 144.0125 MHz on a 12.5 kHz grid is point 1, though the
    // division gives 0.9999999. Then the column that point falls in.
    const double point = std::floor((frequencyMHz - scale.lower) / scale.step + 0.5);
    if (!(point >= 0.0))
        return -1;
    const double j = std::trunc(point / scale.PointsPerColumn + 1e-9);
    if (!(j >= 0.0) || j >= double(W))
        return -1;
    return int(j);
}

int BarHeight(int level, int fullScaleLevel, int H)
{
    if (fullScaleLevel <= 0 || level <= 0)
        return 0;
    // Level 16 of 32 on a plot 192 px high gives 96; a level above full scale stops at H.
    const int h = int(std::trunc(float(double(H) * level / fullScaleLevel)));
    return std::min(h, H);
}

int BarWidth(const SweepScale &scale)
{
    if (!(scale.PointsPerColumn > 0.0))
        return 1;
    // Rounds to the nearest pixel: 1 / 0.322 = 3.1 gives 3. With more than two points a column the
    // result would be 0, so the clamp lifts it to 1.
    const double w = std::trunc(1.0 / scale.PointsPerColumn + 0.5);
    return int(std::clamp(w, 1.0, double(std::numeric_limits<int16_t>::max())));
}

int FullScaleLevel(ReceiverModel model)
{
    return ProfileOrDefault(model).fullScaleLevel;
}

std::string ShortNumber(double value)
{
    char buffer[64];
    // Keeps six significant digits: 123.4567 becomes "123.457".
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    return std::string(buffer, result.ec == std::errc() ? result.ptr : buffer);
}

std::string TitleText(const SweepBank &bank)
{
    return (" Bank " + bank.bank + " - " + bank.comment + " ").substr(0, TextMax);
}

std::string ModeStepText(const SweepBank &bank)
{
    return ("Mode: " + bank.mode + "   Step: " + bank.step).substr(0, TextMax);
}

PointerReadOut ReadOutAt(const SpectrumGeometry &g, const SweepScale &scale, int fullScaleLevel, int px, int py,
                         int region)
{
    PointerReadOut out;
    const int dx = px - g.L;
    const int dy = py - g.T;
    // Both edges belong to the plot, so dx = W and dy = H still give a read-out.
    if (dx < 0 || dx > g.W || dy < 0 || dy > g.H || g.H <= 0)
        return out;
    out.inside = true;
    const int h = g.H - dy;
    // Four receiver levels make one S unit: with full scale 32 and H 192, the top edge reads S8
    // and the middle S4.
    out.sLevel = (fullScaleLevel * h) / (4 * g.H);
    out.levelText = "level=S" + std::to_string(out.sLevel) + "   ";

    const double f = scale.lower + dx * scale.PointsPerColumn * scale.step;
    if (scale.step > 0.0 && std::isfinite(f)) {
        // A frequency on the grid must not drop a whole step through rounding.
        out.frequency = std::trunc(f / scale.step + 1e-6) * scale.step;
    } else {
        out.frequency = f;
    }
    out.freqText = "freq=" + fixed(out.frequency, 11, 6) + "    ";
    out.service = BandPlan::builtIn().serviceAtMHz(out.frequency, region);

    out.markers = scale.PointsPerColumn > 0.0;
    if (out.markers) {
        const int w = BarWidth(scale);
        // The centre stays half a bar inside the right edge and at least 10 px from the left one.
        out.markerX = std::max(std::min(dx, g.W - w / 2), 10);
    }
    return out;
}
