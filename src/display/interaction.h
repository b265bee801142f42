// The program's seams to the user: the message boxes behind the logic's questions
// (questions.h), modal dialogs, help requests and control ids. Everything goes through
// these functions so that tests can record and answer each box, drive each dialog and
// see each help request.
#pragma once

#include "questions.h"

#include <functional>
#include <string>
#include <string_view>

class QDialog;
class QObject;
class QWidget;

namespace ui {

// The window a box belongs to, from an owner kept as a QObject (the logic keeps its
// owners without knowing widgets); none when it is no widget.
QWidget *WindowOf(QObject *owner);

// The windows' message boxes, as the logic's Questions; the program installs them at
// start (setQuestions).
Questions &MessageBoxes();

// Runs a dialog modally: idOk when it was accepted, idCancel otherwise.
using ModalHandler = std::function<int(QDialog &)>;
int RunModal(QDialog &dialog);
ModalHandler setModalHandler(ModalHandler handler);

// Work that may take long (reading a file from a slow source), as steps. Each step
// keeps the window alive; once the work has taken ProgressDelayMs, a window with the
// text, a bar and Cancel shows how far it is. Until then user input waits, so that
// nothing else starts in the middle of the work; afterwards the window is modal.
inline constexpr int ProgressDelayMs = 500;
// done and total in bytes; total -1 when unknown (the bar then only moves). False once
// the user cancelled. The window goes with the last copy of the step.
using ProgressStep = std::function<bool(long long done, long long total)>;
ProgressStep StartProgress(QWidget *owner, std::string_view text, std::string_view caption);

// Tests: called instead of the window for each step once it would be shown; false
// cancels. An empty handler restores the window.
struct ProgressRequest {
    QWidget *owner = nullptr;
    std::string text;
    std::string caption;
    long long done = 0;
    long long total = -1;
};
using ProgressHandler = std::function<bool(const ProgressRequest &)>;
ProgressHandler setProgressHandler(ProgressHandler handler);

// Help: "quorlin.hlp" at a context number (a dialog's own id), owned by a window.
struct HelpRequest {
    QWidget *owner = nullptr;
    std::string file;  // "quorlin.hlp", "BRINDAL.HLP", or empty for "Using help"
    int context = 0;   // 0: the file's contents
};
using HelpHandler = std::function<bool(const HelpRequest &)>;
bool OpenHelp(QWidget *owner, int context);  // quorlin.hlp at context
bool OpenHelpFile(const HelpRequest &request);
HelpHandler setHelpHandler(HelpHandler handler);

// F1 in a window does what its Help button (id 998) does; a window without one opens
// the page set here. Windows of neither kind leave F1 to their own shortcuts (the main
// window's Help Contents).
void SetHelpContext(QWidget *window, int context);
// The F1 handling, once for the application; SetControlId of a Help button and
// SetHelpContext install it.
void InstallHelpKey();
// The page SetHelpContext gave `widget`'s window; 0 when none.
int HelpContextOf(const QWidget *widget);

// Controls carry their fixed id so that code and tests find them by number.
void SetControlId(QWidget *control, int id);
int ControlId(const QWidget *control);  // -1 when none
QWidget *FindControlWidget(const QWidget *root, int id);
template<class T>
T *FindControl(const QWidget *root, int id)
{
    return dynamic_cast<T *>(FindControlWidget(root, id));
}

} // namespace ui
