// Memory and search transfers against the receiver simulator over a real pty: the
// exact commands and their order and waits, Cancel, a silent receiver, tuning by
// double-click, and full round trips (Get, save, reopen, Send to an erased receiver).
#include "boxrecorder.h"
#include "bytes.h"
#include "documentlines.h"
#include "ids.h"
#include "memoryfile.h"
#include "memorytransfer.h"
#include "progresslog.h"
#include "receiver.h"
#include "searchfile.h"
#include "searchtransfer.h"
#include "simrig.h"
#include "simulator.h"

#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// Every model other than rmMORVID becomes a Zelkan, so a new ReceiverModel would need its own case
// here.
rxsim::Model simModel(ReceiverModel model)
{
    return model == rmMORVID ? rxsim::Model::Morvid : rxsim::Model::Zelkan;
}

SimRigOptions rigOptions(ReceiverModel model, bool paced)
{
    SimRigOptions options;
    options.model = simModel(model);
    options.paced = paced;
    options.latencyMs = paced ? 2 : 1;
    // Both models on CR, both ways.
    options.morvidDelimiter = "CR";
    options.lineEnd = "\r";
    return options;
}

// The shared rig and a document of the kind: its view state and lines.
struct Rig : SimRig {
    // The SimRig base is set up first, then the state, whose LineCount gives the number of lines.
    // Each line starts as an EmptyLine, so a test fills in only the channels or banks it is about
    // and a send skips the rest.
    Rig(ReceiverModel model, bool paced, DocKind kind = dkMemory)
        : SimRig(rigOptions(model, paced))
        , state(kind, model)
    {
        for (int i = 0; i < state.LineCount; ++i)
            lines.append(EmptyLine(kind, model, i));
    }
    LineFormat format() const { return FormatOf(rx); }

    BoxRecorder boxes;
    ViewState state;
    DocumentLines lines;
};

// Clicks Cancel once the simulator has logged n commands: the flag is set from the
// event loop that the channel's waits run, as a click would be.
class CancelAfter
{
public:
    CancelAfter(Rig &rig, std::size_t n)
    {
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this, &rig, n] {
            if (rig.sim->commands().size() >= n) {
                rig.rx.operation().requestAbort();
                m_timer.stop();
            }
        });
        m_timer.start();
    }

private:
    QTimer m_timer;
};

// A used channel with frequency and step in Hz. For example channel(145500000, 12500, 1, 0, "BBC")
// is what the simulator holds after MXA00 RF0145500000 ST12500 MD1 AT0 TMBBC.
rxsim::MemoryChannel channel(qint64 hz, int step, int mode, int att, const char *comment)
{
    rxsim::MemoryChannel ch;
    ch.used = true;
    ch.freqHz = hz;
    ch.stepHz = step;
    ch.mode = mode;
    ch.attenuator = att;
    ch.comment = comment;
    return ch;
}

using Windows = ProgressLog;

// Keeps the command text alone, so that a sequence can be compared without the raw bytes and the
// time stamps.
std::vector<std::string> texts(const std::vector<rxsim::LoggedCommand> &log)
{
    std::vector<std::string> out;
    for (const auto &c : log)
        out.push_back(c.text);
    return out;
}

} // namespace

