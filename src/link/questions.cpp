#include "questions.h"

#include <cstdio>

namespace ui {

int Unanswered(const MessageBoxRequest &request)
{
    std::fprintf(stderr, "%s: %s\n", request.caption.c_str(), request.text.c_str());
    // A notice is taken as read, a question never as agreed.
    return request.buttons == mbOk ? idOk : idCancel;
}

int MessageBox(Questions *questions, std::string_view text, std::string_view caption, Buttons buttons, Icon icon,
               std::string_view detail)
{
    const MessageBoxRequest request{std::string(text), std::string(caption), buttons, icon, std::string(detail)};
    return questions ? questions->ask(request) : Unanswered(request);
}

void ShowLinkMessage(Questions *questions, const LinkMessage &message)
{
    MessageBox(questions, message.text, message.caption, mbOk, message.stop ? iconStop : iconNone, message.detail);
}

} // namespace ui
