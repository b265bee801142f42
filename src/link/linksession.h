// One conversation at a time on the command channel. Every conversation with the
// receiver (a direct control, a transfer, an operation step, a settings command, a
// network request, a poll tick) holds the session's lease for as long as it talks,
// its waits included. Whatever runs inside such a wait (a click, a network request,
// a timer tick) finds the lease taken: it is refused, skipped, or run once the
// holder has let go, never in the middle of another conversation.
//
//   LinkLease lease = rx.session.take(Conversation::Control);
//   if (!lease)
//       return;  // another conversation is on the line
#pragma once

#include "operationstate.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class CommandChannel;
class LinkSession;

enum class Conversation {
    None,
    Control,      // direct controls, the status refresh, start-up queries
    Transfer,     // Get from RX, Send to RX
    Compare,      // Compare with RX, the backup before a Send, the verify after it
    Operation,    // a search or scan step: start, skip, pass, stop
    Settings,     // expert options, password, power save, priority, bank erase, communications
    NetworkPort,  // a request of a network client
    Poll,         // a tick of the poll timer collecting hits
};

// The conversations that keep the editing and transfer commands away for their whole
// length (the link is busy), as a transfer always has; the short ones only keep other
// conversations off the line.
bool KeepsLinkBusy(Conversation conversation);

// The right to talk on the line, and a token that tells its holder to stop. Released
// when it goes out of scope, however the conversation ends. An empty lease (another
// conversation had the line) tests false.
class LinkLease
{
public:
    LinkLease() = default;
    LinkLease(LinkLease &&other) noexcept;
    LinkLease &operator=(LinkLease &&other) noexcept;
    LinkLease(const LinkLease &) = delete;
    LinkLease &operator=(const LinkLease &) = delete;
    ~LinkLease() { release(); }

    explicit operator bool() const { return m_session != nullptr; }
    // Someone asked the holder to stop (LinkSession::cancel): it ends at its next item.
    bool cancelled() const { return m_cancel && *m_cancel; }
    void release();

private:
    friend class LinkSession;
    LinkLease(LinkSession *session, std::shared_ptr<bool> cancel) : m_session(session), m_cancel(std::move(cancel)) {}

    LinkSession *m_session = nullptr;
    std::shared_ptr<bool> m_cancel;
};

class LinkSession final : public QObject
{
    Q_OBJECT
public:
    explicit LinkSession(CommandChannel &channel, QObject *parent = nullptr);

    // The lease at once, or an empty one while another conversation holds it or runs
    // a wait of the channel further down the stack.
    LinkLease take(Conversation conversation);
    // Runs `conversation` at once while the line is free; otherwise once the holder
    // has let go, from the event loop (never inside the holder's wait: waits nest, so
    // waiting for the lease inside one would hold up the very holder it waits for).
    // Dropped when `context` is gone by then.
    void whenFree(QObject *context, std::function<void()> conversation);

    // Who holds the lease (None while the line is free).
    Conversation holder() const { return m_holder; }
    // The line is in use or a wait runs: a new conversation now would cut into one.
    bool occupied() const;
    // A long conversation holds the lease (the link is busy): editing and transfer
    // commands are refused and shown disabled.
    bool linkBusy() const { return KeepsLinkBusy(m_holder); }

    // A step of the running search or scan (start, skip, pass, stop). Inside the wait
    // of the same operation's earlier step (Stop while Start waits) the lease is that
    // step's: `step` stays empty and the step goes on, and the operation's own run
    // counter ends the earlier one. False: another conversation has the line.
    bool takeStep(LinkLease &step);

    // Asks the holder to stop (its lease's token); nothing while the line is free.
    void cancel();
    bool cancelRequested() const { return m_cancel && *m_cancel; }

    // What the running search or scan does, the poll and the user's abort request.
    OperationState &operation() { return m_operation; }
    const OperationState &operation() const { return m_operation; }

Q_SIGNALS:
    // linkBusy() changed: menus and tool bar enable from it.
    void linkBusyChanged(bool busy);
    // The lease was taken or let go.
    void leaseChanged(Conversation holder);

private:
    friend class LinkLease;
    void release();
    void runWaiting();

    CommandChannel &m_channel;
    OperationState m_operation;
    Conversation m_holder = Conversation::None;
    std::shared_ptr<bool> m_cancel;
    struct Waiting {
        QPointer<QObject> context;
        std::function<void()> conversation;
    };
    std::vector<Waiting> m_waiting;
    bool m_runScheduled = false;
};
