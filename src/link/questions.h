// How the logic asks the user: confirmations, warnings and notices as message-box
// requests. The logic draws nothing; it hands each request to the Questions the program
// installed at start (the windows' message boxes), or to a handler a test set.
#pragma once

#include "linkmessage.h"

#include <functional>
#include <string>
#include <string_view>

class QObject;

namespace ui {

enum Buttons { mbOk, mbOkCancel, mbYesNo, mbYesNoCancel };
enum Icon { iconNone, iconStop, iconExclamation, iconInformation, iconQuestion };
enum Answer { idOk = 1, idCancel = 2, idYes = 6, idNo = 7 };

struct MessageBoxRequest {
    QObject *owner = nullptr;  // the window it belongs to; none: the box has no owner
    std::string text;
    std::string caption;
    Buttons buttons = mbOk;
    Icon icon = iconNone;
    std::string detail;  // the system's reason, shown below the text
};

// Who answers the questions: the message boxes of the windows, installed by the program.
class Questions
{
public:
    virtual ~Questions() = default;
    // Returns the answer (idOk, idCancel, idYes, idNo).
    virtual int ask(const MessageBoxRequest &request) = 0;
};

// Installs the one that answers; returns the previous one. Without any, a box is written
// to standard error: a notice (mbOk) gets OK, a question Cancel, since nobody agreed.
Questions *setQuestions(Questions *questions);

// Shows a message box and returns the answer (idOk, idCancel, idYes, idNo).
int MessageBox(QObject *owner, std::string_view text, std::string_view caption, Buttons buttons = mbOk,
               Icon icon = iconNone, std::string_view detail = {});
// A failure the link reported, as its message box.
void ShowLinkMessage(QObject *owner, const LinkMessage &message);

// Tests: answers every box instead of the installed Questions. Replaces the handler;
// returns the previous one. An empty handler gives the boxes back to the Questions.
using MessageBoxHandler = std::function<int(const MessageBoxRequest &)>;
MessageBoxHandler setMessageBoxHandler(MessageBoxHandler handler);

} // namespace ui
