/*
 * Carries out the commands that arrive through Execute: each is logged, parsed and turned into a
 * change of the one running capture or into a signal. record() moves a started Capture into
 * m_capture and endRecording() takes it out again; m_recordings.back() is its entry all that time.
 * A capture that reached its length by itself moves to m_ended, where a LENGTH: can still shorten
 * it until a command of another kind arrives.
 */
#include "recorderservice.h"

#include "commandtext.h"

#include <QDir>

RecorderService::RecorderService(RecorderOptions options, QObject *parent)
    : QObject(parent)
    , m_options(std::move(options))
{
    if (m_options.logPath.isEmpty())
        m_options.logPath = m_options.directory + QStringLiteral("/sonvira.log");
}

RecorderService::~RecorderService()
{
    endRecording();
}

bool RecorderService::openLog(QString *error)
{
    if (!QDir().mkpath(m_options.directory)) {
        *error = QStringLiteral("Cannot create %1").arg(m_options.directory);
        return false;
    }
    m_logFile.setFileName(m_options.logPath);
    if (!m_logFile.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
        *error = QStringLiteral("%1: %2").arg(m_options.logPath, m_logFile.errorString());
        return false;
    }
    return true;
}

void RecorderService::Execute(const QString &command)
{
    const QString line = LogLine(QDateTime::currentDateTime(), command);
    m_log << line;
    if (m_logFile.isOpen()) {
        m_logFile.write(line.toUtf8() + '\n');
        // Flushed for each command, so that its line leaves the program's buffer before the
        // command is carried out.
        m_logFile.flush();
    }
    Q_EMIT logged(line);

    const RecorderCommand parsed = ParseCommand(command);
    if (parsed.kind != RecorderCommand::Length)
        m_ended.reset();
    switch (parsed.kind) {
    case RecorderCommand::New:
    case RecorderCommand::Stop:
        endRecording();
        break;
    case RecorderCommand::BringToTop:
        Q_EMIT raiseRequested();
        break;
    case RecorderCommand::Record:
        record(parsed.argument);
        break;
    case RecorderCommand::Length:
        setLength(LengthSeconds(parsed.argument));
        break;
    case RecorderCommand::Close:
        endRecording();
        Q_EMIT closeRequested();
        break;
    case RecorderCommand::Unknown:
        break;
    }
}

// Replaces the four characters of ".wav": when x.wav is taken, x-2.wav is tried, then x-3.wav.
QString RecorderService::uniquePath(const QString &name) const
{
    const QDir dir(m_options.directory);
    QString path = dir.filePath(name);
    // Two hits on one frequency within a second.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = dir.filePath(name.chopped(4) + QStringLiteral("-%1.wav").arg(n));
    return path;
}

void RecorderService::record(const QString &label)
{
    endRecording();
    const QDateTime now = QDateTime::currentDateTime();
    Recording recording;
    recording.path = uniquePath(RecordingFileName(now, label));
    recording.label = label;
    recording.started = now;
    auto capture = std::make_unique<Capture>(m_options.format, recording.path,
                                             int64_t(m_options.maxSeconds) * m_options.format.rate);
    QString error;
    // A capture that cannot start still gets an entry, so that the list can show the reason.
    if (!capture->start(&error)) {
        recording.running = false;
        recording.error = error;
        m_recordings.push_back(recording);
        Q_EMIT recordingsChanged();
        return;
    }
    const quint64 serial = ++m_serial;
    // finished() comes from the capture thread; queued, the handler runs on the service's thread.
    // A call still queued when its capture was ended carries an old serial and is dropped: started
    // as 1, a STOP: has made it 2.
    connect(capture.get(), &Capture::finished, this, [this, serial](const QString &failure) {
        if (serial == m_serial && m_capture)
            endRecording(failure, true);
    }, Qt::QueuedConnection);
    m_capture = std::move(capture);
    m_recordings.push_back(recording);
    Q_EMIT recordingsChanged();
}

void RecorderService::setLength(int seconds)
{
    if (seconds <= 0)
        return;
    if (m_capture) {
        m_capture->setLength(int64_t(seconds) * m_capture->rate());
    } else if (m_ended && !m_recordings.empty()) {
        // m_ended belongs to the last entry, because a RECORD: releases it before adding another.
        m_ended->setLength(int64_t(seconds) * m_ended->rate());
        m_recordings.back().seconds = double(m_ended->frames()) / m_ended->rate();
        Q_EMIT recordingsChanged();
    }
}

void RecorderService::endRecording(const QString &error, bool byItself)
{
    if (!m_capture)
        return;
    // Stopped first, so that frames() below gives the final count: 110250 frames at 22050 per
    // second are 5 s.
    m_capture->stop();
    Recording &recording = m_recordings.back();
    recording.running = false;
    recording.seconds = double(m_capture->frames()) / m_capture->rate();
    recording.error = error;
    if (byItself && error.isEmpty())
        m_ended = std::move(m_capture);
    else
        m_capture.reset();
    ++m_serial;
    Q_EMIT recordingsChanged();
}
