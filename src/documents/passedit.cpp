#include "passedit.h"

#include "receiver.h"

std::optional<PassEdit> PreparePassModify(const LineStore &lines, const Receiver &rx)
{
    const int focus = lines.focus();
    if (rx.LinkBusy() || lines.selected().size() != 1 || focus < 0 || focus >= lines.count())
        return std::nullopt;
    PassEdit edit;
    edit.record = ParsePassLine(lines.text(focus));
    edit.title = "Modify Pass Frequency: " + Identifier(dkPass, rx.model, focus);
    return edit;
}

void FinishPassModify(LineStore &lines, ViewState &state, const PassRecord &record, const LineFormat &format)
{
    // The focus is read anew after the dialog, so its bounds are tested again before a line is
    // replaced.
    const int focus = lines.focus();
    if (focus < 0 || focus >= lines.count())
        return;
    lines.setText(focus, PassLine(record, format));
    lines.select(focus);
    state.DirtyFlag = 1;
}
