// Comparing a document with what the receiver holds, and reading the receiver into a
// document without the Get's overwrite question: the document's kind's Get loop runs
// on a scratch copy of empty lines, so nothing of the document changes.
#pragma once

#include "documentlines.h"
#include "transferframe.h"

#include <string>
#include <vector>

namespace ui {
class Questions;
}
class Receiver;

struct ReceiverReading {
    bool ran = false;       // false while LinkBusy was set
    bool complete = false;  // every item was read: no Cancel, no stop
};

// Fills `into` with the kind's empty lines and runs `loop` on it, with the abort window
// and LinkBusy set; the document's ViewIdle is 0 meanwhile. The loop's report (items
// that did not answer) is shown at the end under `caption`.
ReceiverReading ReadFromReceiver(DocumentLines &into, ViewState &state, Receiver &rx, ui::Questions *questions,
                                 ProgressWindows *windows, const TransferLoop &loop, const char *caption);

// Document lines (positions) whose text differs from the receiver's line of the same
// identifier, ascending; a line whose identifier the receiver lacks differs too.
std::vector<int> DifferingLines(const LineStore &document, const LineStore &receiver);
// The receiver's filled lines whose identifier no document line has.
std::vector<std::string> MissingLines(const LineStore &document, const LineStore &receiver, const ViewState &state);

// What the user is told: each differing line as the document has it and as the
// receiver has it, at most `shown` of them.
std::string ComparisonReport(const LineStore &document, const LineStore &receiver, const ViewState &state,
                             bool complete, std::size_t shown = 12);
