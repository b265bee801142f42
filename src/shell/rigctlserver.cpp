#include "rigctlserver.h"

#include "questions.h"
#include "receiver.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

struct RigctlServer::Client {
    QPointer<QTcpSocket> socket;
    QByteArray buffer;
    bool discarding = false;  // inside a line that was too long, up to its line end
    bool busy = false;        // its line is being carried out
    bool closed = false;
    bool quitting = false;    // said "q": its socket stays until the answers before it are out
};

RigctlServer::RigctlServer(Receiver &rx, QObject *parent)
    : QObject(parent)
    , m_rx(rx)
    , m_service(rx)
    , m_server(std::make_unique<QTcpServer>())
{
    connect(m_server.get(), &QTcpServer::newConnection, this, &RigctlServer::accept);
}

RigctlServer::~RigctlServer()
{
    // The signals are cut first, because abort() emits disconnected and its handler would schedule
    // work on a server that is being destroyed.
    for (auto &client : m_clients) {
        if (client->socket) {
            client->socket->disconnect(this);
            client->socket->abort();
            delete client->socket.data();
        }
    }
}

bool RigctlServer::listen(quint16 port, QString *error)
{
    if (m_server->listen(QHostAddress::LocalHost, port))
        return true;
    if (error)
        *error = m_server->errorString();
    return false;
}

quint16 RigctlServer::port() const
{
    return m_server->serverPort();
}

QHostAddress RigctlServer::address() const
{
    return m_server->serverAddress();
}

int RigctlServer::clientCount() const
{
    int count = 0;
    for (const auto &client : m_clients)
        count += client->closed ? 0 : 1;
    return count;
}

void RigctlServer::accept()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        // Clients already marked closed are not counted, so one that waits to be removed does not
        // take up a place.
        if (clientCount() >= MaxClients) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // Qt stops reading from the connection once this much waits: a flood stays in
        // the sender's buffers, not ours.
        socket->setReadBufferSize(64 * 1024);
        auto client = std::make_unique<Client>();
        client->socket = socket;
        // The pointer stays good while m_clients grows, since each Client has its own heap block.
        // reap() cuts the socket's connections before it frees the Client, so the lambda below
        // does not outlive it.
        Client *c = client.get();
        m_clients.push_back(std::move(client));
        connect(socket, &QTcpSocket::readyRead, this, &RigctlServer::schedule);
        connect(socket, &QTcpSocket::disconnected, this, [this, c] {
            c->closed = true;
            schedule();
        });
    }
}

void RigctlServer::schedule()
{
    // Lines run from the event loop, never inside the signal of the socket that brought
    // them, and a round at a time, so that a flood of short requests cannot hold the window.
    if (m_scheduled)
        return;
    // Signals that arrive before the timer fires share one round.
    m_scheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_scheduled = false;
        pump();
    });
}

// Looks in the buffer first and reads from the socket only when no line end is there. False means
// that no whole line has come yet; the part that has stays in the buffer for the next round.
bool RigctlServer::takeLine(Client &client, std::string &line)
{
    for (;;) {
        const qsizetype end = client.buffer.indexOf('\n');
        if (end >= 0) {
            // A line can be too long even though its end has arrived: 4000 bytes waiting plus a
            // chunk of 4096 with the line end at its index 3000 puts the end at 7000, above 4096.
            // It is removed whole and the search goes on with what follows.
            const bool tooLong = end > MaxLineBytes;
            line = tooLong ? std::string() : client.buffer.left(end).toStdString();
            client.buffer.remove(0, end + 1);
            if (tooLong) {
                send(client, "RPRT " + std::to_string(rprt::Protocol) + "\n");
                continue;
            }
            return true;
        }
        if (!client.socket || client.socket->bytesAvailable() == 0)
            return false;
        QByteArray chunk = client.socket->read(MaxLineBytes);
        // Still inside the skipped line: a chunk without a line end is dropped, and one with it is
        // cut just past it, so "xyz\nf\n" leaves "f\n".
        if (client.discarding) {
            const qsizetype lineEnd = chunk.indexOf('\n');
            if (lineEnd < 0)
                continue;
            chunk.remove(0, lineEnd + 1);
            client.discarding = false;
        }
        client.buffer += chunk;
        // The error goes out here, once, while the line is still arriving; dropping its remainder
        // sends nothing more. Clearing the buffer keeps an endless line from growing it.
        if (client.buffer.indexOf('\n') < 0 && client.buffer.size() > MaxLineBytes) {
            client.buffer.clear();
            client.discarding = true;
            send(client, "RPRT " + std::to_string(rprt::Protocol) + "\n");
        }
    }
}

