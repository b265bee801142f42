// Get from RX on a line with the faults of a real one, from channel 300 on: garbage,
// late, cut-off and missing replies, and a line that closes. No channel may be stored
// from a wrong or incomplete reply, the channels that answered must be exact, and the
// user must be told about the rest.
#include "bytes.h"
#include "getall.h"
#include "memorytransfer.h"
#include "searchtransfer.h"

#include <QTest>

namespace {
constexpr int faultAt = 300;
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
        rxsim::LineFaults faults;
        if (fault == QLatin1String("garbage"))
            faults.garbageAt = faultAt;
        else if (fault == QLatin1String("cut"))
            faults.cutAt = faultAt;
        else if (fault == QLatin1String("late"))
            faults.lateFrom = faultAt;
        else if (fault == QLatin1String("silent"))
            faults.silentFrom = faultAt;
        else
            faults.closeAt = faultAt;
        d.rig.sim->setFaults(faults);
        // Every late channel costs a second query: stop a few channels in.
        std::unique_ptr<CancelAfter> cancel;
        if (fault == QLatin1String("late"))
            cancel = std::make_unique<CancelAfter>(d, 2 * exactUpTo - faultAt);

        QVERIFY(MemoryGet(d.lines, d.state, d.rig.rx, nullptr, nullptr));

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

    void searchGet_silentFromTheFourthBankStopsAndTells()
    {
        DocRig d(rxsim::Model::Zelkan, dkSearch);
        QVERIFY(d.rig.started);
        d.rig.sim->fillDemo(3);
        rxsim::LineFaults faults;
        faults.silentFrom = 3;
        d.rig.sim->setFaults(faults);
        QVERIFY(SearchGet(d.lines, d.state, d.rig.rx, nullptr, nullptr));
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
};

QTEST_GUILESS_MAIN(TestFaults)
#include "tst_faults.moc"
