// The command channel: one serial port, and the four operations every receiver
// conversation is built from (send, wait, read, flush).
//
//   > RX<CR>                        SendCommand("RX")
//   < RXRF0145500000 MD1 ST012500<CR>   ReadReply() == "RXRF0145500000 MD1 ST012500"
#pragma once

#include "linkmessage.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QSocketNotifier>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QSerialPort;
class QTimer;

enum Delimiter : int16_t { dlCR = 8, dlCRLF = 9, dlLF = 10, dlNone = 11 };
enum Handshake : int16_t { hsXonXoff = 5, hsNone = 6 };

struct CommSettings {
    int16_t CommPort = 0;       // 0 none, 1-4 /dev/ttyS0../dev/ttyS3
    int16_t CommBaud = 0;       // 2400, 4800, 9600
    int16_t CommDelimiter = 0;  // Delimiter; 0 sends no delimiter
    int16_t CommHandshake = 0;  // Handshake; 0 means no flow control
    std::string device;         // when it holds a path, opened instead of CommPort
    bool exactWaits = false;    // queries keep their full fixed wait
};

// Bytes appended to every command for a CommDelimiter value.
std::string_view DelimiterBytes(int16_t delimiter);
// The device opened for the settings: the "device" path, else /dev/ttyS<port-1>; empty for none.
std::string DevicePath(const CommSettings &settings);

// The fixed wait of a plain exchange with the receiver: a query and its reply, or a
// setting command the receiver needs time to take.
inline constexpr int StandardWaitMs = 150;

enum class ReplyShape {
    Line,       // complete when a line end (CR or LF) has arrived
    DumpLines,  // complete when eight line ends have arrived (memory dump)
};

// What a query got back within its wait.
enum class ReplyStatus {
    Complete,    // a line that the query accepts, ended by CR, LF or CR LF
    Incomplete,  // bytes without a line end: the reply was cut off by the wait
    Unmatched,   // only lines the query does not accept (noise, an earlier reply)
    None,        // nothing at all
};

struct QueryReply {
    ReplyStatus status = ReplyStatus::None;
    std::string text;  // the accepted line without its line end; empty unless Complete
    bool complete() const { return status == ReplyStatus::Complete; }
};

// Whether a line is the reply a query waits for ("MXA05..." for "MRA05").
using ReplyMatch = std::function<bool(std::string_view line)>;
// The fewest characters (line end not counted) a whole accepted line has, judged by
// what of it has come so far; 0 when that tells nothing yet. A memory reply that goes
// on past "MXA05 " holds a channel, and all of its fields are still to come.
using ReplyLength = std::function<std::size_t(std::string_view partial)>;

class CommandChannel : public QObject
{
    Q_OBJECT
public:
    explicit CommandChannel(QObject *parent = nullptr);
    ~CommandChannel() override;

    CommSettings &settings() { return m_settings; }
    const CommSettings &settings() const { return m_settings; }

    // Opens and configures the port from the settings; failures are reported by failed().
    void OpenPort();
    void ClosePort();
    bool isOpen() const;

    // Sends the text and the delimiter. Waits only while the receiver holds the line
    // with XOFF, at most HeldLineLimitMs; after that the command is dropped and
    // lineHeld() is true until the line takes output again.
    void SendCommand(std::string_view text);
    // Returns after at least ms milliseconds, sleeping in a nested event loop that
    // keeps the user interface alive. After a command the milliseconds count from when
    // its last byte has gone out at the port's speed, not from the write.
    void WaitMs(int ms);
    // What has arrived so far minus its last byte, at most bufferSize - 1 characters.
    std::string ReadReply(std::size_t bufferSize = 80);
    // Discards everything received.
    void FlushInput();

    // SendCommand, then a wait of at most ReplyWaitMs(waitMs, ...) that ends early once
    // the reply is complete (line end plus two character times), then ReadReply. With
    // exactWaits the full wait is kept.
    // Only a complete reply is returned; an incomplete one reads as empty text.
    // `shortestLine`, when the caller knows it, is the fewest characters (line end not
    // counted) a whole line of the reply has: see Ask.
    std::string Query(std::string_view command, int waitMs, ReplyShape shape = ReplyShape::Line,
                      std::size_t bufferSize = 80, std::size_t shortestLine = 0);
    // A query whose reply is the first line that `match` accepts (any non-empty line
    // without one). Input left from earlier exchanges, and the second byte of a line
    // end that arrives late, are discarded first; the wait ends as soon as the line
    // has arrived.
    //   > MRA05      < MXA05 PS0 RF0145500000 ...<CR>[<LF>]
    // Waits ReplyWaitMs(waitMs, command, bufferSize) at most.
    // With `shortestLine`, the fewest characters an accepted line has (line end not
    // counted), the wait does not look at the bytes of a reply that is still coming
    // until its line end can have arrived at the port's speed: a reply then costs a few
    // wake-ups instead of one for every handful of bytes the port hands over.
    QueryReply Ask(std::string_view command, int waitMs, const ReplyMatch &match = {},
                   std::size_t bufferSize = 80, std::size_t shortestLine = 0);
    // The same with a shortest line that the reply's first bytes tell.
    QueryReply Ask(std::string_view command, int waitMs, const ReplyMatch &match, std::size_t bufferSize,
                   const ReplyLength &shortestLine);

