#include "boxrecorder.h"

#include "receiver.h"

BoxRecorder::~BoxRecorder()
{
    for (const QPointer<Receiver> &rx : m_receivers) {
        if (rx && rx->messageQuestions() == this)
            rx->setMessageQuestions(nullptr);
    }
}

void BoxRecorder::answerFor(Receiver &rx)
{
    rx.setMessageQuestions(this);
    m_receivers.emplace_back(&rx);
}

int BoxRecorder::record(const ui::MessageBoxRequest &request, const QObject *owner)
{
    Box box;
    static_cast<ui::MessageBoxRequest &>(box) = request;
    box.owner = owner;
    m_boxes.push_back(box);
    if (!m_answers.empty()) {
        const int id = m_answers.front();
        m_answers.pop_front();
        return id;
    }
    return request.buttons == ui::mbYesNo || request.buttons == ui::mbYesNoCancel ? int(ui::idYes) : int(ui::idOk);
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
                     [this](const LinkMessage &message) { ui::ShowLinkMessage(this, message); });
}

void BoxRecorder::watch(Receiver &rx)
{
    QObject::connect(&rx, &Receiver::failed, &m_context,
                     [this](const LinkMessage &message) { ui::ShowLinkMessage(this, message); });
}
