// Memory channels to and from the receiver, and tuning to a channel.
//
// Get, per channel (250 ms):       > MRA05   < MXA05 .... RF0145500000 ST01250.. MD1 AT0 TMBBC
// Send, clearing first:            > MR   then per bank  > BNA (150 ms)  > MQ%% (1000 ms)
//       then per filled channel:   > MXA05 RF0145500000 ST12500 MD1 AT0 TMBBC (175 ms)
#pragma once

#include "commandchannel.h"
#include "transferframe.h"

class QWidget;
class Receiver;

// The item loops, for TransferFrame.
void MemoryGetLoop(TransferContext &ctx);
void MemorySendLoop(TransferContext &ctx);

// Which reply to "MR" + id is the channel's: "MX" + id alone, or with its fields.
ReplyMatch MemoryReplyOf(const std::string &id);

// Get from RX (500) and Send to RX (501) of a memory view, inside the frame.
bool MemoryGet(LineStore &lines, ViewState &state, Receiver &rx, QWidget *owner, ProgressWindows *windows);
bool MemorySend(LineStore &lines, ViewState &state, Receiver &rx, QWidget *owner, ProgressWindows *windows);

// Double-click: tunes the receiver to the focus line's channel ("RF... ST... MD. AT."),
// switches auto mode off and refreshes the status with the channel's comment.
// Nothing while LinkBusy is set.
bool TuneToChannel(const LineStore &lines, Receiver &rx);
// The part of a memory-write command that tunes: from "RF" to the attenuator digit.
std::string TunePart(const std::string &writeCommand);
