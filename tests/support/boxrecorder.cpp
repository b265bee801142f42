/*
 * Installs one message box handler that stores each request and returns a queued or default
 * answer; the watch overloads turn failed signals into boxes.
 */
#include "boxrecorder.h"

#include "receiver.h"

// The handler captures this and is installed before m_boxes and m_answers are constructed, so it
// must not run until the constructor ends.
BoxRecorder::BoxRecorder()
    : m_previous(ui::setMessageBoxHandler([this](const ui::MessageBoxRequest &request) {
        m_boxes.push_back(request);
        if (!m_answers.empty()) {
            const int id = m_answers.front();
            m_answers.pop_front();
            return id;
        }
        return request.buttons == ui::mbYesNo || request.buttons == ui::mbYesNoCancel ? int(ui::idYes)
                                                                                       : int(ui::idOk);
    }))
{
}

BoxRecorder::~BoxRecorder()
{
    // Nested recorders must end in reverse order, as each puts back the handler it found.
    ui::setMessageBoxHandler(std::move(m_previous));
}

std::vector<std::string> BoxRecorder::texts() const
{
    std::vector<std::string> out;
    for (const auto &box : m_boxes)
        out.push_back(box.text);
    return out;
}

void BoxRecorder::watch(CommandChannel &channel)
{
    QObject::connect(&channel, &CommandChannel::failed, &m_context,
                     [](const LinkMessage &message) { ui::ShowLinkMessage(nullptr, message); });
}

void BoxRecorder::watch(Receiver &rx)
{
    QObject::connect(&rx, &Receiver::failed, &m_context,
                     [](const LinkMessage &message) { ui::ShowLinkMessage(nullptr, message); });
}
