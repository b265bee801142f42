#include "documentservice.h"

#include "receiverprofile.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDir>
#include <QTimer>

#include <unistd.h>

namespace {

// A second start waits no longer than this for the running program's answer.
constexpr int HandOffTimeoutMs = 5000;

} // namespace

QString DocumentServiceName(ReceiverModel model)
{
    const ReceiverProfile *profile = FindProfile(model);
    if (!profile)
        return {};
    return QString::fromLatin1(profile->documentService.data(), qsizetype(profile->documentService.size()));
}

QStringList AcceptedHandOffPaths(const QStringList &paths)
{
    if (paths.size() > DocumentServiceMaxFiles)
        return {};
    QStringList accepted;
    for (const QString &path : paths)
        if (!path.isEmpty() && QDir::isAbsolutePath(path) && !path.contains(QChar(0)))
            accepted << path;
    return accepted;
}

DocumentService::DocumentService(ReceiverModel model, QDBusConnection bus, QObject *parent)
    : QObject(parent)
    , m_model(model)
    , m_bus(std::move(bus))
{
}

DocumentService::~DocumentService()
{
    if (m_registered) {
        m_bus.unregisterService(DocumentServiceName(m_model));
        m_bus.unregisterObject(QString::fromLatin1(DocumentServicePath));
    }
}

bool DocumentService::start()
{
    const QString name = DocumentServiceName(m_model);
    if (name.isEmpty() || !m_bus.isConnected() || !m_bus.interface())
        return false;
    if (!m_bus.registerObject(QString::fromLatin1(DocumentServicePath), this, QDBusConnection::ExportScriptableSlots))
        return false;
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = m_bus.interface()->registerService(
        name, QDBusConnectionInterface::DontQueueService, QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid() || reply.value() != QDBusConnectionInterface::ServiceRegistered) {
        m_bus.unregisterObject(QString::fromLatin1(DocumentServicePath));
        return false;
    }
    m_registered = true;
    return true;
}

bool DocumentService::Open(const QStringList &paths)
{
    // A session bus may be reached by others than its user (a shared address, a
    // permissive policy): only our own user opens files in this program.
    const QDBusReply<uint> uid = m_bus.interface()->serviceUid(message().service());
    if (!uid.isValid() || uid.value() != uint(::getuid())) {
        sendErrorReply(QDBusError::AccessDenied, QStringLiteral("Only the program's own user may hand it files"));
        return false;
    }
    const QStringList accepted = AcceptedHandOffPaths(paths);
    if (accepted.isEmpty() && !paths.isEmpty())
        return false;
    QTimer::singleShot(0, this, [this, accepted] { Q_EMIT openRequested(accepted); });
    return true;
}

bool HandFilesToRunning(ReceiverModel model, const QStringList &paths)
{
    const QString name = DocumentServiceName(model);
    if (name.isEmpty())
        return false;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    const QDBusReply<bool> registered = bus.interface()->isServiceRegistered(name);
    if (!registered.isValid() || !registered.value())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(name, QString::fromLatin1(DocumentServicePath),
                                                       QString::fromLatin1(DocumentServiceInterface),
                                                       QStringLiteral("Open"));
    call << paths;
    const QDBusReply<bool> reply = bus.call(call, QDBus::Block, HandOffTimeoutMs);
    return reply.isValid() && reply.value();
}
