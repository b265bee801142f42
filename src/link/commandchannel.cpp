#include "commandchannel.h"


#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QSerialPort>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Counts the waits running on the stack.
struct WaitDepth {
    explicit WaitDepth(int &depth) : m_depth(depth) { ++m_depth; }
    ~WaitDepth() { --m_depth; }
    WaitDepth(const WaitDepth &) = delete;
    WaitDepth &operator=(const WaitDepth &) = delete;
    int &m_depth;
};


// The receive queue of the original link: one read takes at most this much.
constexpr qint64 ReceiveQueueBytes = 2048;
// Where the port may not signal every arrival (readyRead is not emitted again while a
// slot that handles it still runs), a wait also looks at the bytes this often. A tty
// signals each read, so there the wait sleeps until bytes come or its time is up.
constexpr int ReplyCheckMs = 10;

const char *const OpenFailedText =
    "Failed to open RS-232 port.\nCheck your software configuration!\nAre other applications using the port?";

std::string openFailureReason(const std::string &path, QSerialPort::SerialPortError error, const QString &system)
{
    if (path.empty())
        return "No serial port is chosen: pick one in Setup, Communications.";
    switch (error) {
    case QSerialPort::DeviceNotFoundError:
        return path + " does not exist.";
    case QSerialPort::PermissionError:
        // Readable and writable but refused: another program holds its lock file.
        if (::access(path.c_str(), R_OK | W_OK) == 0)
            return path + " is in use by another program.";
        return "No permission to use " + path +
               ". Add your user to the dialout group (sudo adduser $USER dialout) and log in again.";
    default:
        return path + ": " + system.toStdString();
    }
}

} // namespace

std::string_view DelimiterBytes(int16_t delimiter)
{
    switch (delimiter) {
    case dlCR: return "\r";
    case dlCRLF: return "\r\n";
    case dlLF: return "\n";
    default: return {};
    }
}

std::string DevicePath(const CommSettings &settings)
{
    if (!settings.device.empty())
        return settings.device;
    if (settings.CommPort >= 1 && settings.CommPort <= 4)
        return "/dev/ttyS" + std::to_string(settings.CommPort - 1);
    return {};
}

CommandChannel::CommandChannel(QObject *parent)
    : QObject(parent)
    , m_port(std::make_unique<QSerialPort>())
{
    connect(m_port.get(), &QSerialPort::errorOccurred, this, &CommandChannel::onError);
}

CommandChannel::~CommandChannel() = default;

void CommandChannel::OpenPort()
{
    if (m_port->isOpen())
        m_port->close();
    m_lostReported = false;
    m_lineHeld = false;
    m_afterCr = false;
    m_isTty = false;
    m_readNotifier = nullptr;
    m_napping = false;

    const std::string path = DevicePath(m_settings);
    if (!path.empty())
        m_port->setPortName(QString::fromStdString(path));
    if (path.empty() || !m_port->open(QIODevice::ReadWrite)) {
        const std::string reason = openFailureReason(path, m_port->error(), m_port->errorString());
        Q_EMIT failed({OpenFailedText, "ERROR: Serial Port", false, reason});
        return;
    }
    m_isTty = ::isatty(int(m_port->handle())) == 1;
    // The port reads the device whenever its notifier says bytes are there; a wait that
    // knows no line end can have come yet switches it off meanwhile (napFor).
    for (QSocketNotifier *notifier : m_port->findChildren<QSocketNotifier *>())
        if (notifier->type() == QSocketNotifier::Read)
            m_readNotifier = notifier;

    bool configured = true;
    switch (m_settings.CommBaud) {
    case 2400:
    case 4800:
    case 9600:
        configured = m_port->setBaudRate(m_settings.CommBaud);
        break;
    default:
        // No speed part: the port keeps whatever speed it has.
        Q_EMIT failed({"Failed to initialise correctly!", "ERROR: Serial Port"});
        break;
    }
    configured = m_port->setDataBits(QSerialPort::Data8) && configured;
    configured = m_port->setParity(QSerialPort::NoParity) && configured;
    configured = m_port->setStopBits(QSerialPort::TwoStop) && configured;
    configured = m_port->setFlowControl(m_settings.CommHandshake == hsXonXoff ? QSerialPort::SoftwareControl
                                                                              : QSerialPort::NoFlowControl)
        && configured;
    if (m_settings.CommHandshake == hsXonXoff)
        switchOffAnyRestart();
    if (!configured)
        Q_EMIT failed({"Failed to set parameters!", "ERROR: Serial Port"});
    m_port->clearError();
    m_port->clear(QSerialPort::Input);
}

