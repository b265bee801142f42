#include "simulator.h"

#include "replies.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace rxsim {

namespace {
// A UART's receive FIFO hands over this many bytes at once, or what it holds once the
// line has been quiet for this many character times.
constexpr std::size_t kFifoBytes = 8;
constexpr std::size_t kFifoQuietChars = 4;
constexpr char kXon = 0x11;
constexpr char kXoff = 0x13;
}  // namespace

// Opens nothing and starts no thread; that is left to start(), so scenario, faults and observer
// can be set in between.
Simulator::Simulator(Options options)
    : m_options(std::move(options)), m_receiver(m_options.model), m_framer(m_options.idleGapMs)
{
    m_receiver.setWalk(m_options.walkStepMs, m_options.walkStepsPerTick);
}

Simulator::~Simulator()
{
    stop();
}

qint64 Simulator::nowUs() const
{
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

// 8N2: a start bit, eight data bits and two stop bits.
qint64 Simulator::charUs() const
{
    // At 9600 baud this is 11000000 / 9600 = 1145 microseconds, rounded down. The max keeps a baud
    // of 0 from dividing by zero.
    return 11 * 1000000LL / std::max(1, m_options.baud);
}

qint64 Simulator::lineUs(std::size_t chars) const
{
    return qint64(chars) * 11000000LL / std::max(1, m_options.baud);
}

std::size_t Simulator::handedOver(const Chunk &c, qint64 now) const
{
    if (now < c.startUs)
        return 0;
    // Exact to the microsecond over the whole chunk: no rounding adds up.
    const qint64 elapsed = now - c.startUs;
    const std::size_t in = std::min(c.bytes.size(), std::size_t(elapsed * std::max(1, m_options.baud) / 11000000LL));
    if (m_options.delivery == Delivery::Byte || m_faults.burstBytes > 0)
        return in;
    if (in == c.bytes.size() && now >= c.startUs + lineUs(in + kFifoQuietChars))
        return in;
    return std::max(c.sent, in - in % kFifoBytes);
}

bool Simulator::start(std::string *error)
{
    bool dropped = false;
    {
        std::lock_guard lock(m_mutex);
        if (m_running && m_lineOpen)
            return true;
        dropped = m_running;
    }
    if (dropped)
        stop();
    std::lock_guard lock(m_mutex);
    m_framer.reset();
    m_framed.clear();
    m_blocked = false;
    if (!m_pty.open(error))
        return false;
    int pipeFds[2];
    if (pipe2(pipeFds, O_NONBLOCK | O_CLOEXEC) != 0) {
        if (error)
            *error = std::string("pipe2: ") + std::strerror(errno);
        m_pty.close();
        return false;
    }
    m_wakeRead = pipeFds[0];
    m_wakeWrite = pipeFds[1];
    m_path = m_pty.slavePath();
    if (m_startUs == 0) {
        // Times stay on one scale across a restart after a dropped line.
        m_startUs = nowUs();
    }
    m_lineFreeUs = nowUs();
    m_lineOpen = true;
    m_stopRequested = false;
    m_running = true;
    m_thread = std::thread([this] { run(); });
    return true;
}

// Must not be called from the command observer: that runs on the very thread joined here.
void Simulator::stop()
{
    {
        std::lock_guard lock(m_mutex);
        if (!m_running)
            return;
        m_stopRequested = true;
    }
    // Waking and joining happen without the lock, because run() needs it to see m_stopRequested
    // and return.
    wake();
    m_thread.join();
    std::lock_guard lock(m_mutex);
    closeLine();
    ::close(m_wakeRead);
    ::close(m_wakeWrite);
    m_wakeRead = m_wakeWrite = -1;
    m_running = false;
}

bool Simulator::isRunning() const
{
    std::lock_guard lock(m_mutex);
    return m_running && m_lineOpen;
}

Options Simulator::options() const
{
    std::lock_guard lock(m_mutex);
    return m_options;
}

std::string Simulator::ptyPath() const
{
    std::lock_guard lock(m_mutex);
    return m_path;
}

// Interrupts the poll() in run() by making the pipe readable. The pipe is non-blocking; when it is
// full the write fails, but then a wake is pending anyway. After stop() the descriptor is -1 and
// nothing happens.
void Simulator::wake()
{
    if (m_wakeWrite >= 0) {
        const char c = 1;
        [[maybe_unused]] const auto n = ::write(m_wakeWrite, &c, 1);
    }
}

void Simulator::closeLine()
{
    m_pty.close();
    m_lineOpen = false;
    m_queue.clear();
    m_urgent.clear();
    m_dropArmed = false;
    m_dropAtUs = -1;
    m_xonAtUs = -1;
    m_framed.clear();
}

void Simulator::run()
{
    std::vector<LoggedCommand> fresh;
    for (;;) {
        pollfd fds[2];
        int count = 1;
        qint64 timeoutUs = -1;
        {
            std::lock_guard lock(m_mutex);
            if (m_stopRequested)
                return;
            fds[0] = {m_wakeRead, POLLIN, 0};
            if (m_lineOpen) {
                const short in = m_xonAtUs < 0 ? POLLIN : 0;
                fds[1] = {m_pty.masterFd(), short(in | (m_blocked ? POLLOUT : 0)), 0};
                count = 2;
            }
            timeoutUs = nextWakeUs(nowUs());
        }
        // To the microsecond: a millisecond timeout would deliver bytes late at high speeds.
        timespec timeout{time_t(timeoutUs / 1000000), long(timeoutUs % 1000000) * 1000};
        ::ppoll(fds, nfds_t(count), timeoutUs < 0 ? nullptr : &timeout, nullptr);

        std::function<void(const LoggedCommand &)> observer;
        {
            std::lock_guard lock(m_mutex);
            if (m_stopRequested)
                return;
            if (fds[0].revents & POLLIN) {
                char drain[64];
                while (::read(m_wakeRead, drain, sizeof drain) > 0) {
                }
            }
            const std::size_t before = m_commands.size();
            const qint64 now = nowUs();
            if (m_lineOpen && m_xonAtUs < 0)
                handleInput(now);
            const qint64 nowMs = (now - m_startUs) / 1000;
            std::vector<Reply> hits;
            m_receiver.tick(nowMs, hits);
            for (const Reply &h : hits)
                queueReply(h, now, true);
            if (m_lineOpen)
                m_blocked = !writeDue(now);
            if (m_commands.size() != before) {
                fresh.assign(m_commands.begin() + std::ptrdiff_t(before), m_commands.end());
                observer = m_observer;
                if (!m_options.keepLogs)
                    m_commands.clear();
            }
        }
        if (!fresh.empty()) {
            m_logChanged.notify_all();
            if (observer)
                for (const LoggedCommand &c : fresh)
                    observer(c);
            fresh.clear();
        }
    }
}

namespace {
bool isWrite(const std::string &text)
{
    for (const char *prefix : {"MX", "MQ", "SE", "PS", "PD", "MM"})
        if (text.rfind(prefix, 0) == 0)
            return true;
    return false;
}
}  // namespace

void Simulator::answer(const std::string &text, qint64 now, int faultNumber)
{
    std::vector<Reply> replies;
    m_receiver.handle(text, (now - m_startUs) / 1000, replies);
    m_replyCommand = faultNumber;
    const auto &mute = m_faults.noReplyTo;
    if (std::find(mute.begin(), mute.end(), text) == mute.end())
        for (const Reply &r : replies)
            queueReply(r, now, false);
    m_replyCommand = -1;
    if (m_busyMs > 0 && isWrite(text))
        m_busyUntilUs = now + qint64(m_busyMs) * 1000;
}

void Simulator::takeCommand(const std::string &text, qint64 now, int faultNumber)
{
    const bool busy = m_busyUntilUs >= 0 && now < m_busyUntilUs;
    if (busy && m_busyMode == BusyMode::Ignore)
        return;
    if (busy || !m_deferred.empty()) {
        m_deferred.push_back(text);
        return;
    }
    answer(text, now, faultNumber);
}

void Simulator::takeDeferred(qint64 now)
{
    while (!m_deferred.empty() && (m_busyUntilUs < 0 || now >= m_busyUntilUs)) {
        const std::string text = std::move(m_deferred.front());
        m_deferred.pop_front();
        answer(text, now, -1);
    }
}

void Simulator::handleInput(qint64 now)
{
    takeDeferred(now);
    const qint64 nowMs = (now - m_startUs) / 1000;
    std::vector<CommandFramer::Event> events;
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(m_pty.masterFd(), buf, sizeof buf);
        if (n <= 0)
            break;
        if (m_options.keepLogs)
            m_received.push_back(ReceivedBytes{nowMs, std::string(buf, std::size_t(n))});
        m_framer.feed(buf, std::size_t(n), now, events);
    }
    m_framer.poll(now, events);
    for (CommandFramer::Event &e : events)
        m_framed.push_back(std::move(e));
    while (!m_framed.empty()) {
        const CommandFramer::Event e = std::move(m_framed.front());
        m_framed.pop_front();
        if (e.kind == CommandFramer::Event::Tail) {
            if (!m_commands.empty())
                m_commands.back().raw += e.raw;
            continue;
        }
        // The steady clock is the monotonic clock that QElapsedTimer reads, so the
        // stamp compares exactly with the program's own timers.
        m_commands.push_back(LoggedCommand{(e.us - m_startUs) / 1000, e.raw, e.text, e.us / 1000});
        const int n = m_faultCommand++;
        if (n == m_faults.closeAt) {
            closeLine();
            return;
        }
        takeCommand(e.text, now, n);
        if (n == m_faults.holdAt) {
            // Storing: the rest of the input, read or not, waits until XON.
            m_urgent += kXoff;
            m_xonAtUs = now + qint64(m_faults.holdMs) * 1000;
            return;
        }
    }
}

