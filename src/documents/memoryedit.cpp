#include "memoryedit.h"

#include "receiver.h"

namespace {

std::string stripLeadingBlanks(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    return std::string(text.substr(i));
}

bool editable(const LineStore &lines, const Receiver &rx)
{
    return !rx.LinkBusy() && lines.selected().size() == 1 && lines.focus() >= 0 && lines.focus() < lines.count();
}

// A store on the last line can ask for p + 1 = count, where there is nothing to select; then the
// selection stays empty and the index goes to setFocus.
void selectOnly(LineStore &lines, int index)
{
    lines.clearSelection();
    if (index < lines.count())
        lines.select(index);
    else
        lines.setFocus(index);
}

// The focus line becomes `line` (appended when the focus is past the end); then the
// line `selectOffset` below the focus is the only one selected.
void replaceFocusLine(LineStore &lines, ViewState &state, const StoredLine &line, int selectOffset)
{
    const int p = lines.focus() < 0 ? 0 : lines.focus();
    if (p < lines.count())
        SetLine(lines, p, line);
    else
        InsertLine(lines, lines.count(), line);
    selectOnly(lines, p + selectOffset);
    state.DirtyFlag = 1;
}

} // namespace

std::optional<ChannelEdit> PrepareMemoryAdd(const LineStore &lines, const Receiver &rx)
{
    if (!editable(lines, rx))
        return std::nullopt;
    const std::string &pane = rx.ReceiverPane();
    ChannelEdit edit;
    edit.record.identifier = ChannelId(rx.model, lines.focus());
    edit.record.frequencyHz = FrequencyHzOfText(Columns(pane, 0, 11));
    edit.record.mode = ModeOfColumn(Columns(pane, 12, 3));
    // The pane's step has up to six characters ("125.05"), every one of them counts.
    edit.record.stepHz = StepOfColumn(stripLeadingBlanks(Columns(pane, 16)));
    edit.caption = "Add Channel: " + edit.record.identifier;
    return edit;
}

std::optional<ChannelEdit> PrepareMemoryModify(const LineStore &lines, const Receiver &rx)
{
    if (!editable(lines, rx))
        return std::nullopt;
    ChannelEdit edit;
    edit.record = ChannelAt(lines, lines.focus(), FormatOf(rx));
    edit.caption = "Modify Channel: " + ChannelId(rx.model, lines.focus());
    return edit;
}

void FinishMemoryAdd(LineStore &lines, ViewState &state, const MemoryChannelInfo &record, const LineFormat &format)
{
    const int p = lines.focus() < 0 ? 0 : lines.focus();
    lines.setSelected(p, false);
    InsertLine(lines, p, StoredChannel(record, format));
    selectOnly(lines, p);
    state.DirtyFlag = 1;
}

void FinishMemoryModify(LineStore &lines, ViewState &state, const MemoryChannelInfo &record,
                        const LineFormat &format)
{
    replaceFocusLine(lines, state, StoredChannel(record, format), 0);
}

void InsertRecordBeforeFocus(LineStore &lines, ViewState &state, const MemoryChannelInfo &record,
                             const LineFormat &format)
{
    const int p = lines.focus() < 0 ? 0 : lines.focus();
    InsertLine(lines, p, StoredChannel(record, format));
    selectOnly(lines, p + 1);
    state.DirtyFlag = 1;
}

void ReplaceFocusRecord(LineStore &lines, ViewState &state, const MemoryChannelInfo &record,
                        const LineFormat &format)
{
    replaceFocusLine(lines, state, StoredChannel(record, format), 1);
}

MemoryChannelInfo RecordAt(const LineStore &lines, int index, const LineFormat &format)
{
    return ChannelAt(lines, index, format);
}
