#include "sonviralink.h"

#include "latin1text.h"
#include "app.h"
#include "mainwindow.h"
#include "ids.h"
#include "interaction.h"
#include "receiver.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <utility>

namespace {

constexpr int CommandTimeoutMs = 1000;

QString Service() { return QString::fromLatin1(SonviraService); }

} // namespace

// An empty setting gives the default file in programDir. A bare name such as "rec" is looked up in
// PATH, then taken from programDir even if no such file is there. A name with a slash is used as
// it stands.
QString SonviraProgram(const QString &setting, const QString &programDir)
{
    const QString named = setting.trimmed();
    if (named.isEmpty())
        return QDir(programDir).filePath(QStringLiteral("SONVIRA.EXE"));
    if (!named.contains(u'/')) {
        const QString found = QStandardPaths::findExecutable(named);
        return found.isEmpty() ? QDir(programDir).filePath(named) : found;
    }
    return named;
}

SonviraLink::SonviraLink(Receiver &rx, QDBusConnection bus, QString program, QObject *parent)
    : QObject(parent)
    , m_rx(rx)
    , m_bus(std::move(bus))
    , m_program(std::move(program))
{
}

SonviraLink::~SonviraLink() = default;

QDBusMessage SonviraLink::command(const std::string &text) const
{
    QDBusMessage call = QDBusMessage::createMethodCall(m_peer, QString::fromLatin1(SonviraPath),
                                                       QString::fromLatin1(SonviraInterface), QStringLiteral("Execute"));
    call << Latin1Text(text);
    return call;
}

void SonviraLink::SendToSonvira(const std::string &text)
{
    if (!isOpen())
        return;
    m_waiting.push_back(text);
    if (!m_sent)
        sendNext();
}

void SonviraLink::sendNext()
{
    if (m_sent || m_waiting.empty() || !isOpen())
        return;
    m_sentText = std::move(m_waiting.front());
    m_waiting.pop_front();
    // Waiting for the answer held the program's thread for every hit, and up to the
    // time-out for a recorder that hangs; the next command waits here instead.
    m_sent = std::make_unique<QDBusPendingCallWatcher>(m_bus.asyncCall(command(m_sentText), CommandTimeoutMs));
    QDBusPendingCallWatcher *sent = m_sent.get();
    connect(sent, &QDBusPendingCallWatcher::finished, this, [this, sent] {
        // An answer that comes after the link closed finds no one.
        if (m_sent.get() != sent)
            return;
        const QDBusMessage reply = sent->reply();
        m_sent.release()->deleteLater();
        answered(reply);
    });
}

void SonviraLink::flush()
{
    // The watcher hands its answer on before it returns, and the next command goes out.
    while (m_sent && isOpen())
        m_sent->waitForFinished();
}

void SonviraLink::answered(const QDBusMessage &reply)
{
    const std::string text = std::exchange(m_sentText, std::string());
    if (reply.type() != QDBusMessage::ErrorMessage) {
        sendNext();
        return;
    }
    // The answer itself is not examined; a recorder that is gone or hangs ends the link.
    switch (QDBusError(reply).type()) {
    case QDBusError::NoReply:
    case QDBusError::Timeout:
    case QDBusError::TimedOut:
        // A recorder that hangs still has the command in its queue and carries it out
        // when it wakes: a STOP: behind it, not waited for, ends that recording then
        // instead of at the recorder's maximum. What waited here is not sent.
        if (isOpen() && (text.rfind("RECORD:", 0) == 0 || text.rfind("LENGTH:", 0) == 0))
            m_bus.send(command("STOP:"));
        closed();
        break;
    case QDBusError::ServiceUnknown:
    case QDBusError::Disconnected:
    case QDBusError::NoServer:
    case QDBusError::UnknownObject:
        closed();
        break;
    default:
        sendNext();
        break;
    }
}

