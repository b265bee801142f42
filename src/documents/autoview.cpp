#include "autoview.h"

#include "autotransfer.h"
#include "documentfile.h"
#include "ids.h"
#include "inputdialog.h"
#include "interaction.h"
#include "receiver.h"
#include "sendchanges.h"

#include <climits>

namespace {
constexpr int AddBuffer = 80;
// Modify lets the line grow by this much.
constexpr int ModifyRoom = 80;
const char *const DialogCaption = "Modify/Add Item";
const char *const ModifyPrompt = "Edit the line of text";
} // namespace

TAutoView::TAutoView(Receiver &rx, QWidget *parent)
    : ListView(dkAuto, rx, parent)
{
    state().NotChecked = 1;
    const auto free = [this] { return linkFree(); };
    const auto uncheckedAndFree = [this] { return linkFree() && unchecked(); };
    addTransfers(AutoGet, AutoSend);
    addSendChanges(AutoSendChanges);
    addCommand(ids::cmd::Check, [this] { AutoCheck(lines(), state(), this->rx(), questions()); }, uncheckedAndFree);
    addCommand(ids::cmd::Renumber, [this] { AutoRenumber(lines(), state(), this->rx()); }, uncheckedAndFree);
    addCommand(ids::cmd::AddItem, [this] { addLine(); }, free);
    addCommand(ids::cmd::ModifyItem, [this] { modifyLine(); }, free);
    addCommand(ids::cmd::ModifyItemAlt, [this] { modifyLine(); }, free);
    addDisabled(ids::cmd::Clear);
}

bool TAutoView::unchecked() const
{
    // The cast is there to reach state() from a const method; the flag is just read.
    return const_cast<TAutoView *>(this)->state().NotChecked != 0;
}

std::string TAutoView::fileText() const
{
    std::string text;
    for (int i = 0; i < lines().count(); ++i)
        text += lines().text(i) + '\n';
    return text;
}

void TAutoView::load(const std::string &bytes)
{
    for (const std::string &line : SplitFileLines(bytes, INT_MAX))
        lines().append(line);
}

void TAutoView::afterLoad()
{
    state().NotChecked = 1;
}

void TAutoView::doubleClicked(int index)
{
    Q_UNUSED(index);
    modifyLine();
}

void TAutoView::linesEdited(Edit edit)
{
    Q_UNUSED(edit);
    state().NotChecked = 1;
}

void TAutoView::addLine()
{
    if (!linkFree() || lines().selected().size() != 1)
        return;
    std::string text;
    TInputDialog dialog(this, DialogCaption, "", text, AddBuffer);
    if (ui::RunModal(dialog) != ui::idOk)
        return;
    // After the focus line at the moment the dialog ends.
    const int focus = std::max(0, std::min(lines().focus(), lines().count() - 1));
    lines().clearSelection();
    lines().insert(focus + 1 <= lines().count() ? focus + 1 : lines().count(), text);
    lines().select(focus + 1);
    state().NotChecked = 1;
    setDirtyFlag(1);
}

void TAutoView::modifyLine()
{
    const int at = lines().focus();
    if (!linkFree() || lines().selected().size() != 1 || at < 0 || at >= lines().count())
        return;
    std::string text = lines().text(at);
    TInputDialog dialog(this, DialogCaption, ModifyPrompt, text, int(text.size()) + ModifyRoom);
    if (ui::RunModal(dialog) != ui::idOk)
        return;
    lines().setText(at, text);
    lines().select(at);
    state().NotChecked = 1;
    setDirtyFlag(1);
}
