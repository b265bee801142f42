// Ranges of the receiver settings as the dialogs' scroll bars offer them. The
// settings commands keep every value they send inside these.
#pragma once

#include <cstdint>

struct SettingRange {
    int16_t low;
    int16_t high;
    constexpr int16_t clamp(int value) const
    {
        return int16_t(value < low ? low : value > high ? high : value);
    }
};

namespace ranges {
inline constexpr SettingRange Level{1, 7};          // squelch level
inline constexpr SettingRange Delay{1, 99};         // tenths of a second
inline constexpr SettingRange FreeTime{1, 99};      // seconds (free or pause time)
inline constexpr SettingRange Priority{1, 19};      // seconds
inline constexpr SettingRange PowerDelay{1, 90};    // seconds; the label says 99s
inline constexpr SettingRange PowerCycle{1, 9};     // seconds
} // namespace ranges
