#include "hitcommand.h"

#include "latin1text.h"
#include "columns.h"
#include "receiver.h"
#include "settingsfile.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTimer>

namespace {

// The value after a tag, as far as `allowed` characters reach: "RF0145500000" -> "0145500000".
std::string tagged(std::string_view hit, std::string_view tag, bool (*allowed)(char))
{
    for (std::size_t at = hit.find(tag); at != std::string_view::npos; at = hit.find(tag, at + 1)) {
        // A tag starts the message or follows a blank: "BK" inside a comment is no tag.
        if (at != 0 && hit[at - 1] != ' ')
            continue;
        std::size_t end = at + tag.size();
        while (end < hit.size() && allowed(hit[end]))
            ++end;
        if (end > at + tag.size())
            return std::string(hit.substr(at + tag.size(), end - at - tag.size()));
    }
    return {};
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHex(char c) { return isDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }
bool isIdChar(char c) { return isDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }


} // namespace

HitVariables HitEnvironment(std::string_view hit, const QDateTime &time)
{
    QString frequency, level, sValue, mode;
    const std::string rf = tagged(hit, "RF", isDigit);
    if (!rf.empty())
        frequency = QString::number(Latin1Text(rf).toLongLong());
    const std::string lc = tagged(hit, "LC", isHex).substr(0, 2);
    if (lc.size() == 2) {
        const int value = Latin1Text(lc).toInt(nullptr, 16);
        level = QString::number(value);
        sValue = QString::number(value / 4);  // as the pane and the recorder show it
    }
    const std::string md = tagged(hit, "MD", isDigit).substr(0, 1);
    if (!md.empty())
        mode = Latin1Text(ModeColumn(md[0])).trimmed();
    return {
        {QStringLiteral("QUORLIN_FREQUENCY_HZ"), frequency},
        {QStringLiteral("QUORLIN_LEVEL"), level},
        {QStringLiteral("QUORLIN_S"), sValue},
        {QStringLiteral("QUORLIN_MODE"), mode},
        {QStringLiteral("QUORLIN_BANK"), Latin1Text(tagged(hit, "BK", isIdChar).substr(0, 1))},
        {QStringLiteral("QUORLIN_CHANNEL"), Latin1Text(tagged(hit, "CH", isIdChar).substr(0, 3))},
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
        m_process->kill();
        m_process->waitForFinished(1000);
    }
}

void HitCommand::listenTo(Receiver &rx)
{
    connect(&rx, &Receiver::hitReceived, this, &HitCommand::hit);
}

bool HitCommand::isRunning() const
{
    return m_process != nullptr;
}

void HitCommand::hit(const std::string &message)
{
    if (m_settings.command.isEmpty())
        return;
    const QDateTime now = QDateTime::currentDateTime();
    if (!m_process) {
        start(message, now);
        return;
    }
    if (m_waiting)
        ++m_dropped;
    m_waiting = Waiting{message, now};
}

void HitCommand::start(const std::string &message, const QDateTime &time)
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
    if (timedOut)
        Q_EMIT notice(QStringLiteral("Hit command %1 killed after %2 s").arg(program, QString::number(m_settings.timeoutMs / 1000.0)));
    else if (m_process->error() == QProcess::FailedToStart)
        Q_EMIT notice(QStringLiteral("Hit command %1 did not start: %2").arg(program, m_process->errorString()));
    else if (exitCode != 0)
        Q_EMIT notice(QStringLiteral("Hit command %1 failed (exit code %2)").arg(program).arg(exitCode));
    m_process->disconnect(this);
    m_process->deleteLater();
    m_process = nullptr;
    Q_EMIT finished(exitCode);
    if (m_waiting) {
        Waiting next = std::move(*m_waiting);
        m_waiting.reset();
        start(next.message, next.time);
    }
}
