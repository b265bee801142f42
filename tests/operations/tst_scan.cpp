// The scan and select scan: their record texts, the bytes of Start, Skip, Pass, Stop
// and Close against the simulator, and the dialogs' buttons.
#include "windowboxrecorder.h"
#include "documentlines.h"
#include "modaldriver.h"
#include "hitrecord.h"
#include "ids.h"
#include "linestore.h"
#include "mdiclient.h"
#include "operationfakes.h"
#include "polltimer.h"
#include "receiver.h"
#include "receivercontrol.h"
#include "recorderlink.h"
#include "scandialog.h"
#include "scanoperation.h"
#include "selectscanoperation.h"
#include "selectscandialog.h"
#include "simrig.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// Options for a MORVID rig. Both parameters are taken by value and moved on, so a temporary lambda
// can be passed in. With no arguments the simulator keeps its own starting state and ends its
// lines with LF.
SimRigOptions morvid(std::function<void(rxsim::State &)> prepare = {}, std::string delimiter = "LF")
{
    SimRigOptions options;
    options.model = rxsim::Model::Morvid;
    options.morvidDelimiter = std::move(delimiter);
    options.prepare = std::move(prepare);
    return options;
}

// Channel `position` programmed on 145.5 MHz NFM, and a signal there of `level`. The
// first hit falls into Start's last wait and is flushed; the receiver leaves a signal
// after its free time (the ZELKAN's "XP", the MORVID's pause) or once it has gone.
void programChannel(SimRig &rig, int position, int level, double duty = 1.0)
{
    // This is a copy: the changes below reach the simulator only through setState at the end.
    rxsim::State state = rig.sim->state();
    state.settings.scanFree = 1;
    state.settings.delay = 1;
    // A reference into the local copy. The index is bank times 50 plus the channel within the
    // bank: bank 3, channel 12 is 3 * 50 + 12 = 162, which the MORVID writes as 312.
    auto &channel = state.channels[std::size_t(position)];
    channel.used = true;
    channel.freqHz = 145500000;
    channel.stepHz = 12500;
    channel.mode = 1;
    rig.sim->setState(state);
    // The scenario holds this one signal, on the very frequency given to the channel above. If the
    // two differed, the scan would find nothing to stop on and the tests waiting for a hit would
    // time out.
    rig.sim->setScenario(rxsim::Scenario({{145500000, level, duty}}));
}

// Clicks are handled inside the operations' waits: this clicks once, from the event
// loop, as soon as the simulator has logged `command`.
class ClickWhenSent
{
public:
    // The timer callback holds this object and the rig by reference, so both must stay in place
    // until the click or the end of the test. The log is searched from its start: a command
    // already sent before this object was made would trigger the click at once, so clear the log
    // first where that can happen.
    ClickWhenSent(const SimRig &rig, QString command, std::function<void()> click)
    {
        // Two milliseconds is short enough for the click to land inside the wait that follows the
        // command, before the operation has moved on to the next one.
        m_watch.setInterval(2);
        QObject::connect(&m_watch, &QTimer::timeout, [this, &rig, command, click = std::move(click)] {
            // contains compares whole entries, so waiting for "BM" is not satisfied by "BM 0" or
            // "BM 37", but by the bare query.
            if (!clicked && rig.sent().contains(command)) {
                // The flag is set and the timer stopped before the click runs. The click may
                // itself wait in the event loop, and a timer still running would then fire again
                // and click a second time.
                clicked = true;
                m_watch.stop();
                click();
            }
        });
        m_watch.start();
    }
    // Tests check this afterwards. Without it, a command that was never sent would leave the click
    // undone and could let a test pass for the wrong reason.
    bool clicked = false;

private:
    QTimer m_watch;
};

// The commands logged after the last "RF" alone (the end of a scan).
QStringList afterLastStop(const QStringList &sent)
{
    const qsizetype at = sent.lastIndexOf(QStringLiteral("RF"));
    // With no RF in the log the result is a marker entry, not an empty list, so a comparison fails
    // and its message says why.
    return at < 0 ? QStringList{QStringLiteral("(no RF)")} : sent.mid(at + 1);
}

// A memory view's lines of the ZELKAN, every channel empty but its identifier.
DocumentLines zelkanLines()
{
    DocumentLines lines;
    const char *banks = "ABCDEFGHIJabcdefghij";
    for (int position = 0; position < 1000; ++position) {
        char id[8];
        std::snprintf(id, sizeof id, "%c%02d ", banks[position / 50], position % 50);
        lines.append(id);
    }
    lines.setText(5, "A05  145.500000  12.50 NFM           TOWER");
    return lines;
}

// Looks a button up by its control number, not its caption. Callers use the result without a null
// check, so a wrong number crashes the test instead of failing it.
QPushButton *buttonOf(QWidget *dialog, int id)
{
    return ui::FindControl<QPushButton>(dialog, id);
}

} // namespace

