// The command channel against the receiver simulator over a real pseudo-terminal:
// the bytes on the wire, what ReadReply returns, the waits, and a line that goes away.
#include "boxrecorder.h"
#include "commandchannel.h"
#include "simrig.h"
#include "simulator.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// Only these three fields reach the rig. Any other simulator option given to Link is dropped
// without a word, so tests change the rest through setters on link.sim once the rig is up.
SimRigOptions rigOptions(const rxsim::Options &sim)
{
    SimRigOptions options;
    options.paced = sim.paced;
    options.latencyMs = sim.latencyMs;
    options.lineEnd = sim.lineEnd;
    return options;
}

// The shared rig with the simulator's own options; its channel is the one under test.
struct Link : SimRig {
    // The delimiter is written after the SimRig base has been built, so it governs what a test
    // sends and not anything the rig did while starting.
    explicit Link(rxsim::Options options = {}, int16_t delimiter = dlCR)
        : SimRig(rigOptions(options))
    {
        channel.settings().CommDelimiter = delimiter;
    }
    // Waits (in the channel's own way, so the event loop runs) until the simulator has
    // logged n commands.
    bool logged(std::size_t n)
    {
        // At most 100 rounds of 10 ms, about a second, ending as soon as the count is reached. The
        // size is checked again afterwards, so a timeout comes back as false.
        for (int i = 0; i < 100 && sim->commands().size() < n; ++i)
            channel.WaitMs(10);
        return sim->commands().size() >= n;
    }
    // Bound after the base is built and before the constructor body runs, which is why the body
    // can already use it.
    CommandChannel &channel = rx.channel;
};

// For tests about bytes and waits rather than line speed: with 1 ms latency and no pacing, a reply
// has ample time to arrive within waits of 100 to 150 ms.
rxsim::Options unpaced()
{
    rxsim::Options options;
    options.paced = false;
    options.latencyMs = 1;
    return options;
}

} // namespace