// An xorshift generator whose state, m_noise, is shared with burstGapUs(). The state must never be
// 0, since shifts and XORs of 0 give 0 for ever.
std::string Simulator::noise(std::size_t n)
{
    std::string out(n, '\0');
    for (char &c : out) {
        m_noise ^= m_noise << 13;
        m_noise ^= m_noise >> 17;
        m_noise ^= m_noise << 5;
        c = char(m_noise & 0xFF);
    }
    return out;
}

// Turns one reply into timed chunks. Unsolicited text, such as a search hit, skips latency,
// garbage and the per-command faults, but still waits its turn on the line and is still split into
// pieces.
void Simulator::queueReply(const Reply &reply, qint64 now, bool unsolicited)
{
    if (m_silent || !m_lineOpen)
        return;
    std::string text = reply.text + (reply.ownLineEnds ? std::string() : m_options.lineEnd);
    if (m_garbage > 0 && !unsolicited)
        text = m_garbageInstead ? noise(m_garbage) : noise(m_garbage) + text;
    qint64 delay = unsolicited ? 0 : qint64(m_options.latencyMs) * 1000;
    if (!unsolicited && !faultReply(m_replyCommand, text, delay))
        return;
    // A reply never starts before the previous one has left the line, even when its own delay is
    // over.
    qint64 start = std::max(now + delay, m_lineFreeUs);
    const std::size_t pieces = std::clamp<std::size_t>(std::size_t(std::max(1, m_pieces)), 1, text.size());
    if (pieces <= 1) {
        queueBytes(std::move(text), start);
        return;
    }
    std::size_t offset = 0;
    for (std::size_t i = 0; i < pieces; ++i) {
        // Dividing what is left by the pieces left spreads the remainder: 10 bytes in 3 pieces
        // become 3, 3 and 4.
        const std::size_t size = (text.size() - offset) / (pieces - i);
        queueBytes(text.substr(offset, size), start);
        offset += size;
        // queueBytes() has just moved m_lineFreeUs to the end of this piece, so the pause is
        // counted from there.
        start = m_lineFreeUs + qint64(m_pieceGapMs) * 1000;
    }
}

