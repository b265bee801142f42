// Memory channels to and from the receiver, and tuning to a channel.
//
// Get, per channel (250 ms):       > MRA05   < MXA05 .... RF0145500000 ST01250.. MD1 AT0 TMBBC
// Send, clearing first:            > MR   then per bank  > BNA (150 ms)  > MQ%% (1000 ms)
//       then per filled channel:   > MXA05 RF0145500000 ST12500 MD1 AT0 TMBBC (175 ms)
#pragma once

#include "memorychannel.h"
#include "commandchannel.h"
#include "transferframe.h"

namespace ui {
class Questions;
}
class Receiver;

// The item loops, for TransferFrame.
void MemoryGetLoop(TransferContext &ctx);
void MemorySendLoop(TransferContext &ctx);

// Empties one bank of the memory mode ("MR" already sent): "BN" + bank, then "MQ%%"
// unless the select did not go out.
void ClearMemoryBank(Receiver &rx, char bank);

// Which reply to "MR" + id is the channel's: "MX" + id alone, or with its fields.
ReplyMatch MemoryReplyOf(const std::string &id);

// What a Send writes: the lines among the first LineCount that hold a channel with a
// frequency. The other lines, but for empty channels, are not sent.
struct MemorySendCount {
    int channels = 0;
    int notSent = 0;
};
bool SendsAsChannel(const MemoryChannelInfo &info);
MemorySendCount CountMemorySend(const LineStore &lines, const ViewState &state, const LineFormat &format);
// The Send question, and when lines are left out "12 channels will be written; 18 lines
// are not a channel and will not be sent."
std::string MemorySendQuestion(const MemorySendCount &count);
// A document without a channel is not sent: the Send would only clear the receiver,
// which is the bank erase's job. False (after a message, unless LinkBusy) then.
extern const char *const NoChannelToSendText;
bool MemorySendAllowed(const LineStore &lines, const ViewState &state, const Receiver &rx, ui::Questions *questions);

// Get from RX (500) and Send to RX (501) of a memory view, inside the frame. Send is
// refused for a document without a channel and says what it leaves out.
bool MemoryGet(LineStore &lines, ViewState &state, Receiver &rx, ui::Questions *questions, ProgressWindows *windows);
bool MemorySend(LineStore &lines, ViewState &state, Receiver &rx, ui::Questions *questions, ProgressWindows *windows);

// Double-click: tunes the receiver to the focus line's channel ("RF... ST... MD. AT."),
// switches auto mode off and refreshes the status with the channel's comment.
// Nothing while LinkBusy is set.
bool TuneToChannel(const LineStore &lines, Receiver &rx);
// The part of a memory-write command that tunes: from "RF" to the attenuator digit.
std::string TunePart(const std::string &writeCommand);