void CommandChannel::ClosePort()
{
    endNap();
    m_readNotifier = nullptr;
    if (m_port->isOpen())
        m_port->close();
}

bool CommandChannel::isOpen() const
{
    return m_port->isOpen() && !m_lostReported;
}

void CommandChannel::SendCommand(std::string_view text)
{
    if (!isOpen())
        return;
    if (m_lineHeld) {
        // Nothing goes out behind a hold that ran out until the receiver takes input again.
        if (!outputWritable())
            return;
        m_lineHeld = false;
    }
    QByteArray bytes(text.data(), qsizetype(text.size()));
    const std::string_view delimiter = DelimiterBytes(m_settings.CommDelimiter);
    bytes.append(delimiter.data(), qsizetype(delimiter.size()));
    // Straight to the device when nothing is queued and no XOFF can hold the line: the
    // port's own write path arms and disarms a write notifier, two wake-ups of the event
    // loop for every command. A held line keeps the port's path, which waits for XON.
    qsizetype written = 0;
    const int fd = int(m_port->handle());
    if (fd >= 0 && m_settings.CommHandshake != hsXonXoff && m_port->bytesToWrite() == 0) {
        const ssize_t n = ::write(fd, bytes.constData(), std::size_t(bytes.size()));
        if (n > 0)
            written = qsizetype(n);
    }
    if (written < bytes.size()) {
        // Held (XOFF), full or failing: the port queues the rest and reports its errors.
        m_port->write(bytes.constData() + written, bytes.size() - written);
        // Out at once: several commands may follow each other without a wait.
        m_port->flush();
        m_port->clearError();
    }
    if (m_port->bytesToWrite() > 0)
        waitForOutput();
    if (!m_lineHeld)
        noteTransmit(bytes.size());
    Q_EMIT commandSent(std::string(text));
}

bool CommandChannel::outputWritable() const
{
    pollfd p{int(m_port->handle()), POLLOUT, 0};
    return ::poll(&p, 1, 0) == 1 && (p.revents & POLLOUT);
}

void CommandChannel::waitForOutput()
{
    // The receiver holds the line (XOFF): the port keeps the bytes and writes them once
    // it may. The user interface stays alive meanwhile.
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    // To the millisecond: a coarse timer would give up as much as 5% early or late.
    limit.setTimerType(Qt::PreciseTimer);
    connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    QTimer check;
    connect(&check, &QTimer::timeout, &loop, [&] {
        if (!isOpen() || m_port->bytesToWrite() == 0)
            loop.quit();
    });
    limit.start(HeldLineLimitMs);
    check.start(ReplyCheckMs);
    {
        const WaitDepth inside(m_waitDepth);
        loop.exec();
    }
    if (!isOpen() || m_port->bytesToWrite() == 0)
        return;
    m_port->clear(QSerialPort::Output);
    m_port->clearError();
    m_lineHeld = true;
    Q_EMIT lineHeldTooLong();
}

void CommandChannel::switchOffAnyRestart()
{
    // XON alone restarts held output: any other byte from the receiver (a reply that
    // crosses its own XOFF) must not.
    const int fd = int(m_port->handle());
    termios t{};
    if (fd >= 0 && ::tcgetattr(fd, &t) == 0) {
        t.c_iflag &= tcflag_t(~IXANY);
        ::tcsetattr(fd, TCSANOW, &t);
    }
}

