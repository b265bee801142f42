// The spectrum tests' bank: 2 m, 144-146 MHz in 12.5 kHz steps (161 points, on a plot
// of 500 columns 0.322 points a column; 145.0 MHz lands in column 248).
#pragma once

#include "spectrumscale.h"

inline SweepBank TwoMetreSweep()
{
    SweepBank bank;
    bank.present = true;
    bank.bank = "A";
    bank.comment = "2M";
    bank.mode = "NFM";
    bank.step = "12.50";
    bank.lowerMHz = 144.0;
    bank.upperMHz = 146.0;
    bank.stepMHz = 12.50 * 0.001;
    return bank;
}