// One line may hold several requests; their replies are joined in order. A quit drops the requests
// after it, but the replies already made are still returned.
std::string RigctlServer::run(const std::string &line, bool &quit)
{
    std::string out;
    const std::vector<RigctlRequest> requests = ParseRigctlLine(line);
    for (const RigctlRequest &request : requests) {
        const RigctlReply reply = m_service.execute(request);
        if (reply.quit) {
            quit = true;
            break;
        }
        out += FormatRigctlReply(request, reply);
    }
    return out;
}

void RigctlServer::send(Client &client, const std::string &bytes)
{
    if (client.closed || !client.socket || bytes.empty())
        return;
    client.socket->write(bytes.data(), qint64(bytes.size()));
    // More than 1048576 unsent bytes means that the client is not reading. Only the socket is
    // ended here; the entry stays for reap(), because the callers still hold a reference to it.
    if (client.socket->bytesToWrite() > MaxUnreadAnswerBytes) {
        client.closed = true;
        client.socket->abort();
    }
}

void RigctlServer::pump()
{
    if (m_running)
        return;
    m_running = true;
    bool more = false;
    // One line of each client in turn; the list may grow while a line waits.
    for (std::size_t i = 0; i < m_clients.size(); ++i) {
        Client *client = m_clients[i].get();
        std::string line;
        if (client->closed || !takeLine(*client, line))
            continue;
        client->busy = true;
        bool quit = false;
        const std::string answer = run(line, quit);
        client->busy = false;
        send(*client, answer);
        if (quit && !client->closed && client->socket) {
            client->closed = true;
            client->quitting = true;
            // The answers of the commands before "q" go out first; a peer that reads
            // none of them does not hold the socket for ever.
            QTcpSocket *socket = client->socket;
            socket->disconnectFromHost();
            QTimer::singleShot(5000, socket, [socket] { socket->abort(); });
        }
        more = true;
    }
    reap();
    m_running = false;
    if (more)
        schedule();
}

void RigctlServer::reap()
{
    for (auto it = m_clients.begin(); it != m_clients.end();) {
        Client &client = **it;
        const bool gone = !client.socket || client.socket->state() == QAbstractSocket::UnconnectedState;
        // Deleting a socket that still sends would throw its last answers away.
        const bool flushing = client.quitting && !gone;
        if ((client.closed || gone) && !client.busy && !flushing) {
            if (client.socket) {
                client.socket->disconnect(this);
                client.socket->deleteLater();
            }
            it = m_clients.erase(it);
        } else {
            ++it;
        }
    }
}

RigctlServer *RigctlServer::startFromSettings(Receiver &rx, QObject *parent, ui::Questions *questions)
{
    const RigctlSettings settings = ReadRigctlSettings(rx.SettingsLines, rx.SectionName);
    if (!settings.error.empty()) {
        ui::MessageBox(questions, settings.error, "ERROR: Network port", ui::mbOk, ui::iconStop);
        return nullptr;
    }
    if (!settings.enabled)
        return nullptr;
    auto *server = new RigctlServer(rx, parent);
    QString error;
    if (!server->listen(quint16(settings.port), &error)) {
        ui::MessageBox(questions, "The rigctld port 127.0.0.1:" + std::to_string(settings.port) + " cannot be opened.",
                       "ERROR: Network port", ui::mbOk, ui::iconStop, error.toStdString());
        delete server;
        return nullptr;
    }
    return server;
}
