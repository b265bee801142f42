// Carries out rigctld requests on the receiver (rigctlprotocol.h has the protocol).
// Frequency and mode are read with RefreshStatus and set through the tune command line,
// with the frequency in ten digits of hertz as the memory view's tune sends it: the tune
// dialog's "%lg" keeps only six digits, and a client that sets 145.5125 MHz must read
// back what it set.
//
//   > F 145512500        RX, AT, "RF0145512500 ST12500 MD1 AT0", RX      < RPRT 0
//
// A request talks to the receiver only with the session's lease: not while another
// conversation holds it (a transfer, a direct control, a settings dialog; a request
// that comes inside one's wait would take its reply away) and not while a search or
// scan runs. Sets are then refused with RPRT -9; gets answer the last frequency and
// mode seen, from the pane or the last hit.
#pragma once

#include "linksession.h"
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

    // True while the receiver may be talked to.
    bool linkFree() const;

private:
    RigctlReply getStatus(bool mode);
    RigctlReply setFrequency(const std::string &text);
    RigctlReply setMode(const std::string &name, const std::string &passband);
    RigctlReply tune(int64_t hz, int modeDigit);
    RigctlReply getLevel(const std::string &name);
    RigctlReply getVfoInfo(const std::string &vfo);
    // The request's lease; empty while the line is taken or an operation runs.
    LinkLease lease();
    void note(const PaneStatus &status);
    std::vector<int64_t> settingsSteps() const;

    Receiver &m_rx;
    PaneStatus m_last;
    std::optional<int> m_level;  // the last level seen: "LM" reply or a hit's "LC"
};