void SonviraLink::toggle()
{
    // The wait for a starting recorder runs the event loop: a second press waits.
    if (m_toggling)
        return;
    m_toggling = true;
    // These wait for their answers: the button shows whether the recorder took them.
    if (isOpen()) {
        SendToSonvira("CLOSE:");
        disconnectLink();
    } else if (connectLink()) {
        SendToSonvira("NEW:");
        SendToSonvira("BRINGTOTOP:");
        flush();
    } else if (startProgram()) {
        if (waitForService() && connectLink()) {
            SendToSonvira("NEW:");
            SendToSonvira("BRINGTOTOP:");
            flush();
        } else {
            ui::MessageBox(m_owner, "Can't connect to Sonvira DDE server", ApplicationName, ui::mbOk, ui::iconStop);
        }
    }
    m_rx.setButtonDown(ids::cmd::Sonvira, isOpen());
    m_toggling = false;
}

bool SonviraLink::connectLink()
{
    if (!m_bus.isConnected() || !m_bus.interface())
        return false;
    const QDBusReply<QString> owner = m_bus.interface()->serviceOwner(Service());
    if (!owner.isValid() || owner.value().isEmpty())
        return false;
    // Calls go to the recorder that answered now, not to a later owner of the name.
    m_peer = owner.value();
    m_watcher = std::make_unique<QDBusServiceWatcher>(m_peer, m_bus, QDBusServiceWatcher::WatchForUnregistration);
    connect(m_watcher.get(), &QDBusServiceWatcher::serviceUnregistered, this, [this] { closed(); });
    // It may have gone between the question and the watch.
    if (!m_bus.interface()->isServiceRegistered(m_peer).value()) {
        forget();
        return false;
    }
    return true;
}

bool SonviraLink::startProgram()
{
    // The folder is tested before the file, so the message tells which of them is missing. True
    // means only that the process was started; its bus name may come later.
    const QFileInfo info(m_program);
    const char *failure = nullptr;
    if (!QFileInfo(info.absolutePath()).isDir())
        failure = "Path not found";
    else if (!info.exists() || info.isDir())
        failure = "File not found";
    // No shell: the name is a program, its argument TOPMOST.
    else if (!QProcess::startDetached(info.absoluteFilePath(), {QStringLiteral("TOPMOST")}, info.absolutePath()))
        failure = "Could not start";
    if (failure) {
        ui::MessageBox(m_owner, failure, "ERROR: Starting Sonvira");
        return false;
    }
    return true;
}

bool SonviraLink::waitForService()
{
    if (!m_bus.isConnected() || !m_bus.interface())
        return false;
    QEventLoop loop;
    // Watcher and timer are set up before the first check, so a name registered between that check
    // and the loop still ends the wait. Either may quit the loop, so the name is asked for once
    // more at the end.
    QDBusServiceWatcher watcher(Service(), m_bus, QDBusServiceWatcher::WatchForRegistration);
    connect(&watcher, &QDBusServiceWatcher::serviceRegistered, &loop, &QEventLoop::quit);
    QTimer::singleShot(m_startWaitMs, &loop, &QEventLoop::quit);
    if (m_bus.interface()->isServiceRegistered(Service()).value())
        return true;
    loop.exec();
    return m_bus.interface()->isServiceRegistered(Service()).value();
}

void SonviraLink::disconnectLink()
{
    flush();
    forget();
}

void SonviraLink::forget()
{
    // What still waits goes nowhere; an answer still to come finds no one.
    m_waiting.clear();
    m_sent.reset();
    m_sentText.clear();
    // This may run inside the watcher's own signal.
    if (m_watcher) {
        m_watcher->disconnect(this);
        m_watcher.release()->deleteLater();
    }
    m_peer.clear();
}

void SonviraLink::closed()
{
    if (!isOpen())
        return;
    forget();
    m_rx.setButtonDown(ids::cmd::Sonvira, false);
}
