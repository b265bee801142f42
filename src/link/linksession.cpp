#include "linksession.h"

#include "commandchannel.h"

#include <QTimer>

bool KeepsLinkBusy(Conversation conversation)
{
    switch (conversation) {
    case Conversation::Transfer:
    case Conversation::Compare:
    case Conversation::Settings:
        return true;
    default:
        return false;
    }
}

LinkLease::LinkLease(LinkLease &&other) noexcept
    : m_session(std::exchange(other.m_session, nullptr))
    , m_cancel(std::move(other.m_cancel))
{
}

LinkLease &LinkLease::operator=(LinkLease &&other) noexcept
{
    if (this != &other) {
        release();
        m_session = std::exchange(other.m_session, nullptr);
        m_cancel = std::move(other.m_cancel);
    }
    return *this;
}

void LinkLease::release()
{
    if (LinkSession *session = std::exchange(m_session, nullptr))
        session->release();
    m_cancel.reset();
}

LinkSession::LinkSession(CommandChannel &channel, QObject *parent)
    : QObject(parent)
    , m_channel(channel)
{
}

bool LinkSession::occupied() const
{
    return m_holder != Conversation::None || m_channel.inWait();
}

LinkLease LinkSession::take(Conversation conversation)
{
    if (conversation == Conversation::None || occupied())
        return {};
    const bool wasBusy = linkBusy();
    m_holder = conversation;
    m_cancel = std::make_shared<bool>(false);
    Q_EMIT leaseChanged(m_holder);
    if (linkBusy() != wasBusy)
        Q_EMIT linkBusyChanged(linkBusy());
    return LinkLease(this, m_cancel);
}

void LinkSession::release()
{
    const bool wasBusy = linkBusy();
    m_holder = Conversation::None;
    m_cancel.reset();
    Q_EMIT leaseChanged(m_holder);
    if (linkBusy() != wasBusy)
        Q_EMIT linkBusyChanged(linkBusy());
    if (!m_waiting.empty() && !m_runScheduled) {
        m_runScheduled = true;
        QTimer::singleShot(0, this, &LinkSession::runWaiting);
    }
}

void LinkSession::whenFree(QObject *context, std::function<void()> conversation)
{
    if (!occupied() && m_waiting.empty()) {
        conversation();
        return;
    }
    m_waiting.push_back({context, std::move(conversation)});
    // Held: the release runs it. Only a wait below: the event loop tries again.
    if (m_holder == Conversation::None && !m_runScheduled) {
        m_runScheduled = true;
        QTimer::singleShot(0, this, &LinkSession::runWaiting);
    }
}

void LinkSession::runWaiting()
{
    m_runScheduled = false;
    // One at a time, in the order they came; each may take the lease and wait.
    while (!m_waiting.empty() && !occupied()) {
        Waiting next = std::move(m_waiting.front());
        m_waiting.erase(m_waiting.begin());
        if (next.context)
            next.conversation();
    }
    // A wait below still runs (this ran inside it): try again once it ends.
    if (!m_waiting.empty() && m_holder == Conversation::None && !m_runScheduled) {
        m_runScheduled = true;
        QTimer::singleShot(20, this, &LinkSession::runWaiting);
    }
}

bool LinkSession::takeStep(LinkLease &step)
{
    step = take(Conversation::Operation);
    return step || m_holder == Conversation::Operation;
}

void LinkSession::cancel()
{
    if (m_cancel)
        *m_cancel = true;
}