// Changes text and delay for command n and returns false when nothing is to be sent. The line end
// is already part of text and counts towards cutKeep. The cut comes before the noise, so noise for
// the same command is added in full.
bool Simulator::faultReply(int n, std::string &text, qint64 &delayUs)
{
    if (n < 0)
        return true;
    const LineFaults &f = m_faults;
    if (f.silentFrom >= 0 && n >= f.silentFrom)
        return false;
    if (n == f.cutAt)
        text.resize(std::min(text.size(), f.cutKeep));
    if (n == f.garbageAt)
        text = noise(f.garbageBytes) + text;
    if (f.lateFrom >= 0 && n >= f.lateFrom)
        delayUs += qint64(f.lateMs) * 1000;
    return !text.empty();
}

int Simulator::burstGapUs()
{
    const int lo = std::max(0, m_faults.burstGapMinMs);
    // Raising hi to lo keeps the modulus below at 1 or more. With 1 and 16 the remainder is 0 to
    // 15, which gives 1 to 16 ms.
    const int hi = std::max(lo, m_faults.burstGapMaxMs);
    m_noise ^= m_noise << 13;
    m_noise ^= m_noise >> 17;
    m_noise ^= m_noise << 5;
    return (lo + int(m_noise % std::uint32_t(hi - lo + 1))) * 1000;
}

