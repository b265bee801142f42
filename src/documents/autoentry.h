// One entry of the auto-mode table as numbers, and its one reader and one writer for
// each form it takes:
//
//   dump line  "7800 01 45 50 00 00 00 12 50 00 01 FF FF FF FF FF FF"   ReadAutoDumpLine
//   command    "MM780F01455000000012500001FFFFFFFFFFFF"                 AutoEntryCommand
//   list/file  "0, 145.500, NFM, 12.5, N"  (MORVID "0, 145.500, NFM, 12.5")
//              ReadAutoLine (free text, as typed), AutoEntryLine
//
// The byte layout is the profile's (AutoTableLayout); the printed line is the list line.
#pragma once

#include "columns.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct AutoTableLayout;

struct AutoEntry {
    int64_t startHz = 0;
    int mode = -1;                 // ReceiverMode; -1 a digit that names no mode
    int64_t stepHz = 0;            // a multiple of 10 Hz
    std::optional<bool> halfStep;  // models with the flag; none for a digit but 0 or 2

    bool operator==(const AutoEntry &) const = default;
};

const AutoTableLayout &AutoLayoutOf(ReceiverModel model);

// "%4X" of the entry's first byte: "7800" for entry 0 of the ZELKAN.
std::string AutoDumpAddress(ReceiverModel model, int entry);

// A dump line of the entry: empty (first digit F), an entry, or nothing to take
// (cut short, another address, not digits).
struct AutoDumpRead {
    bool taken = false;
    std::optional<AutoEntry> entry;  // none: the entry is empty in the receiver
};
AutoDumpRead ReadAutoDumpLine(std::string_view line, int entry, ReceiverModel model);

// "MM" + the address of the entry's last byte + its 16 bytes; none: 16 bytes 0xFF.
std::string AutoEntryCommand(int entry, const std::optional<AutoEntry> &value, ReceiverModel model);

// "12, 145.500, NFM, 12.5, N": megahertz with three decimals or more, the mode name
// (none for a digit that names no mode), the step in kHz "%lg", the half-step flag
// when the entry has one. An empty entry is "12, ".
std::string AutoEntryLine(int entry, const std::optional<AutoEntry> &value);

// The fields of a line as typed: number, start MHz, mode, step kHz, (ZELKAN) half step.
// Each tells whether it was there and what it read; the check and the encoder judge.
struct AutoLineFields {
    bool empty = false;                // nothing but blanks after the number's comma
    std::optional<int64_t> number;     // none: blank or no number
    bool numberBlank = false;
    bool frequencyClosed = false;      // a comma after the frequency
    std::optional<double> mhz;
    std::optional<int64_t> hz;         // mhz to the hertz
    bool modeClosed = false;           // a comma after the mode
    int mode = -1;                     // the last of the model's mode names the field holds
    bool stepClosed = false;           // a comma after the step (models with a half step)
    std::optional<double> stepKhz;
    std::optional<int64_t> stepHz;     // within the model's steps and a multiple of 10 Hz
    bool halfStepMarked = false;       // "Y" or "N" after the step
    bool halfStepY = false;

    // The entry the fields make, when each of them is there and readable.
    std::optional<AutoEntry> entry(ReceiverModel model) const;
};
AutoLineFields ReadAutoLine(std::string_view line, const LineFormat &format);
