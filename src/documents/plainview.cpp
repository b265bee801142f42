/*
 * Keeps text as one list entry per line, without parsing any fields. Loading splits the bytes at
 * newlines and saving joins the entries again, while add and modify pass a single entry through an
 * input dialog. An accepted edit selects its line and sets the dirty flag; Cancel leaves the list
 * alone.
 */
#include "plainview.h"

#include "ids.h"
#include "inputdialog.h"
#include "interaction.h"
#include "odlistbox.h"
#include "receiver.h"

namespace {
constexpr int LineBuffer = 80;
}

TPlainLinesView::TPlainLinesView(DocKind kind, Receiver &rx, QWidget *parent)
    : TListView(kind, rx, parent)
{
    addDisabled(ids::cmd::Clear);
    addCommand(ids::cmd::ModifyItem, [this] { modifyLine(); }, [this] { return linkFree(); });
    addCommand(ids::cmd::ModifyItemAlt, [this] { modifyLine(); }, [this] { return linkFree(); });
}

std::string TPlainLinesView::fileText() const
{
    std::string text;
    for (int i = 0; i < list().count(); ++i)
        text += list().text(i) + '\n';
    return text;
}

void TPlainLinesView::load(const std::string &bytes)
{
    std::size_t start = 0;
    // A final newline adds no empty entry, but blank lines inside the text are kept: "a\r\n\nb\n"
    // gives "a", "" and "b".
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos)
            end = bytes.size();
        std::string line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        list().append(line);
        start = end + 1;
    }
}

void TPlainLinesView::doubleClicked(int index)
{
    Q_UNUSED(index);
    modifyLine();
}

void TPlainLinesView::addLine()
{
    if (!linkFree())
        return;
    // A negative focus becomes 0, so the first line can be added to an empty list.
    const int at = std::max(0, list().focus());
    std::string text;
    TInputDialog dialog(this, "Add Item", "", text, LineBuffer);
    if (ui::RunModal(dialog) != ui::idOk)
        return;
    list().clearSelection();
    list().insert(at, text);
    list().select(at);
    setDirtyFlag(1);
}

void TPlainLinesView::modifyLine()
{
    const int at = list().focus();
    // A double-click arrives here directly, so the link and the focus range are tested again.
    if (!linkFree() || at < 0 || at >= list().count())
        return;
    std::string text = list().text(at);
    TInputDialog dialog(this, "Modify Item", "Edit the line of text", text, LineBuffer);
    if (ui::RunModal(dialog) != ui::idOk)
        return;
    list().setText(at, text);
    list().select(at);
    setDirtyFlag(1);
}
