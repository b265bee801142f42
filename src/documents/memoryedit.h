// Add (24327) and Modify (601, 24328) of a memory view, around the channel dialog:
// prepare the record and caption, run the dialog, store the result. The record
// operations are also what the dialog's "Next" button calls while it is open.
#pragma once

#include "linestore.h"
#include "memorychannel.h"
#include "viewstate.h"

#include <optional>
#include <string>

class Receiver;

struct ChannelEdit {
    MemoryChannelInfo record;
    std::string caption;  // "Add Channel: A05", "Modify Channel: A05"
};

// nullopt unless exactly one line is selected, or while LinkBusy is set.
// Add: frequency, mode and step from the receiver pane (" 145.500000 NFM  12.50"),
// attenuator off, no comment, identifier of the focus position.
std::optional<ChannelEdit> PrepareMemoryAdd(const LineStore &lines, const Receiver &rx);
// Modify: the focus line parsed.
std::optional<ChannelEdit> PrepareMemoryModify(const LineStore &lines, const Receiver &rx);

// After OK: the record as a new line at the focus position (the old line moves down),
// or in place of the focus line; the line is selected and the view modified. The
// focus is read now, so after "Next" it is the line the dialog moved to.
void FinishMemoryAdd(LineStore &lines, ViewState &state, const MemoryChannelInfo &record, const LineFormat &format);
void FinishMemoryModify(LineStore &lines, ViewState &state, const MemoryChannelInfo &record,
                        const LineFormat &format);

// "Next": store the record before the focus line, or in place of it; either way the
// line after the stored one becomes the selected focus line and the view is modified.
void InsertRecordBeforeFocus(LineStore &lines, ViewState &state, const MemoryChannelInfo &record,
                             const LineFormat &format);
void ReplaceFocusRecord(LineStore &lines, ViewState &state, const MemoryChannelInfo &record,
                        const LineFormat &format);
// The line at an index as a record (an empty channel past the last line).
MemoryChannelInfo RecordAt(const LineStore &lines, int index, const LineFormat &format);
