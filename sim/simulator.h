// The receiver simulator: a ZELKAN or MORVID on a pseudo-terminal, for the wire
// tests and for trying the program without the hardware.
//
//   rxsim::Simulator sim({.model = rxsim::Model::Zelkan});
//   sim.start();                       // sim.ptyPath() is the port to open
//   > MRA05<CR>                        < MXA05 PS0 RF0145500000 ST012500  MD1 AT0 TMBBC<CR>
//   sim.commandTexts() == {"MRA05"}
//
// It runs in a thread of its own, so a test whose program code sleeps in nested
// event loops on the main thread never starves it. Every member is thread-safe.
#pragma once

#include "framer.h"
#include "pseudoterminal.h"
#include "commandinterpreter.h"
#include "scenario.h"
#include "state.h"

#include <QtGlobal>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace rxsim {

// How the bytes of a paced reply reach the program, as a serial port hands them over.
enum class Delivery
{
    Fifo,  // a UART's receive FIFO: 8 bytes at a time, or what came once the line has
           // been quiet for four character times
    Byte,  // every byte the moment its stop bit is in
};

struct Options
{
    Model model = Model::Zelkan;
    int baud = 9600;            // 8N2: 11 bits a character
    bool paced = true;
    Delivery delivery = Delivery::Fifo;  // for paced replies
    int latencyMs = 2;          // before the first byte of a reply
    std::string lineEnd = "\r"; // "\r", "\r\n" or "\n"; the dump always ends its lines with CR LF
    int idleGapMs = 20;         // ends a command that has no delimiter
    int walkStepMs = 20;        // one walk tick of a search or scan
    int walkStepsPerTick = 10;  // frequencies or channels looked at per tick
    bool keepLogs = true;       // off for long runs: the observer still sees every command
};

// Faults of a real line. Command numbers count from 0, from the first command after
// setFaults(); -1 switches a fault off.
struct LineFaults
{
    // Replies handed over in bursts of at most this many bytes, each burst a pause of
    // burstGapMinMs..burstGapMaxMs after the one before (as a USB adapter delivers
    // them); 0 sends every reply whole.
    std::size_t burstBytes = 0;
    int burstGapMinMs = 1;
    int burstGapMaxMs = 16;
    int garbageAt = -1;              // a burst of noise before the reply to this command
    std::size_t garbageBytes = 2048;
    int lateFrom = -1;               // replies from this command on start lateMs later
    int lateMs = 300;
    int cutAt = -1;                  // the reply to this command stops after cutKeep bytes
    std::size_t cutKeep = 20;
    int silentFrom = -1;             // no reply from this command on
    int closeAt = -1;                // the line closes when this command arrives
    int holdAt = -1;                 // XOFF after this command, XON holdMs later; the
    int holdMs = 0;                  // receiver reads nothing meanwhile
    std::vector<std::string> noReplyTo;  // commands (without delimiter) never answered
    bool operator==(const LineFaults &) const = default;
};

// A receiver that needs time to store what it is sent: for a while after each write
// (MX, MQ, SE, PS, PD, MM) it either drops whatever arrives, writes too, or takes it
// in only once that time is over, so that its replies come late.
enum class BusyMode { Ignore, Late };

struct LoggedCommand
{
    qint64 ms = 0;        // since start(), at the command's first byte
    std::string raw;      // as received, delimiter bytes included
    std::string text;     // without the delimiter
    qint64 stampMs = 0;   // the same moment as QElapsedTimer::msecsSinceReference()
};

struct ReceivedBytes
{
    qint64 ms = 0;
    std::string bytes;    // one read from the line
};

struct SentBytes
{
    qint64 ms = 0;        // when the first byte went out
    std::string bytes;
    qint64 lastUs = 0;    // since start(): when the last of these bytes went out
};

class Simulator
{
public:
    explicit Simulator(Options options = {});
    ~Simulator();
    Simulator(const Simulator &) = delete;
    Simulator &operator=(const Simulator &) = delete;

    // Opens a new pty; after a dropped line, a new one with a new path.
    bool start(std::string *error = nullptr);
    // Closes the pty: the program's port sees the line go away.
    void stop();
    bool isRunning() const;
    std::string ptyPath() const;
    Options options() const;

    std::vector<LoggedCommand> commands() const;
    std::vector<std::string> commandTexts() const;
    std::vector<ReceivedBytes> received() const;
    std::string receivedBytes() const;
    std::vector<SentBytes> sent() const;
    std::vector<std::string> unknownCommands() const;
    void clearLog();
    // Blocks the calling thread until count commands are logged or the time is up.
    // Only for tests whose program code need not run meanwhile.
    bool waitForCommands(std::size_t count, int timeoutMs) const;
    // Called on the simulator's thread for every command (rxsim --verbose).
    void setCommandObserver(std::function<void(const LoggedCommand &)> observer);