void Simulator::queueBytes(std::string bytes, qint64 startUs)
{
    const qint64 length = m_options.paced ? lineUs(bytes.size()) : 0;
    m_queue.push_back(Chunk{std::move(bytes), startUs, m_options.paced, 0, 0});
    m_lineFreeUs = startUs + length;
}

std::size_t Simulator::writeSome(const char *data, std::size_t n, qint64 now, std::size_t logIndex)
{
    if (m_dropArmed)
        n = std::min(n, m_dropAfter);
    const ssize_t written = n ? ::write(m_pty.masterFd(), data, n) : 0;
    if (written <= 0)
        return 0;
    const auto w = std::size_t(written);
    if (!m_options.keepLogs) {
        logIndex = 0;
        m_sent.clear();
    }
    if (logIndex >= m_sent.size()) {
        logIndex = m_sent.size();
        m_sent.push_back(SentBytes{(now - m_startUs) / 1000, {}});
    }
    m_sent[logIndex].bytes.append(data, w);
    m_sent[logIndex].lastUs = now - m_startUs;
    if (m_dropArmed) {
        m_dropAfter -= w;
        if (m_dropAfter == 0) {
            m_dropArmed = false;
            m_dropAtUs = now + qint64(m_dropLingerMs) * 1000;
            m_queue.clear();
            m_urgent.clear();
        }
    }
    return w;
}

bool Simulator::writeDue(qint64 now)
{
    if (m_dropAtUs >= 0) {
        if (now >= m_dropAtUs)
            closeLine();
        return true;
    }
    if (m_xonAtUs >= 0 && now >= m_xonAtUs) {
        m_xonAtUs = -1;
        m_urgent += kXon;
    }
    while (!m_urgent.empty() && m_lineOpen) {
        const std::size_t w = writeSome(m_urgent.data(), m_urgent.size(), now, m_sent.size());
        if (w == 0)
            return false;
        m_urgent.erase(0, w);
    }
    const std::size_t burst = m_faults.burstBytes;
    if (burst > 0 && now < m_nextBurstUs)
        return true;
    std::size_t budget = burst > 0 ? burst : std::size_t(-1);
    while (!m_queue.empty() && m_lineOpen && budget > 0) {
        Chunk &c = m_queue.front();
        std::size_t due = c.bytes.size();
        if (now < c.startUs)
            break;
        if (c.paced)
            due = handedOver(c, now);
        if (burst > 0)
            due = std::min(due, c.sent + budget);
        if (due <= c.sent)
            break;
        if (c.sent == 0)
            c.logIndex = m_sent.size();
        const std::size_t w = writeSome(c.bytes.data() + c.sent, due - c.sent, now, c.logIndex);
        if (!m_lineOpen)
            return true;
        if (w == 0)
            return false;
        c.sent += w;
        budget -= std::min(budget, w);
        if (c.sent < c.bytes.size())
            break;
        m_queue.pop_front();
    }
    if (burst > 0 && budget < burst)
        m_nextBurstUs = now + burstGapUs();
    return true;
}