class TestScan : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void recordText_data();
    void recordText();
    void lengthText_data();
    void lengthText();
    void pauseFromReply_data();
    void pauseFromReply();

    void start_sendsLinksAndStartsScan_data();
    void start_sendsLinksAndStartsScan();
    void start_stopOrCloseInsideWaitsEndsIt_data();
    void start_stopOrCloseInsideWaitsEndsIt();
    void skipAndPass_data();
    void skipAndPass();
    void skip_closeInsideWaitSendsNoResume();
    void stop_endsScanAndListening();
    void hits_recordedWithPauseAsLength();
    void close_whileRunningLeavesNothingRecorded();

    void selectScan_loadsListAndStarts();
    void selectScan_closeInsideWaitsSendsNoStart();
    void selectScan_dialogShowsTimeAndTheSignalsReported();
    void elapsedText_data();
    void elapsedText();
    void selectScanChoice_data();
    void selectScanChoice();
    void selectScan_oneChannelRefused();

    void dialog_listEditingAndButtons();
    void dialog_runningScanAndClose();
    void dialog_faultsDuringAScan_data();
    void dialog_faultsDuringAScan();
    void dialogs_expertAndHelp_data();
    void dialogs_expertAndHelp();
    void command400_runsScanOnClientPollTimer();
};

// The strength is the hexadecimal level divided by four, rounded down: 40 is 64 and gives S16, 3F
// is 63 and gives S15, 03 gives S0. The ten-digit frequency in Hz becomes MHz with six decimals,
// padded to eleven characters, which is why 145 MHz has two spaces after the colon and 1240 MHz
// has one.
void TestScan::recordText_data()
{
    QTest::addColumn<QByteArray>("hit");
    QTest::addColumn<QString>("expected");
    QTest::addRow("2 m, level 40") << QByteArray("LC40 RF0145500000 MD1 CH300") << "RECORD:  145.500000, S16";
    QTest::addRow("level 3F") << QByteArray("LC3F RF0145500000 MD1 CH300") << "RECORD:  145.500000, S15";
    QTest::addRow("level 03") << QByteArray("LC03 RF0145500000 MD1 CH300") << "RECORD:  145.500000, S0";
    QTest::addRow("23 cm, level 7F") << QByteArray("LC7F RF1240012500 MD2 CHA05") << "RECORD: 1240.012500, S31";
    QTest::addRow("air band, lower-case hex") << QByteArray("LCff RF0118100000 MD2 CHB00") << "RECORD:  118.100000, S63";
}

void TestScan::recordText()
{
    QFETCH(QByteArray, hit);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdString(RecordText(hit.toStdString(), RecordEnd::Bare)), expected);
}

// A pause of zero or less has no usable length and is written as 99; positive values appear as
// they are, without a leading zero.
void TestScan::lengthText_data()
{
    QTest::addColumn<int>("pause");
    QTest::addColumn<QString>("expected");
    QTest::addRow("no pause") << 0 << "LENGTH: 99";
    QTest::addRow("negative") << -1 << "LENGTH: 99";
    QTest::addRow("one second") << 1 << "LENGTH: 1";
    QTest::addRow("twelve") << 12 << "LENGTH: 12";
}

void TestScan::lengthText()
{
    QFETCH(int, pause);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdString(LengthText(pause)), expected);
}

// The number is read after the two letters, with one digit or two, and the letters may be TP or
// XP. A reply without digits leaves the earlier pause standing.
void TestScan::pauseFromReply_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("expected");
    QTest::addRow("TP05") << QByteArray("TP05") << 5;
    QTest::addRow("TP00") << QByteArray("TP00") << 0;
    QTest::addRow("XP12") << QByteArray("XP12") << 12;
    QTest::addRow("one digit") << QByteArray("TP7") << 7;
    QTest::addRow("no reply keeps it") << QByteArray("") << 3;
    QTest::addRow("letters keep it") << QByteArray("TP??") << 3;
}

void TestScan::pauseFromReply()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, expected);
    // The 3 is the pause held before the reply. None of the rows with digits expects 3, so a kept
    // value can't be mistaken for one that was read.
    QCOMPARE(int(PauseFromReply(reply.toStdString(), 3)), expected);
}

// With several banks, Start reads the pause, asks for the links, sends the reply back, sets the
// new links, turns linking on with ML1, moves to the first channel of the last bank given, and
// starts with MG. Banks 3 and 7 thus end in MR700, and A, c and J in MRJ00. A single bank needs no
// links: ML0 replaces the whole BM exchange.
void TestScan::start_sendsLinksAndStartsScan_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("delimiter");
    QTest::addColumn<QByteArray>("linkedBefore");
    QTest::addColumn<QByteArray>("banks");
    QTest::addColumn<QStringList>("expected");
    const auto m = int(rxsim::Model::Morvid);
    const auto z = int(rxsim::Model::Zelkan);
    QTest::addRow("MORVID banks 3 and 7") << m << "LF" << QByteArray("0") << QByteArray("37")
                                          << QStringList{"TP", "BM", "BM 0", "BM 37", "ML1", "MR700", "MG"};
    // The echo keeps every bank of the reply, whatever line end the receiver sends.
    QTest::addRow("echo of two linked banks") << m << "LF" << QByteArray("25") << QByteArray("37")
                                              << QStringList{"TP", "BM", "BM 25", "BM 37", "ML1", "MR700", "MG"};
    QTest::addRow("echo with CR LF") << m << "CR,LF" << QByteArray("25") << QByteArray("37")
                                     << QStringList{"TP", "BM", "BM 25", "BM 37", "ML1", "MR700", "MG"};
    QTest::addRow("one bank") << m << "LF" << QByteArray("0") << QByteArray("5") << QStringList{"TP", "ML0", "MR500", "MG"};
    QTest::addRow("ZELKAN A, c, J") << z << "CR" << QByteArray("A") << QByteArray("AcJ")
                                    << QStringList{"XP", "BM", "BM A", "BM AcJ", "ML1", "MRJ00", "MG"};
}

