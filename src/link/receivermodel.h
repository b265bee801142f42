// The two receiver models and their limits.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

enum ReceiverModel : int16_t { rmNone = -1, rmZELKAN = 0, rmMORVID = 1 };

struct ModelLimits {
    double LowestMHz = 0.0;
    double HighestMHz = 0.0;
    int32_t SmallestStepHz = 0;
    int32_t LargestStepHz = 0;
};

// Exact, case-sensitive: "ZELKAN" or "MORVID"; anything else selects no model.
ReceiverModel ModelFromName(std::string_view name);
ModelLimits LimitsFor(ReceiverModel model);
// Bank characters in order: "ABCDEFGHIJabcdefghij" (ZELKAN), "0123456789" (MORVID).
std::string_view BankLetters(ReceiverModel model);
int BankCount(ReceiverModel model);
// Mode digits 0 WFM, 1 NFM, 2 AM, 3 USB, 4 LSB, 5 CW; the MORVID has WFM, NFM and AM only.
bool ModelHasMode(ReceiverModel model, int modeDigit);
