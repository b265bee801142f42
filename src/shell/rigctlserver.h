// The rigctld-compatible network port: logging, satellite-tracking and digital-mode
// programs read and set the receiver's frequency and mode over TCP (rigctlservice.h
// carries the requests out). Bound to 127.0.0.1 only, because the protocol has no
// authentication; off unless the settings turn it on.
//
// Requests of all clients are carried out one line at a time, in turn; a line that
// waits for the receiver lets the window run, and the others wait in their sockets.
// A line longer than MaxLineBytes is answered "RPRT -8" and skipped; a client that
// reads none of its answers is dropped; at most MaxClients are connected.
#pragma once

#include "rigctlservice.h"

#include <QObject>
#include <QString>

#include <memory>
#include <vector>

class QHostAddress;
class QTcpServer;
class QTcpSocket;
class Receiver;
namespace ui {
class Questions;
}

class RigctlServer final : public QObject
{
    Q_OBJECT
public:
    static constexpr int MaxLineBytes = 4096;
    static constexpr int MaxClients = 16;
    static constexpr qint64 MaxUnreadAnswerBytes = 1 << 20;

    explicit RigctlServer(Receiver &rx, QObject *parent = nullptr);
    ~RigctlServer() override;

    // Listens on 127.0.0.1; port 0 takes a free one. False with the reason on failure.
    bool listen(quint16 port, QString *error = nullptr);
    quint16 port() const;
    QHostAddress address() const;
    int clientCount() const;
    RigctlService &service() { return m_service; }

    // From the model section of the settings ("rigctld", "rigctltcp"): nullptr when the
    // port is off; a bad port or one that cannot be opened is told through `questions`.
    static RigctlServer *startFromSettings(Receiver &rx, QObject *parent, ui::Questions *questions);

private:
    struct Client;
    void accept();
    void schedule();
    void pump();
    bool takeLine(Client &client, std::string &line);
    std::string run(const std::string &line, bool &quit);
    void send(Client &client, const std::string &bytes);
    void reap();

    Receiver &m_rx;
    RigctlService m_service;
    std::unique_ptr<QTcpServer> m_server;
    std::vector<std::unique_ptr<Client>> m_clients;
    bool m_running = false;
    bool m_scheduled = false;
};
