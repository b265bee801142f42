// Pass frequencies and auto-mode data against the receiver simulator over a real pty:
// the commands and their order, the end of a bank, short documents, round trips of
// both models, and a Send that the check stops before anything reaches the receiver.
#include "autoline.h"
#include "autotransfer.h"
#include "autoview.h"
#include "bytes.h"
#include "documentlines.h"
#include "ids.h"
#include "listbox.h"
#include "passfile.h"
#include "passline.h"
#include "passtransfer.h"
#include "progresswindows.h"
#include "simrig.h"
#include "windowboxrecorder.h"

#include <QTest>
#include <QTimer>

#include <chrono>
#include <functional>
#include <thread>

namespace {

// The documents and the simulator each have their own model type; everything but rmMORVID maps to
// the Zelkan.
rxsim::Model simModel(ReceiverModel model)
{
    return model == rmMORVID ? rxsim::Model::Morvid : rxsim::Model::Zelkan;
}

// A document of the kind with every line empty, or with `count` lines only.
DocumentLines emptyDocument(DocKind kind, ReceiverModel model, int count = -1)
{
    DocumentLines lines;
    const int n = count < 0 ? LineCount(kind, model) : count;
    for (int i = 0; i < n; ++i)
        lines.append(EmptyLine(kind, model, i));
    return lines;
}

// Takes MHz rather than a position: 145.5 gives a blank and then 145.500000.
std::string column(double mhz)
{
    return FreqColumn(FormatFixed(mhz, 0, 6), 0.1);
}

struct Rig : SimRig {
    explicit Rig(ReceiverModel model) : SimRig(simModel(model)) { rx.channel.setTimeScale(0.1); }
    explicit Rig(const SimRigOptions &options) : SimRig(options) { rx.channel.setTimeScale(0.1); }
    WindowBoxRecorder boxes;
};

// A ZELKAN rig paced at 9600 baud, with the delimiter and line end named.
SimRigOptions pacedZelkan(const std::string &delimiter)
{
    SimRigOptions options;
    options.paced = true;
    options.latencyMs = 2;
    options.zelkanDelimiter = delimiter;
    return options;
}

// Runs `atEntry` when the Get comes to the block that starts at an entry.
struct BlockHooks final : ProgressWindows {
    void showCancel(const std::string &) override {}
    void closeCancel() override {}
    void showNotice(const std::string &) override {}
    void closeNotice() override {}
    void showProgress(const std::string &, int done, int) override
    {
        if (atEntry)
            atEntry(done);
    }
    std::function<void(int entry)> atEntry;
};

// A Get of every entry with nothing in the way, for comparison.
DocumentLines cleanAutoGet(Rig &rig, ReceiverModel m)
{
    ViewState state(dkAuto, m);
    DocumentLines lines = emptyDocument(dkAuto, m);
    AutoGet(lines, state, rig.rx, &rig.boxes, nullptr);
    rig.boxes.clear();
    return lines;
}

} // namespace