void TestScan::start_sendsLinksAndStartsScan()
{
    QFETCH(int, model);
    QFETCH(QString, delimiter);
    QFETCH(QByteArray, linkedBefore);
    QFETCH(QByteArray, banks);
    QFETCH(QStringList, expected);
    SimRigOptions options;
    options.model = rxsim::Model(model);
    options.zelkanDelimiter = options.morvidDelimiter = delimiter.toStdString();
    options.prepare = [&](rxsim::State &s) { s.scanLinks = linkedBefore.toStdString(); };
    SimRig rig(options);
    QVERIFY(rig.started);
    ClientPoll poll(rig.rx);
    ScanOperation scan(rig.rx, nullptr, poll);

    QVERIFY(scan.start(std::vector<char>(banks.begin(), banks.end())));
    rig.settle();
    QCOMPARE(rig.sent(), expected);
    QCOMPARE(rig.rx.operation().mode(), OperationMode::Scan);
    QCOMPARE(rig.rx.operation().pollState(), PollState::Listen);
    QVERIFY(poll.running);
    QCOMPARE(rig.rx.ActivityPane(), std::string("Scanning..."));
    QCOMPARE(rig.sim->state().activity, rxsim::Activity::Scanning);
    QCOMPARE(QString::fromStdString(rig.sim->state().scanLinks), banks.size() > 1 ? QString::fromLatin1(banks)
                                                                                   : QString::fromLatin1(linkedBefore));
}

// Each row names the command whose wait the click falls into, from the first query to the final
// MG. Every one of those waits has to notice that the scan has ended, and a wait added to Start
// needs a row of its own.
void TestScan::start_stopOrCloseInsideWaitsEndsIt_data()
{
    QTest::addColumn<QString>("during");
    QTest::addColumn<bool>("close");
    QTest::addRow("Close while the pause is read") << "TP" << true;
    QTest::addRow("Close while the links are read") << "BM" << true;
    QTest::addRow("Close after the bank is chosen") << "MR700" << true;
    QTest::addRow("Close after MG") << "MG" << true;
    QTest::addRow("Stop while the links are read") << "BM" << false;
}

// Clicks are handled inside Start's waits: a Stop or Close there ends the scan for good,
// with no poll timer left running and nothing that restarts the receiver.
void TestScan::start_stopOrCloseInsideWaitsEndsIt()
{
    QFETCH(QString, during);
    QFETCH(bool, close);
    SimRig rig(morvid());
    QVERIFY(rig.started);
    ClientPoll poll(rig.rx);
    RecordingRecorder recorder;
    ScanOperation scan(rig.rx, &recorder, poll);

    ClickWhenSent click(rig, during, [&] { close ? scan.close() : scan.stop(); });
    const bool finished = scan.start({'3', '7'});
    rig.settle();

    QVERIFY(click.clicked);
    QVERIFY(!finished);
    QVERIFY(!poll.running);
    QCOMPARE(rig.rx.operation().mode(), OperationMode::None);
    QCOMPARE(rig.rx.operation().pollState(), PollState::Idle);
    QCOMPARE(afterLastStop(rig.sent()), QStringList{"RX"});
    QCOMPARE(QString::fromStdString(rig.rx.ActivityPane()), close ? QString() : QStringLiteral("Stopped!"));
    QCOMPARE(rig.sim->state().activity, rxsim::Activity::Idle);
}

// Both send their own command and then MG to set the scan going again. Skip also tells the
// recorder to stop, since the signal being recorded is left; Pass sends the recorder nothing.
void TestScan::skipAndPass_data()
{
    QTest::addColumn<bool>("skip");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("recorded");
    QTest::addRow("skip") << true << QStringList{"\x1e", "MG"} << QStringList{"STOP:"};
    QTest::addRow("pass") << false << QStringList{"MP", "MG"} << QStringList{};
}

void TestScan::skipAndPass()
{
    QFETCH(bool, skip);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, recorded);
    SimRig rig(morvid());
    QVERIFY(rig.started);
    ClientPoll poll(rig.rx);
    RecordingRecorder recorder;
    ScanOperation scan(rig.rx, &recorder, poll);
    QVERIFY(scan.start({'3'}));
    rig.sim->clearLog();

    skip ? scan.skip() : scan.pass();
    rig.settle();
    QCOMPARE(rig.sent(), expected);
    QCOMPARE(recorder.texts, recorded);
    QCOMPARE(rig.rx.ActivityPane(), std::string("Scanning..."));
    QVERIFY(poll.running);
    QCOMPARE(rig.rx.operation().mode(), OperationMode::Scan);
}

// A Close inside Skip's wait: the "MG" that would set the receiver scanning again with
// no dialog left is not sent.
void TestScan::skip_closeInsideWaitSendsNoResume()
{
    SimRig rig(morvid());
    QVERIFY(rig.started);
    ClientPoll poll(rig.rx);
    ScanOperation scan(rig.rx, nullptr, poll);
    QVERIFY(scan.start({'3'}));
    rig.sim->clearLog();
    ClickWhenSent click(rig, QStringLiteral("\x1e"), [&] { scan.close(); });
    scan.skip();
    rig.settle();
    QVERIFY(click.clicked);
    QCOMPARE(rig.sent(), (QStringList{"\x1e", "RF", "RX"}));
    QCOMPARE(rig.rx.ActivityPane(), std::string());
    QCOMPARE(rig.sim->state().activity, rxsim::Activity::Idle);
}

