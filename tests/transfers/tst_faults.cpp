// Get from RX on a line with the faults of a real one, from channel 300 on: garbage,
// late, cut-off and missing replies, and a line that closes. No channel may be stored
// from a wrong or incomplete reply, the channels that answered must be exact, and the
// user must be told about the rest.
#include "bytes.h"
#include "documentlines.h"
#include "getall.h"
#include "autotransfer.h"
#include "memorychannel.h"
#include "itemreader.h"
#include "memorytransfer.h"
#include "passline.h"
#include "passtransfer.h"
#include "progresslog.h"
#include "searchtransfer.h"

#include <QTest>

#include <algorithm>

namespace {
constexpr int faultAt = 300;

rxsim::LineFaults faultNamed(const QString &fault, int at)
{
    rxsim::LineFaults faults;
    if (fault == QLatin1String("garbage"))
        faults.garbageAt = at;
    else if (fault == QLatin1String("cut"))
        faults.cutAt = at;
    else if (fault == QLatin1String("late"))
        faults.lateFrom = at;
    else if (fault == QLatin1String("silent"))
        faults.silentFrom = at;
    else
        faults.closeAt = at;
    return faults;
}
} // namespace

class TestFaults : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void memoryGet_faultAtChannel300_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("exactUpTo");     // channels 0..exactUpTo-1 read exactly
        QTest::addColumn<QString>("told");      // part of the report, empty: no report
        QTest::addRow("garbage") << "garbage" << 1000 << QString();
        QTest::addRow("cut reply") << "cut" << 1000 << QString();
        QTest::addRow("late replies") << "late" << 310 << QString();
        QTest::addRow("silence") << "silent" << faultAt << "700 of 1000 channels were not read";
        QTest::addRow("line closed") << "closed" << faultAt << "line to the receiver was lost";
    }
    void memoryGet_faultAtChannel300()
    {
        QFETCH(QString, fault);
        QFETCH(int, exactUpTo);
        QFETCH(QString, told);
        DocRig d(rxsim::Model::Zelkan);
        QVERIFY(d.rig.started);
        d.rig.sim->fillDemo(11);
        const std::vector<std::string> before = d.lines.lines();
        d.rig.sim->setFaults(faultNamed(fault, faultAt));
        // Every late channel costs a second query: stop a few channels in.
        std::unique_ptr<CancelAfter> cancel;
        if (fault == QLatin1String("late"))
            cancel = std::make_unique<CancelAfter>(d, 2 * exactUpTo - faultAt);

        QVERIFY(MemoryGet(d.lines, d.state, d.rig.rx, &d.boxes, nullptr));

        const rxsim::State s = d.rig.sim->state();
        for (int i = 0; i < d.state.LineCount; ++i) {
            const bool untouched = d.lines.text(i) == before[std::size_t(i)];
            if (i < exactUpTo)
                QCOMPARE(b(d.written(i)), b(d.expected(s, i)));
            else
                QVERIFY2(untouched || d.written(i) == d.expected(s, i), d.lines.text(i).c_str());
        }
        const auto &boxes = d.boxes.boxes();
        if (told.isEmpty()) {
            QCOMPARE(boxes.size(), std::size_t(1));  // the question only
        } else {
            QVERIFY(boxes.size() >= 2);
            QVERIFY2(QString::fromStdString(boxes.back().text).contains(told), boxes.back().text.c_str());
            QCOMPARE(boxes.back().caption, std::string("File|Get from RX..."));
        }
        if (fault == QLatin1String("silent")) {
            // Five channels asked twice each, then it stops instead of walking the rest.
            QCOMPARE(d.rig.sim->commands().size(), std::size_t(faultAt + 10));
            QVERIFY(QString::fromStdString(boxes.back().text).contains(QLatin1String("does not answer")));
        }
    }

    // Unanswered channels far apart are each a gap of their own: the run of silence
    // starts again after every answer, so the Get walks on to the end.
    void memoryGet_scatteredUnansweredChannelsAreNamedAndTheRestRead()
    {
        DocRig d(rxsim::Model::Zelkan);
        QVERIFY(d.rig.started);
        d.rig.sim->fillDemo(11);
        d.rig.rx.channel.setTimeScale(0.2);
        const std::vector<std::string> before = d.lines.lines();
        const std::vector<int> unanswered{10, 210, 410, 610, 810};
        rxsim::LineFaults faults;
        for (int i : unanswered)
            faults.noReplyTo.push_back("MR" + ChannelId(rmZELKAN, i));
        d.rig.sim->setFaults(faults);

        QVERIFY(MemoryGet(d.lines, d.state, d.rig.rx, &d.boxes, nullptr));

        const rxsim::State s = d.rig.sim->state();
        int read = 0;
        for (int i = 0; i < d.state.LineCount; ++i) {
            if (std::find(unanswered.begin(), unanswered.end(), i) != unanswered.end()) {
                QCOMPARE(b(d.lines.text(i)), b(before[std::size_t(i)]));
            } else {
                QCOMPARE(b(d.written(i)), b(d.expected(s, i)));
                ++read;
            }
        }
        QCOMPARE(read, 995);
        QCOMPARE(d.rig.sent().back(), QStringLiteral("MRj49"));
        QCOMPARE(int(d.rig.sent().count(QStringLiteral("MRE10"))), 2);  // asked twice, then passed over
        const auto &boxes = d.boxes.boxes();
        QCOMPARE(boxes.size(), std::size_t(2));
        const std::string &report = boxes.back().text;
        QVERIFY2(report.find("does not answer") == std::string::npos, report.c_str());
        QVERIFY2(report.find("5 of 1000 channels did not answer") != std::string::npos, report.c_str());
        QVERIFY2(report.find("No reply: A10, E10, I10, c10, g10") != std::string::npos, report.c_str());
    }

    // The pass frequencies of a MORVID (one list, PR00..PR49) and the auto-mode dumps
    // of a ZELKAN (KPV9D4, then one DM per eight entries), each fault from command
    // `at` on. What a faultless Get reads is the reference: a line is either that or,
    // when its item did not answer, as it was before.
    void passAndAutoGet_faultFromCommandN_data()
    {
        QTest::addColumn<bool>("pass");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("at");
        QTest::addColumn<int>("exactUpTo");  // lines 0..exactUpTo-1 as the reference
        QTest::addColumn<QString>("told");   // part of the report, empty: no report
        QTest::addRow("pass, garbage") << true << "garbage" << 20 << 50 << QString();
        QTest::addRow("pass, cut reply") << true << "cut" << 20 << 50 << QString();
        QTest::addRow("pass, late replies") << true << "late" << 20 << 20 << "?";
        QTest::addRow("pass, silence") << true << "silent" << 20 << 20
                                       << "30 of 50 pass frequencies were not read";
        QTest::addRow("auto, garbage") << false << "garbage" << 5 << 128 << QString();
        QTest::addRow("auto, cut reply") << false << "cut" << 5 << 128 << QString();
        QTest::addRow("auto, late replies") << false << "late" << 5 << 32 << "?";
        QTest::addRow("auto, silence") << false << "silent" << 5 << 32
                                       << "12 of 16 blocks of eight entries were not read";
    }
    void passAndAutoGet_faultFromCommandN()
    {
        QFETCH(bool, pass);
        QFETCH(QString, fault);
        QFETCH(int, at);
        QFETCH(int, exactUpTo);
        QFETCH(QString, told);
        DocRig d(pass ? rxsim::Model::Morvid : rxsim::Model::Zelkan, pass ? dkPass : dkAuto);
        QVERIFY(d.rig.started);
        d.rig.sim->fillDemo(7);
        if (pass) {
            rxsim::State s = d.rig.sim->state();
            s.passes[0].clear();
            for (int k = 0; k < PassesPerBank; ++k)
                s.passes[0].push_back(145000000 + k * 12500);
            d.rig.sim->setState(s);
        }
        const auto get = [&](DocumentLines &lines, ProgressWindows *windows = nullptr) {
            return pass ? PassGet(lines, d.state, d.rig.rx, &d.boxes, windows)
                        : AutoGet(lines, d.state, d.rig.rx, &d.boxes, windows);
        };
        DocumentLines reference;
        for (const std::string &line : d.lines.lines())
            reference.append(line);
        ProgressLog windows;
        windows.logProgress = true;
        QVERIFY(get(reference, &windows));
        // The abort window says how far the Get is, item by item.
        const auto shown = [&](const std::string &text) {
            return std::find(windows.log.begin(), windows.log.end(), "progress: " + text) != windows.log.end();
        };
        QVERIFY(shown(pass ? "Pass frequency 1 of 50" : "Entry 1 of 128"));
        QVERIFY(shown(pass ? "Pass frequency 50 of 50" : "Entry 121 of 128"));
        QCOMPARE(d.boxes.boxes().size(), std::size_t(1));  // the question only
        d.boxes.clear();
        d.rig.sim->clearLog();
        const std::vector<std::string> before = d.lines.lines();
        d.rig.sim->setFaults(faultNamed(fault, at));

        QVERIFY(get(d.lines));

        QCOMPARE(d.lines.count(), reference.count());
        for (int i = 0; i < d.lines.count(); ++i) {
            if (i < exactUpTo)
                QCOMPARE(b(d.lines.text(i)), b(reference.text(i)));
            else
                QVERIFY2(d.lines.text(i) == before[std::size_t(i)] || d.lines.text(i) == reference.text(i),
                         d.lines.text(i).c_str());
        }
        const auto &boxes = d.boxes.boxes();
        if (told.isEmpty()) {
            QCOMPARE(boxes.size(), std::size_t(1));
        } else if (told != QLatin1String("?")) {
            QCOMPARE(boxes.size(), std::size_t(2));
            QVERIFY2(QString::fromStdString(boxes.back().text).contains(told), boxes.back().text.c_str());
            QVERIFY(QString::fromStdString(boxes.back().text).contains(QLatin1String("does not answer")));
            QCOMPARE(boxes.back().caption, std::string("File|Get from RX..."));
            // Five items asked twice each, then it stops instead of walking the rest.
            QCOMPARE(d.rig.sim->commands().size(), std::size_t(at + 10));
        }
    }

    void searchGet_silentFromTheFourthBankStopsAndTells()
    {
        DocRig d(rxsim::Model::Zelkan, dkSearch);
        QVERIFY(d.rig.started);
        d.rig.sim->fillDemo(3);
        rxsim::LineFaults faults;
        faults.silentFrom = 3;
        d.rig.sim->setFaults(faults);
        QVERIFY(SearchGet(d.lines, d.state, d.rig.rx, &d.boxes, nullptr));
        for (int i = 0; i < 3; ++i)
            QVERIFY(d.lines.text(i).size() > 31);
        for (int i = 3; i < 20; ++i)
            QCOMPARE(b(d.lines.text(i)), b(std::string(1, BankChar(rmZELKAN, i)) + ' '));
        QCOMPARE(d.rig.sim->commands().size(), std::size_t(3 + 10));
        const std::string &report = d.boxes.boxes().back().text;
        QVERIFY2(report.find("does not answer (nothing from D on)") != std::string::npos, report.c_str());
        QVERIFY2(report.find("17 of 20 banks were not read") != std::string::npos, report.c_str());
        QCOMPARE(d.state.DirtyFlag, int16_t(1));  // three banks came in
    }

    // Only noise comes back (a receiver at another speed): the Get stops all the same,
    // and says it was noise, not silence.
    void searchGet_onlyNoiseStopsAndSaysSo()
    {
        DocRig d(rxsim::Model::Zelkan, dkSearch);
        QVERIFY(d.rig.started);
        d.rig.sim->fillDemo(3);
        d.rig.sim->setGarbage(40, true);
        QVERIFY(SearchGet(d.lines, d.state, d.rig.rx, &d.boxes, nullptr));
        for (int i = 0; i < 20; ++i)
            QCOMPARE(b(d.lines.text(i)), b(std::string(1, BankChar(rmZELKAN, i)) + ' '));
        // Five banks, each asked until its noise budget ran out.
        QCOMPARE(d.rig.sim->commands().size(), std::size_t(5 * ItemReader::NoisyAttempts));
        const std::string &report = d.boxes.boxes().back().text;
        QVERIFY2(report.find("lost in noise on the line (from A on)") != std::string::npos, report.c_str());
        QVERIFY2(report.find("does not answer") == std::string::npos, report.c_str());
        QVERIFY2(report.find("20 of 20 banks were not read") != std::string::npos, report.c_str());
    }
};

QTEST_GUILESS_MAIN(TestFaults)
#include "tst_faults.moc"