qint64 Simulator::nextWakeUs(qint64 now) const
{
    qint64 next = -1;
    auto consider = [&](qint64 atUs) {
        if (atUs >= 0 && (next < 0 || atUs < next))
            next = atUs;
    };
    if (const qint64 d = m_framer.deadline(); d >= 0)
        consider(d);
    if (const qint64 t = m_receiver.nextTickMs(); t >= 0)
        consider(m_startUs + t * 1000);
    if (m_lineOpen && m_xonAtUs >= 0)
        consider(m_xonAtUs);
    if (!m_deferred.empty())
        consider(m_busyUntilUs);
    if (m_lineOpen && m_xonAtUs < 0 && !m_framed.empty())
        consider(now);
    if (m_lineOpen && m_dropAtUs >= 0)
        consider(m_dropAtUs);
    else if (m_lineOpen && !m_blocked) {
        if (!m_urgent.empty())
            consider(now);
        if (!m_queue.empty()) {
            const Chunk &c = m_queue.front();
            qint64 at = c.startUs;
            if (c.paced) {
                const std::size_t size = c.bytes.size();
                if (m_options.delivery == Delivery::Byte || m_faults.burstBytes > 0)
                    at = c.startUs + lineUs(c.sent + 1);
                else if (c.sent + kFifoBytes <= size)
                    at = c.startUs + lineUs(c.sent + kFifoBytes - (c.sent % kFifoBytes));
                else
                    at = c.startUs + lineUs(size + kFifoQuietChars);
            }
            if (m_faults.burstBytes > 0)
                at = std::max(at, m_nextBurstUs);
            consider(at);
        }
    }
    if (next < 0)
        return -1;
    return std::max<qint64>(0, next - now);
}

std::vector<LoggedCommand> Simulator::commands() const
{
    std::lock_guard lock(m_mutex);
    return m_commands;
}

std::vector<std::string> Simulator::commandTexts() const
{
    std::lock_guard lock(m_mutex);
    std::vector<std::string> out;
    out.reserve(m_commands.size());
    for (const LoggedCommand &c : m_commands)
        out.push_back(c.text);
    return out;
}

std::vector<ReceivedBytes> Simulator::received() const
{
    std::lock_guard lock(m_mutex);
    return m_received;
}

std::string Simulator::receivedBytes() const
{
    std::lock_guard lock(m_mutex);
    std::string out;
    for (const ReceivedBytes &r : m_received)
        out += r.bytes;
    return out;
}

std::vector<SentBytes> Simulator::sent() const
{
    std::lock_guard lock(m_mutex);
    return m_sent;
}

std::vector<std::string> Simulator::unknownCommands() const
{
    std::lock_guard lock(m_mutex);
    return m_receiver.unknownCommands();
}

void Simulator::clearLog()
{
    std::lock_guard lock(m_mutex);
    m_commands.clear();
    m_received.clear();
    m_sent.clear();
    m_receiver.clearUnknown();
    // Queued chunks refer to log entries by index; start them afresh.
    for (Chunk &c : m_queue)
        if (c.sent > 0) {
            c.bytes.erase(0, c.sent);
            c.sent = 0;
        }
}

// Waits for the log to hold at least count commands and returns false on timeout. clearLog()
// starts the count over.
bool Simulator::waitForCommands(std::size_t count, int timeoutMs) const
{
    std::unique_lock lock(m_mutex);
    return m_logChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                 [&] { return m_commands.size() >= count; });
}

void Simulator::setCommandObserver(std::function<void(const LoggedCommand &)> observer)
{
    std::lock_guard lock(m_mutex);
    m_observer = std::move(observer);
}

void Simulator::setSilent(bool silent)
{
    std::lock_guard lock(m_mutex);
    m_silent = silent;
}

// Applies to replies queued from now on; chunks already in the queue keep their division.
void Simulator::setSplitReplies(int pieces, int pauseMs)
{
    std::lock_guard lock(m_mutex);
    m_pieces = std::max(1, pieces);
    m_pieceGapMs = std::max(0, pauseMs);
}

void Simulator::setGarbage(std::size_t bytes, bool instead)
{
    std::lock_guard lock(m_mutex);
    m_garbage = bytes;
    m_garbageInstead = instead;
}

void Simulator::setLatency(int ms)
{
    std::lock_guard lock(m_mutex);
    m_options.latencyMs = std::max(0, ms);
}

// Each chunk carries its own paced flag, so replies already queued are not affected.
void Simulator::setPaced(bool paced)
{
    std::lock_guard lock(m_mutex);
    m_options.paced = paced;
}