void TestScan::stop_endsScanAndListening()
{
    SimRig rig(morvid());
    QVERIFY(rig.started);
    ClientPoll poll(rig.rx);
    RecordingRecorder recorder;
    ScanOperation scan(rig.rx, &recorder, poll);
    QVERIFY(scan.start({'3', '7'}));
    rig.sim->clearLog();

    scan.stop();
    rig.settle();
    QCOMPARE(rig.sent(), (QStringList{"RF", "RX"}));
    QCOMPARE(recorder.texts, QStringList{"STOP:"});
    QVERIFY(!poll.running);
    QCOMPARE(rig.rx.operation().mode(), OperationMode::None);
    QCOMPARE(rig.rx.operation().pollState(), PollState::Idle);
    QCOMPARE(rig.rx.ActivityPane(), std::string("Stopped!"));
    QCOMPARE(rig.sim->state().activity, rxsim::Activity::Idle);
}

// A real scan stopping on a signal: the poll step collects the hit, the recorder gets
// its label and the pause read at Start as the length ("TP00": 99).
void TestScan::hits_recordedWithPauseAsLength()
{
    SimRig rig(morvid([](rxsim::State &s) { s.settings.pause = 0; }));
    QVERIFY(rig.started);
    // No free time: the receiver stays until the signal goes.
    programChannel(rig, 3 * 50 + 12, 0x40, 0.5);  // 312
    rig.rx.setButtonDown(ids::cmd::Sonvira, true);
    ClientPoll poll(rig.rx);
    RecordingRecorder recorder;
    ScanOperation scan(rig.rx, &recorder, poll);

    QVERIFY(scan.start({'3'}));
    QTRY_VERIFY_WITH_TIMEOUT(recorder.texts.size() >= 2, 10000);
    QCOMPARE(recorder.texts.mid(0, 2), (QStringList{"RECORD:  145.500000, S16", "LENGTH: 99"}));
    QCOMPARE(rig.rx.ReceiverPane(), std::string(" 145.500000, S16"));
}

void TestScan::close_whileRunningLeavesNothingRecorded()
{
    SimRig rig(morvid());
    QVERIFY(rig.started);
    programChannel(rig, 3 * 50 + 12, 0x40);  // 312
    rig.rx.setButtonDown(ids::cmd::Sonvira, true);
    ClientPoll poll(rig.rx);
    RecordingRecorder recorder;
    ScanOperation scan(rig.rx, &recorder, poll);
    QVERIFY(scan.start({'3'}));
    QTRY_VERIFY_WITH_TIMEOUT(recorder.texts.size() >= 2, 10000);
    QCOMPARE(recorder.texts.at(1), QStringLiteral("LENGTH: 5"));

    recorder.texts.clear();
    scan.close();
    rig.settle();
    QCOMPARE(recorder.texts, QStringList{"STOP:"});
    QCOMPARE(afterLastStop(rig.sent()), QStringList{"RX"});
    QVERIFY(!poll.running);
    QCOMPARE(rig.rx.operation().mode(), OperationMode::None);
    QCOMPARE(rig.rx.ActivityPane(), std::string());

    // A later select scan records nothing, even with a hit handed over.
    recorder.texts.clear();
    SelectScanOperation select(rig.rx);
    QVERIFY(select.start({"312", "313"}));
    rig.rx.setButtonDown(ids::cmd::Sonvira, true);
    rig.rx.operation().publishHit("LC40 RF0145500000 MD1 CH312", ParseHitMessage("LC40 RF0145500000 MD1 CH312"));
    QCOMPARE(recorder.texts, QStringList{});
}

