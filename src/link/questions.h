// How the logic asks the user: confirmations, warnings and notices as message-box
// requests. The logic draws nothing; whoever calls it hands the Questions that answer
// (a window's message boxes, a test's recorder), as it hands the windows that show
// progress. Two callers handed two Questions each get their own boxes.
#pragma once

#include "linkmessage.h"

#include <string>
#include <string_view>

namespace ui {

enum Buttons { mbOk, mbOkCancel, mbYesNo, mbYesNoCancel };
enum Icon { iconNone, iconStop, iconExclamation, iconInformation, iconQuestion };
enum Answer { idOk = 1, idCancel = 2, idYes = 6, idNo = 7 };

struct MessageBoxRequest {
    std::string text;
    std::string caption;
    Buttons buttons = mbOk;
    Icon icon = iconNone;
    std::string detail;  // the system's reason, shown below the text
};

// Who answers the questions of one caller.
class Questions
{
public:
    virtual ~Questions() = default;
    // Returns the answer (idOk, idCancel, idYes, idNo).
    virtual int ask(const MessageBoxRequest &request) = 0;
};

// Asks `questions` and returns the answer (idOk, idCancel, idYes, idNo). With none, the
// box is written to standard error: a notice (mbOk) gets OK, a question Cancel, since
// nobody agreed.
int MessageBox(Questions *questions, std::string_view text, std::string_view caption, Buttons buttons = mbOk,
               Icon icon = iconNone, std::string_view detail = {});
// A failure the link reported, as its message box.
void ShowLinkMessage(Questions *questions, const LinkMessage &message);

// The answer when nobody can be asked, as above: written to standard error.
int Unanswered(const MessageBoxRequest &request);

} // namespace ui