void Simulator::setDelivery(Delivery delivery)
{
    std::lock_guard lock(m_mutex);
    m_options.delivery = delivery;
}

// The speed is read again at every write, so this also changes the pace of replies already queued.
void Simulator::setBaud(int baud)
{
    std::lock_guard lock(m_mutex);
    m_options.baud = std::max(1, baud);
}

void Simulator::setLineEnd(const std::string &lineEnd)
{
    std::lock_guard lock(m_mutex);
    m_options.lineEnd = lineEnd;
}

// Counts every byte written from here on, urgent ones included. With 0 the line closes at once and
// lingerMs has no effect.
void Simulator::dropLineAfter(std::size_t bytes, int lingerMs)
{
    {
        std::lock_guard lock(m_mutex);
        m_dropLingerMs = std::max(0, lingerMs);
        if (bytes == 0) {
            closeLine();
        } else {
            m_dropArmed = true;
            m_dropAfter = bytes;
        }
    }
    wake();
}

void Simulator::setBusyAfterWrite(int ms, BusyMode mode)
{
    {
        std::lock_guard lock(m_mutex);
        m_busyMs = std::max(0, ms);
        m_busyMode = mode;
        m_busyUntilUs = -1;
        m_deferred.clear();
    }
    wake();
}

void Simulator::setFaults(const LineFaults &faults)
{
    {
        std::lock_guard lock(m_mutex);
        m_faults = faults;
        // Command numbers in the faults count from this call, not from start().
        m_faultCommand = 0;
        m_nextBurstUs = 0;
    }
    wake();
}

bool Simulator::programInputFlags(unsigned *iflag) const
{
    std::lock_guard lock(m_mutex);
    termios t{};
    if (m_pty.slaveFd() < 0 || tcgetattr(m_pty.slaveFd(), &t) != 0)
        return false;
    *iflag = unsigned(t.c_iflag);
    return true;
}

// Bytes go out as given, without line end, latency or pacing; they are dropped when the line is
// closed.
void Simulator::inject(const std::string &bytes)
{
    {
        std::lock_guard lock(m_mutex);
        if (!m_lineOpen)
            return;
        m_urgent += bytes;
    }
    wake();
}

void Simulator::injectHit(int level, qint64 freqHz, int mode)
{
    // Built in a scope of its own because inject() takes the lock again.
    std::string line;
    {
        std::lock_guard lock(m_mutex);
        line = replies::hit(level, freqHz, mode, "BKA") + m_options.lineEnd;
    }
    inject(line);
}

void Simulator::sendHit(int level, qint64 freqHz, int mode, std::size_t pauseAfter, int pauseMs)
{
    {
        std::lock_guard lock(m_mutex);
        if (!m_lineOpen)
            return;
        const std::string line = replies::hit(level, freqHz, mode, "BKA") + m_options.lineEnd;
        const qint64 start = std::max(nowUs(), m_lineFreeUs);
        if (pauseAfter > 0 && pauseAfter < line.size()) {
            queueBytes(line.substr(0, pauseAfter), start);
            queueBytes(line.substr(pauseAfter), m_lineFreeUs + qint64(pauseMs) * 1000);
        } else {
            queueBytes(line, start);
        }
    }
    wake();
}

void Simulator::setScenario(const Scenario &scenario)
{
    std::lock_guard lock(m_mutex);
    m_receiver.setScenario(scenario);
}

Scenario Simulator::scenario() const
{
    std::lock_guard lock(m_mutex);
    return m_receiver.scenario();
}

State Simulator::state() const
{
    std::lock_guard lock(m_mutex);
    return m_receiver.state();
}

// Replaces the whole state. While the thread runs, anything the receiver changed between a state()
// and this call is overwritten. The wake makes run() work out its next deadline from the new
// state.
void Simulator::setState(const State &state)
{
    {
        std::lock_guard lock(m_mutex);
        m_receiver.setState(state);
    }
    wake();
}

void Simulator::fillDemo(int pattern)
{
    // Reading, filling and storing under one lock keeps the thread from changing the state in
    // between.
    std::lock_guard lock(m_mutex);
    State s = m_receiver.state();
    s.fillDemo(pattern);
    m_receiver.setState(s);
}

}  // namespace rxsim
