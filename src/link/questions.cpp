#include "questions.h"

#include <cstdio>
#include <utility>

namespace ui {
namespace {

MessageBoxHandler &handler()
{
    static MessageBoxHandler installed;
    return installed;
}

Questions *&questions()
{
    static Questions *installed = nullptr;
    return installed;
}

// Nobody can answer: a notice is taken as read, a question never as agreed.
int unanswered(const MessageBoxRequest &request)
{
    std::fprintf(stderr, "%s: %s\n", request.caption.c_str(), request.text.c_str());
    return request.buttons == mbOk ? idOk : idCancel;
}

} // namespace

Questions *setQuestions(Questions *installed)
{
    return std::exchange(questions(), installed);
}

int MessageBox(QObject *owner, std::string_view text, std::string_view caption, Buttons buttons, Icon icon,
               std::string_view detail)
{
    const MessageBoxRequest request{owner, std::string(text), std::string(caption), buttons, icon,
                                    std::string(detail)};
    if (handler())
        return handler()(request);
    return questions() ? questions()->ask(request) : unanswered(request);
}

void ShowLinkMessage(QObject *owner, const LinkMessage &message)
{
    MessageBox(owner, message.text, message.caption, mbOk, message.stop ? iconStop : iconNone, message.detail);
}

MessageBoxHandler setMessageBoxHandler(MessageBoxHandler installed)
{
    return std::exchange(handler(), std::move(installed));
}

} // namespace ui
