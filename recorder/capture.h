// One recording: the sound card's input (an ALSA capture device) into a WAV file
// (libsndfile), on a thread of its own so that the window and the D-Bus service stay
// live. The length counts frames, not wall time, so a recording holds exactly its
// seconds whatever the device's pace.
#pragma once

#include <QObject>
#include <QString>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

struct CaptureFormat {
    QString device = QStringLiteral("default");  // ALSA PCM name
    unsigned rate = 22050;                        // frames per second
    unsigned channels = 1;
};

class Capture final : public QObject
{
    Q_OBJECT
public:
    Capture(CaptureFormat format, QString path, int64_t maxFrames);
    ~Capture() override;  // stops and closes the file

    // Opens the device and the file and starts capturing; false with a reason.
    bool start(QString *error);
    // The recording ends once it holds this many frames; a recording already longer is
    // cut back to it, also after the capture has ended at its maximum.
    void setLength(int64_t frames);
    // Ends the recording and closes the file; safe to call more than once.
    void stop();

    const QString &path() const { return m_path; }
    int64_t frames() const { return m_frames.load(); }
    unsigned rate() const { return m_format.rate; }

Q_SIGNALS:
    // From the capture thread when the recording has its length or the device failed
    // (error not empty); the file is complete either way.
    void finished(const QString &error);

private:
    void run();

    CaptureFormat m_format;
    QString m_path;
    void *m_pcm = nullptr;   // snd_pcm_t
    void *m_file = nullptr;  // SNDFILE
    std::atomic<int64_t> m_limit;
    std::atomic<int64_t> m_frames{0};
    std::atomic<bool> m_stop{false};
    std::mutex m_endMutex;  // the file's last change against a late length
    bool m_ended = false;
    std::thread m_thread;
};
