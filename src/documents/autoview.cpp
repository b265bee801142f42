#include "autoview.h"

#include "ids.h"

TAutoView::TAutoView(Receiver &rx, QWidget *parent)
    : TPlainLinesView(dkAuto, rx, parent)
{
    addCommand(ids::cmd::AddItem, [this] { addLine(); }, [this] { return linkFree(); });
}
