// Get from RX on a line paced as a real one: a slow speed, where a reply takes longer
// than the fixed waits, and a burst of noise long enough to swallow the retries of the
// query it hits. The noise must not be taken for a receiver that does not answer.
#include "bytes.h"
#include "documentlines.h"
#include "getall.h"
#include "autotransfer.h"
#include "memorytransfer.h"

#include <QElapsedTimer>
#include <QTest>

namespace {
SimRigOptions pacedLine(rxsim::Model model, int baud, const std::string &lineEnd)
{
    SimRigOptions options;
    options.model = model;
    options.paced = true;
    options.latencyMs = 3;
    options.baud = baud;
    options.lineEnd = lineEnd;
    options.zelkanDelimiter = lineEnd == "\r\n" ? "CR,LF" : "CR";
    return options;
}
} // namespace

class TestSlowLine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Sixteen dumps of 440 characters: about 2 s each at 2400 baud.
    void autoGet_wholeTableAt2400()
    {
        DocRig d(pacedLine(rxsim::Model::Zelkan, 2400, "\r"), dkAuto);
        QVERIFY(d.rig.started);
        d.rig.sim->fillDemo(7);
        DocumentLines reference;
        for (const std::string &line : d.lines.lines())
            reference.append(line);
        d.rig.sim->setPaced(false);
        QVERIFY(AutoGet(reference, d.state, d.rig.rx, &d.boxes, nullptr));
        d.rig.sim->setPaced(true);
        d.boxes.clear();
        d.rig.sim->clearLog();

        QVERIFY(AutoGet(d.lines, d.state, d.rig.rx, &d.boxes, nullptr));

        QCOMPARE(d.boxes.boxes().size(), std::size_t(1));  // the question only: nothing to report
        QCOMPARE(d.lines.count(), reference.count());
        for (int i = 0; i < d.lines.count(); ++i)
            QCOMPARE(b(d.lines.text(i)), b(reference.text(i)));
        // One dump query per block, none asked twice.
        QCOMPARE(d.rig.sim->commands().size(), std::size_t(1 + 16));
    }

    void memoryGet_noiseOrSilenceAtChannel300_data()
    {
        QTest::addColumn<bool>("noise");
        QTest::addRow("2 KB of noise before reply 300") << true;
        QTest::addRow("silent from channel 300 on") << false;
    }
    void memoryGet_noiseOrSilenceAtChannel300()
    {
        QFETCH(bool, noise);
        constexpr int at = 300;
        DocRig d(pacedLine(rxsim::Model::Zelkan, 9600, "\r\n"), dkMemory);
        QVERIFY(d.rig.started);
        d.rig.sim->fillDemo(11);
        const std::vector<std::string> before = d.lines.lines();
        rxsim::LineFaults faults;
        if (noise) {
            faults.garbageAt = at;
            faults.garbageBytes = 2048;
        } else {
            faults.silentFrom = at;
        }
        d.rig.sim->setFaults(faults);

        QVERIFY(MemoryGet(d.lines, d.state, d.rig.rx, &d.boxes, nullptr));

        const rxsim::State s = d.rig.sim->state();
        int exact = 0;
        std::vector<std::string> missing;
        for (int i = 0; i < d.state.LineCount; ++i) {
            if (d.written(i) == d.expected(s, i)) {
                ++exact;
                continue;
            }
            // What did not come in keeps its line.
            QCOMPARE(b(d.lines.text(i)), b(before[std::size_t(i)]));
            missing.push_back(rxsim::channelId(s.model, i));
        }
        const auto &boxes = d.boxes.boxes();
        if (noise) {
            QVERIFY2(exact >= 995, qPrintable(QString::number(exact)));
            if (missing.empty()) {
                QCOMPARE(boxes.size(), std::size_t(1));
            } else {
                // The report names every channel that did not come in.
                QCOMPARE(boxes.size(), std::size_t(2));
                const std::string &report = boxes.back().text;
                QVERIFY2(report.find("does not answer") == std::string::npos, report.c_str());
                for (const std::string &id : missing)
                    QVERIFY2(report.find(id) != std::string::npos, report.c_str());
            }
            return;
        }
        QCOMPARE(exact, at);
        QCOMPARE(boxes.size(), std::size_t(2));
        const std::string &report = boxes.back().text;
        QVERIFY2(report.find("does not answer (nothing from " + rxsim::channelId(s.model, at) + " on)") !=
                     std::string::npos,
                 report.c_str());
        QVERIFY2(report.find("700 of 1000 channels were not read") != std::string::npos, report.c_str());
        // Stopped a few seconds after the receiver went quiet.
        QElapsedTimer now;
        now.start();
        const qint64 quietForMs = now.msecsSinceReference() - d.rig.sim->commands()[std::size_t(at)].stampMs;
        QVERIFY2(quietForMs < 5000, qPrintable(QString::number(quietForMs)));
    }
};

QTEST_GUILESS_MAIN(TestSlowLine)
#include "tst_slowline.moc"
