// Setup, Tune: the record the tune dialog edits, the tune command line, and the
// conversation around the dialog.
//
//   > AT          < AT1                  attenuator state, for the dialog
//   on OK:  > AU0  > RF145.5 ST12500 MD1 AT1   then the status refresh (> RX)
#pragma once

#include "receivervalues.h"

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

// The record the dialog opens with, from what the receiver last said: the frequency
// as the pane shows it, the step in kHz with all its digits, the mode column and a
// blank ("NFM ", " AM ").
TuneSettings TuneSettingsOf(const ReceiverStatus &status);

// Opens the tune dialog on the record; true on OK.
using TuneEditor = std::function<bool(TuneSettings &)>;

// The tune command line: "RF145.5 ST12500 MD1 AT0"; with auto mode "RF145.5  AT1".
// The frequency goes to the hertz (145.0125 stays 145.0125), without trailing zeros.
std::string TuneLine(const TuneSettings &settings, bool autoMode);

// The same line from numbers with the frequency as ten digits of hertz, as the network
// port sends it: "RF0145500000 ST12500 MD1 AT0"; a mode outside the table is left out.
std::string TuneLineHz(int64_t frequencyHz, int64_t stepHz, int mode, bool attenuator, bool autoMode);

void Tune(Receiver &rx, const TuneEditor &editor);
// The same conversation without the dialog: the receiver to a frequency, keeping the
// step and mode the status shows. Nothing while the link is busy or a search or scan
// runs.
void TuneTo(Receiver &rx, double frequencyMHz);
