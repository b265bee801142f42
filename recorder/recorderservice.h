// The recorder's side of the recording link: bus name TRENK.Sonvira, object
// /Waveaudio, interface TRENK.Sonvira, one method Execute(s) with the command text.
// Every command is logged with its time before it is carried out.
#pragma once

#include "capture.h"

#include <QDateTime>
#include <QFile>
#include <QObject>
#include <QString>

#include <memory>
#include <vector>

struct Recording {
    QString path;
    QString label;
    QDateTime started;
    double seconds = 0;  // once it has ended
    bool running = true;
    QString error;
};

struct RecorderOptions {
    CaptureFormat format;
    QString directory;  // where the WAV files go
    QString logPath;    // empty: <directory>/sonvira.log
    int maxSeconds = 600;  // a recording that never hears LENGTH: or STOP: ends here
};

class RecorderService final : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "TRENK.Sonvira")
public:
    explicit RecorderService(RecorderOptions options, QObject *parent = nullptr);
    ~RecorderService() override;

    bool openLog(QString *error);
    const std::vector<Recording> &recordings() const { return m_recordings; }
    const QStringList &log() const { return m_log; }
    const QString &directory() const { return m_options.directory; }

public Q_SLOTS:
    Q_SCRIPTABLE void Execute(const QString &command);

Q_SIGNALS:
    void logged(const QString &line);
    void recordingsChanged();
    void raiseRequested();
    void closeRequested();

private:
    void record(const QString &label);
    void setLength(int seconds);
    // byItself: the capture reached its length or maximum (not STOP:, NEW: or a new RECORD:).
    void endRecording(const QString &error = {}, bool byItself = false);
    QString uniquePath(const QString &name) const;

    RecorderOptions m_options;
    QFile m_logFile;
    QStringList m_log;
    std::vector<Recording> m_recordings;
    std::unique_ptr<Capture> m_capture;
    // The last recording when it ended at the maximum by itself: a LENGTH that comes
    // after that still applies to it.
    std::unique_ptr<Capture> m_ended;
    quint64 m_serial = 0;
};
