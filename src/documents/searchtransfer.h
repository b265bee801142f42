// Search banks to and from the receiver.
//
// Get, per bank (150 ms):        > SRA   < SRA SL0118000000 SU0136000000 ST025000.. AU0 MD2 AT0 TTAIR
// Send, per filled bank (150 ms): > SEA SL0118000000 SU0136000000 ST025000 MD2 AT0 TTAIR
// Empty banks are not sent: the receiver keeps what it holds in them.
#pragma once

#include "commandchannel.h"
#include "transferframe.h"

namespace ui {
class Questions;
}
class Receiver;

// Which reply to "SR" + bank is the bank's: "SR" + bank alone, or with its fields.
ReplyMatch SearchReplyOf(char bank);

void SearchGetLoop(TransferContext &ctx);
void SearchSendLoop(TransferContext &ctx);

bool SearchGet(LineStore &lines, ViewState &state, Receiver &rx, ui::Questions *questions, ProgressWindows *windows);
bool SearchSend(LineStore &lines, ViewState &state, Receiver &rx, ui::Questions *questions, ProgressWindows *windows);
