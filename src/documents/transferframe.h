// The frame of every Get from RX and Send to RX: the transfer's lease, the confirmation,
// the abort window, the kind's item loop, and the clean-up.
#pragma once

#include "linestore.h"
#include "progresswindows.h"
#include "viewstate.h"

#include <functional>

class ItemReader;
namespace ui {
class Questions;
}
class Receiver;

enum class TransferDirection { Get, Send };

struct TransferContext {
    LineStore &lines;
    ViewState &state;
    Receiver &rx;
    ProgressWindows *windows;            // may be null: no windows
    ui::Questions *questions = nullptr;  // who answers the questions the loop asks
    bool changed = false;                // a Get replaced a line with different text
    std::string report;                  // told the user once the abort window is gone

    void progress(const std::string &text, int done, int total)
    {
        if (windows)
            windows->showProgress(text, done, total);
    }
};

// The loop over the items. Each item's line is selected while it is exchanged, and
// the loop ends after the item during which the abort was requested.
using TransferLoop = std::function<void(TransferContext &)>;

// Confirmation texts and captions of the two directions.
const char *TransferQuestion(TransferDirection direction);
const char *TransferCaption(TransferDirection direction);

// Does nothing while another conversation holds the line. Otherwise holds the
// transfer's lease (LinkBusy) until it returns and asks (Yes/No/Cancel,
// stop icon, asked through `questions`); on Yes runs the loop with ViewIdle 0, a fresh
// abort request and the abort window shown. A Get that changed a line marks the view
// modified. The loop's report, if any, is shown at the end. Returns true when the
// loop ran.
bool TransferFrame(TransferDirection direction, LineStore &lines, ViewState &state, Receiver &rx,
                   ui::Questions *questions, ProgressWindows *windows, const TransferLoop &loop);
// The same, asking `question` (the direction's question with more of this transfer).
bool TransferFrame(TransferDirection direction, const std::string &question, LineStore &lines, ViewState &state,
                   Receiver &rx, ui::Questions *questions, ProgressWindows *windows, const TransferLoop &loop);

// One item of a loop: selects line i, runs the exchange, deselects it. True when the
// user asked to stop (the loop ends after this item).
bool TransferItem(TransferContext &ctx, int i, const std::function<void()> &exchange);

// Why the line cannot carry a transfer on, empty while it can: it was lost (the port
// closed), or the receiver held it with XOFF for longer than the channel waits for
// an XON (CommandChannel::lineHeld: what was held back is dropped, nothing more goes out).
std::string LineFailure(const Receiver &rx);
inline bool LineFailed(const Receiver &rx)
{
    return !LineFailure(rx).empty();
}
// The first line of the report of a Send that the line stopped:
// "Send to RX stopped: the line to the receiver was lost; nothing more was sent."
std::string SendStoppedByLine(const Receiver &rx);

// A Get's new text for line i: replaces it (or appends it right after the last line)
// and notes whether anything changed.
void StoreLine(TransferContext &ctx, int i, const std::string &line);
// The same for a line with its record (channels and banks).
void StoreLine(TransferContext &ctx, int i, const StoredLine &line);

// The loop of a Get, item by item through an ItemReader: the progress line
// ("Channel 412 of 1000"), each exchange inside TransferItem, the end after a Cancel
// or when the receiver is silent, and the report ("12 of 1000 channels did not answer").
// An item takes `linesPerItem` lines; `exchange` reads the item at line i and returns
// the line the next item starts at.
struct GetItemNouns {
    std::string progress;  // "Channel"
    std::string report;    // "channels"
};
void GetItems(TransferContext &ctx, const GetItemNouns &nouns, int linesPerItem,
              const std::function<int(ItemReader &reader, int i)> &exchange);
