// The expert search and scan settings that the expert options dialogs edit.
#pragma once

#include <cstdint>

inline constexpr int16_t DelayHold = 255;  // delay value that means "hold"

struct ExpertOptions {
    int16_t level = 0;         // squelch level 1..7; 0 off
    int16_t audioSquelch = 0;  // 1 on, 0 off
    int16_t delay = 0;         // tenths of a second 1..99; 0 off; DelayHold
    int16_t freeTime = 0;      // seconds 1..99 (MORVID: pause time); 0 off

    friend bool operator==(const ExpertOptions &, const ExpertOptions &) = default;
};
