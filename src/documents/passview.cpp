#include "passview.h"

#include "ids.h"
#include "odlistbox.h"

TPassView::TPassView(Receiver &rx, QWidget *parent)
    : TPlainLinesView(dkPass, rx, parent)
{
    addDisabled(ids::cmd::Check);
    addDisabled(ids::cmd::Renumber);
    addDisabled(ids::cmd::AddItem);
}

void TPassView::linesEdited(Edit edit)
{
    if (edit == Edit::Delete) {
        list().clearSelection();
        list().select(0);
    }
}
