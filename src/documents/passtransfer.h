// Pass frequencies to and from the receiver.
//
// Get, ZELKAN at each bank's first position:  > BNA (150 ms)
//      per position (250 ms):                 > PR07   < PRA07 0145500000   or  < PRA07 -
//      "-" ends the bank: its remaining positions are empty, and the next position
//      asked is the next bank's first.
// Send, MORVID once, ZELKAN after each BN:    > PD%% (500 ms)
//      per filled position (175 ms):          > PS0145500000
// "PS" appends to the bank's list, so an empty position between filled ones closes up
// in the receiver.
#pragma once

#include "transferframe.h"

#include <string>
#include <vector>

class ItemReader;
namespace ui {
class Questions;
}

// The exchange of one position: asks for it (once more without a good reply) and puts
// the answer into its line; a position that did not answer keeps its line. True when
// the reply ended the bank.
bool PassGetItem(TransferContext &ctx, ItemReader &reader, int position);
// The exchange of one position of a Send: its "PS" command when the line holds a
// frequency. False when the line holds none.
bool PassSendItem(TransferContext &ctx, int position);

// "BN" + the bank's character (ZELKAN only), and "PD%%", which empties the selected
// bank's list (every Send of pass frequencies clears through these two).
void SelectPassBank(Receiver &rx, ReceiverModel model, int bank);
void ClearPassBank(Receiver &rx);

void PassGetLoop(TransferContext &ctx);
// The Send loop; returns how many positions it went through (fewer after Cancel). A
// lost or held line ends it at once, with the report in ctx.report.
int PassSendPositions(TransferContext &ctx);
// That report, `sentUpTo` the last position whose commands all went out (-1: none).
std::string PassSendStoppedReport(const Receiver &rx, ReceiverModel model, int sentUpTo);

// Banks (their characters) in which an empty position comes before a filled one
// among the first `upTo` positions: the receiver will hold those frequencies moved up.
std::string PassBanksWithGaps(const LineStore &lines, const ViewState &state, const ModelLimits &limits, int upTo);
// Lines within LineCount that are neither empty nor a frequency in range: not sent.
std::vector<int> PassLinesNotSent(const LineStore &lines, const ViewState &state, const ModelLimits &limits,
                                  int upTo);

// Get from RX (500) and Send to RX (501) of a pass view, inside the frame. Get first
// fills a short document up to LineCount. After a Send that met gaps or lines with
// no frequency, a notice asked through `questions` says what the receiver holds now.
bool PassGet(LineStore &lines, ViewState &state, Receiver &rx, ui::Questions *questions, ProgressWindows *windows);
bool PassSend(LineStore &lines, ViewState &state, Receiver &rx, ui::Questions *questions, ProgressWindows *windows);
// The notice's text; empty when there is nothing to say.
std::string PassSendNotice(const std::string &banksWithGaps, const std::vector<int> &notSent, ReceiverModel model);
