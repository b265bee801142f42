// The receiver controller against the simulator: start-up queries, the status pane,
// the direct controls with their exact command lines, LinkBusy, and the poll step.
#include "boxrecorder.h"
#include "commalocale.h"
#include "hitmessage.h"
#include "ids.h"
#include "receiver.h"
#include "receivercontrol.h"
#include "simrig.h"
#include "simulator.h"
#include "tune.h"
#include "tunechecks.h"

#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// The shared rig, its simulator ending every reply with CR as the receivers' default.
struct Rig : SimRig {
    // options() is static because it runs to build the base class, before any part of this object
    // exists.
    explicit Rig(rxsim::Model model = rxsim::Model::Zelkan) : SimRig(options(model)) {}
    static SimRigOptions options(rxsim::Model model)
    {
        SimRigOptions options;
        options.model = model;
        options.lineEnd = "\r";
        return options;
    }
};

// Tunes the simulator through the controller itself.
void tuneTo(Rig &rig, const TuneSettings &wanted)
{
    // The callback takes the place of the tune dialog: it overwrites the settings Tune offers, and
    // returning true tells Tune to send them.
    Tune(rig.rx, [&](TuneSettings &settings) {
        settings = wanted;
        return true;
    });
}

} // namespace

class TestReceiverControl : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Frequencies go from ten digits in Hz to MHz with six decimals, steps from six digits in Hz
    // to kHz with two. Leading zeros turn into blanks so the width stays fixed: 0145500000 becomes
    // " 145.500000".
    void frequencyAndStepTexts_data()
    {
        QTest::addColumn<QString>("frequencyDigits");
        QTest::addColumn<QString>("frequency");
        QTest::addColumn<QString>("stepDigits");
        QTest::addColumn<QString>("step");
        QTest::addRow("145.5 MHz, 12.5 kHz") << "0145500000" << " 145.500000" << "012500" << " 12.50";
        // One zero must stay before the decimal point when the value is below one: 000050 reads "
        // 0.05".
        QTest::addRow("below 1 MHz, 50 Hz") << "0000500000" << "   0.500000" << "000050" << "  0.05";
        QTest::addRow("0.1 MHz, 100 kHz") << "0000100000" << "   0.100000" << "100000" << "100.00";
        // 999995 Hz is 999.995 kHz, and the last digit is dropped. Rounding up would give 1000.00,
        // one character too wide for the column.
        QTest::addRow("1950 MHz, 999995 Hz") << "1950000000" << "1950.000000" << "999995" << "999.99";
    }
    void frequencyAndStepTexts()
    {
        QFETCH(QString, frequencyDigits);
        QFETCH(QString, frequency);
        QFETCH(QString, stepDigits);
        QFETCH(QString, step);
        QCOMPARE(QString::fromStdString(FrequencyText(frequencyDigits.toStdString())), frequency);
        QCOMPARE(QString::fromStdString(StepText(stepDigits.toStdString())), step);
    }

    void tuneLine_data()
    {
        QTest::addColumn<QString>("frequency");
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("attenuator");
        QTest::addColumn<bool>("autoMode");
        QTest::addColumn<QString>("line");
        QTest::addRow("145.5 NFM 12.5") << "145.5" << "12.5" << "NFM" << 0 << false << "RF145.5 ST12500 MD1 AT0";
        QTest::addRow("auto mode on") << "145.5" << "12.5" << "NFM" << 1 << true << "RF145.5  AT1";
        QTest::addRow("0.1 MHz") << "0.1" << "5" << " AM" << 0 << false << "RF0.1 ST05000 MD2 AT0";
        QTest::addRow("whole MHz gains .0") << "145" << "25" << "WFM" << 0 << false << "RF145.0 ST25000 MD0 AT0";
        QTest::addRow("to the hertz") << "1240.0125" << "100" << "USB" << 0 << false << "RF1240.0125 ST100000 MD3 AT0";
        QTest::addRow("12.5 kHz grid") << "145.0125" << "12.5" << "NFM" << 0 << false << "RF145.0125 ST12500 MD1 AT0";
        QTest::addRow("typed past the hertz") << "145.0000004" << "12.5" << "NFM" << 0 << false << "RF145.0 ST12500 MD1 AT0";
        // Every digit of the step entry reaches the line: airband, PMR and the odd steps.
        QTest::addRow("8.33 kHz airband") << "118.00833" << "8.33" << " AM" << 0 << false << "RF118.00833 ST08330 MD2 AT0";
        QTest::addRow("6.25 kHz PMR") << "446.00625" << "6.25" << "NFM" << 1 << false << "RF446.00625 ST06250 MD1 AT1";
        QTest::addRow("125.05 kHz") << "430" << "125.05" << "LSB" << 0 << false << "RF430.0 ST125050 MD4 AT0";
        QTest::addRow("999.99 kHz") << "1949.99999" << "999.99" << " CW" << 0 << false << "RF1949.99999 ST999990 MD5 AT0";
        QTest::addRow("50 Hz") << "0.1" << "0.05" << "WFM" << 0 << false << "RF0.1 ST00050 MD0 AT0";
        QTest::addRow("mode entry without its blank") << "145.5" << "12.5" << "AM" << 0 << false << "RF145.5 ST12500 MD2 AT0";
        QTest::addRow("no mode entry") << "145.5" << "12.5" << "" << 0 << false << "RF145.5 ST12500  AT0";
    }
    void tuneLine()
    {
        QFETCH(QString, frequency);
        QFETCH(QString, step);
        QFETCH(QString, mode);
        QFETCH(int, attenuator);
        QFETCH(bool, autoMode);
        QFETCH(QString, line);
        // As the dialog reads its fields.
        TuneSettings settings;
        settings.frequencyHz = TuneFrequencyHz(frequency.toStdString());
        settings.stepHz = TuneStepEntryHz(step.toStdString());
        settings.mode = TuneModeEntryDigit(mode.toStdString());
        settings.attenuator = attenuator != 0;
        settings.autoMode = autoMode;
        QCOMPARE(QString::fromStdString(TuneLine(settings)), line);
    }
    // A desktop session in German: the line still carries decimal points and all digits.
    void tuneLine_sameUnderADecimalCommaLocale_data() { tuneLine_data(); }
    void tuneLine_sameUnderADecimalCommaLocale()
    {
        const CommaLocale comma;
        if (!comma.active())
            QSKIP("no locale with a decimal comma can be made here");
        tuneLine();
    }

    void startUp_queriesMonitorAttenuatorAutoThenStatus()
    {
        SimRigOptions options = Rig::options(rxsim::Model::Zelkan);
        options.openPort = false;  // the start-up opens it
        SimRig rig(options);
        QVERIFY(rig.started);
        Receiver &rx = rig.rx;
        const std::unique_ptr<rxsim::Simulator> &sim = rig.sim;
        // The recorder has to watch before the start-up runs, or a box raised during it would go
        // unnoticed.
        BoxRecorder boxes;
        boxes.watch(rx);
        ReceiverStartUp(rx);
        QVERIFY(boxes.boxes().empty());
        QStringList sent;
        for (const auto &text : sim->commandTexts())
            sent << QString::fromStdString(text);
        QCOMPARE(sent, (QStringList{"MC", "AT", "AU", "RX"}));
        // The raw form keeps the line end that the command texts leave out, which shows that a
        // command is closed with CR.
        QCOMPARE(QByteArray::fromStdString(sim->commands()[0].raw), QByteArray("MC\r"));
        // The pane shows frequency, mode and step in the fixed layout.
        QVERIFY2(QRegularExpression(QStringLiteral("^[ \\d]{4}\\.\\d{6} [ A-Z]{3} [ \\d]{3}\\.\\d{2}$"))
                     .match(QString::fromStdString(rx.ReceiverPane()))
                     .hasMatch(),
                 rx.ReceiverPane().c_str());
        QCOMPARE(rx.limits.HighestMHz, 1950.0);
    }

    void tune_sendsAutoFlagThenTheLineThenRefreshes()
    {
        Rig rig;
        RefreshStatus(rig.rx, "");
        rig.sim->clearLog();
        tuneTo(rig, {145500000, 12500, mdNFM, false, false});
        QCOMPARE(rig.sent(), (QStringList{"AT", "AU0", "RF145.5 ST12500 MD1 AT0", "RX"}));
        QCOMPARE(QString::fromStdString(rig.rx.ReceiverPane()), QStringLiteral(" 145.500000 NFM  12.50"));
        QVERIFY(!rig.rx.buttonDown(ids::cmd::Attenuator));

        rig.sim->clearLog();
        tuneTo(rig, {145500000, 12500, mdNFM, true, true});
        QCOMPARE(rig.sent(), (QStringList{"AT", "AU1", "RF145.5  AT1", "RX"}));
        QCOMPARE(rig.rx.AutoMode(), int16_t(1));
        QVERIFY(rig.rx.buttonDown(ids::cmd::Attenuator));
        QVERIFY(rig.rx.buttonDown(ids::cmd::AutoMode));
        QVERIFY(QString::fromStdString(rig.rx.ReceiverPane()).endsWith(u" A"));
    }

    // The attenuator query is sent even when the callback declines, but no command that would
    // change the receiver follows it.
    void tune_cancelSendsOnlyTheAttenuatorQuery()
    {
        Rig rig;
        rig.sim->clearLog();
        Tune(rig.rx, [](TuneSettings &) { return false; });
        QCOMPARE(rig.sent(), QStringList{"AT"});
    }

    // Click-to-tune keeps the receiver's step as it is, every digit of it.
    void tuneTo_keepsTheReceiversStep_data()
    {
        QTest::addColumn<int>("stepHz");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("line");
        QTest::addRow("8.33 kHz airband") << 8330 << 2 << "RF118.1 ST08330 MD2 AT0";
        QTest::addRow("6.25 kHz PMR") << 6250 << 1 << "RF118.1 ST06250 MD1 AT0";
        QTest::addRow("999.99 kHz") << 999990 << 0 << "RF118.1 ST999990 MD0 AT0";
        QTest::addRow("125.05 kHz") << 125050 << 3 << "RF118.1 ST125050 MD3 AT0";
        QTest::addRow("999.995 kHz, the largest") << 999995 << 1 << "RF118.1 ST999995 MD1 AT0";
        QTest::addRow("50 Hz, the smallest") << 50 << 4 << "RF118.1 ST00050 MD4 AT0";
        QTest::addRow("12.5 kHz") << 12500 << 1 << "RF118.1 ST12500 MD1 AT0";
    }
    void tuneTo_keepsTheReceiversStep()
    {
        QFETCH(int, stepHz);
        QFETCH(int, mode);
        QFETCH(QString, line);
        SimRigOptions options = Rig::options(rxsim::Model::Zelkan);
        options.prepare = [&](rxsim::State &state) {
            state.vfo.stepHz = stepHz;
            state.vfo.mode = mode;
        };
        SimRig rig(options);
        QVERIFY(rig.started);
        RefreshStatus(rig.rx, "");
        rig.sim->clearLog();
        TuneTo(rig.rx, 118.1);
        rig.settle();
        QVERIFY2(rig.sent().contains(line), qPrintable(rig.sent().join(u'|')));
        QCOMPARE(rig.sim->state().vfo.stepHz, stepHz);
        QCOMPARE(rig.sim->state().vfo.freqHz, qint64(118100000));
    }

    // The spectrum hands over a grid frequency; it reaches the receiver to the hertz.
    void tuneTo_reachesTheFrequencyToTheHertz_data()
    {
        QTest::addColumn<double>("mhz");
        QTest::addColumn<qint64>("hz");
        QTest::addRow("2 m at 12.5 kHz") << 145.0125 << qint64(145012500);
        QTest::addRow("PMR at 6.25 kHz") << 446.00625 << qint64(446006250);
        QTest::addRow("airband at 8.33 kHz") << 118.00833 << qint64(118008330);
        QTest::addRow("23 cm") << 1240.0125 << qint64(1240012500);
        QTest::addRow("lowest") << 0.1 << qint64(100000);
        QTest::addRow("highest") << 1950.0 << qint64(1950000000);
    }
    void tuneTo_reachesTheFrequencyToTheHertz()
    {
        QFETCH(double, mhz);
        QFETCH(qint64, hz);
        Rig rig;
        QVERIFY(rig.started);
        RefreshStatus(rig.rx, "");
        TuneTo(rig.rx, mhz);
        rig.settle();
        QCOMPARE(rig.sim->state().vfo.freqHz, hz);
        QCOMPARE(rig.sim->state().vfo.stepHz, 12500);
        QCOMPARE(rig.rx.Status.frequencyHz.value_or(0), hz);
    }

    void tune_recordComesFromTheStatus()
    {
        Rig rig;
        rig.rx.setReceiverPane(" 145.500000 NFM  12.50");
        rig.rx.Status = ParseStatusReply("RXRF0145500000 MD1 ST012500");
        TuneSettings seen;
        Tune(rig.rx, [&](TuneSettings &settings) {
            seen = settings;
            return false;
        });
        QCOMPARE(seen.frequencyHz, std::optional<int64_t>(145500000));
        QCOMPARE(seen.stepHz, std::optional<int64_t>(12500));
        QCOMPARE(seen.mode, std::optional<int>(mdNFM));
    }

    void refreshStatus_noReplySaysSo()
    {
        Rig rig;
        rig.sim->setSilent(true);
        RefreshStatus(rig.rx, "x");
        QCOMPARE(rig.rx.ReceiverPane(), std::string("no reply from the receiver"));
        QCOMPARE(rig.rx.ActivityPane(), std::string("x"));
        rig.rx.setAutoMode(1);
        RefreshStatus(rig.rx, "");
        QCOMPARE(rig.rx.ReceiverPane(), std::string("no reply from the receiver"));
    }

    // The tag decides, not the order in the reply: in the first row VA comes first with 100 MHz,
    // yet the pane shows the 145.5 MHz of RF.
    void refreshStatus_prefersRfThenVaThenVb_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("pane");
        QTest::addRow("VA and RF: RF") << QByteArray("RXVA0100000000 RF0145500000 MD1 ST012500\r")
                                       << " 145.500000 NFM  12.50";
        QTest::addRow("VB and VA: VA") << QByteArray("RXVB0100000000 VA0430000000 MD2 ST025000\r")
                                       << " 430.000000  AM  25.00";
        QTest::addRow("VB alone") << QByteArray("RXVB0100000000 MD0 ST100000\r") << " 100.000000 WFM 100.00";
        // Without a step the pane ends after the mode and one blank.
        QTest::addRow("no step") << QByteArray("RXRF0145500000 MD1\r") << " 145.500000 NFM ";
    }
    void refreshStatus_prefersRfThenVaThenVb()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, pane);
        Rig rig;
        // Keeps the simulator from answering RX itself, so the injected line is the only reply
        // there is.
        rig.sim->setSilent(true);
        // The reply arrives during the query's wait, after its flush.
        QTimer::singleShot(20, [&] { rig.sim->inject(reply.toStdString()); });
        RefreshStatus(rig.rx, "");
        QCOMPARE(QString::fromStdString(rig.rx.ReceiverPane()), pane);
    }

    void stepUpAndDown_sendOneByteThenRefresh()
    {
        Rig rig;
        tuneTo(rig, {145500000, 12500, mdNFM, false, false});
        rig.sim->clearLog();
        StepUp(rig.rx);
        QCOMPARE(QByteArray::fromStdString(rig.sim->commands().at(0).raw), QByteArray("\x1e\r"));
        QCOMPARE(QString::fromStdString(rig.rx.ReceiverPane()), QStringLiteral(" 145.512500 NFM  12.50"));
        StepDown(rig.rx);
        QCOMPARE(QByteArray::fromStdString(rig.sim->commands().at(2).raw), QByteArray("\x1f\r"));
        QCOMPARE(QString::fromStdString(rig.rx.ReceiverPane()), QStringLiteral(" 145.500000 NFM  12.50"));
    }

    // Each toggle first asks for the present state and then sends the opposite, so the reply
    // decides and not the button. Two presses return to the start; the monitor switches between 0
    // and 2.
    void attenuatorAndMonitor_sendTheOppositeState()
    {
        Rig rig;
        rig.rx.channel.FlushInput();
        rig.sim->clearLog();
        ToggleAttenuator(rig.rx);  // AT0 -> AT1, button down
        ToggleAttenuator(rig.rx);  // AT1 -> AT0, button up
        ToggleMonitor(rig.rx);     // MC0 -> MC2
        ToggleMonitor(rig.rx);     // MC2 -> MC0
        // Comes before the log is read so that the final MC0 has reached the simulator by then.
        rig.settle();
        QCOMPARE(rig.sent(), (QStringList{"AT", "AT1", "AT", "AT0", "MC", "MC2", "MC", "MC0"}));
        QVERIFY(!rig.rx.buttonDown(ids::cmd::Attenuator));
        QVERIFY(!rig.rx.buttonDown(ids::cmd::Monitor));
    }

    void autoMode_togglesWithoutLookingAtLinkBusy()
    {
        Rig rig;
        rig.sim->clearLog();
        ToggleAutoMode(rig.rx);
        QCOMPARE(rig.sent(), (QStringList{"AU1", "RX"}));
        QVERIFY(rig.rx.buttonDown(ids::cmd::AutoMode));
        // Not refused while a transfer runs, but not sent into it either: it goes out
        // once the transfer has let go of the line.
        LinkLease linkBusy = rig.rx.session.take(Conversation::Transfer);
        ToggleAutoMode(rig.rx);
        rig.settle();
        QCOMPARE(rig.sent().size(), 2);
        QVERIFY(rig.rx.buttonDown(ids::cmd::AutoMode));
        linkBusy.release();
        QTRY_COMPARE(rig.sent().size(), 4);
        QCOMPARE(rig.sent().mid(2), (QStringList{"AU0", "RX"}));
        QVERIFY(!rig.rx.buttonDown(ids::cmd::AutoMode));
    }

    void linkBusy_refusesTheDirectControls()
    {
        Rig rig;
        rig.rx.setButtonDown(ids::cmd::Monitor, true);
        rig.rx.setButtonDown(ids::cmd::Attenuator, true);
        LinkLease linkBusy = rig.rx.session.take(Conversation::Transfer);
        rig.sim->clearLog();
        bool opened = false;
        Tune(rig.rx, [&](TuneSettings &) { return opened = true; });
        StepUp(rig.rx);
        StepDown(rig.rx);
        ToggleAttenuator(rig.rx);
        ToggleMonitor(rig.rx);
        rig.settle();
        QVERIFY(!opened);
        QVERIFY(rig.sent().isEmpty());
        QVERIFY(!rig.rx.buttonDown(ids::cmd::Monitor));
        QVERIFY(!rig.rx.buttonDown(ids::cmd::Attenuator));
    }

    void pollStep_data()
    {
        QTest::addColumn<int>("delimiter");
        QTest::addColumn<QStringList>("pieces");  // one per tick; empty = nothing arrives
        QTest::addColumn<QString>("pane");
        QTest::addColumn<int>("handed");
        // A receiver that ends its lines: the line end closes the hit.
        QTest::addRow("whole") << int(dlCR) << QStringList{"LC7F RF0145500000 MD1\r"} << " 145.500000, S31" << 1;
        QTest::addRow("8, 8 and 8, then the line end")
            << int(dlCR) << QStringList{"LC3F RF0", "14550000", "0 MD1 BK", "A\r"} << " 145.500000, S15" << 1;
        QTest::addRow("a silent tick keeps the piece")
            << int(dlCR) << QStringList{"LC3F RF0", "", "", "14550000", "0 MD1 BKA\r"} << " 145.500000, S15" << 1;
        QTest::addRow("no line end yet") << int(dlCR) << QStringList{"LC3F RF0145500000 MD1 BKA"} << "" << 0;
        QTest::addRow("two in one read")
            << int(dlCRLF) << QStringList{"LC20 RF0145500000 MD1 BKA\r\nLC3F RF0146000000 MD1 BKA\r\n"}
            << " 146.000000, S15" << 2;
        QTest::addRow("a cut hit before a whole one")
            << int(dlCR) << QStringList{"LC20 RF01455", "LC3F RF0145500000 MD1\r"} << " 145.500000, S15" << 1;
        QTest::addRow("noise in front") << int(dlLF) << QStringList{"\x01\xfe#LC3F RF0145500000 MD1\n"}
                                        << " 145.500000, S15" << 1;
        QTest::addRow("level digits not hexadecimal")
            << int(dlCR) << QStringList{"LCxx RF0145500000 MD1\r"} << " 145.500000, ?" << 1;
        // A receiver set to end no line: 20 characters make a hit, a silent tick ends a piece.
        QTest::addRow("none: 8, 8 and 8") << int(dlNone) << QStringList{"LC3F RF0", "14550000", "0 MD1 xx"}
                                          << " 145.500000, S15" << 1;
        QTest::addRow("none: a silent tick drops the piece")
            << int(dlNone) << QStringList{"LC3F RF0", "", "14550000", "0 MD1 xx"} << "" << 0;
        QTest::addRow("none: no level") << int(dlNone) << QStringList{"xx RF0145500000 MD1 xxx"} << " 145.500000, ?" << 1;
        QTest::addRow("none: no frequency") << int(dlNone) << QStringList{"LC10 garbage garbage!!"} << "?, S4" << 1;
    }
    void pollStep()
    {
        QFETCH(int, delimiter);
        QFETCH(QStringList, pieces);
        QFETCH(QString, pane);
        QFETCH(int, handed);
        Rig rig;
        rig.rx.channel.settings().CommDelimiter = int16_t(delimiter);
        std::vector<std::string> hits;
        rig.rx.operation().setMode(OperationMode::Search);
        QObject::connect(&rig.rx.operation(), &OperationState::hitReceived, [&](const HitRecord &hit) { hits.push_back(hit.text); });
        rig.rx.setReceiverPane("");
        rig.rx.operation().setPollState(PollState::Listen);
        for (const QString &piece : pieces) {
            if (!piece.isEmpty())
                rig.sim->inject(piece.toLatin1().toStdString());
            rig.settle();
            PollStep(rig.rx);
        }
        QCOMPARE(QString::fromStdString(rig.rx.ReceiverPane()), pane);
        QCOMPARE(int(hits.size()), handed);
        if (handed) {
            QVERIFY(QRegularExpression(QStringLiteral("^@ \\d\\d:\\d\\d:\\d\\d$"))
                        .match(QString::fromStdString(rig.rx.ActivityPane()))
                        .hasMatch());
            QVERIFY(rig.rx.operation().framer().empty());
            // A framed hit is handed over without its line end.
            for (const std::string &hit : hits)
                if (delimiter != dlNone)
                    QVERIFY2(hit.find_first_of("\r\n") == std::string::npos && hit.rfind("LC", 0) == 0, hit.c_str());
        }
    }

    // Hits as a searching receiver sends them, on a paced line, with the poll timer
    // ticking as in the program: every one arrives whole with all of its fields.
    void pollStep_keepsEveryHitWhole_data()
    {
        QTest::addColumn<int>("baud");
        QTest::addColumn<QString>("lineEnd");
        QTest::addColumn<int>("burstBytes");  // 0: as the line paces them
        QTest::addColumn<int>("pauseAfter");  // characters into each hit; 0: no pause
        QTest::addColumn<int>("pauseMs");
        for (int baud : {9600, 2400}) {
            const QByteArray at = QByteArray::number(baud);
            QTest::addRow("%s whole", at.constData()) << baud << "\r" << 0 << 0 << 0;
            QTest::addRow("%s CR LF", at.constData()) << baud << "\r\n" << 0 << 0 << 0;
            QTest::addRow("%s bursts of 8", at.constData()) << baud << "\r\n" << 8 << 0 << 0;
            QTest::addRow("%s split after 21", at.constData()) << baud << "\r" << 0 << 21 << 170;
            QTest::addRow("%s late: 400 ms after 12", at.constData()) << baud << "\r" << 0 << 12 << 400;
            QTest::addRow("%s bursts, split in the line end", at.constData()) << baud << "\r\n" << 8 << 26 << 200;
        }
    }
    void pollStep_keepsEveryHitWhole()
    {
        QFETCH(int, baud);
        QFETCH(QString, lineEnd);
        QFETCH(int, burstBytes);
        QFETCH(int, pauseAfter);
        QFETCH(int, pauseMs);
        SimRigOptions options = Rig::options(rxsim::Model::Zelkan);
        options.paced = true;
        options.baud = baud;
        options.lineEnd = lineEnd.toStdString();
        options.zelkanDelimiter = lineEnd.size() == 2 ? "CR,LF" : "CR";
        SimRig rig(options);
        QVERIFY(rig.started);
        rxsim::LineFaults faults;
        faults.burstBytes = std::size_t(burstBytes);
        rig.sim->setFaults(faults);

        std::vector<HitMessage> hits;
        QObject::connect(&rig.rx.operation(), &OperationState::hitReceived,
                         [&](const HitRecord &hit) { hits.push_back(hit.message); });
        rig.rx.operation().setMode(OperationMode::Search);
        rig.rx.operation().setPollState(PollState::Listen);
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] { PollStep(rig.rx); });
        poll.start(150);

        struct Sent {
            int level;
            qint64 hz;
            int mode;
        };
        const std::vector<Sent> sent{{0x3F, 145500000, 1}, {0x7F, 1240012500, 2}, {0x05, 118100000, 2},
                                     {0xA0, 98700000, 0},  {0x10, 446006250, 1},  {0xFF, 1950000000, 5}};
        for (const Sent &h : sent)
            rig.sim->sendHit(h.level, h.hz, h.mode, std::size_t(pauseAfter), pauseMs);
        QTRY_COMPARE_WITH_TIMEOUT(hits.size(), sent.size(), 15000);
        // None more: nothing was split into two.
        QTest::qWait(300);
        QCOMPARE(hits.size(), sent.size());
        for (std::size_t i = 0; i < sent.size(); ++i) {
            QCOMPARE(hits[i].level, std::optional<int>(sent[i].level));
            QCOMPARE(hits[i].frequencyHz, std::optional<int64_t>(sent[i].hz));
            QCOMPARE(hits[i].mode, std::optional<int>(sent[i].mode));
            QCOMPARE(hits[i].bank, std::optional<char>('A'));
        }
    }

    // The status reply takes 180 ms at 2400 baud: the query waits for it.
    void refreshStatus_showsAtEverySpeed_data()
    {
        QTest::addColumn<int>("baud");
        for (int baud : {2400, 4800, 9600})
            QTest::addRow("%d", baud) << baud;
    }
    void refreshStatus_showsAtEverySpeed()
    {
        QFETCH(int, baud);
        SimRigOptions options = Rig::options(rxsim::Model::Zelkan);
        options.paced = true;
        options.latencyMs = 5;
        options.baud = baud;
        options.openPort = false;
        SimRig rig(options);
        QVERIFY(rig.started);
        ReceiverStartUp(rig.rx);
        QVERIFY2(QRegularExpression(QStringLiteral("^[ \\d]{4}\\.\\d{6} [ A-Z]{3} [ \\d]{3}\\.\\d{2}$"))
                     .match(QString::fromStdString(rig.rx.ReceiverPane()))
                     .hasMatch(),
                 rig.rx.ReceiverPane().c_str());
    }

    // Hits go out parsed once, tagged with the operation that runs.
    void pollStep_publishesEachHitParsedWithItsOperation()
    {
        Rig rig;
        std::vector<HitRecord> hits;
        int stays = 0;
        QObject::connect(&rig.rx.operation(), &OperationState::hitReceived, [&](const HitRecord &hit) { hits.push_back(hit); });
        QObject::connect(&rig.rx.operation(), &OperationState::stayEnded, [&] { ++stays; });
        rig.rx.operation().setPollState(PollState::Listen);
        const auto hit = [&] {
            rig.sim->inject("LC3F RF0145500000 MD1 BKC\r");
            rig.settle();
            PollStep(rig.rx);
        };
        rig.rx.operation().setMode(OperationMode::Scan);
        hit();
        QCOMPARE(QString::fromStdString(rig.rx.ReceiverPane()), QStringLiteral(" 145.500000, S15"));
        rig.rx.operation().setMode(OperationMode::Search);
        hit();
        QCOMPARE(int(hits.size()), 2);
        QCOMPARE(hits[0].mode, OperationMode::Scan);
        QCOMPARE(hits[1].mode, OperationMode::Search);
        for (const HitRecord &h : hits) {
            QCOMPARE(QString::fromStdString(h.text), QStringLiteral("LC3F RF0145500000 MD1 BKC"));
            QCOMPARE(h.message.frequencyHz.value_or(0), int64_t(145500000));
            QCOMPARE(h.message.bank.value_or('?'), 'C');
            QVERIFY(h.time.isValid());
        }
        // The second hit ends the first one's stay, the operation's end the second one's.
        QCOMPARE(stays, 1);
        QVERIFY(rig.rx.operation().staying());
        rig.rx.operation().setMode(OperationMode::None);
        QCOMPARE(stays, 2);
        QVERIFY(!rig.rx.operation().staying());
        // Idle: what was held is dropped and nothing is read.
        rig.sim->inject("LC3F RF01");
        rig.settle();
        PollStep(rig.rx);
        QVERIFY(!rig.rx.operation().framer().empty());
        rig.rx.operation().setPollState(PollState::Idle);
        QVERIFY(rig.rx.operation().framer().empty());
        rig.sim->inject("45500000 MD1\r");
        rig.settle();
        PollStep(rig.rx);
        QVERIFY(rig.rx.operation().framer().empty());
        QCOMPARE(int(hits.size()), 2);
    }
};

// The main macro creates an application object without a GUI. The single-shot timers that inject
// replies depend on it, as they fire only while events are being processed.
QTEST_GUILESS_MAIN(TestReceiverControl)
#include "tst_receivercontrol.moc"
