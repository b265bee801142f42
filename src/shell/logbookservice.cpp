/*
 * Lets one D-Bus client at a time read the receiver pane. start() exports the object and claims
 * the name, Connect() records the caller as the client, Request() answers that caller alone, and
 * forget() frees the place on "CLOSE:" or when the client leaves the bus. m_client holds the whole
 * state of the conversation: empty means free.
 */
#include "logbookservice.h"

#include "receiver.h"

#include <QDBusConnectionInterface>
#include <QDBusServiceWatcher>

std::string LogbookText(std::string_view receiverPane)
{
    if (receiverPane.size() < 12)
        return {};
    // A 14-character pane " 145.500000 AM" is padded to 15, and index 11, the blank after the
    // frequency, becomes the comma: " 145.500000,AM ".
    std::string text(receiverPane.substr(0, 15));
    text.resize(15, ' ');
    text[11] = ',';
    return text;
}

LogbookService::LogbookService(const Receiver &rx, QDBusConnection bus, QObject *parent)
    : QObject(parent)
    , m_rx(rx)
    , m_bus(std::move(bus))
{
}

LogbookService::~LogbookService()
{
    if (m_registered) {
        m_bus.unregisterService(QString::fromLatin1(LogbookServiceName));
        m_bus.unregisterObject(QString::fromLatin1(LogbookPath));
    }
}

LogbookService::StartResult LogbookService::start()
{
    if (!m_bus.isConnected() || !m_bus.interface())
        return NoBus;
    // The object goes up before the name, so a program that sees the name finds the object there.
    // If the name is refused, the object is withdrawn again.
    if (!m_bus.registerObject(QString::fromLatin1(LogbookPath), this, QDBusConnection::ExportScriptableSlots))
        return NameTaken;
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = m_bus.interface()->registerService(
        QString::fromLatin1(LogbookServiceName), QDBusConnectionInterface::DontQueueService,
        QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid() || reply.value() != QDBusConnectionInterface::ServiceRegistered) {
        m_bus.unregisterObject(QString::fromLatin1(LogbookPath));
        return NameTaken;
    }
    m_registered = true;
    return Started;
}

bool LogbookService::Connect()
{
    const QString sender = message().service();
    if (!m_client.isEmpty())
        return m_client == sender;
    m_client = sender;
    // A client that ends without "CLOSE:" frees the service when its connection goes.
    m_watcher = std::make_unique<QDBusServiceWatcher>(sender, m_bus, QDBusServiceWatcher::WatchForUnregistration);
    connect(m_watcher.get(), &QDBusServiceWatcher::serviceUnregistered, this, [this] { forget(); });
    // A client that left before the watcher was in place sends no further signal and would hold
    // the service for good, so its presence is checked once here.
    if (!m_bus.interface()->isServiceRegistered(sender).value())
        forget();
    return true;
}

QString LogbookService::Request()
{
    if (m_client.isEmpty() || message().service() != m_client) {
        sendErrorReply(QDBusError::AccessDenied, QStringLiteral("Call Connect first; one client at a time"));
        return {};
    }
    return QString::fromLatin1(LogbookText(m_rx.ReceiverPane()));
}

void LogbookService::Execute(const QString &command)
{
    // Only the client ends its own conversation; the text is read no further than 80
    // characters.
    if (!m_client.isEmpty() && message().service() == m_client && command.left(80).contains(QLatin1String("CLOSE:")))
        forget();
}

void LogbookService::forget()
{
    if (m_watcher) {
        m_watcher->disconnect(this);
        // forget() can run inside the watcher's own signal, so the watcher is deleted later, from
        // the event loop.
        m_watcher.release()->deleteLater();
    }
    m_client.clear();
}
