#include "searchedit.h"

#include "receiver.h"

namespace {
bool editable(const LineStore &lines, const Receiver &rx)
{
    return !rx.LinkBusy() && lines.focus() >= 0 && lines.focus() < lines.count();
}
} // namespace

std::optional<BankEdit> PrepareSearchAdd(const LineStore &lines, const Receiver &rx)
{
    if (!editable(lines, rx))
        return std::nullopt;
    BankEdit edit;
    edit.record.bank = std::string(1, BankChar(rx.model, lines.focus()));
    edit.caption = "Add Bank: " + edit.record.bank;
    return edit;
}

std::optional<BankEdit> PrepareSearchModify(const LineStore &lines, const Receiver &rx)
{
    if (!editable(lines, rx))
        return std::nullopt;
    BankEdit edit;
    edit.record = BankAt(lines, lines.focus());
    edit.caption = "Modify Bank: " + std::string(1, BankChar(rx.model, lines.focus()));
    return edit;
}

void FinishSearchAdd(LineStore &lines, ViewState &state, const SearchBankInfo &record, const LineFormat &format)
{
    const int p = lines.focus() < 0 ? 0 : lines.focus();
    lines.setSelected(p, false);
    InsertLine(lines, p, StoredBank(record, format));
    lines.clearSelection();
    lines.select(p);
    state.DirtyFlag = 1;
}

void FinishSearchModify(LineStore &lines, ViewState &state, const SearchBankInfo &record, const LineFormat &format)
{
    const int p = lines.focus() < 0 ? 0 : lines.focus();
    const StoredLine line = StoredBank(record, format);
    if (p < lines.count())
        SetLine(lines, p, line);
    else
        InsertLine(lines, lines.count(), line);
    lines.clearSelection();
    lines.select(p);
    state.DirtyFlag = 1;
}
