// The program's seams to the user: the windows' message boxes, which also answer the
// logic's questions (questions.h), modal dialogs, help requests and control ids.
// Everything goes through these functions so that tests can record and answer each box,
// drive each dialog and see each help request.
#pragma once

#include "questions.h"

#include <QPointer>

#include <functional>
#include <string>
#include <string_view>

class QDialog;
class QWidget;

namespace ui {

// A box a window shows: the logic's request and the window it belongs to.
struct WindowBoxRequest : MessageBoxRequest {
    QWidget *owner = nullptr;  // none: a box of no window
};

// The message boxes of one window, as the Questions the window hands the logic it
// calls. The boxes are owned by `owner`; once it is gone, by no window.
class WindowQuestions final : public Questions
{
public:
    explicit WindowQuestions(QWidget *owner = nullptr);
    int ask(const MessageBoxRequest &request) override;

private:
    QPointer<QWidget> m_owner;
};

// A window's own message box, owned by `owner` (NoWindow: of no window).
inline constexpr QWidget *NoWindow = nullptr;
int MessageBox(QWidget *owner, std::string_view text, std::string_view caption, Buttons buttons = mbOk,
               Icon icon = iconNone, std::string_view detail = {});

// Tests: answers every box a window would show, in front of the real box. Replaces the
// handler; returns the previous one. An empty handler brings the real boxes back.
using MessageBoxHandler = std::function<int(const WindowBoxRequest &)>;
MessageBoxHandler setMessageBoxHandler(MessageBoxHandler handler);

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
