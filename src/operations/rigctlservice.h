// Carries out rigctld requests on the receiver (rigctlprotocol.h has the protocol).
// Frequency and mode are read with RefreshStatus and set through the tune command line,
// with the frequency in ten digits of hertz as the memory view's tune sends it: the tune
// dialog's "%lg" keeps only six digits, and a client that sets 145.5125 MHz must read
// back what it set.
//
//   > F 145512500        RX, AT, "RF0145512500 ST12500 MD1 AT0", RX      < RPRT 0
//
// The receiver is only talked to while the program is otherwise quiet: not while
// LinkBusy is set or a search or scan runs (sets are refused with RPRT -9, gets answer
// the last frequency and mode seen, from the pane or the last hit), and not from inside
// another conversation's wait or a modal dialog, whose reply it would take away.
#pragma once

#include "rigctlprotocol.h"

#include <QObject>

#include <optional>

class Receiver;

class RigctlService final : public QObject
{
    Q_OBJECT
public:
    explicit RigctlService(Receiver &rx, QObject *parent = nullptr);

    RigctlReply execute(const RigctlRequest &request);

    // The event loop level at which the program is idle (1 inside QApplication::exec);
    // from a deeper level another conversation or a modal dialog is running.
    void setIdleLoopLevel(int level) { m_idleLevel = level; }
    // True while the receiver may be talked to.
    bool linkFree() const;

private:
    RigctlReply getStatus(bool mode);
    RigctlReply setFrequency(const std::string &text);
    RigctlReply setMode(const std::string &name, const std::string &passband);
    RigctlReply tune(int64_t hz, int modeDigit);
    RigctlReply getLevel(const std::string &name);
    RigctlReply getVfoInfo(const std::string &vfo);
    RigctlReply run(const RigctlRequest &request);
    void note(const PaneStatus &status);
    std::vector<int64_t> settingsSteps() const;

    Receiver &m_rx;
    PaneStatus m_last;
    std::optional<int> m_level;  // the last level seen: "LM" reply or a hit's "LC"
    int m_idleLevel = 0;
};