void TestScan::selectScan_loadsListAndStarts()
{
    SimRig rig(rxsim::Model::Zelkan);
    QVERIFY(rig.started);
    const DocumentLines lines = zelkanLines();
    rig.rx.setReceiverPane(" 145.500000 NFM  12.50");
    TSelScanDialog dialog(nullptr, rig.rx, lines, {5, 12, 600});
    auto *list = ui::FindControl<QListWidget>(&dialog, ids::ctl::scan::Selected);
    QVERIFY(list);
    QCOMPARE(list->count(), 3);
    QCOMPARE(list->item(0)->text(), QStringLiteral("A05  145.500000  12.50 NFM           TOWER"));
    QCOMPARE(list->item(2)->text(), QStringLiteral("c00 "));
    QVERIFY(buttonOf(&dialog, ids::ctl::scan::Start)->isEnabled());
    QVERIFY(!buttonOf(&dialog, ids::ctl::scan::Stop)->isEnabled());

    buttonOf(&dialog, ids::ctl::scan::Start)->click();
    rig.settle();
    QCOMPARE(rig.sent(), (QStringList{"GD%%", "GAA05", "GAA12", "GAc00", "SM"}));
    QCOMPARE(rig.sim->state().selectList, (std::vector<int>{5, 12, 600}));
    QCOMPARE(rig.sim->state().activity, rxsim::Activity::SelectScanning);
    // Its own mode, without the poll: hits are not shown.
    QCOMPARE(rig.rx.operation().mode(), OperationMode::SelectScan);
    QCOMPARE(rig.rx.operation().pollState(), PollState::Idle);
    QCOMPARE(rig.rx.ReceiverPane(), std::string());
    QCOMPARE(rig.rx.ActivityPane(), std::string("Scanning..."));
    QVERIFY(!buttonOf(&dialog, ids::ctl::scan::Start)->isEnabled());
    QVERIFY(!buttonOf(&dialog, ids::ctl::scan::Expert)->isEnabled());
    QVERIFY(buttonOf(&dialog, ids::ctl::scan::Skip)->isEnabled());
    if (const QByteArray dir = qgetenv("QUORLIN_SCREENSHOT_DIR"); !dir.isEmpty())
        dialog.grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/zelkan-select-scan-running.png"));

    rig.sim->clearLog();
    buttonOf(&dialog, ids::ctl::scan::Skip)->click();
    buttonOf(&dialog, ids::ctl::scan::Pass)->click();
    buttonOf(&dialog, ids::ctl::scan::Stop)->click();
    rig.settle();
    QCOMPARE(rig.sent(), (QStringList{"\x1e", "SM", "MP", "SM", "RF", "RX"}));
    QCOMPARE(rig.rx.ActivityPane(), std::string("Stopped!"));
    QVERIFY(buttonOf(&dialog, ids::ctl::scan::Start)->isEnabled());
    QVERIFY(!buttonOf(&dialog, ids::ctl::scan::Stop)->isEnabled());
}

void TestScan::selectScan_closeInsideWaitsSendsNoStart()
{
    SimRig rig(rxsim::Model::Zelkan);
    QVERIFY(rig.started);
    SelectScanOperation select(rig.rx);
    // The click comes at the second of three channels, while the list is only partly loaded.
    ClickWhenSent click(rig, QStringLiteral("GAA12"), [&] { select.close(); });
    QVERIFY(!select.start({"A05", "A12", "c00"}));
    rig.settle();
    QVERIFY(click.clicked);
    // With the list incomplete and the operation closed, the start command must not follow.
    QVERIFY(!rig.sent().contains(QStringLiteral("SM")));
    QCOMPARE(afterLastStop(rig.sent()), QStringList{"RX"});
    QCOMPARE(rig.rx.ActivityPane(), std::string());
}

// The select scan shows that it runs: the time since Start and the last signal the
// receiver stopped on, read from whole lines only; the tool bar and the operation mode
// stay as they were, and nothing is recorded.
void TestScan::selectScan_dialogShowsTimeAndTheSignalsReported()
{
    SimRig rig(rxsim::Model::Zelkan);
    QVERIFY(rig.started);
    const DocumentLines lines = zelkanLines();
    TSelScanDialog dialog(nullptr, rig.rx, lines, {5, 12, 600});
    auto *status = ui::FindControl<QLabel>(&dialog, ids::ctl::selscan::Status);
    QVERIFY(status);
    QVERIFY(status->text().startsWith(QStringLiteral("Press Start")));
    buttonOf(&dialog, ids::ctl::scan::Start)->click();
    rig.settle();
    QTRY_COMPARE(status->text(), QStringLiteral("Scanning for 0:00\nNo signal reported yet."));

    // A search's hit (no channel), a line cut short and noise are no signal of the scan.
    rig.sim->inject("LC3F RF0145500000 MD1 BKA\r");
    rig.sim->inject("LC40 RF01455\r");
    rig.sim->inject("\x13\xff garbage\r\n");
    QTest::qWait(600);
    QCOMPARE(status->text(), QStringLiteral("Scanning for 0:00\nNo signal reported yet."));
    // A line end split from its line across reads.
    rig.sim->inject("LC40 RF0433000000 M");
    QTest::qWait(300);
    rig.sim->inject("D2 CHc00\r\n");
    const QRegularExpression withSignal(QStringLiteral("^Scanning for 0:0\\d\nLast signal: c00  433\\.000000  AM S16 at 0:0\\d$"));
    QTRY_VERIFY2(withSignal.match(status->text()).hasMatch(), qPrintable(status->text()));
    QTRY_VERIFY_WITH_TIMEOUT(status->text().startsWith(QStringLiteral("Scanning for 0:01")), 3000);
    QCOMPARE(rig.rx.ReceiverPane(), std::string());
    QCOMPARE(rig.rx.ActivityPane(), std::string("Scanning..."));
    QCOMPARE(rig.rx.operation().mode(), OperationMode::SelectScan);
    QCOMPARE(rig.rx.operation().pollState(), PollState::Idle);
    if (const QByteArray dir = qgetenv("QUORLIN_SCREENSHOT_DIR"); !dir.isEmpty())
        dialog.grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/zelkan-select-scan-signal.png"));

    buttonOf(&dialog, ids::ctl::scan::Stop)->click();
    rig.settle();
    QVERIFY2(status->text().startsWith(QStringLiteral("Stopped after 0:0")), qPrintable(status->text()));
    QVERIFY(status->text().contains(QStringLiteral("\nLast signal: c00  433.000000  AM S16 at 0:0")));
    QCOMPARE(rig.rx.operation().mode(), OperationMode::None);
    // Stopped: what arrives now is not read by the dialog.
    rig.sim->inject("LC40 RF0145500000 MD1 CHA12\r");
    QTest::qWait(400);
    QVERIFY(status->text().contains(QStringLiteral("c00")));
}

