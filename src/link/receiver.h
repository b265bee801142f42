// Program-wide receiver-link state: the settings line arrays, the model and its
// limits, the command channel and the session that leases it, and the tool-bar
// state that the receiver controls drive. One object per run, owned by tarvexApp;
// tests build their own and point its channel at the simulator.
#pragma once

#include "commandchannel.h"
#include "linkbusyguard.h"
#include "linksession.h"
#include "operationstate.h"
#include "receivermodel.h"
#include "receivervalues.h"
#include "receiverprofile.h"
#include "settingsfile.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace ui {
class Questions;
}

class Receiver : public QObject
{
    Q_OBJECT
public:
    explicit Receiver(QObject *parent = nullptr);

    CommandChannel channel;
    // Who talks on the channel: one conversation at a time, each holding its lease.
    LinkSession session{channel};

    LineArray SettingsLines;
    LineArray CommentLines;

    ReceiverModel model = rmZELKAN;
    std::string ModelName = "ZELKAN";
    std::string SectionName;  // "[ZELKAN]"
    ModelLimits limits;

    // A long conversation (a transfer, a comparison, a settings command) holds the
    // line: the others are refused. Read-only: only a lease sets it.
    bool LinkBusy() const { return session.linkBusy(); }
    // The running operation, the poll, the abort request: the session's.
    OperationState &operation() { return session.operation(); }
    const OperationState &operation() const { return session.operation(); }
    // The receiver's auto mode as the program last set or read it: 1 on, 0 off.
    int16_t AutoMode() const { return m_autoModeValue; }
    void setAutoMode(int16_t mode) { m_autoModeValue = mode; }
    // What the last "RX" said; empty after one that went unanswered.
    ReceiverStatus Status;
    // A transfer or comparison holds the line and its report tells the user about a held
    // line; the window shows the held line only for everything else. It ends with the
    // lease, however the conversation ends.
    bool transferReportsHeldLine() const
    {
        return session.holder() == Conversation::Transfer || session.holder() == Conversation::Compare;
    }

    // Who answers the boxes about settings and the port (the MDI client's). The link
    // only keeps them for the layers above; none: nobody is asked.
    ui::Questions *messageQuestions() const { return m_messageQuestions; }
    void setMessageQuestions(ui::Questions *questions) { m_messageQuestions = questions; }

    // Chooses the model from its name: sets ModelName and model.
    void setModel(std::string_view name);
    // What the model has (a model name that is neither receiver: the default model's).
    const ReceiverProfile &profile() const { return ProfileOrDefault(model); }

    // FindValue on SettingsLines in SectionName; on failure reports
    // "Failed to find '%s' in section %s" / "ERROR: Initial Values File" by failed().
    int FindSetting(std::string_view key, std::string &text);
    int FindSetting(std::string_view key, int16_t &number);

    // SectionName, "port", "baud", "delimiter", the model's limits and, for the
    // ZELKAN, "handshake", into channel.settings(), in that order.
    void LoadCommSettings();

    // The two text fields of the tool bar.
    const std::string &ReceiverPane() const { return m_receiverPane; }
    const std::string &ActivityPane() const { return m_activityPane; }
    void setReceiverPane(std::string text);
    void setActivityPane(std::string text);
    // Both at once, with one change signal.
    void setPanes(std::string receiver, std::string activity);

    // Toggle buttons of the tool bar by command id (204, 210, 211, 212): down or up.
    bool buttonDown(int command) const;
    void setButtonDown(int command, bool down);

Q_SIGNALS:
    void panesChanged();
    void buttonChanged(int command, bool down);
    // A failure for the user: a setting missing from quorlin.ini, and every failure of
    // the channel (the port did not open, the line was lost).
    void failed(const LinkMessage &message);

private:
    int16_t m_autoModeValue = 0;
    std::string m_receiverPane;
    std::string m_activityPane;
    bool m_sonvira = false, m_attenuator = false, m_monitor = false, m_autoMode = false;
    ui::Questions *m_messageQuestions = nullptr;
};
