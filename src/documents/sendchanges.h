// Send Changes to RX: the document compared with what the receiver is known to hold
// (ReceiverContent), and only what differs written. The receiver cannot empty a single
// channel, so a bank in which a channel became empty is cleared and its channels are
// written again.
//
//   document A05 changed, b12 added, c07 emptied (c03 and c20 filled):
//   > MXA05 RF... (175 ms)  > MXb12 RF...  > MR  > BNc (150 ms)  > MQ%% (1000 ms)  > MXc03 ...  > MXc20 ...
#pragma once

#include "transferframe.h"
#include "verifiedwrite.h"

#include <string>
#include <vector>

namespace ui {
class Questions;
}
class Receiver;
struct LineFormat;

// One step, in the order they go out: a bank clear (position -1), or a channel write.
struct ChangeStep {
    int bank = 0;
    int position = -1;    // channel position; -1: clear the bank
    int line = -1;        // the document line written (selected while it goes out)
    std::string command;  // the memory-write command
    bool isClear() const { return position < 0; }
};

struct MemoryChangePlan {
    std::vector<ChangeStep> steps;
    // Per channel position, the line the receiver holds once every step went out.
    std::vector<std::string> target;
    std::vector<std::optional<LineRecord>> targetRecords;  // beside target, from the document
    // Positions of cleared banks that the receiver held filled: empty after the clear.
    std::vector<int> emptied;
    // Filled lines whose identifier names no channel of this receiver: not sent.
    int foreignLines = 0;

    int writes() const;
    int clears() const;
    bool nothingToSend() const { return steps.empty(); }
};

// The receiver's memory after a whole Send of the document: per position, the last
// filled line (of the first lineCount) whose identifier names it, else the empty line.
// `lineOf` gets the line number of each filled position (-1 elsewhere) when given.
// `records` gets the record behind each of those lines when given.
std::vector<std::string> MemoryTarget(const LineStore &document, int lineCount, const LineFormat &format,
                                      std::vector<int> *lineOf = nullptr, int *foreignLines = nullptr,
                                      std::vector<std::optional<LineRecord>> *records = nullptr);

// The memory-write command a line stands for; "MX" + identifier for an empty channel.
std::string WriteCommandOf(const std::string &line, const LineFormat &format);

// What to send so that the receiver, holding `receiver` (one line per position), ends up
// holding what a whole Send of the document would leave. `receiverRecords`, where
// given, are the records behind the receiver's lines.
MemoryChangePlan PlanMemoryChanges(const LineStore &document, int lineCount, const std::vector<std::string> &receiver,
                                   const LineFormat &format,
                                   const std::vector<std::optional<LineRecord>> &receiverRecords = {});

// For the progress window: "3 channels in banks A and b", "bank c cleared; 2 channels in bank c".
std::string ChangeSummary(const MemoryChangePlan &plan, const LineFormat &format);

// The read-back of a memory channel after "MX" + id ...: holds it when the reply stands
// for the same command.
ReadBack MemoryReadBack(const std::string &id, const std::string &command, const LineFormat &format);

// The steps of a plan, inside a running transfer; keeps ReceiverContent up to date.
void MemorySendChangesLoop(TransferContext &ctx, const MemoryChangePlan &plan);

// The command: the question (which read it relies on, or that a fresh read comes
// first), the read when needed, then the steps with the abort window. True when it
// wrote something.
bool MemorySendChanges(LineStore &lines, ViewState &state, Receiver &rx, ui::Questions *questions,
                       ProgressWindows *windows);

// Search banks: a filled bank that differs is written ("SE"); an empty line writes
// nothing, as in a whole Send, so the receiver keeps what it holds there.
struct BankWrite {
    int position = 0;     // bank number
    int line = -1;        // the document line written
    std::string command;  // the search-set command
};
std::vector<BankWrite> PlanSearchChanges(const LineStore &document, int lineCount,
                                         const std::vector<std::string> &receiver, const LineFormat &format,
                                         const std::vector<std::optional<LineRecord>> &receiverRecords = {});
ReadBack SearchReadBack(char bank, const std::string &command, const LineFormat &format);
bool SearchSendChanges(LineStore &lines, ViewState &state, Receiver &rx, ui::Questions *questions,
                       ProgressWindows *windows);

// Pass frequencies: the receiver keeps each bank's list without gaps and can only add
// to it, so a bank whose list differs is cleared ("PD%%") and its list written again.
struct PassBankStep {
    int bank = 0;
    std::vector<int> lines;             // the document lines written, in order
    std::vector<std::string> commands;  // their pass-set commands
};
std::vector<PassBankStep> PlanPassChanges(const LineStore &document, int lineCount,
                                          const std::vector<std::string> &receiver, const LineFormat &format);
ReadBack PassReadBack(int position, const std::string &command, const LineFormat &format);
bool PassSendChanges(LineStore &lines, ViewState &state, Receiver &rx, ui::Questions *questions,
                     ProgressWindows *windows);

// Auto-mode data: each entry is 16 bytes at its own address, written by one "MM"
// that changes nothing else, so an entry that differs (an emptied one too: 16 bytes
// 0xFF) is written alone. Entries are compared by their bytes, not their lines.
struct AutoEntryWrite {
    int position = 0;     // entry number, and the document line selected
    std::string command;  // "MM780F..."
};
// `commands`: the document's modify command per position (AutoCheckedCommands).
std::vector<AutoEntryWrite> PlanAutoChanges(const std::vector<std::string> &commands,
                                            const std::vector<std::string> &receiver);
// The read-back of an entry: the first line of its dump, which must hold its 16 bytes.
ReadBack AutoReadBack(int position, const std::string &command, ReceiverModel model);
// "Entries 3, 12 and 40" (at most a few named, "and 7 more" after them).
std::string AutoChangeSummary(const std::vector<AutoEntryWrite> &writes);
bool AutoSendChanges(LineStore &lines, ViewState &state, Receiver &rx, ui::Questions *questions,
                     ProgressWindows *windows);

// "File|Send Changes to RX..."
const char *SendChangesCaption();
