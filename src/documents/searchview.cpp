#include "searchview.h"

#include "interaction.h"
#include "receiver.h"
#include "searcheditdialog.h"
#include "searchedit.h"
#include "searchfile.h"
#include "searchtransfer.h"
#include "sendchanges.h"

TSchView::TSchView(Receiver &rx, QWidget *parent)
    : RecordListView(dkSearch, rx, {SearchGet, SearchSend, SearchSendChanges, SearchGetLoop}, parent)
{
}

std::string TSchView::fileText() const
{
    return SearchFileText(lines());
}

void TSchView::load(const std::string &bytes)
{
    LoadSearchText(bytes, lines(), state(), FormatOf(rx()), questions(), 0);
}

void TSchView::runDialog(bool addMode)
{
    std::optional<BankEdit> edit = addMode ? PrepareSearchAdd(lines(), rx()) : PrepareSearchModify(lines(), rx());
    if (!edit)
        return;
    TSchEditDialog dialog(this, edit->caption, edit->record, rx());
    if (ui::RunModal(dialog) != ui::idOk)
        return;
    const LineFormat format = FormatOf(rx());
    if (addMode)
        FinishSearchAdd(lines(), state(), edit->record, format);
    else
        FinishSearchModify(lines(), state(), edit->record, format);
}
