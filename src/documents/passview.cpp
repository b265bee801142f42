#include "passview.h"

#include "ids.h"
#include "interaction.h"
#include "passedit.h"
#include "passeditdialog.h"
#include "passfile.h"
#include "passtransfer.h"
#include "receiver.h"
#include "sendchanges.h"

TPassView::TPassView(Receiver &rx, QWidget *parent)
    : ListView(dkPass, rx, parent)
{
    const auto free = [this] { return linkFree(); };
    addTransfers(PassGet, PassSend);
    addSendChanges(PassSendChanges);
    addCommand(ids::cmd::ModifyItem, [this] { modify(); }, free);
    addCommand(ids::cmd::ModifyItemAlt, [this] { modify(); }, free);
    addDisabled(ids::cmd::Clear);
    addDisabled(ids::cmd::AddItem);
    addDisabled(ids::cmd::Check);
    addDisabled(ids::cmd::Renumber);
}

std::string TPassView::fileText() const
{
    return PassFileText(lines());
}

void TPassView::load(const std::string &bytes)
{
    LoadPassText(bytes, lines(), state(), FormatOf(rx()), questions(), 0);
}

void TPassView::doubleClicked(int index)
{
    Q_UNUSED(index);
    modify();
}

bool TPassView::insertPasted(std::string_view text)
{
    return PastePassesTelling(lines(), state(), rx(), text, questions());
}

void TPassView::linesEdited(Edit edit)
{
    if (edit == Edit::Delete)
        RealignBanksTelling(lines(), state(), questions());
}

void TPassView::modify()
{
    std::optional<PassEdit> edit = PreparePassModify(lines(), rx());
    if (!edit)
        return;
    TPassEditDialog dialog(this, edit->title, edit->record, rx());
    if (ui::RunModal(dialog) != ui::idOk)
        return;
    FinishPassModify(lines(), state(), edit->record, FormatOf(rx()));
}