    // Modes.
    void setSilent(bool silent);
    void setSplitReplies(int pieces, int pauseMs);  // pieces <= 1: whole replies
    void setGarbage(std::size_t bytes, bool instead = false);  // 0: off
    void setLatency(int ms);
    void setPaced(bool paced);
    void setDelivery(Delivery delivery);
    void setBaud(int baud);
    void setLineEnd(const std::string &lineEnd);
    // Closes the pty lingerMs after `bytes` more bytes have gone out, in the middle
    // of a reply; nothing more is sent meanwhile. A pty loses unread input when it
    // closes, so the linger gives the program time to read the piece. 0 bytes: now.
    void dropLineAfter(std::size_t bytes, int lingerMs = 200);
    // Busy for ms after each write (0: never busy).
    void setBusyAfterWrite(int ms, BusyMode mode = BusyMode::Ignore);
    // Starts counting commands afresh for the faults.
    void setFaults(const LineFaults &faults);
    // The input flags (termios c_iflag) the program set on its side of the line.
    bool programInputFlags(unsigned *iflag) const;

    // Raw bytes to the program now, unpaced, ahead of queued replies.
    void inject(const std::string &bytes);
    // A hit message as the receiver sends it while searching, with the line end.
    void injectHit(int level, qint64 freqHz, int mode = 1);
    // The same hit queued behind what is going out, paced and burst like a reply; with
    // pauseAfter > 0 the line stops that many characters in for pauseMs.
    void sendHit(int level, qint64 freqHz, int mode = 1, std::size_t pauseAfter = 0, int pauseMs = 0);

    void setScenario(const Scenario &scenario);
    Scenario scenario() const;

    State state() const;
    void setState(const State &state);
    void fillDemo(int pattern);

private:
    struct Chunk
    {
        std::string bytes;
        qint64 startUs = 0;  // the first byte is due one character time after this
        bool paced = true;
        std::size_t sent = 0;
        std::size_t logIndex = 0;  // its entry in m_sent, once the first byte is out
    };

    void run();
    void wake();
    qint64 nowUs() const;
    qint64 charUs() const;
    void handleInput(qint64 now);
    void queueReply(const Reply &reply, qint64 now, bool unsolicited);
    void queueBytes(std::string bytes, qint64 startUs);
    // Writes what is due; false when the line would block.
    bool writeDue(qint64 now);
    std::size_t writeSome(const char *data, std::size_t n, qint64 now, std::size_t logIndex);
    // When the thread must next look at the line, in microseconds; -1: only on input.
    qint64 nextWakeUs(qint64 now) const;
    // The moment the first `chars` characters of a chunk are in, stop bits included.
    qint64 lineUs(std::size_t chars) const;
    // How many of a paced chunk's bytes the port has handed over by now.
    std::size_t handedOver(const Chunk &c, qint64 now) const;
    void closeLine();
    std::string noise(std::size_t n);
    int burstGapUs();
    // Applies the faults to the reply of fault command n and its delay before the
    // line is free; false when nothing goes out.
    bool faultReply(int n, std::string &text, qint64 &delayUs);
    // Hands a command to the receiver, or drops or defers it while busy.
    void takeCommand(const std::string &text, qint64 now, int faultNumber);
    void answer(const std::string &text, qint64 now, int faultNumber);
    void takeDeferred(qint64 now);

    Options m_options;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_logChanged;
    std::thread m_thread;
    bool m_running = false;
    bool m_stopRequested = false;
    int m_wakeRead = -1;
    int m_wakeWrite = -1;
    bool m_lineOpen = false;
    bool m_blocked = false;
    std::string m_path;
    qint64 m_startUs = 0;  // steady clock, microseconds

    CommandInterpreter m_receiver;
    CommandFramer m_framer;
    PseudoTerminal m_pty;
    std::deque<Chunk> m_queue;
    qint64 m_lineFreeUs = 0;

    std::vector<LoggedCommand> m_commands;
    std::vector<ReceivedBytes> m_received;
    std::vector<SentBytes> m_sent;
    std::function<void(const LoggedCommand &)> m_observer;

    bool m_silent = false;
    int m_pieces = 1;
    int m_pieceGapMs = 0;
    std::size_t m_garbage = 0;
    bool m_garbageInstead = false;
    std::size_t m_dropAfter = 0;
    bool m_dropArmed = false;
    int m_dropLingerMs = 0;
    qint64 m_dropAtUs = -1;  // the line closes then; nothing is sent until it does
    std::string m_urgent;
    LineFaults m_faults;
    int m_faultCommand = 0;   // commands since setFaults()
    int m_replyCommand = -1;  // the fault number of the command being answered
    qint64 m_nextBurstUs = 0;
    qint64 m_xonAtUs = -1;    // while set, the receiver holds the line and reads nothing
    int m_busyMs = 0;
    BusyMode m_busyMode = BusyMode::Ignore;
    qint64 m_busyUntilUs = -1;
    std::deque<std::string> m_deferred;  // taken in once the receiver is no longer busy
    // Framed from what was read before an XOFF, behind the command that caused it:
    // taken in after the XON, as a receiver takes what it already has.
    std::deque<CommandFramer::Event> m_framed;
    std::uint32_t m_noise = 0x9E3779B9u;
};

}  // namespace rxsim
