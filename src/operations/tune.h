// Setup, Tune: the record the tune dialog edits, the tune command line, and the
// conversation around the dialog.
//
//   > AT          < AT1                  attenuator state, for the dialog
//   on OK:  > AU0  > RF145.5 ST12500 MD1 AT1   then the status refresh (> RX)
#pragma once

#include "receivervalues.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class QObject;
class Receiver;

// What the tune dialog edits, as numbers; texts are made and read at the dialog.
struct TuneSettings {
    std::optional<int64_t> frequencyHz;  // empty: the receiver did not say
    std::optional<int64_t> stepHz;       // the tune command counts the step in hertz
    std::optional<int> mode;             // a ReceiverMode digit
    bool attenuator = false;
    bool autoMode = false;
};

// The record the dialog opens with: frequency, step and mode as the receiver last said
// them, every digit kept.
TuneSettings TuneSettingsOf(const ReceiverStatus &status);

// Opens the tune dialog on the record; true on OK.
using TuneEditor = std::function<bool(TuneSettings &)>;

// How the tune command carries its frequency: in MHz to the hertz without trailing
// zeros, as Setup, Tune has always sent it ("RF145.5"), or as ten digits of hertz, as
// the network port sends it ("RF0145500000").
enum class TuneFrequencyForm { Megahertz, TenDigits };

// The tune command line: "RF145.5 ST12500 MD1 AT0"; with auto mode "RF145.5  AT1"; a
// mode outside the table is left out, an unknown step is sent as 0.
std::string TuneLine(const TuneSettings &settings, TuneFrequencyForm form = TuneFrequencyForm::Megahertz);

// Inside a short conversation's wait the dialog opens once that is over, while
// `dialogOwner` (the window the editor opens over) still lives; without one it does not.
void Tune(Receiver &rx, const TuneEditor &editor, QObject *dialogOwner = nullptr);
// The same conversation without the dialog: the receiver to a frequency, keeping the
// step and mode the status shows, to the hertz. Nothing while the link is busy or a search or scan
// runs.
void TuneTo(Receiver &rx, double frequencyMHz);
