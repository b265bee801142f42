#include "recordlistview.h"

#include "ids.h"

RecordListView::RecordListView(DocKind kind, Receiver &rx, const Transfers &transfers, QWidget *parent)
    : ListView(kind, rx, parent)
{
    const auto free = [this] { return linkFree(); };
    addTransfers(transfers.get, transfers.send);
    addCompare(transfers.getLoop);
    addSendChanges(transfers.sendChanges);
    addCommand(ids::cmd::AddItem, [this] { runDialog(true); }, free);
    addCommand(ids::cmd::ModifyItem, [this] { runDialog(false); }, free);
    addCommand(ids::cmd::ModifyItemAlt, [this] { runDialog(false); }, free);
    addCommand(ids::cmd::Clear, [this] { clearLines(); }, free);
    addCommand(ids::cmd::Renumber, [this] { renumber(); }, free);
    addDisabled(ids::cmd::Check);
}
