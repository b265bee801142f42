#include "printcommands.h"

#include "appprinter.h"
#include "commandtable.h"
#include "documentmanager.h"
#include "ids.h"
#include "listview.h"
#include "mdichild.h"
#include "listbox.h"
#include "printout.h"

namespace {

// The caption as the window shows it, without the modified mark.
QString captionOf(DocumentManager &docs, ListView &view)
{
    if (const tarvexMDIChild *child = docs.windowOf(&view)) {
        QString title = child->windowTitle();
        return title.remove(QStringLiteral("[*]"));
    }
    return view.windowTitleText();
}

} // namespace

void AddPrintCommands(CommandTable &table, DocumentManager &docs, AppPrinter &printer, QWidget *owner)
{
    // Enabled for an active document window whether or not a printer is installed:
    // without one the job is written to a PDF file.
    const auto hasWindow = [&docs] { return docs.activeView() != nullptr; };
    table.add(ids::cmd::Print, [&docs, &printer, owner] {
        ListView *view = docs.activeView();
        if (!view)
            return;
        APXPrintOut printout(captionOf(docs, *view), view->lines(), view->list().font());
        printer.print(owner, printout);
    }, hasWindow);
    table.add(ids::cmd::PrintSetup, [&printer, owner] { printer.setup(owner); }, hasWindow);
}
