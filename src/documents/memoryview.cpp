#include "memoryview.h"

#include "ids.h"
#include "interaction.h"
#include "memoryeditdialog.h"
#include "memoryedit.h"
#include "memoryfile.h"
#include "memorytransfer.h"
#include "listbox.h"
#include "progressdialogs.h"
#include "sendchanges.h"
#include "receiver.h"

#include <QFileInfo>

TMemView::TMemView(Receiver &rx, QWidget *parent)
    : RecordListView(dkMemory, rx, {MemoryGet, MemorySend, MemorySendChanges, MemoryGetLoop}, parent)
{
}

void TMemView::setSelectScan(std::function<void(const std::vector<int> &)> handler)
{
    if (!handler) {
        commandTable().remove(ids::cmd::SelectScan);
        return;
    }
    addCommand(ids::cmd::SelectScan, [this, handler = std::move(handler)] { handler(list().selected()); },
               [this] { return linkFree(); });
}

std::string TMemView::fileText() const
{
    return MemoryFileText(list(), FormatOf(rx()));
}

void TMemView::load(const std::string &bytes)
{
    ProgressDialogs windows(this, rx());
    windows.showNotice("Opening memory bank file...");
    LoadMemoryText(bytes, list(), state(), FormatOf(rx()), questions(), 0, QFileInfo(filePath()).fileName().toStdString());
    windows.closeNotice();
}

bool TMemView::sendAllowed()
{
    return MemorySendAllowed(list(), state(), rx(), questions());
}

void TMemView::doubleClicked(int index)
{
    Q_UNUSED(index);
    TuneToChannel(list(), rx());
}

void TMemView::runDialog(bool addMode)
{
    std::optional<ChannelEdit> edit = addMode ? PrepareMemoryAdd(list(), rx()) : PrepareMemoryModify(list(), rx());
    if (!edit)
        return;
    const LineFormat format = FormatOf(rx());
    MemoryDialogHost host = MemoryEditHost(list(), state(), format, addMode);
    const auto store = host.store;
    host.store = [this, store](const MemoryChannelInfo &record) {
        store(record);
        syncModified();
    };
    TMemEditDialog dialog(this, edit->caption, edit->record, addMode, rx(), std::move(host));
    if (ui::RunModal(dialog) != ui::idOk)
        return;
    if (addMode)
        FinishMemoryAdd(list(), state(), edit->record, format);
    else
        FinishMemoryModify(list(), state(), edit->record, format);
}