void TestScan::elapsedText_data()
{
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<QString>("text");
    QTest::addRow("start") << qint64(0) << QStringLiteral("0:00");
    QTest::addRow("under a second") << qint64(999) << QStringLiteral("0:00");
    QTest::addRow("a minute and a second") << qint64(61000) << QStringLiteral("1:01");
    QTest::addRow("just under an hour") << qint64(3599999) << QStringLiteral("59:59");
    QTest::addRow("hours") << qint64(3723000) << QStringLiteral("1:02:03");
    QTest::addRow("a clock gone back") << qint64(-5) << QStringLiteral("0:00");
}

void TestScan::elapsedText()
{
    QFETCH(qint64, ms);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(ElapsedText(ms)), text);
}

// The arguments are whether the link is busy, the number of lines, the focused line and the number
// of selected lines. Exactly one selected channel is refused, while none opens an empty list to be
// filled in the dialog. A focus of 1000 among 1000 lines is just past the last index, 999, and
// does nothing.
void TestScan::selectScanChoice_data()
{
    QTest::addColumn<bool>("busy");
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("focus");
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("expected");
    const int nothing = int(SelectScanChoice::Nothing);
    const int refuse = int(SelectScanChoice::Refuse);
    const int open = int(SelectScanChoice::Open);
    QTest::addRow("three selected") << false << 1000 << 12 << 3 << open;
    QTest::addRow("one selected") << false << 1000 << 12 << 1 << refuse;
    QTest::addRow("none selected: an empty list") << false << 1000 << 12 << 0 << open;
    QTest::addRow("transfer running") << true << 1000 << 12 << 3 << nothing;
    QTest::addRow("one line") << false << 1 << 0 << 1 << nothing;
    QTest::addRow("focus beyond the last line") << false << 1000 << 1000 << 3 << nothing;
}

void TestScan::selectScanChoice()
{
    QFETCH(bool, busy);
    QFETCH(int, lines);
    QFETCH(int, focus);
    QFETCH(int, selected);
    QFETCH(int, expected);
    QCOMPARE(int(ChooseSelectScan(busy, lines, focus, selected)), expected);
}

void TestScan::selectScan_oneChannelRefused()
{
    SimRig rig(rxsim::Model::Zelkan);
    QVERIFY(rig.started);
    DocumentLines lines = zelkanLines();
    lines.select(5);
    WindowBoxRecorder boxes;
    int dialogs = 0;
    ModalDriver driver([&](QDialog &) {
        ++dialogs;
        return int(ui::idCancel);
    });

    OpenSelectScan(nullptr, rig.rx, lines, lines.selected());
    QCOMPARE(dialogs, 0);
    QCOMPARE(boxes.boxes().size(), std::size_t(1));
    QCOMPARE(boxes.boxes().front().text, std::string("Only one channel selected.\nYou must select at least two."));
    QCOMPARE(boxes.boxes().front().caption, std::string("ERROR: Select Scan"));
    QCOMPARE(boxes.boxes().front().icon, ui::iconStop);
    rig.settle();
    QCOMPARE(rig.sent(), QStringList{});

    lines.setSelected(12, true);
    OpenSelectScan(nullptr, rig.rx, lines, lines.selected());
    QCOMPARE(dialogs, 1);
    QCOMPARE(boxes.boxes().size(), std::size_t(1));
}

void TestScan::dialog_listEditingAndButtons()
{
    SimRig rig(morvid());
    QVERIFY(rig.started);
    ClientPoll poll(rig.rx);
    TScanDialog plain(nullptr, rig.rx, nullptr, poll);
    QVERIFY(!buttonOf(&plain, ids::ctl::scan::Sonvira)->isEnabled());

    RecordingRecorder recorder;
    TScanDialog dialog(nullptr, rig.rx, &recorder, poll);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Scan Operation"));
    auto *available = ui::FindControl<QListWidget>(&dialog, ids::ctl::scan::Available);
    auto *selected = ui::FindControl<QListWidget>(&dialog, ids::ctl::scan::Selected);
    QCOMPARE(available->count(), 10);
    QCOMPARE(available->item(9)->text(), QStringLiteral("9"));
    QCOMPARE(available->currentRow(), 0);
    QVERIFY(buttonOf(&dialog, ids::ctl::scan::Sonvira)->isEnabled());
    for (int id : {ids::ctl::scan::Start, ids::ctl::scan::Stop, ids::ctl::scan::Skip, ids::ctl::scan::Pass})
        QVERIFY2(!buttonOf(&dialog, id)->isEnabled(), QByteArray::number(id).constData());

    available->setCurrentRow(3);
    buttonOf(&dialog, ids::ctl::scan::Add)->click();
    buttonOf(&dialog, ids::ctl::scan::Add)->click();
    QCOMPARE(selected->count(), 1);
    QVERIFY(buttonOf(&dialog, ids::ctl::scan::Start)->isEnabled());
    selected->setCurrentRow(0);
    buttonOf(&dialog, ids::ctl::scan::Del)->click();
    QCOMPARE(selected->count(), 0);
    QVERIFY(!buttonOf(&dialog, ids::ctl::scan::Start)->isEnabled());
    buttonOf(&dialog, ids::ctl::scan::All)->click();
    QCOMPARE(selected->count(), 10);
    QCOMPARE(selected->item(0)->text(), QStringLiteral("0"));
    QVERIFY(buttonOf(&dialog, ids::ctl::scan::Start)->isEnabled());

    // "Sonvira..." is command 204: the link and the tool bar's button follow.
    buttonOf(&dialog, ids::ctl::scan::Sonvira)->click();
    QVERIFY(!recorder.open);
    QVERIFY(!rig.rx.buttonDown(ids::cmd::Sonvira));
    QCOMPARE(rig.sent(), QStringList{});
}

