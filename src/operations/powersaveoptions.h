// The power save times that the power save dialog edits.
#pragma once

#include <cstdint>

struct PowerSaveOptions {
    int16_t delay = 0;  // seconds 1..90; 0 means power save off
    int16_t cycle = 0;  // seconds 1..9

    friend bool operator==(const PowerSaveOptions &, const PowerSaveOptions &) = default;
};
