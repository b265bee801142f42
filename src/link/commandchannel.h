// The command channel: one serial port, and the four operations every receiver
// conversation is built from (send, wait, read, flush).
//
//   > RX<CR>                        SendCommand("RX")
//   < RXRF0145500000 MD1 ST012500<CR>   ReadReply() == "RXRF0145500000 MD1 ST012500"
#pragma once

#include "linkmessage.h"

#include <QObject>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class QSerialPort;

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

enum class ReplyShape {
    Line,       // complete when a line end (CR or LF) has arrived
    DumpLines,  // complete when eight line ends have arrived (memory dump)
};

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

    // Sends the text and the delimiter; never waits.
    void SendCommand(std::string_view text);
    // Returns after at least ms milliseconds, sleeping in a nested event loop that
    // keeps the user interface alive.
    void WaitMs(int ms);
    // What has arrived so far minus its last byte, at most bufferSize - 1 characters.
    std::string ReadReply(std::size_t bufferSize = 80);
    // Discards everything received.
    void FlushInput();

    // SendCommand, then a wait of at most waitMs that ends early once the reply is
    // complete (line end plus two character times), then ReadReply. With exactWaits
    // the full wait is kept.
    std::string Query(std::string_view command, int waitMs, ReplyShape shape = ReplyShape::Line,
                      std::size_t bufferSize = 80);

    // Reads at most maxBytes of what has arrived, without waiting (the poll step).
    std::string ReadAvailable(std::size_t maxBytes);

    // Test seam: scales every wait (1.0 in the program).
    void setTimeScale(double scale) { m_timeScale = scale; }
    // How many queries ended before their fixed wait because the reply was complete.
    int queriesEndedEarly() const { return m_endedEarly; }

Q_SIGNALS:
    // The other end went away (adapter pulled, simulator ended); the port is closed.
    void linkLost(const QString &reason);
    // A failure to report to the user: the port did not open or configure, the line was lost.
    void failed(const LinkMessage &message);

private:
    void waitUntil(int ms, ReplyShape shape, qint64 bytesBefore, bool early);
    void onError();
    qint64 characterTimeUs() const;

    std::unique_ptr<QSerialPort> m_port;
    CommSettings m_settings;
    double m_timeScale = 1.0;
    bool m_lostReported = false;
    int m_endedEarly = 0;
};
