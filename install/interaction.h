// The installer's seams to the user: message boxes, modal dialogs, the help viewer and
// control ids. Everything goes through here so that tests can answer each box, drive
// each dialog and see each help request without anyone at the screen.
#pragma once

#include <functional>
#include <string>
#include <string_view>

class QDialog;
class QWidget;

namespace inst {

enum Buttons { mbOk, mbOkCancel };
enum Icon { iconNone, iconStop, iconExclamation, iconInformation };
enum Answer { idOk = 1, idCancel = 2 };

struct MessageBoxRequest {
    QWidget *owner = nullptr;
    std::string text;
    std::string caption;
    Buttons buttons = mbOk;
    Icon icon = iconNone;
};

// A text of more lines than this is shown in a scrolling box.
inline constexpr int LongMessageLines = 20;

using MessageBoxHandler = std::function<int(const MessageBoxRequest &)>;
int MessageBox(QWidget *owner, std::string_view text, std::string_view caption,
               Buttons buttons = mbOk, Icon icon = iconNone);
// Replaces the handler and returns the previous one; an empty handler restores the default.
MessageBoxHandler setMessageBoxHandler(MessageBoxHandler handler);

// Runs a dialog modally: idOk when it was accepted, idCancel otherwise.
using ModalHandler = std::function<int(QDialog &)>;
int RunModal(QDialog &dialog);
ModalHandler setModalHandler(ModalHandler handler);

// Shows a help file of the installer ("INSTALL.HLP") at its index.
using HelpHandler = std::function<bool(QWidget *owner, const std::string &file)>;
bool OpenHelp(QWidget *owner, const std::string &file);
HelpHandler setHelpHandler(HelpHandler handler);

void SetControlId(QWidget *control, int id);
int ControlId(const QWidget *control);  // -1 when none
QWidget *FindControlWidget(const QWidget *root, int id);
template<class T>
T *FindControl(const QWidget *root, int id)
{
    return dynamic_cast<T *>(FindControlWidget(root, id));
}
} // namespace inst
