// A receiver that gives no reply: the pane and Tune say so, the settings dialogs do
// not open on made-up values and nothing is written to the receiver; a bank erase
// keeps transfers away for its whole length.
#include "boxrecorder.h"
#include "ids.h"
#include "receivercontrol.h"
#include "settingscommands.h"
#include "simrig.h"
#include "tune.h"

#include <QTest>
#include <QTimer>

class TestSilent : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void settingsDialogs_noReplyOpensNothingAndSendsNothing_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<QString>("caption");
        QTest::addRow("search expert") << "expert" << "ZELKAN" << QStringList{"SB", "SA", "SD", "SP"}
                                       << "ERROR: Search Expert Options";
        QTest::addRow("MORVID expert") << "expert" << "MORVID" << QStringList{"TD", "TP"}
                                       << "ERROR: Search/Scan Expert Options";
        QTest::addRow("power save") << "power" << "ZELKAN" << QStringList{"PA", "PI"} << "ERROR: Power Save Options";
        QTest::addRow("priority") << "priority" << "ZELKAN" << QStringList{"TI"} << "ERROR: Priority Scan Interval";
        QTest::addRow("password") << "password" << "ZELKAN" << QStringList{"SN"} << "ERROR: Password";
    }
    void settingsDialogs_noReplyOpensNothingAndSendsNothing()
    {
        QFETCH(QString, command);
        QFETCH(QString, model);
        QFETCH(QStringList, asked);
        QFETCH(QString, caption);
        SimRig rig(model == QLatin1String("MORVID") ? rxsim::Model::Morvid : rxsim::Model::Zelkan);
        QVERIFY(rig.started);
        rig.sim->setSilent(true);
        BoxRecorder boxes;
        boxes.answerFor(rig.rx);
        bool opened = false;
        if (command == QLatin1String("expert"))
            RunExpertOptions(rig.rx, ExpertScope::Search, [&](ReceiverModel, ExpertOptions &, const std::string &) {
                return opened = true;
            });
        else if (command == QLatin1String("power"))
            RunPowerSave(rig.rx, [&](PowerSaveOptions &, const std::string &) { return opened = true; });
        else if (command == QLatin1String("priority"))
            RunPriorityInterval(rig.rx, [&](int16_t &, const std::string &) { return opened = true; });
        else
            RunPassword(rig.rx, [&](std::string &, const std::string &, const std::string &) { return opened = true; });
        rig.settle();
        QVERIFY(!opened);
        QCOMPARE(rig.sent(), asked);
        QCOMPARE(boxes.boxes().size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(boxes.boxes()[0].caption), caption);
        QVERIFY(boxes.boxes()[0].text.find("did not answer") != std::string::npos);
    }

    void startUp_noReplyIsShownInThePane()
    {
        SimRig rig;
        QVERIFY(rig.started);
        rig.sim->setSilent(true);
        ReceiverStartUp(rig.rx);
        QCOMPARE(rig.rx.ReceiverPane(), std::string(NoReplyPane));
    }

    void refreshStatus_aReplyCutOffByTheWaitIsNotShown()
    {
        SimRig rig;
        QVERIFY(rig.started);
        // The reply arrives in two parts, 300 ms apart. The first part alone must count as no
        // reply, not be shown as a shortened status.
        rig.sim->setSplitReplies(2, 300);  // the second half comes after the wait
        RefreshStatus(rig.rx, "");
        QCOMPARE(rig.rx.ReceiverPane(), std::string(NoReplyPane));
    }

    void tune_afterAStartUpWithoutReplySendsNothing()
    {
        SimRig rig;
        QVERIFY(rig.started);
        rig.sim->setSilent(true);
        ReceiverStartUp(rig.rx);
        rig.sim->clearLog();
        BoxRecorder boxes;
        boxes.answerFor(rig.rx);
        bool opened = false;
        Tune(rig.rx, [&](TuneSettings &) { return opened = true; });
        rig.settle();
        QVERIFY(!opened);
        QCOMPARE(rig.sent(), QStringList{"RX"});  // one more look, then nothing
        QCOMPARE(boxes.boxes().size(), std::size_t(1));
        QCOMPARE(boxes.boxes()[0].caption, std::string("ERROR: Tune"));
    }

    void tune_onceTheReceiverAnswersAgainItTunes()
    {
        SimRig rig;
        QVERIFY(rig.started);
        rig.sim->setSilent(true);
        ReceiverStartUp(rig.rx);
        rig.sim->setSilent(false);
        rig.sim->clearLog();
        TuneSettings seen;
        Tune(rig.rx, [&](TuneSettings &settings) {
            seen = settings;
            return true;
        });
        rig.settle();
        QCOMPARE(seen.mode, std::optional<int>(mdNFM));
        const QStringList sent = rig.sent();
        QVERIFY(sent.size() >= 4);
        QCOMPARE(sent[0], QStringLiteral("RX"));
        QVERIFY2(sent.join(u'|').contains(QLatin1String("ST12500 MD1")), qPrintable(sent.join(u'|')));
    }

    void eraseBank_holdsLinkBusyThroughItsWaits()
    {
        SimRig rig;
        QVERIFY(rig.started);
        BoxRecorder boxes;
        boxes.answerFor(rig.rx);
        std::vector<int16_t> seen;
        QTimer probe;
        QObject::connect(&probe, &QTimer::timeout, [&] { seen.push_back(rig.rx.LinkBusy()); });
        probe.start(100);
        EraseBank(rig.rx, 'C');
        probe.stop();
        QVERIFY(seen.size() >= 10);  // 1.3 s of waits
        QCOMPARE(std::count(seen.begin(), seen.end(), int16_t(0)), 0);
        QVERIFY(!rig.rx.LinkBusy());
        QCOMPARE(rig.sent(), (QStringList{"MR", "BNC", "MQ%%"}));
    }
};

QTEST_GUILESS_MAIN(TestSilent)
#include "tst_silent.moc"