// A scan of banks 3 and 7 from the dialog: running buttons, then Close ends it.
void TestScan::dialog_runningScanAndClose()
{
    SimRig rig(morvid());
    QVERIFY(rig.started);
    programChannel(rig, 7 * 50 + 4, 0x5A);  // 704
    ClientPoll poll(rig.rx);
    RecordingRecorder recorder;
    TScanDialog dialog(nullptr, rig.rx, &recorder, poll);
    // "Hit Log..." only with someone to show it, and then idle and running alike.
    QVERIFY(!buttonOf(&dialog, ids::ctl::scan::HitLog)->isEnabled());
    int hitLogs = 0;
    dialog.setHitLogOpener([&hitLogs] { ++hitLogs; });
    QVERIFY(buttonOf(&dialog, ids::ctl::scan::HitLog)->isEnabled());
    auto *available = ui::FindControl<QListWidget>(&dialog, ids::ctl::scan::Available);
    for (int row : {3, 7}) {
        available->setCurrentRow(row);
        buttonOf(&dialog, ids::ctl::scan::Add)->click();
    }
    dialog.show();
    buttonOf(&dialog, ids::ctl::scan::Start)->click();
    rig.settle();
    QCOMPARE(rig.sent(), (QStringList{"TP", "BM", "BM 0", "BM 37", "ML1", "MR700", "MG"}));
    for (int id : {ids::ctl::scan::Start, ids::ctl::scan::Expert, ids::ctl::scan::Sonvira})
        QVERIFY2(!buttonOf(&dialog, id)->isEnabled(), QByteArray::number(id).constData());
    for (int id : {ids::ctl::scan::Stop, ids::ctl::scan::Skip, ids::ctl::scan::Pass, ids::ctl::scan::Add,
                   ids::ctl::scan::All, ids::ctl::scan::Del, ids::ctl::scan::HitLog})
        QVERIFY2(buttonOf(&dialog, id)->isEnabled(), QByteArray::number(id).constData());
    buttonOf(&dialog, ids::ctl::scan::HitLog)->click();
    QCOMPARE(hitLogs, 1);
    QTRY_VERIFY_WITH_TIMEOUT(rig.rx.ReceiverPane() == " 145.500000, S22", 10000);
    if (const QByteArray dir = qgetenv("QUORLIN_SCREENSHOT_DIR"); !dir.isEmpty())
        dialog.grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/morvid-scan-running.png"));

    buttonOf(&dialog, ids::ctl::Cancel)->click();
    rig.settle();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(!dialog.isVisible());
    QCOMPARE(rig.rx.operation().mode(), OperationMode::None);
    QVERIFY(!poll.running);
    QCOMPARE(afterLastStop(rig.sent()), QStringList{"RX"});
    QCOMPARE(recorder.texts.last(), QStringLiteral("STOP:"));
}

// A line that goes quiet, fills with noise or closes while the scan runs: the program
// stays whole, says so at most once, and Stop and Close still work.
void TestScan::dialog_faultsDuringAScan_data()
{
    // The number is the count of message boxes expected while the fault lasts, before any button
    // is pressed. Only a line that has closed is reported.
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("messages");
    QTest::addRow("silence") << "silence" << 0;
    QTest::addRow("garbage") << "garbage" << 0;
    QTest::addRow("line closed") << "closed" << 1;
}

void TestScan::dialog_faultsDuringAScan()
{
    QFETCH(QString, fault);
    QFETCH(int, messages);
    SimRig rig(morvid());
    QVERIFY(rig.started);
    WindowBoxRecorder boxes;
    boxes.watch(rig.rx);
    ClientPoll poll(rig.rx);
    RecordingRecorder recorder;
    TScanDialog dialog(nullptr, rig.rx, &recorder, poll);
    auto *available = ui::FindControl<QListWidget>(&dialog, ids::ctl::scan::Available);
    available->setCurrentRow(3);
    buttonOf(&dialog, ids::ctl::scan::Add)->click();
    dialog.show();
    buttonOf(&dialog, ids::ctl::scan::Start)->click();
    rig.settle();
    QVERIFY(poll.running);
    if (fault == QLatin1String("silence")) {
        rxsim::LineFaults faults;
        faults.silentFrom = 0;
        rig.sim->setFaults(faults);
    } else if (fault == QLatin1String("garbage")) {
        std::string noise;
        quint32 state = 7;
        for (int i = 0; i < 20000; ++i) {
            state = state * 1103515245u + 12345u;
            noise += char(state >> 24);
        }
        rig.sim->inject(noise);
    } else {
        rig.sim->dropLineAfter(0, 0);
    }
    rig.settle(1500);  // ten poll ticks on the faulty line
    QCOMPARE(int(boxes.boxes().size()), messages);
    // A lost line stops the poll by itself; quiet or noisy, the scan goes on.
    QCOMPARE(poll.running, fault != QLatin1String("closed"));

    buttonOf(&dialog, ids::ctl::scan::Stop)->click();
    rig.settle();
    QVERIFY(!poll.running);
    QVERIFY(buttonOf(&dialog, ids::ctl::scan::Start)->isEnabled());
    buttonOf(&dialog, ids::ctl::Cancel)->click();
    rig.settle();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(rig.rx.operation().mode(), OperationMode::None);
    QVERIFY(int(boxes.boxes().size()) <= std::max(messages, 1));
}

