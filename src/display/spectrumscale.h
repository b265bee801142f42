// The spectrum display's arithmetic: plot geometry, the sweep's scale, where a hit
// lands and how high its bar is, and the pointer read-out. No widget in here.
//
//   bank 144-146 MHz, step 12.50 kHz, W 500:  n 161, 0.322 points a column, bars 3 px
//   hit 145.000 MHz                          -> column 248
#pragma once

#include "receivermodel.h"

#include <cstdint>
#include <string>

// Pixel layout of the client area below the menu, in device-independent pixels.
struct SpectrumGeometry {
    int L = 10, T = 25;
    int W = 500, H = 192;
    int R() const { return L + W; }
    int B() const { return T + H; }
    // The drawing area: room for the mode and step box that reaches R + 10, B + 45.
    int clientWidth() const { return W + 20; }
    int clientHeight() const { return H + 75; }
};

// What a sweep needs of the bank being searched, already in numbers.
struct SweepBank {
    bool present = false;  // false: the search holds no bank, a sweep changes nothing
    std::string bank;      // bank character
    std::string comment;
    std::string mode;     // mode name as shown
    std::string step;     // step text as shown
    double lowerMHz = 0.0;
    double upperMHz = 0.0;
    double stepMHz = 0.0;
};

struct SweepScale {
    double lower = 80.0;  // MHz
    double upper = 88.0;
    double step = 25.0;   // MHz
    double PointsPerColumn = 1.0;
    int64_t points = 0;   // frequency points of the sweep; 0 or less draws nothing
};

// The scale of a bank on a plot W columns wide. The point count is kept in 64 bits,
// so a range of any length keeps its scale. A step of zero (or one that cannot be
// read) is taken as one column's width of the range, so hits still land at their
// frequency; an upper edge below the lower gives no points.
SweepScale ScaleFor(double lowerMHz, double upperMHz, double stepMHz, int W);

// Column of a hit, or -1 when it falls outside 0..W-1 or the scale has no points.
int ColumnOf(const SweepScale &scale, double frequencyMHz, int W);
// Bar height in pixels for a receiver level: H at full scale and above.
int BarHeight(int level, int fullScaleLevel, int H);
// Width of each bar: one point's share of the plot, at least 1 px.
int BarWidth(const SweepScale &scale);
// Receiver level that fills the plot: 32 on the ZELKAN, 64 on the MORVID.
int FullScaleLevel(ReceiverModel model);

// "%lg" without the session's locale: 145.5 -> "145.5", 88 -> "88".
std::string ShortNumber(double value);

// The captions a sweep writes.
std::string TitleText(const SweepBank &bank);        // " Bank A - AIR "
std::string ModeStepText(const SweepBank &bank);     // "Mode:  AM   Step: 25.00"

// What the pointer at (px, py) shows; nothing when it is outside the plot.
struct PointerReadOut {
    bool inside = false;
    int sLevel = 0;
    double frequency = 0.0;  // MHz, snapped down to the step
    std::string levelText;   // "level=S8   "
    std::string freqText;    // "freq= 145.000000    "
    std::string service;     // the band plan's service of the frequency; none without a region
    bool markers = false;    // the scale has points: the edge markers are drawn
    int markerX = 0;         // centre of the frequency markers, from L
};
// region 1-3 names the frequency's service from the band plan; 0 names none.
PointerReadOut ReadOutAt(const SpectrumGeometry &g, const SweepScale &scale, int fullScaleLevel, int px, int py,
                         int region = 0);
