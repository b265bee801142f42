#include "memoryview.h"

#include "ids.h"
#include "interaction.h"
#include "memoryeditdialog.h"
#include "memoryedit.h"
#include "memoryfile.h"
#include "memorytransfer.h"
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
    addCommand(ids::cmd::SelectScan, [this, handler = std::move(handler)] { handler(lines().selected()); },
               [this] { return linkFree(); });
}

std::string TMemView::fileText() const
{
    return MemoryFileText(lines(), FormatOf(rx()));
}

void TMemView::load(const std::string &bytes)
{
    ProgressDialogs windows(this, rx());
    windows.showNotice("Opening memory bank file...");
    LoadMemoryText(bytes, lines(), state(), FormatOf(rx()), questions(), 0, QFileInfo(filePath()).fileName().toStdString());
    windows.closeNotice();
}

bool TMemView::sendAllowed()
{
    return MemorySendAllowed(lines(), state(), rx(), questions());
}

void TMemView::doubleClicked(int index)
{
    Q_UNUSED(index);
    TuneToChannel(lines(), rx());
}

void TMemView::runDialog(bool addMode)
{
    std::optional<ChannelEdit> edit = addMode ? PrepareMemoryAdd(lines(), rx()) : PrepareMemoryModify(lines(), rx());
    if (!edit)
        return;
    const LineFormat format = FormatOf(rx());
    MemoryDialogHost host = MemoryEditHost(lines(), state(), format, addMode);
    const auto store = host.store;
    host.store = [this, store](const MemoryChannelInfo &record) {
        store(record);
        syncModified();
    };
    TMemEditDialog dialog(this, edit->caption, edit->record, addMode, rx(), std::move(host));
    if (ui::RunModal(dialog) != ui::idOk)
        return;
    if (addMode)
        FinishMemoryAdd(lines(), state(), edit->record, format);
    else
        FinishMemoryModify(lines(), state(), edit->record, format);
}