void CommandChannel::noteTransmit(qsizetype bytes)
{
    // Bytes written while earlier ones are still going out queue behind them.
    if (!m_clock.isValid())
        m_clock.start();
    const qint64 now = m_clock.nsecsElapsed();
    // Scaled as every wait is, so that a test's quick time stays quick.
    const auto lineNs = qint64(double(qint64(bytes) * characterTimeUs() * 1000) * m_timeScale);
    m_lineFreeNs = std::max(now, m_lineFreeNs) + lineNs;
}

void CommandChannel::noteAnswered()
{
    // The receiver answered: what was written before has left the line, whatever the
    // speed said (a pty does not run at the port's speed).
    if (m_clock.isValid())
        m_lineFreeNs = std::min(m_lineFreeNs, m_clock.nsecsElapsed());
}

qint64 CommandChannel::transmitLeftUs() const
{
    if (!m_clock.isValid())
        return 0;
    return std::max<qint64>(0, (m_lineFreeNs - m_clock.nsecsElapsed()) / 1000);
}

void CommandChannel::WaitMs(int ms)
{
    // A wait after a command counts from when its last byte has left the line: at 2400
    // baud a 30-character write takes 138 ms of a 175 ms wait.
    waitUntil(ms, ReplyShape::Line, 0, false, ms > 0 ? transmitLeftUs() : 0);
}

std::string CommandChannel::ReadReply(std::size_t bufferSize)
{
    if (!isOpen() || bufferSize == 0)
        return {};
    const QByteArray bytes = m_port->read(ReceiveQueueBytes);
    if (bytes.size() < 1)
        return {};
    // The last byte is the receiver's line end.
    const std::size_t length = std::min<std::size_t>(std::size_t(bytes.size() - 1), bufferSize - 1);
    return std::string(bytes.constData(), length);
}

void CommandChannel::FlushInput()
{
    if (m_port->isOpen())
        m_port->clear(QSerialPort::Input);
    m_afterCr = false;
}

void CommandChannel::discardInput()
{
    if (!isOpen())
        return;
    // Read rather than cleared: the last byte tells whether a late LF is still to come.
    const QByteArray stale = m_port->readAll();
    if (!stale.isEmpty())
        m_afterCr = stale.back() == '\r';
}

std::string CommandChannel::Query(std::string_view command, int waitMs, ReplyShape shape, std::size_t bufferSize,
                                  std::size_t shortestLine)
{
    if (shape == ReplyShape::Line)
        return Ask(command, waitMs, {}, bufferSize, shortestLine).text;
    const qint64 before = isOpen() ? m_port->bytesAvailable() : 0;
    SendCommand(command);
    waitUntil(ReplyWaitMs(waitMs, command.size(), bufferSize), shape, before, !m_settings.exactWaits, 0,
              shortestLine);
    return ReadReply(bufferSize);
}

QueryReply CommandChannel::Ask(std::string_view command, int waitMs, const ReplyMatch &match, std::size_t bufferSize,
                               std::size_t shortestLine)
{
    ReplyLength fixed;
    if (shortestLine > 0)
        fixed = [shortestLine](std::string_view) { return shortestLine; };
    return Ask(command, waitMs, match, bufferSize, fixed);
}

