// Auto-mode data to and from the receiver, through its memory access.
//
// Get:   > KPV9D4 (150 ms)   then per eight entries (1000 ms):
//        > DM7800   < 7800 01 45 50 00 00 00 12 50 00 01 FF FF FF FF FF FF <CR><LF> ... eight lines
// Send:  > KPV9D4            then per entry (175 ms):
//        > MM780F01455000000012500001FFFFFFFFFFFF
#pragma once

#include "transferframe.h"

#include <optional>
#include <string>
#include <vector>

class ItemReader;
namespace ui {
class Questions;
}

// The exchange of one block: the dump of entries k to k + 7 decoded into their lines,
// asked once more when it is not whole; a block that did not answer keeps its lines.
void AutoGetBlock(TransferContext &ctx, ItemReader &reader, int k);
// The exchange of one entry: its modify command.
void AutoSendItem(TransferContext &ctx, const std::string &command);

void AutoGetLoop(TransferContext &ctx);
// The Send loop over commands encoded beforehand, one per position. A lost or held
// line ends it at once, with the report in ctx.report.
void AutoSendLoop(TransferContext &ctx, const std::vector<std::string> &commands);
// That report, `written` the entries whose commands went out.
std::string AutoSendStoppedReport(const Receiver &rx, int written);

// Check (602): the rules on every line; the first broken one shows its message with the
// line's position (caption "ERROR: Auto mode data") and selects the line. When all
// pass: line 0 selected, NotChecked 0, "No errors found in auto mode data". Nothing
// while LinkBusy is set. True when the data passed.
bool AutoCheck(LineStore &lines, ViewState &state, const Receiver &rx, ui::Questions *questions);
// Renumber (603): each of the first LineCount lines gets "%d," of its position before
// the text after its first comma. Nothing while LinkBusy is set.
bool AutoRenumber(LineStore &lines, ViewState &state, const Receiver &rx);

// Get from RX (500): fills a short document up to LineCount first. NotChecked 0 after
// a Get that read every block; one that did not (no answer, a stop, Cancel) leaves it
// set, and sets it when it changed a line.
bool AutoGet(LineStore &lines, ViewState &state, Receiver &rx, ui::Questions *questions, ProgressWindows *windows);
// Send to RX (501): unchecked data asks to check first ("Aborted!" unless it passes);
// every line is encoded before anything is sent, and a line the encoder refuses shows
// the check's message for it and sends nothing.
bool AutoSend(LineStore &lines, ViewState &state, Receiver &rx, ui::Questions *questions, ProgressWindows *windows);
// What Send and Send Changes require first: the check (asked for when the data is not
// checked; "Aborted!" under `caption` unless it passes), then every position encoded
// into its modify command. nullopt when nothing may be sent.
std::optional<std::vector<std::string>> AutoCheckedCommands(LineStore &lines, ViewState &state, const Receiver &rx,
                                                            ui::Questions *questions, const char *caption);