    // How long a query may wait for its reply: the fixed wait, or the time the command
    // and a reply that fills bufferSize - 1 characters and a two-byte line end take on
    // the line at the port's speed (11 bits a character) plus ReplyMarginMs, whichever
    // is longer. At 9600 baud an 80-character reply fits in 150 ms; at 2400 it does not.
    int ReplyWaitMs(int fixedMs, std::size_t commandChars = 2, std::size_t bufferSize = 80) const;
    // The receiver's own time to start answering, and the port's to hand the bytes over.
    static constexpr int ReplyMarginMs = 30;
    // Reads and throws away what arrives until nothing has come for QuietCharacters
    // character times (at least QuietMinMs: a USB adapter hands bytes over up to 16 ms
    // apart), at most limitMs. True when the line went quiet.
    // `stop` ends the wait early (a Cancel).
    bool WaitForQuiet(int limitMs, const std::function<bool()> &stop = {});
    static constexpr int QuietCharacters = 10;
    static constexpr int QuietMinMs = 40;
    // One character on the line at the port's speed, in microseconds.
    qint64 characterTimeUs() const;

    // How long a receiver may hold the line with XOFF before SendCommand gives up.
    static constexpr int HeldLineLimitMs = 5000;
    bool lineHeld() const { return m_lineHeld; }

    // Reads at most maxBytes of what has arrived, without waiting (the poll step).
    std::string ReadAvailable(std::size_t maxBytes);

    // Test seam: scales every wait (1.0 in the program).
    void setTimeScale(double scale) { m_timeScale = scale; }
    double timeScale() const { return m_timeScale; }
    // How many queries ended before their fixed wait because the reply was complete.
    int queriesEndedEarly() const { return m_endedEarly; }
    // A wait of this channel is running further down the stack: whatever runs now
    // runs inside a conversation.
    bool inWait() const { return m_waitDepth > 0; }

Q_SIGNALS:
    // The other end went away (adapter pulled, simulator ended); the port is closed.
    void linkLost(const QString &reason);
    // A failure to report to the user: the port did not open or configure, the line was lost.
    void failed(const LinkMessage &message);
    // The receiver held the line with XOFF for longer than HeldLineLimitMs; what was
    // waiting to go out is dropped.
    void lineHeldTooLong();
    // A command was handed to the port (text without the delimiter), also one that a
    // hold made it drop, since the receiver may have taken part of it: whoever keeps a
    // copy of what the receiver holds forgets it when a write goes out.
    void commandSent(const std::string &text);

private:
    void waitUntil(int ms, ReplyShape shape, qint64 bytesBefore, bool early, qint64 extraUs = 0,
                   std::size_t shortestLine = 0);
    // While a reply is coming and its end cannot arrive before `missing` more
    // characters: stops the port's read notifications until then (never closer than
    // NapMarginMs to the wait's end, `leftUs` from now) and starts `nap`, whose timeout
    // calls endNap(). False when the nap would be too short to be worth it.
    bool napFor(QTimer &nap, qint64 missing, qint64 leftUs);
    // Whether a reply's bytes come at the port's speed. A line faster than its setting
    // (a pseudo-terminal, a network bridge) would have its line end noticed late by a
    // nap, so a wait naps only once a second read has shown the pace.
    struct ReplyPace {
        qint64 firstUs = -1;
        qint64 firstBytes = 0;
        bool faster = false;
        bool atSpeed(qint64 nowUs, qint64 bytes, qint64 characterUs);
    };
    void endNap();
    static constexpr int NapMarginMs = 3;
    // Bytes handed to the line: when its last one will have gone out at the port's speed.
    void noteTransmit(qsizetype bytes);
    qint64 transmitLeftUs() const;
    void noteAnswered();
    bool signalsEveryRead() const;
    void onError();
    void discardInput();
    bool deviceGone() const;
    bool outputWritable() const;
    void waitForOutput();
    void switchOffAnyRestart();

    std::unique_ptr<QSerialPort> m_port;
    CommSettings m_settings;
    double m_timeScale = 1.0;
    bool m_lostReported = false;
    int m_endedEarly = 0;
    // The last byte taken from the line was a CR: an LF that follows belongs to it.
    bool m_afterCr = false;
    bool m_lineHeld = false;
    int m_waitDepth = 0;
    bool m_isTty = false;     // looked up once per open: isatty() is a system call
    std::vector<char> m_scratch;  // what a wait takes from the port, kept between waits
    QPointer<QSocketNotifier> m_readNotifier;  // the port's own, found once per open
    bool m_napping = false;
    QElapsedTimer m_clock;
    qint64 m_lineFreeNs = 0;  // on m_clock: the last byte written is out
};
