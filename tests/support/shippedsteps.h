// The step lists of the shipped quorlin.ini, in 10 Hz units: what the round-trip tests
// send through every form.
#pragma once

#include <vector>

inline const std::vector<int> ZelkanSteps{5, 10, 50, 100, 500, 625, 833, 900, 1000, 1250,
                                          2000, 2500, 3000, 5000, 10000, 20000, 50000, 99999};
inline const std::vector<int> MorvidSteps{500, 625, 900, 1000, 1250, 2000, 2500, 3000, 5000, 10000};
