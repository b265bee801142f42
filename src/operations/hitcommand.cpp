#include "hitcommand.h"

#include "latin1text.h"
#include "columns.h"
#include "hitmessage.h"
#include "receiver.h"
#include "settingsfile.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTimer>

HitVariables HitEnvironment(std::string_view hit, const QDateTime &time)
{
    return HitEnvironment(ParseHitMessage(hit), time);
}

HitVariables HitEnvironment(const HitMessage &message, const QDateTime &time)
{
    QString frequency, level, sValue, mode, bank;
    if (message.frequencyHz)
        frequency = QString::number(*message.frequencyHz);
    if (message.level) {
        level = QString::number(*message.level);
        sValue = QString::number(*message.level / 4);  // as the pane and the recorder show it
    }
    if (message.mode)
        mode = Latin1Text(ModeColumn(*message.mode)).trimmed();
    if (message.bank)
        bank = QChar::fromLatin1(*message.bank);
    return {
        {QStringLiteral("QUORLIN_FREQUENCY_HZ"), frequency},
        {QStringLiteral("QUORLIN_LEVEL"), level},
        {QStringLiteral("QUORLIN_S"), sValue},
        {QStringLiteral("QUORLIN_MODE"), mode},
        {QStringLiteral("QUORLIN_BANK"), bank},
        {QStringLiteral("QUORLIN_CHANNEL"), Latin1Text(message.channel)},
        {QStringLiteral("QUORLIN_TIME"), time.toOffsetFromUtc(time.offsetFromUtc()).toString(Qt::ISODate)},
    };
}

HitCommandSettings ReadHitCommandSettings(const std::vector<std::string> &settingsLines)
{
    HitCommandSettings settings;
    std::string program;
    if (FindValue(settingsLines, "[Hit Command]", "program", program) == 0)
        settings.command = QProcess::splitCommand(QString::fromLocal8Bit(program.data(), qsizetype(program.size())));
    int16_t seconds = 0;
    // A value out of range is replaced, not clamped: 0 and 3601 both become 10 s, so 10000 ms.
    if (FindValue(settingsLines, "[Hit Command]", "timeout", seconds) != 0 || seconds < 1 || seconds > 3600)
        seconds = DefaultHitTimeoutSeconds;
    settings.timeoutMs = seconds * 1000;
    return settings;
}

HitCommand::HitCommand(HitCommandSettings settings, QObject *parent)
    : QObject(parent)
    , m_settings(std::move(settings))
    , m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    // kill() does not end the run here. The finished signal follows later, and m_timedOut tells
    // its handler why the process died.
    connect(m_timer, &QTimer::timeout, this, [this] {
        if (!m_process)
            return;
        m_timedOut = true;
        m_process->kill();
    });
}

HitCommand::~HitCommand()
{
    if (m_process) {
        // Closing the program ends a run still going; nothing is left behind.
        m_process->disconnect(this);
        // The disconnect has to come before this: a finished signal during the wait would
        // otherwise reach ended(), which could start the waiting hit from an object being
        // destroyed.
        m_process->kill();
        m_process->waitForFinished(1000);
    }
}

void HitCommand::listenTo(Receiver &rx)
{
    connect(&rx.operation(), &OperationState::hitReceived, this, qOverload<const HitRecord &>(&HitCommand::hit));
}

bool HitCommand::isRunning() const
{
    return m_process != nullptr;
}

void HitCommand::hit(const std::string &message)
{
    hit(ParseHitMessage(message), QDateTime::currentDateTime());
}

void HitCommand::hit(const HitRecord &hit)
{
    this->hit(hit.message, hit.time);
}

void HitCommand::hit(const HitMessage &message, const QDateTime &time)
{
    if (m_settings.command.isEmpty())
        return;
    if (!m_process) {
        start(message, time);
        return;
    }
    if (m_waiting)
        ++m_dropped;
    m_waiting = Waiting{message, time};
}

void HitCommand::start(const HitMessage &message, const QDateTime &time)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const auto &[name, value] : HitEnvironment(message, time))
        environment.insert(name, value);
    environment.insert(QStringLiteral("QUORLIN_DROPPED"), QString::number(m_dropped));
    m_dropped = 0;

    m_process = new QProcess(this);
    m_process->setProcessEnvironment(environment);
    m_process->setProgram(m_settings.command.constFirst());
    m_process->setArguments(m_settings.command.mid(1));
    // Nobody reads its output: a chatty program must not fill a pipe and stall.
    m_process->setStandardInputFile(QProcess::nullDevice());
    m_process->setStandardOutputFile(QProcess::nullDevice());
    m_process->setStandardErrorFile(QProcess::nullDevice());
    m_timedOut = false;
    connect(m_process, &QProcess::finished, this, [this](int code, QProcess::ExitStatus status) {
        ended(status == QProcess::NormalExit ? code : -1, m_timedOut);
    });
    connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            ended(-1, false);
    });
    m_timer->start(m_settings.timeoutMs);
    m_process->start(QIODevice::NotOpen);
}

void HitCommand::ended(int exitCode, bool timedOut)
{
    if (!m_process)
        return;
    m_timer->stop();
    const QString program = m_settings.command.constFirst();
    // Tested first, because a killed process also arrives with exit code -1 and would read as an
    // ordinary failure.
    if (timedOut)
        Q_EMIT notice(QStringLiteral("Hit command %1 killed after %2 s").arg(program, QString::number(m_settings.timeoutMs / 1000.0)));
    else if (m_process->error() == QProcess::FailedToStart)
        Q_EMIT notice(QStringLiteral("Hit command %1 did not start: %2").arg(program, m_process->errorString()));
    else if (exitCode != 0)
        Q_EMIT notice(QStringLiteral("Hit command %1 failed (exit code %2)").arg(program).arg(exitCode));
    m_process->disconnect(this);
    // ended() runs inside a signal of this process, so deleting it directly would destroy the
    // sender while it is still emitting.
    m_process->deleteLater();
    m_process = nullptr;
    Q_EMIT finished(exitCode);
    if (m_waiting) {
        // Moved out and cleared before start(): should that run fail at once and re-enter ended(),
        // the same hit must not be started again.
        Waiting next = std::move(*m_waiting);
        m_waiting.reset();
        start(next.message, next.time);
    }
}