class TestPassAutoWire : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void passGet_zelkanSelectsEachBankAndStopsAtTheDash()
    {
        Rig rig(rmZELKAN);
        QVERIFY(rig.started);
        rxsim::State s = rxsim::State::blank(rxsim::Model::Zelkan);
        for (int k = 0; k < 7; ++k)
            s.passes[0].push_back(145000000 + k * 12500);
        s.passes[1] = {88100000, 98500000};
        rig.sim->setState(s);
        ViewState state(dkPass, rmZELKAN);
        DocumentLines lines = emptyDocument(dkPass, rmZELKAN);
        lines.setText(8, PassLineAt(rmZELKAN, 8, column(100.008)));
        lines.setText(101, PassLineAt(rmZELKAN, 101, column(100.101)));
        QVERIFY(PassGet(lines, state, rig.rx, &rig.boxes, nullptr));

        QStringList expected{"BNA"};
        for (int k = 0; k <= 7; ++k)
            expected << QStringLiteral("PR%1").arg(k, 2, 10, QLatin1Char('0'));
        expected << "BNB" << "PR00" << "PR01" << "PR02";
        for (int b = 2; b < 20; ++b)
            expected << QStringLiteral("BN") + QLatin1Char(BankChar(rmZELKAN, b)) << "PR00";
        QCOMPARE(rig.sent(), expected);
        QCOMPARE(b(lines.text(0)), QByteArray("A00  145.000000"));
        QCOMPARE(b(lines.text(6)), QByteArray("A06  145.075000"));
        QCOMPARE(b(lines.text(7)), QByteArray("A07 "));
        QCOMPARE(b(lines.text(8)), QByteArray("A08 "));  // after the "-": not asked, and empty
        QCOMPARE(b(lines.text(51)), QByteArray("B01   98.500000"));
        QCOMPARE(b(lines.text(100)), QByteArray("C00 "));
        QCOMPARE(b(lines.text(101)), QByteArray("C01 "));
        QCOMPARE(state.DirtyFlag, int16_t(1));
        QVERIFY(!rig.rx.LinkBusy());
    }

    void passGet_fillsAShortDocumentFirst()
    {
        Rig rig(rmMORVID);
        QVERIFY(rig.started);
        rxsim::State s = rxsim::State::blank(rxsim::Model::Morvid);
        s.passes[0] = {145500000, 146000000};
        rig.sim->setState(s);
        ViewState state(dkPass, rmMORVID);
        DocumentLines lines;
        LoadPassText("00 \n01 \n02 \n", lines, state, FormatOf(rig.rx), &rig.boxes);
        QCOMPARE(lines.count(), 3);
        QVERIFY(PassGet(lines, state, rig.rx, &rig.boxes, nullptr));
        QCOMPARE(lines.count(), 50);
        QCOMPARE(rig.sent(), (QStringList{"PR00", "PR01", "PR02"}));
        QCOMPARE(b(lines.text(1)), QByteArray("01   146.000000"));
        QCOMPARE(b(lines.text(2)), QByteArray("02 "));
        QCOMPARE(b(lines.text(49)), QByteArray("49 "));
    }

    void passSend_morvidClearsOnceAndTellsOfTheGap()
    {
        Rig rig(rmMORVID);
        QVERIFY(rig.started);
        rig.sim->fillDemo(2);
        ViewState state(dkPass, rmMORVID);
        DocumentLines lines = emptyDocument(dkPass, rmMORVID);
        lines.setText(0, PassLineAt(rmMORVID, 0, column(145.5)));
        lines.setText(2, PassLineAt(rmMORVID, 2, column(146.0)));
        lines.setText(3, "03 no frequency");
        QVERIFY(PassSend(lines, state, rig.rx, &rig.boxes, nullptr));
        QCOMPARE(rig.sent(), (QStringList{"PD%%", "PS0145500000", "PS0146000000"}));
        QCOMPARE(rig.sim->state().passes[0], (std::vector<qint64>{145500000, 146000000}));
        QCOMPARE(rig.boxes.texts().size(), std::size_t(2));  // the question, then the notice
        QCOMPARE(b(rig.boxes.texts()[1]),
                 QByteArray("The receiver keeps pass frequencies without gaps: the frequencies after an empty position "
                            "now sit one place up for each empty position before them.\n"
                            "Not sent, no frequency in the receiver's range: 03."));

        // Fetched back, the list is closed up.
        DocumentLines back = emptyDocument(dkPass, rmMORVID);
        QVERIFY(PassGet(back, state, rig.rx, &rig.boxes, nullptr));
        QCOMPARE(b(back.text(1)), QByteArray("01   146.000000"));
        QCOMPARE(b(back.text(2)), QByteArray("02 "));
    }

    void passRoundTrip_sendsAndFetchesBackUnchanged_data()
    {
        QTest::addColumn<int>("model");
        QTest::addRow("ZELKAN") << int(rmZELKAN);
        QTest::addRow("MORVID") << int(rmMORVID);
    }
    void passRoundTrip_sendsAndFetchesBackUnchanged()
    {
        QFETCH(int, model);
        const ReceiverModel m = ReceiverModel(model);
        Rig rig(m);
        QVERIFY(rig.started);
        rig.sim->fillDemo(7);
        const rxsim::State before = rig.sim->state();
        ViewState state(dkPass, m);
        DocumentLines first = emptyDocument(dkPass, m);
        QVERIFY(PassGet(first, state, rig.rx, &rig.boxes, nullptr));

        rig.sim->setState(rxsim::State::blank(simModel(m)));
        rig.sim->clearLog();
        QVERIFY(PassSend(first, state, rig.rx, &rig.boxes, nullptr));
        const QStringList sent = rig.sent();
        // ZELKAN: each bank selected and cleared before its frequencies; MORVID: cleared once.
        const QStringList start = m == rmZELKAN ? QStringList{"BNA", "PD%%"} : QStringList{"PD%%"};
        QCOMPARE(sent.mid(0, start.size()), start);
        QCOMPARE(int(sent.count(QStringLiteral("PD%%"))), m == rmZELKAN ? 20 : 1);
        QCOMPARE(rig.sim->state().passes, before.passes);
        QVERIFY(rig.sim->unknownCommands().empty());

        DocumentLines second = emptyDocument(dkPass, m);
        QVERIFY(PassGet(second, state, rig.rx, &rig.boxes, nullptr));
        QCOMPARE(second.lines(), first.lines());
    }

    void autoRoundTrip_getsEightAtATimeAndSendsBackUnchanged_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<QByteArray>("firstDump");
        QTest::addColumn<QByteArray>("lastDump");
        QTest::addColumn<int>("dumps");
        QTest::addColumn<QString>("paced");  // the delimiter of a rig paced at 9600 baud; empty: unpaced
        QTest::addRow("ZELKAN") << int(rmZELKAN) << QByteArray("DM7800") << QByteArray("DM7F80") << 16 << QString();
        QTest::addRow("MORVID") << int(rmMORVID) << QByteArray("DM1900") << QByteArray("DM1F80") << 14 << QString();
        // Each dump takes half a second on the line: its wait ends at the eighth line end.
        QTest::addRow("ZELKAN paced CR") << int(rmZELKAN) << QByteArray("DM7800") << QByteArray("DM7F80") << 16
                                         << "CR";
        QTest::addRow("ZELKAN paced CR LF") << int(rmZELKAN) << QByteArray("DM7800") << QByteArray("DM7F80") << 16
                                            << "CR,LF";
    }
    void autoRoundTrip_getsEightAtATimeAndSendsBackUnchanged()
    {
        QFETCH(int, model);
        QFETCH(QByteArray, firstDump);
        QFETCH(QByteArray, lastDump);
        QFETCH(int, dumps);
        QFETCH(QString, paced);
        if (!paced.isEmpty() && !qEnvironmentVariableIsSet("QUORLIN_PACED_ROWS"))
            QSKIP("Paced at 9600 baud: a ctest entry of its own (QUORLIN_PACED_ROWS=1).");
        const ReceiverModel m = ReceiverModel(model);
        Rig rig = paced.isEmpty() ? Rig(m) : Rig(pacedZelkan(paced.toStdString()));
        QVERIFY(rig.started);
        if (!paced.isEmpty())
            rig.rx.channel.setTimeScale(1.0);  // the dump's own wait, not a tenth of it
        rig.sim->fillDemo(4);
        rxsim::State before = rig.sim->state();
        // The last entry empty in the receiver: its line is the empty entry.
        const int last = LineCount(dkAuto, m) - 1;
        before.setAutoEntry(last, rxsim::AutoEntry{});
        rig.sim->setState(before);
        before = rig.sim->state();

        ViewState state(dkAuto, m);
        state.NotChecked = 1;
        DocumentLines lines = emptyDocument(dkAuto, m, 3);  // a short file: Get fills it first
        QVERIFY(AutoGet(lines, state, rig.rx, &rig.boxes, nullptr));
        const QStringList sent = rig.sent();
        QCOMPARE(sent.size(), 1 + dumps);
        QCOMPARE(sent.front(), QStringLiteral("KPV9D4"));
        QCOMPARE(sent[1].toLatin1(), firstDump);
        QCOMPARE(sent.back().toLatin1(), lastDump);
        QCOMPARE(lines.count(), int(state.LineCount));
        QCOMPARE(lines.text(last), std::to_string(last) + ", ");
        QCOMPARE(state.NotChecked, int16_t(0));
        QCOMPARE(CheckAutoLines(lines, state.LineCount, FormatOf(rig.rx)).code, int(acPassed));

        // Right after a Get no check is asked for.
        rig.rx.channel.setTimeScale(0.1);
        rig.sim->setState(rxsim::State::blank(simModel(m)));
        rig.sim->clearLog();
        rig.boxes.clear();
        QVERIFY(AutoSend(lines, state, rig.rx, &rig.boxes, nullptr));
        QCOMPARE(rig.boxes.texts().size(), std::size_t(1));  // the transfer's own question
        const QStringList written = rig.sent();
        QCOMPARE(written.size(), 1 + int(state.LineCount));
        QCOMPARE(written.front(), QStringLiteral("KPV9D4"));
        QVERIFY(written[1].startsWith(QStringLiteral("MM") + QString::fromStdString(AutoModifyAddress(m, 0))));
        QVERIFY(rig.sim->unknownCommands().empty());
        QVERIFY(rig.sim->state().autoBytes == before.autoBytes);
    }

    // A line that came in between two dumps is thrown away before the next one is
    // asked for: it costs no second query.
    void autoGet_aStaleLineBeforeADumpCostsNoRetry()
    {
        Rig rig(rmZELKAN);
        QVERIFY(rig.started);
        rig.sim->fillDemo(4);
        const DocumentLines reference = cleanAutoGet(rig, rmZELKAN);
        rig.sim->clearLog();
        BlockHooks hooks;
        hooks.atEntry = [&rig](int entry) {
            if (entry == 8 || entry == 64) {
                rig.sim->inject("7F80 FF FF FF FF\r\n");
                std::this_thread::sleep_for(std::chrono::milliseconds(30));
            }
        };
        ViewState state(dkAuto, rmZELKAN);
        DocumentLines lines = emptyDocument(dkAuto, rmZELKAN);
        QVERIFY(AutoGet(lines, state, rig.rx, &rig.boxes, &hooks));
        const QStringList sent = rig.sent();
        QCOMPARE(sent.size(), 1 + 16);  // KPV9D4, then one DM a block
        QCOMPARE(int(sent.filter(QStringLiteral("DM7880")).size()), 1);
        QCOMPARE(lines.lines(), reference.lines());
        QCOMPARE(rig.boxes.texts().size(), std::size_t(1));  // the question only
    }

    // The dump of another block that comes in while a block waits for its own is not
    // that block's dump, even with eight whole lines.
    void autoGet_aLateDumpOfAnotherBlockIsNotTaken()
    {
        Rig rig(rmZELKAN);
        QVERIFY(rig.started);
        rig.sim->fillDemo(4);
        const DocumentLines reference = cleanAutoGet(rig, rmZELKAN);
        QVERIFY(reference.text(8) != EmptyLine(dkAuto, rmZELKAN, 8));
        std::string firstBlock;
        for (const rxsim::SentBytes &piece : rig.sim->sent()) {
            if (piece.bytes.rfind("7800 ", 0) == 0)
                firstBlock = piece.bytes;
        }
        QVERIFY(firstBlock.size() > 400);
        BlockHooks hooks;
        hooks.atEntry = [&](int entry) {
            if (entry == 8) {
                // Its own dump comes late; block 0's comes in first.
                rig.sim->setLatency(40);
                QTimer::singleShot(10, [&] { rig.sim->inject(firstBlock); });
            } else if (entry == 16) {
                rig.sim->setLatency(1);
            }
        };
        ViewState state(dkAuto, rmZELKAN);
        DocumentLines lines = emptyDocument(dkAuto, rmZELKAN);
        QVERIFY(AutoGet(lines, state, rig.rx, &rig.boxes, &hooks));
        QCOMPARE(lines.lines(), reference.lines());
        QCOMPARE(rig.boxes.texts().size(), std::size_t(1));
    }

    void autoSend_afterGetAnEditIsCheckedAndNothingIsSent()
    {
        Rig rig(rmZELKAN);
        QVERIFY(rig.started);
        rig.sim->fillDemo(5);
        const rxsim::State before = rig.sim->state();
        TAutoView view(rig.rx);
        QVERIFY(view.create(QString(), nullptr));
        CommandTable &t = view.commandTable();
        QVERIFY(t.execute(ids::cmd::GetFromRx));
        QVERIFY(!t.enabled(ids::cmd::Check));
        const int afterGet = int(rig.sent().size());

        // Deleting line 3 moves entry 4 to position 3: sent as it stands, it would leave
        // entry 3 alone and erase entry 127.
        view.lines().clearSelection();
        view.lines().select(3);
        QVERIFY(t.execute(ids::cmd::Delete));
        QVERIFY(t.enabled(ids::cmd::Check));
        rig.boxes.clear();
        rig.boxes.answer(ui::idYes);  // check it first
        QVERIFY(t.execute(ids::cmd::SendToRx));
        QCOMPARE(rig.boxes.texts(),
                 (std::vector<std::string>{"Data is not checked.\n Do you want to check it before sending?",
                                           "Channel number not in ascending order at line 3", "Aborted!"}));
        QCOMPARE(view.lines().selected(), std::vector<int>{3});
        rig.settle();
        QCOMPARE(int(rig.sent().size()), afterGet);
        QVERIFY(rig.sim->state().autoBytes == before.autoBytes);
    }
};

QTEST_MAIN(TestPassAutoWire)
#include "tst_passautowire.moc"