class TestWire : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void memoryGet_asksChannelByChannelAndStopsAfterCancel()
    {
        Rig rig(rmZELKAN, true);
        QVERIFY(rig.started);
        rxsim::State s = rxsim::State::blank(rxsim::Model::Zelkan);
        s.channels[0] = channel(145500000, 12500, 1, 0, "BBC");
        s.channels[2] = channel(88100000, 100000, 0, 1, "TWR 1");
        rig.sim->setState(s);
        rig.lines.setText(1, "A01 old text");
        rig.lines.setText(3, "A03 old text");
        CancelAfter cancel(rig, 3);  // during the third channel
        QVERIFY(MemoryGet(rig.lines, rig.state, rig.rx, &rig.boxes, nullptr));

        const auto log = rig.logged(3);
        QCOMPARE(texts(log), (std::vector<std::string>{"MRA00", "MRA01", "MRA02"}));
        QCOMPARE(b(log[0].raw), QByteArray("MRA00\r"));
        QCOMPARE(b(rig.lines.text(0)), QByteArray("A00  145.500000 12.50 NFM      BBC"));
        QCOMPARE(b(rig.lines.text(1)), QByteArray("A01 "));  // "MXA01": empty in the receiver
        QCOMPARE(b(rig.lines.text(2)), QByteArray("A02   88.100000 100.0 WFM ATT  TWR 1"));
        QCOMPARE(b(rig.lines.text(3)), QByteArray("A03 old text"));  // not asked
        QCOMPARE(rig.state.DirtyFlag, int16_t(1));
        QVERIFY(!rig.rx.LinkBusy());
    }

    void memoryGet_cancelDuringTheFirstItemStopsAfterIt()
    {
        Rig rig(rmMORVID, true);
        QVERIFY(rig.started);
        rig.sim->fillDemo(3);
        CancelAfter cancel(rig, 1);
        QVERIFY(MemoryGet(rig.lines, rig.state, rig.rx, &rig.boxes, nullptr));
        QCOMPARE(texts(rig.logged(1)), std::vector<std::string>{"MR000"});
        QVERIFY(rig.lines.text(0).size() > 16);
        QCOMPARE(b(rig.lines.text(1)), QByteArray("001 "));
    }

    void memoryGet_lateRepliesNeverLandOnAnotherChannel()
    {
        Rig rig(rmMORVID, false);
        QVERIFY(rig.started);
        rig.sim->fillDemo(3);
        rig.sim->setLatency(300);  // every reply arrives after its own 250 ms wait
        CancelAfter cancel(rig, 4);
        QVERIFY(MemoryGet(rig.lines, rig.state, rig.rx, &rig.boxes, nullptr));
        for (int i = 0; i < 4; ++i)
            QCOMPARE(b(rig.lines.text(i)).left(3), QByteArray::fromStdString(ChannelId(rmMORVID, i)));
        // Each channel is asked again and gets its own late reply.
        QVERIFY(rig.lines.text(1).size() > 16);
    }

    void memoryGet_crLfLineEndLeavesNoCrInTheComment()
    {
        Rig rig(rmZELKAN, true);
        QVERIFY(rig.started);
        rig.sim->setLineEnd("\r\n");
        rxsim::State s = rxsim::State::blank(rxsim::Model::Zelkan);
        s.channels[0] = channel(145500000, 12500, 1, 0, "BBC");
        rig.sim->setState(s);
        CancelAfter cancel(rig, 1);
        QVERIFY(MemoryGet(rig.lines, rig.state, rig.rx, &rig.boxes, nullptr));
        QCOMPARE(b(rig.lines.text(0)), QByteArray("A00  145.500000 12.50 NFM      BBC"));
    }

    void memoryGet_silentReceiverStopsSoonAndLeavesTheDocumentUnmodified()
    {
        Rig rig(rmZELKAN, false);
        QVERIFY(rig.started);
        rig.sim->setSilent(true);
        rig.rx.channel.setTimeScale(0.02);
        rig.lines.setText(7, "A07  145.500000 12.50 NFM      KEEP");
        const std::vector<std::string> before = rig.lines.lines();
        QVERIFY(MemoryGet(rig.lines, rig.state, rig.rx, &rig.boxes, nullptr));
        QCOMPARE(rig.lines.lines(), before);
        QCOMPARE(rig.state.DirtyFlag, int16_t(0));
        // Five channels, each asked twice, then the user is told.
        QCOMPARE(texts(rig.logged(10)), (std::vector<std::string>{"MRA00", "MRA00", "MRA01", "MRA01", "MRA02",
                                                                  "MRA02", "MRA03", "MRA03", "MRA04", "MRA04"}));
        QCOMPARE(rig.boxes.boxes().size(), std::size_t(2));
        QVERIFY2(rig.boxes.boxes()[1].text.find("does not answer") != std::string::npos,
                 rig.boxes.boxes()[1].text.c_str());
    }

    void memoryGet_cancelDuringAnUnansweredQueryAsksNoMore()
    {
        Rig rig(rmZELKAN, false);
        QVERIFY(rig.started);
        rig.sim->setSilent(true);
        rig.rx.channel.setTimeScale(0.5);
        CancelAfter cancel(rig, 1);
        QVERIFY(MemoryGet(rig.lines, rig.state, rig.rx, &rig.boxes, nullptr));
        rig.settle(100);
        QCOMPARE(rig.sent(), QStringList{"MRA00"});
        QCOMPARE(rig.state.DirtyFlag, int16_t(0));
    }

    void memoryGet_thatChangesNothingLeavesTheDocumentUnmodified()
    {
        Rig rig(rmMORVID, false);
        QVERIFY(rig.started);
        rig.sim->fillDemo(3);
        QVERIFY(MemoryGet(rig.lines, rig.state, rig.rx, &rig.boxes, nullptr));
        QCOMPARE(rig.state.DirtyFlag, int16_t(1));
        rig.state.DirtyFlag = 0;  // as after Save
        const std::vector<std::string> got = rig.lines.lines();
        rig.sim->clearLog();
        QVERIFY(MemoryGet(rig.lines, rig.state, rig.rx, &rig.boxes, nullptr));
        QCOMPARE(int(rig.sent().size()), int(rig.state.LineCount));  // every channel asked again
        QCOMPARE(rig.lines.lines(), got);
        QCOMPARE(rig.state.DirtyFlag, int16_t(0));
    }

    void memorySend_clearsEveryBankThenWritesFilledChannels()
    {
        Rig rig(rmZELKAN, false);
        QVERIFY(rig.started);
        rig.rx.channel.setTimeScale(0.1);
        rig.sim->fillDemo(5);
        rig.lines.setText(0, "A00  145.500000 12.50 NFM      BBC");
        rig.lines.setText(2, "A02   88.100000 100.0 WFM ATT  ");
        Windows windows;
        QVERIFY(MemorySend(rig.lines, rig.state, rig.rx, &rig.boxes, &windows));
        QCOMPARE(windows.log, (std::vector<std::string>{"show cancel: Click on cancel to abort...",
                                                        "show notice: Clearing memories then sending data...",
                                                        "close notice", "close cancel"}));
        std::vector<std::string> expected{"MR"};
        for (char bank : std::string_view("ABCDEFGHIJabcdefghij")) {
            expected.push_back(std::string("BN") + bank);
            expected.push_back("MQ%%");
        }
        expected.push_back("MXA00 RF0145500000 ST12500 MD1 AT0 TMBBC");
        expected.push_back("MXA02 RF0088100000 ST100000 MD0 AT1 TM");
        QCOMPARE(texts(rig.logged(expected.size())), expected);
        const rxsim::State s = rig.sim->state();
        QCOMPARE(s.channels[0], channel(145500000, 12500, 1, 0, "BBC"));
        QCOMPARE(s.channels[2], channel(88100000, 100000, 0, 1, ""));
        QVERIFY(!s.channels[1].used);
        QVERIFY(!s.channels[999].used);
        QCOMPARE(rig.state.DirtyFlag, int16_t(0));  // a send changes no line
    }

    // Emptying the receiver is the bank erase's job: a Send of no channel would only
    // clear it, and is refused before anything goes out.
    void memorySend_allEmptyIsRefusedAndSendsNothing()
    {
        Rig rig(rmZELKAN, false);
        QVERIFY(rig.started);
        rig.rx.channel.setTimeScale(0.02);
        rig.sim->fillDemo(2);
        const rxsim::State before = rig.sim->state();
        rig.lines.setText(3, "A03 ? MXA03 ST01250 MD1 AT0 TMBBC");
        QVERIFY(!MemorySend(rig.lines, rig.state, rig.rx, &rig.boxes, nullptr));
        QVERIFY(!rig.sim->waitForCommands(1, 300));
        QCOMPARE(rig.boxes.texts(), std::vector<std::string>{NoChannelToSendText});
        QCOMPARE(rig.boxes.boxes()[0].caption, std::string("File|Send to RX..."));
        QVERIFY(rig.sim->state() == before);
        QVERIFY(!rig.rx.LinkBusy());
    }

    void memorySend_keepsTheFixedWaits()
    {
        // The MORVID at real time: BN, 150 ms, MQ%%, 1000 ms per bank; 175 ms after
        // each channel written. Cancel after the second channel.
        Rig rig(rmMORVID, true);
        QVERIFY(rig.started);
        rig.lines.setText(0, "000  145.500000 12.50 NFM       ");
        rig.lines.setText(1, "001  145.525000 12.50 NFM ATT   ");
        rig.lines.setText(2, "002  145.550000 12.50 NFM       ");
        CancelAfter cancel(rig, 1 + 20 + 2);
        QVERIFY(MemorySend(rig.lines, rig.state, rig.rx, &rig.boxes, nullptr));
        const auto log = rig.logged(23);
        QCOMPARE(log.size(), std::size_t(23));
        QCOMPARE(log[1].text, std::string("BN0"));
        QCOMPARE(log[19].text, std::string("BN9"));
        QCOMPARE(log[21].text, std::string("MX000 RF0145500000 ST12500 MD1 AT0"));
        QCOMPARE(log[22].text, std::string("MX001 RF0145525000 ST12500 MD1 AT1"));
        // The simulator stamps a command when its thread reads it, which under load can
        // be a little late: the lower bounds allow for that.
        constexpr qint64 slackMs = 20;
        for (int bank = 0; bank < 10; ++bank) {
            const auto &bn = log[std::size_t(1 + 2 * bank)];
            const auto &mq = log[std::size_t(2 + 2 * bank)];
            QVERIFY2(mq.ms - bn.ms >= 150 - slackMs, qPrintable(QString::number(mq.ms - bn.ms)));
            const auto &next = log[std::size_t(3 + 2 * bank)];
            QVERIFY2(next.ms - mq.ms >= 1000 - slackMs, qPrintable(QString::number(next.ms - mq.ms)));
        }
        QVERIFY(log[22].ms - log[21].ms >= 175 - slackMs);
        QCOMPARE(b(log[21].raw), QByteArray("MX000 RF0145500000 ST12500 MD1 AT0\r"));
    }

    void tune_sendsTheTuningPartOfTheChannel_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QByteArray>("command");
        QTest::addRow("12.5 kHz") << QByteArray("A05  145.500000 12.50 NFM      BBC")
                                  << QByteArray("RF0145500000 ST12500 MD1 AT0");
        // A six-digit step keeps the attenuator digit.
        QTest::addRow("100 kHz") << QByteArray("A06   88.100000 100.0 WFM ATT  ")
                                 << QByteArray("RF0088100000 ST100000 MD0 AT1");
    }
    void tune_sendsTheTuningPartOfTheChannel()
    {
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, command);
        Rig rig(rmZELKAN, false);
        QVERIFY(rig.started);
        rig.rx.setAutoMode(1);
        rig.lines.clearSelection();
        rig.lines.setText(5, line.toStdString());
        rig.lines.select(5);
        QVERIFY(TuneToChannel(rig.lines, rig.rx));
        const auto log = rig.logged(2);
        QCOMPARE(texts(log), (std::vector<std::string>{command.toStdString(), "RX"}));
        QCOMPARE(rig.rx.AutoMode(), int16_t(0));
        QCOMPARE(rig.rx.buttonDown(ids::cmd::Attenuator), line.contains("ATT"));
        QCOMPARE(b(rig.rx.ActivityPane()), line.mid(31, 7).trimmed());
    }

    void tune_emptyChannelOnlyRefreshes()
    {
        Rig rig(rmZELKAN, false);
        QVERIFY(rig.started);
        rig.lines.select(3);
        QVERIFY(TuneToChannel(rig.lines, rig.rx));
        QCOMPARE(texts(rig.logged(1)), std::vector<std::string>{"RX"});
        LinkLease linkBusy = rig.rx.session.take(Conversation::Transfer);
        QVERIFY(!TuneToChannel(rig.lines, rig.rx));
    }

    void searchGet_asksEveryBankAndEmptiesEmptyBanks()
    {
        Rig rig(rmZELKAN, true, dkSearch);
        QVERIFY(rig.started);
        rxsim::State s = rxsim::State::blank(rxsim::Model::Zelkan);
        s.banks[0] = rxsim::SearchBank{true, 118000000, 136000000, 25000, 2, false, 0, "AIR"};
        s.banks[3] = rxsim::SearchBank{true, 430000000, 440000000, 12500, 1, true, 1, ""};
        rig.sim->setState(s);
        rig.lines.setText(1, "B  100.000000  200.000000 12.50  NFM ---- ---  OLD");
        QVERIFY(SearchGet(rig.lines, rig.state, rig.rx, &rig.boxes, nullptr));
        const auto log = rig.logged(20);
        QCOMPARE(log.size(), std::size_t(20));
        QCOMPARE(log.front().text, std::string("SRA"));
        QCOMPARE(log.back().text, std::string("SRj"));
        QCOMPARE(b(rig.lines.text(0)), QByteArray("A  118.000000  136.000000 25.00   AM ---- ---  AIR"));
        QCOMPARE(b(rig.lines.text(1)), QByteArray("B "));  // "SRB": empty in the receiver
        QCOMPARE(b(rig.lines.text(3)), QByteArray("D  430.000000  440.000000 12.50  NFM AUTO ATT  "));
        QCOMPARE(rig.lines.count(), 20);
        QCOMPARE(rig.state.DirtyFlag, int16_t(1));
    }

    void searchSend_sendsOnlyFilledBanks()
    {
        Rig rig(rmMORVID, true, dkSearch);
        QVERIFY(rig.started);
        rig.lines.setText(2, "2  118.000000  136.000000 25.00   AM ---- ---  AIR");
        rig.lines.setText(4, "4 ? SR4 SL0118000000 SU0136000000");  // kept, not understood
        QVERIFY(SearchSend(rig.lines, rig.state, rig.rx, &rig.boxes, nullptr));
        const auto log = rig.logged(1);
        QCOMPARE(texts(log), std::vector<std::string>{"SE2 SL0118000000 SU0136000000 ST025000 MD2 AT0"});
        QCOMPARE(rig.sim->state().banks[2], (rxsim::SearchBank{true, 118000000, 136000000, 25000, 2, false, 0, ""}));
    }

    // Two channels and two banks alike but for a step the list shows rounded ("125.1"):
    // read from the receiver and sent back, each gives the receiver its own step.
    void wideSteps_getThenSendGiveBackEveryStep()
    {
        Rig mem(rmZELKAN, false);
        QVERIFY(mem.started);
        mem.rx.channel.setTimeScale(0.1);
        rxsim::State s = rxsim::State::blank(rxsim::Model::Zelkan);
        s.channels[1] = channel(152725000, 125050, 1, 0, "TWIN");
        s.channels[2] = channel(152725000, 125100, 1, 0, "TWIN");
        s.banks[1] = rxsim::SearchBank{true, 118000000, 136000000, 125050, 2, false, 0, "AIR"};
        s.banks[2] = rxsim::SearchBank{true, 118000000, 136000000, 125100, 2, false, 0, "AIR"};
        mem.sim->setState(s);
        ViewState schState(dkSearch, rmZELKAN);
        DocumentLines banks;
        for (int i = 0; i < schState.LineCount; ++i)
            banks.append(EmptyLine(dkSearch, rmZELKAN, i));
        QVERIFY(MemoryGet(mem.lines, mem.state, mem.rx, &mem.boxes, nullptr));
        QVERIFY(SearchGet(banks, schState, mem.rx, &mem.boxes, nullptr));
        QCOMPARE(b(mem.lines.text(1).substr(3)), b(mem.lines.text(2).substr(3)));
        QCOMPARE(b(banks.text(1).substr(1)), b(banks.text(2).substr(1)));

        mem.sim->setState(rxsim::State::blank(rxsim::Model::Zelkan));
        QVERIFY(MemorySend(mem.lines, mem.state, mem.rx, &mem.boxes, nullptr));
        QVERIFY(SearchSend(banks, schState, mem.rx, &mem.boxes, nullptr));
        mem.logged(1 + 2 * std::size_t(BankCount(rmZELKAN)) + 2 + 2);
        const rxsim::State after = mem.sim->state();
        QCOMPARE(after.channels[1].stepHz, 125050);
        QCOMPARE(after.channels[2].stepHz, 125100);
        QCOMPARE(after.banks[1].stepHz, 125050);
        QCOMPARE(after.banks[2].stepHz, 125100);
    }

    void roundTrip_getSaveReopenSend_data()
    {
        QTest::addColumn<int>("model");
        QTest::addRow("ZELKAN") << int(rmZELKAN);
        QTest::addRow("MORVID") << int(rmMORVID);
    }
    void roundTrip_getSaveReopenSend()
    {
        QFETCH(int, model);
        const auto rm = ReceiverModel(model);
        QTemporaryDir dir;
        const std::string memPath = dir.filePath(QStringLiteral("rt.mem")).toStdString();
        const std::string schPath = dir.filePath(QStringLiteral("rt.sch")).toStdString();
        rxsim::State original;
        {
            Rig mem(rm, false);
            QVERIFY(mem.started);
            mem.rx.channel.setTimeScale(0.1);
            mem.sim->fillDemo(11);
            original = mem.sim->state();
            QVERIFY(MemoryGet(mem.lines, mem.state, mem.rx, &mem.boxes, nullptr));
            QVERIFY(SaveMemoryFile(memPath, mem.lines, mem.state, mem.format()));
            ViewState schState(dkSearch, rm);
            DocumentLines banks;
            for (int i = 0; i < schState.LineCount; ++i)
                banks.append(EmptyLine(dkSearch, rm, i));
            QVERIFY(SearchGet(banks, schState, mem.rx, &mem.boxes, nullptr));
            QVERIFY(SaveSearchFile(schPath, banks, schState, mem.format()));
            QVERIFY(mem.boxes.boxes().size() == 2);  // the two confirmations only
        }

        Rig fresh(rm, false);
        QVERIFY(fresh.started);
        fresh.rx.channel.setTimeScale(0.02);
        DocumentLines reopened;
        QVERIFY(LoadMemoryFile(memPath, reopened, fresh.state, fresh.format(), &fresh.boxes, nullptr));
        QCOMPARE(fresh.state.DirtyFlag, int16_t(0));
        QVERIFY(MemorySend(reopened, fresh.state, fresh.rx, &fresh.boxes, nullptr));
        ViewState schState(dkSearch, rm);
        DocumentLines banks;
        QVERIFY(LoadSearchFile(schPath, banks, schState, fresh.format(), &fresh.boxes));
        QVERIFY(SearchSend(banks, schState, fresh.rx, &fresh.boxes, nullptr));
        const std::size_t expected = 1 + 2 * std::size_t(BankCount(rm)) + original.channels.size()
            + original.banks.size();
        fresh.logged(expected);
        QVERIFY(fresh.sim->unknownCommands().empty());

        const rxsim::State after = fresh.sim->state();
        QCOMPARE(after.channels.size(), original.channels.size());
        for (std::size_t i = 0; i < original.channels.size(); ++i)
            QVERIFY2(after.channels[i] == original.channels[i], ChannelId(rm, int(i)).c_str());
        for (std::size_t i = 0; i < original.banks.size(); ++i) {
            rxsim::SearchBank want = original.banks[i];
            if (want.autoMode) {
                // Auto banks carry no step or mode; the receiver keeps its own.
                want.stepHz = after.banks[i].stepHz;
                want.mode = after.banks[i].mode;
            }
            QVERIFY2(after.banks[i] == want, std::string(1, BankChar(rm, int(i))).c_str());
        }
    }
};

QTEST_GUILESS_MAIN(TestWire)
#include "tst_wire.moc"