QueryReply CommandChannel::Ask(std::string_view command, int waitMs, const ReplyMatch &match, std::size_t bufferSize,
                               const ReplyLength &shortestLine)
{
    QueryReply result;
    if (!isOpen())
        return result;
    discardInput();
    SendCommand(command);
    if (!isOpen() || m_lineHeld)
        return result;

    const qint64 totalUs = qint64(double(ReplyWaitMs(waitMs, command.size(), bufferSize)) * m_timeScale * 1000.0);
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.setTimerType(Qt::PreciseTimer);
    connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    QTimer check;
    QTimer nap;
    nap.setSingleShot(true);
    nap.setTimerType(Qt::PreciseTimer);
    connect(&nap, &QTimer::timeout, &loop, [this] { endNap(); });
    QElapsedTimer since;
    since.start();
    ReplyPace pace;
    qint64 received = 0;

    std::string line;
    bool any = false;
    bool seenLine = false;
    const bool early = !m_settings.exactWaits;
    const auto take = [&] {
        if (result.complete() || !isOpen())
            return;
        // Into a buffer kept between waits: a reply comes in a dozen reads, each of which
        // would otherwise allocate.
        const qint64 available = m_port->bytesAvailable();
        if (available <= 0)
            return;
        m_scratch.resize(std::size_t(available));
        const qint64 got = m_port->read(m_scratch.data(), available);
        received += std::max<qint64>(got, 0);
        for (qint64 i = 0; i < got; ++i) {
            const char c = m_scratch[std::size_t(i)];
            // The late LF of the last reply's CR LF is not something that came.
            if (c == '\n' && m_afterCr) {
                m_afterCr = false;
                continue;
            }
            any = true;
            m_afterCr = c == '\r';
            if (c != '\r' && c != '\n') {
                line += c;
                continue;
            }
            if (!line.empty()) {
                seenLine = true;
                if (!match || match(line)) {
                    result.status = ReplyStatus::Complete;
                    result.text = line.substr(0, bufferSize > 0 ? bufferSize - 1 : 0);
                    break;
                }
            }
            line.clear();
        }
        if (result.complete() && early) {
            check.stop();
            if (deadline.remainingTime() > 0)
                ++m_endedEarly;
            loop.quit();
        } else if (early && got > 0 && shortestLine
                   && pace.atSpeed(since.nsecsElapsed() / 1000, received, characterTimeUs())) {
            // The bytes of a line the query accepts still to come, its line end included.
            const std::size_t shortest = shortestLine(line);
            const qint64 missing = qint64(shortest > line.size() ? shortest - line.size() : 0) + 1;
            if (shortest > 0)
                napFor(nap, missing, totalUs - since.nsecsElapsed() / 1000);
        }
    };
    if (totalUs > 0) {
        connect(m_port.get(), &QIODevice::readyRead, &loop, take);
        connect(&check, &QTimer::timeout, &loop, take);
        deadline.start(int((totalUs + 999) / 1000));
        if (!signalsEveryRead())
            check.start(ReplyCheckMs);
        take();
        if (!(result.complete() && early)) {
            const WaitDepth inside(m_waitDepth);
            loop.exec();
        }
        endNap();
    }
    take();
    if (result.complete())
        noteAnswered();
    if (!result.complete())
        result.status = !line.empty() ? ReplyStatus::Incomplete : seenLine ? ReplyStatus::Unmatched
                                                      : any ? ReplyStatus::Unmatched : ReplyStatus::None;
    return result;
}

std::string CommandChannel::ReadAvailable(std::size_t maxBytes)
{
    if (!isOpen())
        return {};
    const QByteArray bytes = m_port->read(qint64(maxBytes));
    m_port->clearError();
    return bytes.toStdString();
}

qint64 CommandChannel::characterTimeUs() const
{
    const int baud = m_settings.CommBaud > 0 ? m_settings.CommBaud : 9600;
    return (11 * 1000000LL + baud - 1) / baud;  // 8N2 plus the start bit
}

int CommandChannel::ReplyWaitMs(int fixedMs, std::size_t commandChars, std::size_t bufferSize) const
{
    const std::size_t delimiter = DelimiterBytes(m_settings.CommDelimiter).size();
    // bufferSize - 1 characters of reply and a two-byte line end.
    const std::size_t characters = commandChars + delimiter + bufferSize + 1;
    const qint64 lineUs = qint64(characters) * characterTimeUs();
    const int lineMs = int((lineUs + 999) / 1000) + ReplyMarginMs;
    return std::max(fixedMs, lineMs);
}

