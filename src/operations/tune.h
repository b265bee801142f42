// Setup, Tune: the record the tune dialog edits, the tune command line, and the
// conversation around the dialog.
//
//   > AT          < AT1                  attenuator state, for the dialog
//   on OK:  > AU0  > RF145.5 ST12500 MD1 AT1   then the status refresh (> RX)
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class Receiver;

struct TuneSettings {
    std::string frequency;  // MHz text, at most 11 characters
    std::string step;       // kHz text, at most 5 characters
    std::string mode;       // at most 4 characters, may start with a blank (" WFM")
    int16_t attenuator = 0;
    int16_t autoMode = 0;
};

// Opens the tune dialog on the record; true on OK.
using TuneEditor = std::function<bool(TuneSettings &)>;

// The tune command line: "RF145.5 ST12500 MD1 AT0"; with auto mode "RF145.5  AT1".
std::string TuneLine(const TuneSettings &settings, bool autoMode);

void Tune(Receiver &rx, const TuneEditor &editor);
// The same conversation without the dialog: the receiver to a frequency, keeping the
// step and mode the status shows. Nothing while the link is busy or a search or scan
// runs.
void TuneTo(Receiver &rx, double frequencyMHz);
