/*
 * Records from an ALSA device into a 16-bit WAV file on its own thread. Once start has opened
 * both, run does the reading and writing and closes them at the end. Other threads steer it
 * through m_stop and m_limit, while m_frames tells how much the file holds. The length may change
 * after recording ends, so m_endMutex settles whether run or setLength cuts the file.
 */
#include "capture.h"

#include <alsa/asoundlib.h>
#include <sndfile.h>

#include <vector>

Capture::Capture(CaptureFormat format, QString path, int64_t maxFrames)
    : m_format(std::move(format))
    , m_path(std::move(path))
    , m_limit(maxFrames)
{
}

Capture::~Capture()
{
    // A std::thread destroyed while still joinable terminates the program, and run uses the
    // members until it returns.
    stop();
}

bool Capture::start(QString *error)
{
    snd_pcm_t *pcm = nullptr;
    // Non-blocking mode lets the loop in run get back to its stop flag when the device delivers
    // nothing.
    int rc = snd_pcm_open(&pcm, m_format.device.toLocal8Bit().constData(), SND_PCM_STREAM_CAPTURE, SND_PCM_NONBLOCK);
    if (rc >= 0) {
        // Half a second of buffer: a busy machine drops nothing.
        rc = snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, m_format.channels,
                                m_format.rate, 1, 500000);
        if (rc < 0)
            snd_pcm_close(pcm);
    }
    if (rc < 0) {
        *error = QStringLiteral("Sound device %1: %2").arg(m_format.device, QString::fromLocal8Bit(snd_strerror(rc)));
        return false;
    }

    SF_INFO info{};
    info.samplerate = int(m_format.rate);
    info.channels = int(m_format.channels);
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE *file = sf_open(m_path.toLocal8Bit().constData(), SFM_WRITE, &info);
    // With no file handle yet, sf_strerror takes a null pointer and reports the last open error.
    // The device is already open and has to be closed here.
    if (!file) {
        *error = QStringLiteral("%1: %2").arg(m_path, QString::fromLocal8Bit(sf_strerror(nullptr)));
        snd_pcm_close(pcm);
        return false;
    }
    // Both handles are stored before the thread starts, because run picks them up from the
    // members.
    m_pcm = pcm;
    m_file = file;
    m_thread = std::thread([this] { run(); });
    return true;
}

void Capture::setLength(int64_t frames)
{
    // If run has not reached its closing block, it will find the new limit there; if it has,
    // m_ended is set and the closed file is cut here.
    std::lock_guard lock(m_endMutex);
    m_limit.store(frames);
    // An unpaced source can fill the maximum before the length arrives: the length
    // still holds for the closed file.
    if (m_ended && m_frames.load() > frames) {
        SF_INFO info{};
        if (SNDFILE *file = sf_open(m_path.toLocal8Bit().constData(), SFM_RDWR, &info)) {
            sf_count_t keep = frames;
            sf_command(file, SFC_FILE_TRUNCATE, &keep, sizeof keep);
            sf_close(file);
            m_frames.store(frames);
        }
    }
}

// A repeated call finds no thread to join and does nothing. It must not run on the recording
// thread, which cannot join itself.
void Capture::stop()
{
    m_stop.store(true);
    if (m_thread.joinable())
        m_thread.join();
}

void Capture::run()
{
    auto *pcm = static_cast<snd_pcm_t *>(m_pcm);
    auto *file = static_cast<SNDFILE *>(m_file);
    // 44100 frames a second give chunks of 882; the lower bound of 1 keeps very low rates from
    // asking for nothing.
    const snd_pcm_uframes_t chunk = std::max(1u, m_format.rate / 50);  // 20 ms
    std::vector<short> buffer(chunk * m_format.channels);
    QString error;
    snd_pcm_start(pcm);
    while (!m_stop.load()) {
        const int64_t limit = m_limit.load();
        const int64_t written = m_frames.load();
        if (written >= limit)
            break;
        snd_pcm_sframes_t n = snd_pcm_readi(pcm, buffer.data(), chunk);
        if (n == -EAGAIN) {
            // The wait is limited to 100 ms so that a silent device does not hold up a stop.
            snd_pcm_wait(pcm, 100);
            continue;
        }
        // After a successful recovery, as from an overrun, n is 0: nothing is written and the loop
        // reads again.
        if (n < 0)
            n = snd_pcm_recover(pcm, int(n), 1);
        if (n < 0) {
            error = QStringLiteral("Sound device %1: %2").arg(m_format.device, QString::fromLocal8Bit(snd_strerror(int(n))));
            break;
        }
        // Cuts the last chunk to fit: with a limit of 1000, 882 written and 882 read, 118 are
        // taken.
        const int64_t take = std::min<int64_t>(n, limit - written);
        if (sf_writef_short(file, buffer.data(), take) != take) {
            error = QStringLiteral("%1: %2").arg(m_path, QString::fromLocal8Bit(sf_strerror(file)));
            break;
        }
        m_frames.fetch_add(take);
    }
    {
        std::lock_guard lock(m_endMutex);
        // A length that came after more had been captured (or with the stop) cuts it back.
        if (const int64_t limit = m_limit.load(); m_frames.load() > limit) {
            sf_count_t frames = limit;
            sf_command(file, SFC_FILE_TRUNCATE, &frames, sizeof frames);
            m_frames.store(limit);
        }
        snd_pcm_close(pcm);
        sf_close(file);
        m_pcm = nullptr;
        m_file = nullptr;
        m_ended = true;
    }
    const bool stopped = m_stop.load();
    // A requested stop without an error sends no signal. It is emitted on this thread after the
    // lock is released, so a directly connected handler can call setLength.
    if (!stopped || !error.isEmpty())
        Q_EMIT finished(error);
}