class TestChannel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sendCommand_appendsTheDelimiter_data()
    {
        QTest::addColumn<int>("delimiter");
        QTest::addColumn<QByteArray>("wire");
        // The delimiter is cast to int because a streamed value must have exactly the type its
        // column was declared with.
        QTest::addRow("CR") << int(dlCR) << QByteArray("AT1\r");
        QTest::addRow("CR LF") << int(dlCRLF) << QByteArray("AT1\r\n");
        QTest::addRow("LF") << int(dlLF) << QByteArray("AT1\n");
        QTest::addRow("none") << int(dlNone) << QByteArray("AT1");
        QTest::addRow("0, no delimiter key") << 0 << QByteArray("AT1");
    }
    void sendCommand_appendsTheDelimiter()
    {
        QFETCH(int, delimiter);
        QFETCH(QByteArray, wire);
        // Declared before the link, so it is destroyed after it and outlives the channel it
        // watches.
        BoxRecorder boxes;
        Link link(unpaced(), int16_t(delimiter));
        boxes.watch(link.channel);
        QVERIFY(link.started);
        link.channel.SendCommand("AT1");
        QVERIFY(link.logged(1));
        QCOMPARE(QByteArray::fromStdString(link.sim->commands().front().raw), wire);
        QVERIFY(boxes.boxes().empty());
    }

    void sendCommand_stepUpIsOneByteAndTheDelimiter()
    {
        Link link(unpaced(), dlCRLF);
        link.channel.SendCommand("\x1e");
        QVERIFY(link.logged(1));
        // Three bytes are expected: 1E, 0D, 0A. The hex escape ends at the backslash, so the
        // delimiter is not swallowed by it.
        QCOMPARE(QByteArray::fromStdString(link.sim->commands().front().raw), QByteArray("\x1e\r\n"));
    }

    void readReply_dropsTheLastByte_data()
    {
        QTest::addColumn<QString>("lineEnd");
        QTest::addColumn<QByteArray>("reply");
        QTest::addRow("CR") << "\r" << QByteArray("AT1");
        // A query frames its reply: the whole line end goes, whichever it is.
        QTest::addRow("CR LF") << "\r\n" << QByteArray("AT1");
    }
    void readReply_dropsTheLastByte()
    {
        QFETCH(QString, lineEnd);
        QFETCH(QByteArray, reply);
        rxsim::Options options = unpaced();
        options.lineEnd = lineEnd.toStdString();
        Link link(options);
        link.channel.SendCommand("AT1");
        link.channel.WaitMs(150);
        // The reply to AT1 is thrown away here; otherwise it could be taken for the answer to the
        // query below, which has to read AT1 back from the simulator.
        link.channel.FlushInput();
        QCOMPARE(QByteArray::fromStdString(link.channel.Query("AT", 150)), reply);
    }

    void readReply_edgeCases()
    {
        Link link(unpaced());
        // Nothing arrived: empty text.
        QCOMPARE(link.channel.ReadReply(), std::string());
        // One byte reads as empty text.
        link.sim->inject("X");
        link.channel.WaitMs(100);
        QCOMPARE(link.channel.ReadReply(), std::string());
        // Never more than the caller's buffer holds.
        link.sim->inject(std::string(300, 'A') + "\r");
        link.channel.WaitMs(150);
        // The limit counts one place more than the text returned: 80 gives 79 characters, although
        // 301 bytes were sent.
        QCOMPARE(link.channel.ReadReply(80), std::string(79, 'A'));
    }

    void readReply_splitAcrossTheWaitKeepsTheRestQueued()
    {
        Link link(unpaced());
        link.sim->setSplitReplies(2, 300);  // the second piece comes after the wait
        link.channel.SendCommand("RX");
        link.channel.WaitMs(150);
        const std::string first = link.channel.ReadReply();
        // Without this check an empty first read would also pass the next line. Together they show
        // that ReadReply takes what is there and does not wait for the missing piece.
        QVERIFY(!first.empty());
        QVERIFY(first.find("ST") == std::string::npos);
        link.channel.WaitMs(400);
        const std::string rest = link.channel.ReadReply();
        QVERIFY2(rest.find("ST") != std::string::npos, rest.c_str());
    }

    void flushInput_discardsWhatArrived()
    {
        Link link(unpaced());
        link.channel.SendCommand("RX");
        link.channel.WaitMs(150);
        // The wait comes first because a flush removes only what has already arrived; a later
        // reply would still turn up in the read.
        link.channel.FlushInput();
        QCOMPARE(link.channel.ReadReply(), std::string());
    }

    void query_endsOnceTheReplyIsComplete()
    {
        Link link;  // paced at 9600 baud
        // Compared as a difference, so queries ended early before this point do not matter.
        const int before = link.channel.queriesEndedEarly();
        const std::string reply = link.channel.Query("RX", 150);
        QVERIFY2(reply.rfind("RX", 0) == 0 || reply.find("RF") != std::string::npos, reply.c_str());
        QCOMPARE(link.channel.queriesEndedEarly(), before + 1);
        // back() needs a non-empty string, which the check on the reply's text above guarantees.
        QVERIFY(reply.back() != '\r');
    }

    void query_exactWaitsKeepTheFixedWait()
    {
        Link link(unpaced());
        link.channel.settings().exactWaits = true;
        QElapsedTimer clock;
        clock.start();
        const std::string reply = link.channel.Query("AT", 150);
        QVERIFY(clock.elapsed() >= 150);
        QVERIFY(reply.find("AT") != std::string::npos);
        // An absolute zero, so it also requires that no earlier query on this channel ended early.
        QCOMPARE(link.channel.queriesEndedEarly(), 0);
    }

    void query_silentReceiverGivesEmptyTextAfterTheFullWait()
    {
        Link link(unpaced());
        link.sim->setSilent(true);
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(link.channel.Query("RX", 150), std::string());
        // With no reply to complete, nothing can cut the wait short.
        QVERIFY(clock.elapsed() >= 150);
    }

    void query_garbageNeverOverflows()
    {
        Link link(unpaced());
        link.sim->setGarbage(2048);
        const std::string reply = link.channel.Query("RX", 150);
        // Only an upper bound, since the amount of garbage read is not fixed; 79 is what a limit
        // of 80 allows.
        QVERIFY(reply.size() <= 79);
        link.channel.FlushInput();
    }

    // At 2400 baud a 30-character write is on the line for 142 ms: the wait after it
    // starts once its last byte is out, and two writes in a row queue up.
    void waitMs_afterACommandCountsFromItsLastByte_data()
    {
        QTest::addColumn<int>("baud");
        QTest::addColumn<int>("commands");
        QTest::addRow("2400, one write") << 2400 << 1;
        QTest::addRow("2400, two writes") << 2400 << 2;
        QTest::addRow("9600, one write") << 9600 << 1;
    }
    void waitMs_afterACommandCountsFromItsLastByte()
    {
        QFETCH(int, baud);
        QFETCH(int, commands);
        Link link(unpaced());
        link.channel.settings().CommBaud = int16_t(baud);
        const std::string command = "MX A05 RF0145500000 ST12500 MD1";  // 30 + CR
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < commands; ++i)
            link.channel.SendCommand(command);
        link.channel.WaitMs(50);
        const qint64 lineMs = qint64(commands) * 31 * 11 * 1000 / baud;
        QVERIFY2(clock.elapsed() >= lineMs + 50, QByteArray::number(clock.elapsed()).constData());
        // The line is free again: a wait now is the wait alone.
        clock.restart();
        link.channel.WaitMs(20);
        QVERIFY(clock.elapsed() >= 20);
        if (lineMs >= 100)
            QVERIFY2(clock.elapsed() < 20 + lineMs, QByteArray::number(clock.elapsed()).constData());
    }

    void waitMs_keepsTheEventLoopRunning()
    {
        // Never opened: WaitMs has to work without a port.
        CommandChannel channel;
        int ticks = 0;
        QTimer timer;
        connect(&timer, &QTimer::timeout, this, [&] { ++ticks; });
        timer.start(10);
        QElapsedTimer clock;
        clock.start();
        channel.WaitMs(120);
        QVERIFY(clock.elapsed() >= 120);
        // Ideally 120 / 10 = 12 ticks; asking for 3 tolerates a busy machine, while a wait that
        // blocked the event loop would give 0.
        QVERIFY(ticks >= 3);
    }

    void openPort_failuresAreReported_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("detail");
        QTest::addRow("port 0") << "" << 0 << "No serial port is chosen";
        QTest::addRow("missing device") << "/dev/quorlin-no-such-device" << 1 << "does not exist";
    }
    void openPort_failuresAreReported()
    {
        QFETCH(QString, device);
        QFETCH(int, port);
        QFETCH(QString, detail);
        BoxRecorder boxes;
        CommandChannel channel;
        boxes.watch(channel);
        channel.settings().device = device.toStdString();
        channel.settings().CommPort = int16_t(port);
        channel.OpenPort();
        QVERIFY(!channel.isOpen());
        // The count is checked before the box is indexed, as a failed check leaves the test.
        QCOMPARE(boxes.boxes().size(), std::size_t(1));
        QCOMPARE(boxes.boxes()[0].text, std::string("Failed to open RS-232 port.\nCheck your software configuration!\n"
                                                     "Are other applications using the port?"));
        QCOMPARE(boxes.boxes()[0].caption, std::string("ERROR: Serial Port"));
        // The text and caption are the same for both rows; only the detail tells the causes apart.
        QVERIFY2(QString::fromStdString(boxes.boxes()[0].detail).contains(detail), boxes.boxes()[0].detail.c_str());
        // A closed port sends nothing and reads nothing.
        channel.SendCommand("RX");
        QCOMPARE(channel.ReadReply(), std::string());
    }

    void openPort_secondOpenOfTheSameDeviceIsInUse()
    {
        BoxRecorder boxes;
        Link link(unpaced());
        boxes.watch(link.channel);
        QVERIFY(link.channel.isOpen());
        CommandChannel second;
        // One recorder watches both channels, so the single box counted below also means the first
        // channel reported nothing.
        boxes.watch(second);
        second.settings().device = link.sim->ptyPath();
        second.settings().CommBaud = 9600;
        second.OpenPort();
        QVERIFY(!second.isOpen());
        QCOMPARE(boxes.boxes().size(), std::size_t(1));
        QVERIFY2(boxes.boxes()[0].detail.find("in use") != std::string::npos, boxes.boxes()[0].detail.c_str());
    }

    void openPort_otherSpeedIsReportedAndThePortStaysInUse()
    {
        BoxRecorder boxes;
        rxsim::Options options = unpaced();
        // Started without the rig because the channel needs its odd speed before OpenPort. It is
        // declared before the channel, so the channel is destroyed while the terminal still
        // exists.
        auto sim = std::make_unique<rxsim::Simulator>(options);
        QVERIFY(sim->start());
        CommandChannel channel;
        boxes.watch(channel);
        channel.settings().device = sim->ptyPath();
        channel.settings().CommBaud = 1200;
        channel.settings().CommDelimiter = dlCR;
        channel.OpenPort();
        QVERIFY(channel.isOpen());
        // Unlike the failures above, this box comes with an open port.
        QCOMPARE(boxes.texts(), std::vector<std::string>{"Failed to initialise correctly!"});
    }

    void lineGoingAway_closesThePortAndTellsOnce()
    {
        BoxRecorder boxes;
        Link link(unpaced());
        boxes.watch(link.channel);
        // The spy must be attached before the line is stopped, or the signal could be missed.
        QSignalSpy lost(&link.channel, &CommandChannel::linkLost);
        link.channel.SendCommand("RX");
        link.sim->stop();
        link.channel.WaitMs(300);
        QCOMPARE(lost.count(), 1);
        QVERIFY(!link.channel.isOpen());
        QCOMPARE(boxes.boxes().size(), std::size_t(1));
        QCOMPARE(boxes.boxes()[0].caption, std::string("ERROR: Serial Port"));
        // The next conversations do nothing and report nothing more.
        QCOMPARE(link.channel.Query("RX", 50), std::string());
        link.channel.WaitMs(100);
        // Still one box: the extra wait gives a repeated report time to show itself.
        QCOMPARE(boxes.boxes().size(), std::size_t(1));
    }

    void lineClosedMidReply_givesWhatArrivedAndNeverHangs()
    {
        BoxRecorder boxes;
        Link link(unpaced());
        boxes.watch(link.channel);
        QSignalSpy lost(&link.channel, &CommandChannel::linkLost);
        link.sim->dropLineAfter(6);
        const std::string reply = link.channel.Query("RX", 150);
        // Six bytes pass before the line drops, so the reply can be shorter, even empty, but not
        // longer.
        QVERIFY(reply.size() <= 6);
        link.channel.WaitMs(100);
        QCOMPARE(lost.count(), 1);
        QVERIFY(!link.channel.isOpen());
    }
};

// Runs with a core application and no GUI, so message boxes are recorded instead of shown.
QTEST_GUILESS_MAIN(TestChannel)
#include "tst_channel.moc"