bool CommandChannel::WaitForQuiet(int limitMs, const std::function<bool()> &stop)
{
    if (!isOpen())
        return false;
    const qint64 quietUs = std::max<qint64>(QuietCharacters * characterTimeUs(), QuietMinMs * 1000LL);
    QElapsedTimer clock;
    clock.start();
    QElapsedTimer sinceByte;
    sinceByte.start();
    QEventLoop loop;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    bool quiet = false;
    const auto look = [&] {
        if (!isOpen()) {
            loop.quit();
            return;
        }
        if (!m_port->readAll().isEmpty())
            sinceByte.restart();
        if (sinceByte.nsecsElapsed() / 1000 >= quietUs) {
            quiet = true;
            loop.quit();
        } else if (clock.elapsed() >= limitMs || (stop && stop())) {
            loop.quit();
        }
    };
    connect(m_port.get(), &QIODevice::readyRead, &loop, look);
    connect(&tick, &QTimer::timeout, &loop, look);
    tick.start(std::max(1, int(quietUs / 4000)));
    look();
    if (!quiet && isOpen() && clock.elapsed() < limitMs) {
        const WaitDepth inside(m_waitDepth);
        loop.exec();
    }
    // The line end the discarded bytes may have split belongs to nothing.
    m_afterCr = false;
    return quiet;
}

void CommandChannel::waitUntil(int ms, ReplyShape shape, qint64 bytesBefore, bool early, qint64 extraUs,
                               std::size_t shortestLine)
{
    const qint64 totalUs = qint64(double(ms) * m_timeScale * 1000.0) + (ms > 0 ? extraUs : 0);
    if (totalUs <= 0)
        return;

    QEventLoop loop;
    QElapsedTimer clock;
    clock.start();
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.setTimerType(Qt::PreciseTimer);
    connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    deadline.start(int((totalUs + 999) / 1000));

    QTimer check;
    bool complete = false;
    // Only the bytes that came since the last look are scanned: a dump comes in some
    // fifty reads. A CR LF split across two reads is one line end.
    qint64 scanned = bytesBefore;
    int lineEnds = 0;
    bool afterCr = false;
    qint64 partial = 0;  // characters since the last line end
    QTimer nap;
    nap.setSingleShot(true);
    nap.setTimerType(Qt::PreciseTimer);
    connect(&nap, &QTimer::timeout, &loop, [this] { endNap(); });
    const int needed = shape == ReplyShape::DumpLines ? 8 : 1;
    ReplyPace pace;
    const auto lookAtReply = [&] {
        if (complete || !isOpen())
            return;
        const qint64 available = m_port->bytesAvailable();
        if (available < scanned) {
            // Taken by someone else meanwhile: what is left is all there is.
            scanned = 0;
            lineEnds = 0;
            afterCr = false;
            partial = 0;
        }
        if (available <= scanned)
            return;
        m_scratch.resize(std::size_t(available));
        const qint64 seen = m_port->peek(m_scratch.data(), available);
        for (qint64 i = scanned; i < seen; ++i) {
            const char c = m_scratch[std::size_t(i)];
            if (c == '\r' || (c == '\n' && !afterCr)) {
                ++lineEnds;
                partial = 0;
            } else if (c != '\n') {
                ++partial;
            }
            afterCr = c == '\r';
        }
        const bool came = seen > scanned;
        scanned = std::max(scanned, seen);
        if (lineEnds < needed) {
            if (came && shortestLine > 0
                && pace.atSpeed(clock.nsecsElapsed() / 1000, seen - bytesBefore, characterTimeUs())) {
                const auto line = qint64(shortestLine);
                const qint64 missing = std::max<qint64>(line - partial, 0) + 1 + (needed - lineEnds - 1) * (line + 1);
                napFor(nap, missing, totalUs - clock.nsecsElapsed() / 1000);
            }
            return;
        }
        complete = true;
        check.stop();
        noteAnswered();
        // Two character times of grace, so a two-byte line end arrives whole.
        const qint64 graceUs = 2 * characterTimeUs();
        const qint64 leftUs = totalUs - clock.nsecsElapsed() / 1000;
        if (graceUs < leftUs) {
            deadline.start(int((graceUs + 999) / 1000));
            ++m_endedEarly;
        }
    };
    if (early && isOpen()) {
        connect(m_port.get(), &QIODevice::readyRead, &loop, lookAtReply);
        connect(&check, &QTimer::timeout, &loop, lookAtReply);
        if (!signalsEveryRead())
            check.start(ReplyCheckMs);
        lookAtReply();
    }
    {
        const WaitDepth inside(m_waitDepth);
        loop.exec();
    }
    endNap();
}