// The expert dialog depends on the receiver model, the help context on the kind of scan, so the
// rows vary both.
void TestScan::dialogs_expertAndHelp_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<bool>("select");
    QTest::addColumn<int>("helpContext");
    QTest::addColumn<QString>("expertTitle");
    QTest::addColumn<QByteArray>("expertClass");
    const auto m = int(rxsim::Model::Morvid);
    const auto z = int(rxsim::Model::Zelkan);
    QTest::addRow("ZELKAN scan") << z << false << ids::dlg::Scan << "Scan Expert Options" << QByteArray("TExpertZELKANDialog");
    QTest::addRow("MORVID scan") << m << false << ids::dlg::Scan << "Search/Scan Expert Options"
                                 << QByteArray("TExpertMORVIDDialog");
    QTest::addRow("ZELKAN select scan") << z << true << ids::dlg::SelScan << "Scan Expert Options"
                                        << QByteArray("TExpertZELKANDialog");
}

void TestScan::dialogs_expertAndHelp()
{
    QFETCH(int, model);
    QFETCH(bool, select);
    QFETCH(int, helpContext);
    QFETCH(QString, expertTitle);
    QFETCH(QByteArray, expertClass);
    SimRigOptions options;
    options.model = rxsim::Model(model);
    SimRig rig(options);
    QVERIFY(rig.started);
    ClientPoll poll(rig.rx);
    const DocumentLines lines = zelkanLines();
    std::unique_ptr<QDialog> dialog;
    if (select)
        dialog = std::make_unique<TSelScanDialog>(nullptr, rig.rx, lines, std::vector<int>{5, 12});
    else
        dialog = std::make_unique<TScanDialog>(nullptr, rig.rx, nullptr, poll);
    QCOMPARE(ui::ControlId(dialog.get()), select ? ids::dlg::SelScan : ids::dlg::Scan);

    QString shownTitle;
    QByteArray shownClass;
    ModalDriver driver([&](QDialog &expert) {
        shownTitle = expert.windowTitle();
        shownClass = expert.metaObject()->className();
        return int(ui::idCancel);
    });
    buttonOf(dialog.get(), ids::ctl::scan::Expert)->click();
    QCOMPARE(shownTitle, expertTitle);
    QCOMPARE(shownClass, expertClass);

    std::vector<ui::HelpRequest> requests;
    ui::HelpHandler previous = ui::setHelpHandler([&](const ui::HelpRequest &request) {
        requests.push_back(request);
        return true;
    });
    buttonOf(dialog.get(), ids::ctl::Help)->click();
    ui::setHelpHandler(std::move(previous));
    QCOMPARE(requests.size(), std::size_t(1));
    QCOMPARE(requests.front().file, std::string("quorlin.hlp"));
    QCOMPARE(requests.front().context, helpContext);
}

// Command 400 of the client: nothing while a transfer owns the link; otherwise the
// dialog, whose Start runs the client's own poll timer until Close.
void TestScan::command400_runsScanOnClientPollTimer()
{
    SimRig rig(morvid());
    QVERIFY(rig.started);
    tarvexMDIClient client(rig.rx);
    int dialogs = 0;
    bool pollDuringScan = false;
    ModalDriver driver([&](QDialog &dialog) {
        ++dialogs;
        if (dialog.windowTitle() != QStringLiteral("Scan Operation"))
            return int(ui::idCancel);
        auto *available = ui::FindControl<QListWidget>(&dialog, ids::ctl::scan::Available);
        available->setCurrentRow(4);
        buttonOf(&dialog, ids::ctl::scan::Add)->click();
        buttonOf(&dialog, ids::ctl::scan::Start)->click();
        pollDuringScan = client.pollTimerRunning() && rig.rx.operation().mode() == OperationMode::Scan;
        buttonOf(&dialog, ids::ctl::Cancel)->click();
        return int(ui::idCancel);
    });

    LinkLease linkBusy = rig.rx.session.take(Conversation::Transfer);
    QVERIFY(client.commandTable().execute(ids::cmd::ScanOperation));
    QCOMPARE(dialogs, 0);

    linkBusy.release();
    QVERIFY(client.commandTable().execute(ids::cmd::ScanOperation));
    QCOMPARE(dialogs, 1);
    QVERIFY(pollDuringScan);
    QVERIFY(!client.pollTimerRunning());
    QCOMPARE(rig.rx.operation().mode(), OperationMode::None);
    rig.settle();
    QCOMPARE(rig.sent().mid(0, 4), (QStringList{"TP", "ML0", "MR400", "MG"}));
}

// Expands to a main function with an application object, which the widgets need. The include after
// it brings in the generated meta-object code, required here because the test class is declared in
// a source file and not in a header.
QTEST_MAIN(TestScan)
#include "tst_scan.moc"
