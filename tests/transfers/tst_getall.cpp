// Get from RX of a whole memory against the simulator over a real pty, for every line
// end and every way the bytes may be handed over (whole, or in bursts as a USB serial
// adapter delivers them): every channel must end up as the receiver holds it.
#include "getall.h"
#include "memorytransfer.h"

#include <QTest>

class TestGetAll : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void memoryGet_everyChannelAsTheReceiverHoldsIt_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QByteArray>("lineEnd");
        QTest::addColumn<int>("burst");
        QTest::addColumn<int>("gapMin");
        QTest::addColumn<int>("gapMax");
        const struct {
            const char *name;
            const char *bytes;
        } ends[] = {{"CR", "\r"}, {"LF", "\n"}, {"CRLF", "\r\n"}};
        const struct {
            const char *name;
            int burst, gapMin, gapMax;
        } deliveries[] = {{"whole", 0, 0, 0}, {"bursts1", 1, 1, 1}, {"bursts8", 8, 1, 16}, {"bursts64", 64, 1, 16}};
        for (const char *model : {"ZELKAN", "MORVID"})
            for (const auto &end : ends)
                for (const auto &d : deliveries)
                    QTest::addRow("%s_%s_%s", model, end.name, d.name)
                        << QString::fromLatin1(model) << QByteArray(end.bytes) << d.burst << d.gapMin << d.gapMax;
    }
    void memoryGet_everyChannelAsTheReceiverHoldsIt()
    {
        QFETCH(QString, model);
        QFETCH(QByteArray, lineEnd);
        QFETCH(int, burst);
        QFETCH(int, gapMin);
        QFETCH(int, gapMax);
        DocRig d(modelNamed(model));
        QVERIFY(d.rig.started);
        d.rig.sim->fillDemo(7);
        d.rig.sim->setLineEnd(lineEnd.toStdString());
        rxsim::LineFaults faults;
        faults.burstBytes = std::size_t(burst);
        faults.burstGapMinMs = gapMin;
        faults.burstGapMaxMs = gapMax;
        d.rig.sim->setFaults(faults);

        QVERIFY(MemoryGet(d.lines, d.state, d.rig.rx, &d.boxes, nullptr));
        QCOMPARE(d.firstDifference(), QString());
        QCOMPARE(d.boxes.boxes().size(), std::size_t(1));  // the question only: nothing to report
        QCOMPARE(d.state.DirtyFlag, int16_t(1));
    }
};

QTEST_GUILESS_MAIN(TestGetAll)
#include "tst_getall.moc"