bool CommandChannel::ReplyPace::atSpeed(qint64 nowUs, qint64 bytes, qint64 characterUs)
{
    if (faster)
        return false;
    if (firstUs < 0) {
        firstUs = nowUs;
        firstBytes = bytes;
        return false;
    }
    const qint64 more = bytes - firstBytes;
    if (more <= 0)
        return false;
    // At the port's speed `more` characters take `more` character times; twice as fast
    // is a faster line.
    faster = more * characterUs > 2 * (nowUs - firstUs);
    return !faster;
}

bool CommandChannel::napFor(QTimer &nap, qint64 missing, qint64 leftUs)
{
    if (m_napping || !m_readNotifier || !m_readNotifier->isEnabled() || !isOpen())
        return false;
    // The next byte may be on its way already: the line end is in no sooner than
    // missing - 1 character times from now. Half a character more: a UART hands the
    // bytes over in bursts, and a nap that ends just before the burst it waits for
    // costs a wake-up of its own. Whole milliseconds, rounded down.
    const auto earliestUs = qint64(double((2 * missing - 1) * characterTimeUs()) / 2 * m_timeScale);
    const qint64 napUs = std::min(earliestUs, leftUs - NapMarginMs * 1000);
    const auto ms = int(napUs / 1000);
    if (ms < 2)
        return false;
    m_readNotifier->setEnabled(false);
    m_napping = true;
    nap.start(ms);
    return true;
}

void CommandChannel::endNap()
{
    if (!m_napping)
        return;
    m_napping = false;
    // What came meanwhile is read at the next turn of the event loop.
    if (m_readNotifier && m_port->isOpen() && !m_lostReported)
        m_readNotifier->setEnabled(true);
}

bool CommandChannel::signalsEveryRead() const
{
    return m_isTty && m_port->handle() >= 0;
}

bool CommandChannel::deviceGone() const
{
    const int fd = int(m_port->handle());
    if (fd < 0)
        return true;
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 0) < 0)
        return true;
    return (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0 || !QFileInfo::exists(QString::fromStdString(DevicePath(m_settings)));
}

void CommandChannel::onError()
{
    const QSerialPort::SerialPortError error = m_port->error();
    if (error != QSerialPort::ReadError && error != QSerialPort::ResourceError)
        return;
    if (m_lostReported)
        return;
    // A write refused while the receiver holds the line (EAGAIN after XOFF) is the same
    // error as a vanished device: only a device that is really gone is lost.
    if (!deviceGone())
        return;
    // The other end went away. The port repeats the error in a loop until it is closed,
    // and isOpen() stays true meanwhile: stop using it now, close it from the event loop.
    m_lostReported = true;
    const QString reason = m_port->errorString();
    QTimer::singleShot(0, this, [this, reason] {
        m_port->close();
        Q_EMIT linkLost(reason);
        Q_EMIT failed({"The connection to the receiver was lost.\nOpen it again with Setup, Communications.",
                       "ERROR: Serial Port", true, reason.toStdString()});
    });
}
