// The search dialog against the simulator over a real pseudo-terminal: the set-up's
// queries and Available lines, Start with one and with several banks, Skip, Pass,
// Stop and Close, hits (whole and in pieces) on the spectrum and to the recorder,
// and a Stop or Close clicked while Start is still talking.
#include "windowboxrecorder.h"
#include "modaldriver.h"
#include "bytes.h"
#include "hitrecord.h"
#include "ids.h"
#include "interaction.h"
#include "operationfakes.h"
#include "polltimer.h"
#include "receiver.h"
#include "receivercontrol.h"
#include "recorderlink.h"
#include "searchdialog.h"
#include "simrig.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace ctl = ids::ctl::search;

namespace {

// Describes a programmed bank: `used` is set here, while a default-made bank is left out of the
// Available list. Frequencies and step are in Hz, so 144000000 with a step of 12500 is listed as
// 144.000000 and 12.50. Mode 1 is listed as NFM and mode 2 as AM.
rxsim::SearchBank bank(qint64 lowerHz, qint64 upperHz, int stepHz, int mode, const std::string &comment)
{
    rxsim::SearchBank b;
    b.used = true;
    b.lowerHz = lowerHz;
    b.upperHz = upperHz;
    b.stepHz = stepHz;
    b.mode = mode;
    b.comment = comment;
    return b;
}

// ZELKAN banks A (2 m), C (air band) and b (70 cm, no comment); quick to leave a hit.
void threeBanks(rxsim::State &s)
{
    // The index follows the order in which the set-up asks for banks. ZELKAN goes A to J and then
    // a to j, so 0 is A, 2 is C and 11 is b; MORVID goes 0 to 9, so 3 is bank 3.
    if (s.model == rxsim::Model::Zelkan) {
        s.banks[0] = bank(144000000, 146000000, 12500, 1, "2M");
        s.banks[2] = bank(118000000, 137000000, 25000, 2, "AIR");
        s.banks[11] = bank(430000000, 440000000, 12500, 1, "");
    } else {
        s.banks[3] = bank(144000000, 146000000, 12500, 1, "");
    }
    // On ZELKAN this value comes back as the recording length: the hits of a linked search expect
    // "LENGTH: 1" although `pause` is 7.
    s.settings.searchFree = 1;
    s.settings.searchDelay = 5;
    s.settings.pause = 7;
}

// `more` runs after the standard banks and settings are in place, so a test can override single
// values or wipe the banks altogether.
SimRigOptions rigFor(rxsim::Model model, std::function<void(rxsim::State &)> more = {})
{
    SimRigOptions options;
    options.model = model;
    // `more` is captured by value because the options, and this lambda in them, live on after the
    // function has returned.
    options.prepare = [more](rxsim::State &s) {
        threeBanks(s);
        if (more)
            more(s);
    };
    return options;
}

// A dialog that is set up, shown and ready for clicks, with its simulator, poll timer and
// recorder. The members are built in the order of their declaration and destroyed in reverse, so
// the dialog, which is given references to the others, comes last and goes first. Reordering them
// would hand it objects that do not exist yet.
struct SearchRig {
    explicit SearchRig(SimRigOptions options = rigFor(rxsim::Model::Zelkan))
        : rig(std::move(options))
        , poll(rig.rx)
        , dialog(nullptr, rig.rx, poll, &recorder)
    {
        // The recorder's toggle has to be down for hits to be recorded; with it up, the same hit
        // leaves no text.
        rig.rx.setButtonDown(ids::cmd::Sonvira, true);
        dialog.SetupWindow();
        dialog.show();
        rig.settle();
        // Drops the bank queries of the set-up, so that `rig.sent()` in a test begins with the
        // first command the test itself caused.
        rig.sim->clearLog();
    }
    QPushButton *button(int id) const { return ui::FindControl<QPushButton>(&dialog, id); }
    QListWidget *list(int id) const { return ui::FindControl<QListWidget>(&dialog, id); }
    // Clicks and then lets the traffic settle, so the caller can compare what was sent straight
    // away. QPushButton::click does nothing on a disabled button, so a click also depends on the
    // button being enabled at that moment.
    void click(int id)
    {
        button(id)->click();
        rig.settle();
    }
    // Moves Available line `row` to Selected.
    void select(int row)
    {
        // Add works on the current row, so the row has to be set before the click.
        list(ctl::Available)->setCurrentRow(row);
        click(ctl::Add);
    }
    // Joins the captions of the enabled buttons in the fixed order of the loop, so one string
    // comparison checks both that the right buttons are on and that the others are off.
    QString enabledButtons() const
    {
        QStringList on;
        // The casts give the braced list a single element type, without which the loop would not
        // compile.
        for (int id : {ctl::Start, ctl::Stop, ctl::Skip, ctl::Pass, ctl::Add, ctl::All, ctl::Del, ctl::Expert,
                       ctl::Spectrum, ctl::Sonvira, int(ids::ctl::Cancel), int(ids::ctl::Help)}) {
            if (button(id)->isEnabled())
                on << button(id)->text();
        }
        return on.join(QLatin1Char(' '));
    }

    SimRig rig;
    ClientPoll poll;
    RecordingRecorder recorder;
    TSearchDialog dialog;
};

// Reads the bytes stored with each item under Qt::UserRole, not the text shown, so the comparison
// covers the tabs and padding exactly.
QStringList linesOf(const QListWidget *list)
{
    QStringList lines;
    for (int i = 0; i < list->count(); ++i)
        lines << QString::fromLatin1(list->item(i)->data(Qt::UserRole).toByteArray());
    return lines;
}

// The captions in the order `enabledButtons` visits them; "->" is the Add button. Changing a
// caption or that order means changing these two strings as well.
const QString IdleButtons = QStringLiteral("Start -> All Del Expert... Spectrum... Sonvira... Close Help");
const QString RunningButtons = QStringLiteral("Stop Skip Pass Close Help");

} // namespace

class TestSearchOperation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void setUp_queriesEveryBankAndListsTheProgrammedOnes_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<QStringList>("queries");
        QTest::addColumn<QStringList>("available");
        QStringList zelkan, morvid;
        // One query per bank, programmed or not: twenty for ZELKAN, SRA to SRJ and then SRa to
        // SRj, and ten for MORVID, SR0 to SR9.
        for (char c : std::string("ABCDEFGHIJabcdefghij"))
            zelkan << QStringLiteral("SR") + QLatin1Char(c);
        for (char c : std::string("0123456789"))
            morvid << QStringLiteral("SR") + QLatin1Char(c);
        // Fields are separated by tabs, and the bank letter shares the first one with the lower
        // limit. Bank b has no comment and so ends in an empty field, whereas the MORVID line
        // below ends in seven blanks.
        QTest::addRow("ZELKAN A, C and b")
            << int(rxsim::Model::Zelkan) << zelkan
            << QStringList{QStringLiteral("A  144.000000\t 146.000000\t12.50\tNFM\t----\t---\t2M"),
                           QStringLiteral("C  118.000000\t 137.000000\t25.00\t AM\t----\t---\tAIR"),
                           QStringLiteral("b  430.000000\t 440.000000\t12.50\tNFM\t----\t---\t")};
        QTest::addRow("MORVID 3, no comments")
            << int(rxsim::Model::Morvid) << morvid
            << QStringList{QStringLiteral("3  144.000000\t 146.000000\t12.50\tNFM\t----\t---\t       ")};
    }
    void setUp_queriesEveryBankAndListsTheProgrammedOnes()
    {
        QFETCH(int, model);
        QFETCH(QStringList, queries);
        QFETCH(QStringList, available);
        // Built by hand instead of with SearchRig, which would clear the set-up queries from the
        // log and attach a recorder. Here those queries are what is checked, and the recorder has
        // to be absent.
        SimRig rig(rigFor(rxsim::Model(model)));
        ClientPoll poll(rig.rx);
        TSearchDialog dialog(nullptr, rig.rx, poll, nullptr);
        // The counter belongs to the channel, which exists before the dialog does, so only its
        // growth during the set-up is compared.
        const int endedEarly = rig.rx.channel.queriesEndedEarly();
        dialog.SetupWindow();
        rig.settle();
        QCOMPARE(rig.sent(), queries);
        // Every query ends as soon as its reply is in, not after the fixed 150 ms.
        QCOMPARE(rig.rx.channel.queriesEndedEarly() - endedEarly, int(queries.size()));
        const auto *list = ui::FindControl<QListWidget>(&dialog, ctl::Available);
        QCOMPARE(linesOf(list), available);
        QCOMPARE(list->currentRow(), 0);
        // No recorder: "Sonvira..." stays off.
        QVERIFY(!ui::FindControl<QPushButton>(&dialog, ctl::Sonvira)->isEnabled());
        // Nothing has been moved to Selected yet, so there is no bank to start with.
        QVERIFY(!ui::FindControl<QPushButton>(&dialog, ctl::Start)->isEnabled());
    }

    void lists_addAllAndDelete()
    {
        SearchRig t;
        t.select(1);
        t.select(1);  // the same line twice stays one line
        QCOMPARE(linesOf(t.list(ctl::Selected)).size(), 1);
        QVERIFY(t.button(ctl::Start)->isEnabled());
        // One line is already in Selected. Equality with Available shows that All neither doubles
        // it nor leaves it out of its place in the order.
        t.click(ctl::All);
        QCOMPARE(linesOf(t.list(ctl::Selected)), linesOf(t.list(ctl::Available)));
        t.list(ctl::Selected)->setCurrentRow(0);
        // The row is set once for three clicks, so after each removal the list must still have a
        // current row for the next Del to act on.
        t.click(ctl::Del);
        t.click(ctl::Del);
        t.click(ctl::Del);
        QCOMPARE(t.list(ctl::Selected)->count(), 0);
        QVERIFY(!t.button(ctl::Start)->isEnabled());
        // Editing the lists is purely local: the receiver hears of a selection only when Start is
        // clicked.
        QCOMPARE(t.rig.sent(), QStringList());
    }

    void selected_showsTheBankAndTheWholeLineAsTip()
    {
        SearchRig t;
        t.select(0);
        const QListWidgetItem *item = t.list(ctl::Selected)->item(0);
        // The narrow list shows the bank, not a line cut after its first characters.
        QCOMPARE(item->text(), QStringLiteral("A"));
        QCOMPARE(item->toolTip(), QStringLiteral("A  144.000000   146.000000  12.50  NFM  ----  ---  2M"));
        QVERIFY(t.list(ctl::Selected)->fontMetrics().horizontalAdvance(item->text())
                < t.list(ctl::Selected)->viewport()->width());
    }

    void hitLog_openedFromTheDialogIdleOrRunning()
    {
        SearchRig t;
        // Nobody to show it: the button is off.
        QVERIFY(!t.button(ctl::HitLog)->isEnabled());
        int opened = 0;
        t.dialog.setHitLogOpener([&opened] { ++opened; });
        QCOMPARE(t.button(ctl::HitLog)->text(), QStringLiteral("Hit Log..."));
        t.click(ctl::HitLog);
        t.select(0);
        t.click(ctl::Start);
        QVERIFY(t.button(ctl::Stop)->isEnabled());
        QVERIFY(t.button(ctl::HitLog)->isEnabled());
        t.click(ctl::HitLog);
        t.click(ctl::Stop);
        QVERIFY(t.button(ctl::HitLog)->isEnabled());
        QCOMPARE(opened, 2);
    }

    void start_sendsTheSequence_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<QString>("linked");
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<QString>("lineEnd");
        QTest::addRow("one bank") << int(rxsim::Model::Zelkan) << QList<int>{0} << QString()
                                  << QStringList{QStringLiteral("SRA"), QStringLiteral("SP"), QStringLiteral("BQ0"),
                                                 QStringLiteral("SRA"), QStringLiteral("SG")}
                                  << QString();
        // The echo is the query's reply without its line end: "BSAC" goes back as "BS AC",
        // whichever line end the receiver uses.
        for (const char *end : {"\r", "\n", "\r\n"}) {
            const QString name = QString::fromLatin1(end).replace('\r', "CR").replace('\n', "LF");
            QTest::addRow("three banks, A C b, %s", qPrintable(name))
                << int(rxsim::Model::Zelkan) << QList<int>{0, 1, 2} << QStringLiteral("AC")
                << QStringList{QStringLiteral("SRA"),    QStringLiteral("SP"),  QStringLiteral("BS"),
                               QStringLiteral("BS AC"),  QStringLiteral("BS ACb"), QStringLiteral("BQ1"),
                               QStringLiteral("SRb"),    QStringLiteral("SG")}
                << QString::fromLatin1(end);
        }
        QTest::addRow("two banks in list order, nothing linked before")
            << int(rxsim::Model::Zelkan) << QList<int>{2, 0} << QString()
            << QStringList{QStringLiteral("SRb"),  QStringLiteral("SP"),    QStringLiteral("BS"),
                           QStringLiteral("BS "),  QStringLiteral("BS bA"), QStringLiteral("BQ1"),
                           QStringLiteral("SRA"),  QStringLiteral("SG")}
            << QString();
        QTest::addRow("MORVID asks TP") << int(rxsim::Model::Morvid) << QList<int>{0} << QString()
                                        << QStringList{QStringLiteral("SR3"), QStringLiteral("TP"),
                                                       QStringLiteral("BQ0"), QStringLiteral("SR3"),
                                                       QStringLiteral("SG")}
                                        << QString();
    }
    void start_sendsTheSequence()
    {
        QFETCH(int, model);
        QFETCH(QList<int>, rows);
        QFETCH(QString, linked);
        QFETCH(QStringList, sent);
        QFETCH(QString, lineEnd);
        SimRigOptions options = rigFor(rxsim::Model(model), [linked](rxsim::State &s) { s.searchLinks = linked.toStdString(); });
        options.lineEnd = lineEnd.toStdString();
        SearchRig t(std::move(options));
        for (int row : rows)
            t.select(row);
        t.click(ctl::Start);
        QCOMPARE(t.rig.sent(), sent);
        QCOMPARE(t.enabledButtons(), RunningButtons);
        QCOMPARE(t.rig.rx.operation().mode(), OperationMode::Search);
        QCOMPARE(t.rig.rx.operation().pollState(), PollState::Listen);
        QVERIFY(t.poll.running);
        QCOMPARE(b(t.rig.rx.ActivityPane()), QByteArray("Searching..."));
        QCOMPARE(b(t.rig.rx.ReceiverPane()), QByteArray());
        QVERIFY(t.rig.sim->state().activity == rxsim::Activity::Searching);
        if (rows.size() > 1)
            QCOMPARE(t.rig.sim->state().searchLinks, std::string(sent[4].mid(3).toStdString()));
    }

    void start_nothingSelectedSendsNothingAndStopRestoresIdle()
    {
        SearchRig t(rigFor(rxsim::Model::Zelkan, [](rxsim::State &s) { s.banks.assign(s.banks.size(), {}); }));
        QCOMPARE(t.list(ctl::Available)->count(), 0);
        t.click(ctl::All);
        t.click(ctl::Start);
        QCOMPARE(t.rig.sent(), QStringList());
        QVERIFY(!t.poll.running);
        QCOMPARE(t.enabledButtons(), RunningButtons);
        t.click(ctl::Stop);
        QCOMPARE(t.enabledButtons(), IdleButtons);
        QCOMPARE(t.rig.sent(), (QStringList{QStringLiteral("RF"), QStringLiteral("RX")}));
        QCOMPARE(t.rig.rx.operation().mode(), OperationMode::None);
    }

    void skipPassStop_sendTheirCommands()
    {
        SearchRig t;
        t.select(0);
        t.click(ctl::Start);
        t.rig.sim->clearLog();

        t.click(ctl::Skip);
        QCOMPARE(t.rig.sent(), (QStringList{QStringLiteral("\x1e"), QStringLiteral("SG")}));
        QCOMPARE(b(t.rig.rx.ActivityPane()), QByteArray("Searching..."));
        t.rig.sim->clearLog();

        t.click(ctl::Pass);
        QCOMPARE(t.rig.sent(), (QStringList{QStringLiteral("PW"), QStringLiteral("SG")}));
        t.rig.sim->clearLog();

        t.click(ctl::Stop);
        QCOMPARE(t.rig.sent(), (QStringList{QStringLiteral("RF"), QStringLiteral("RX")}));
        QCOMPARE(t.recorder.texts, (QStringList{QStringLiteral("STOP:"), QStringLiteral("STOP:")}));
        QCOMPARE(t.enabledButtons(), IdleButtons);
        QVERIFY(!t.poll.running);
        QCOMPARE(t.rig.rx.operation().pollState(), PollState::Idle);
        QCOMPARE(t.rig.rx.operation().mode(), OperationMode::None);
        QCOMPARE(b(t.rig.rx.ActivityPane()), QByteArray("Stopped!"));
        QVERIFY(t.rig.sim->state().activity == rxsim::Activity::Idle);
    }

    // Stop clicked while Skip waits after its step: Skip does not start the receiver
    // searching again behind the Stop.
    void skip_stopInItsWaitSendsNoSearchAfterIt()
    {
        SearchRig t;
        t.select(0);
        t.click(ctl::Start);
        t.rig.sim->clearLog();
        bool clicked = false;
        QTimer::singleShot(60, t.button(ctl::Stop), [&] {
            clicked = true;
            t.button(ctl::Stop)->click();
        });
        t.click(ctl::Skip);
        t.rig.settle(300);
        QVERIFY(clicked);
        const QStringList sent = t.rig.sent();
        QVERIFY2(!sent.contains(QStringLiteral("SG")), qPrintable(sent.join(QLatin1Char('|'))));
        QCOMPARE(sent.mid(sent.size() - 2), (QStringList{QStringLiteral("RF"), QStringLiteral("RX")}));
        QVERIFY(t.rig.sim->state().activity == rxsim::Activity::Idle);
        QCOMPARE(b(t.rig.rx.ActivityPane()), QByteArray("Stopped!"));
        QCOMPARE(t.enabledButtons(), IdleButtons);
    }

    void close_withoutStartStillStopsTheReceiver()
    {
        SearchRig t;
        t.click(ids::ctl::Cancel);
        QCOMPARE(t.rig.sent(), (QStringList{QStringLiteral("RF"), QStringLiteral("RX")}));
        // The recorder is told to stop as well, even though no hit was ever recorded.
        QCOMPARE(t.recorder.texts, QStringList{QStringLiteral("STOP:")});
        QVERIFY(!t.dialog.isVisible());
        QCOMPARE(b(t.rig.rx.ActivityPane()), QByteArray());
    }

    void close_duringASearch()
    {
        SearchRig t;
        t.select(0);
        t.click(ctl::Start);
        t.rig.sim->clearLog();
        t.dialog.close();  // the window's own close runs the same
        t.rig.settle();
        QCOMPARE(t.rig.sent(), (QStringList{QStringLiteral("RF"), QStringLiteral("RX")}));
        QVERIFY(!t.poll.running);
        QCOMPARE(t.rig.rx.operation().mode(), OperationMode::None);
        QVERIFY(t.rig.sim->state().activity == rxsim::Activity::Idle);
    }

    // A click handled inside one of Start's waits: Start goes no further, so no timer
    // runs on and the receiver does not search again.
    void start_noticesAStopOrCloseInItsWaits_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("banks");
        QTest::addRow("Stop, one bank") << int(ctl::Stop) << 1;
        QTest::addRow("Stop, three banks") << int(ctl::Stop) << 3;
        QTest::addRow("Close, one bank") << int(ids::ctl::Cancel) << 1;
        QTest::addRow("Close, three banks") << int(ids::ctl::Cancel) << 3;
    }
    void start_noticesAStopOrCloseInItsWaits()
    {
        QFETCH(int, button);
        QFETCH(int, banks);
        SearchRig t;
        for (int row = 0; row < banks; ++row)
            t.select(row);
        QPushButton *target = t.button(button);
        bool clicked = false;
        // The first fixed wait of Start begins once "SP" is answered; a click comes in there.
        QTimer::singleShot(60, target, [&] {
            clicked = true;
            target->click();
        });
        t.click(ctl::Start);
        t.rig.settle(300);
        QVERIFY(clicked);
        const QStringList sent = t.rig.sent();
        QVERIFY2(!sent.contains(QStringLiteral("SG")), qPrintable(sent.join(QLatin1Char('|'))));
        QCOMPARE(sent.mid(sent.size() - 2), (QStringList{QStringLiteral("RF"), QStringLiteral("RX")}));
        QVERIFY(!t.poll.running);
        QCOMPARE(t.rig.rx.operation().pollState(), PollState::Idle);
        QCOMPARE(t.rig.rx.operation().mode(), OperationMode::None);
        QVERIFY(t.rig.sim->state().activity == rxsim::Activity::Idle);
        QVERIFY(t.rig.rx.ActivityPane() != "Searching...");
        if (button == ctl::Stop)
            QCOMPARE(t.enabledButtons(), IdleButtons);
        else
            QVERIFY(!t.dialog.isVisible());
    }

    void expert_opensTheModelsSearchOptions_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<QString>("dialogClass");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("firstQuery");
        QTest::addRow("ZELKAN") << int(rxsim::Model::Zelkan) << QStringLiteral("TExpertZELKANDialog")
                                << QStringLiteral("Search Expert Options") << QStringLiteral("SB");
        QTest::addRow("MORVID") << int(rxsim::Model::Morvid) << QStringLiteral("TExpertMORVIDDialog")
                                << QStringLiteral("Search/Scan Expert Options") << QStringLiteral("TD");
    }
    void expert_opensTheModelsSearchOptions()
    {
        QFETCH(int, model);
        QFETCH(QString, dialogClass);
        QFETCH(QString, caption);
        QFETCH(QString, firstQuery);
        SearchRig t(rigFor(rxsim::Model(model)));
        QStringList opened;
        // The driver must exist before the click, because a modal dialog holds up the click until
        // it is closed. The callback notes the class and title and then answers Cancel.
        ModalDriver driver([&](QDialog &dialog) {
            opened << QString::fromLatin1(dialog.metaObject()->className()) + QLatin1Char(' ') + dialog.windowTitle();
            return int(ui::idCancel);
        });
        t.click(ctl::Expert);
        QCOMPARE(opened, QStringList{dialogClass + QLatin1Char(' ') + caption});
        // `value(0)` yields an empty string when nothing was sent, so the comparison fails cleanly
        // where an index would run out of range.
        QCOMPARE(t.rig.sent().value(0), firstQuery);
    }

    void spectrum_opensOnlyForOneBankOrNone()
    {
        SearchRig t;
        t.select(0);
        t.select(1);
        t.click(ctl::Spectrum);
        // Two banks are selected, so the click opens nothing. The list is then filled and emptied
        // again to reach the case with no bank at all.
        QVERIFY(!t.dialog.spectrum());
        t.click(ctl::All);
        t.list(ctl::Selected)->setCurrentRow(0);
        t.click(ctl::Del);
        t.click(ctl::Del);
        t.click(ctl::Del);
        t.click(ctl::Spectrum);
        QVERIFY(t.dialog.spectrum());
        TSpectrumWnd *first = t.dialog.spectrum();
        t.click(ctl::Spectrum);  // raises the same window
        QCOMPARE(t.dialog.spectrum(), first);
        // Without a bank there is nothing to sweep yet: the window shows a default scale that
        // begins at 80 MHz.
        QVERIFY(!first->SweepReady());
        QCOMPARE(first->scale().lower, 80.0);
        first->close();
        // The dialog may forget the window only after later events have been handled, so this
        // waits instead of checking once.
        QTRY_VERIFY(!t.dialog.spectrum());
    }

    // Signals in banks A and C, searched linked: each hit goes to the recorder; the ones
    // of the first bank land on the spectrum.
    void hits_reachTheSpectrumAndTheRecorder()
    {
        SearchRig t;
        t.rig.sim->setScenario(rxsim::Scenario({{145000000, 0x20, 1.0}, {145500000, 0x3F, 1.0}, {118100000, 0x5A, 1.0}}));
        t.select(0);
        // The spectrum has to be opened while only bank A is selected, since it does not open with
        // two. Bank C is added afterwards, and the window is set to the first bank at Start.
        t.click(ctl::Spectrum);
        TSpectrumWnd *spectrum = t.dialog.spectrum();
        QVERIFY(spectrum);
        t.select(1);
        t.click(ctl::Start);
        QVERIFY(spectrum->SweepReady());
        QCOMPARE(spectrum->scale().lower, 144.0);
        QCOMPARE(spectrum->scale().upper, 146.0);
        // 2 MHz in steps of 12.5 kHz makes 160 steps, and both ends count, hence 161 points.
        QCOMPARE(spectrum->scale().points, qint64(161));
        QCOMPARE(b(spectrum->titleText()), QByteArray(" Bank A - 2M "));
        QCOMPARE(b(spectrum->modeStepText()), QByteArray("Mode: NFM   Step: 12.50"));

        // The S figure is a quarter of the level, rounded down: 0x3F is 63, giving S15, and 0x5A
        // is 90, giving S22.
        const QString record2m = QStringLiteral("RECORD:  145.500000, S15 ");
        const QString recordAir = QStringLiteral("RECORD:  118.100000, S22 ");
        QTRY_VERIFY_WITH_TIMEOUT(t.recorder.texts.contains(record2m) && t.recorder.texts.contains(recordAir), 20000);
        const qsizetype at = t.recorder.texts.indexOf(record2m);
        // The length must follow directly after the record it belongs to.
        QCOMPARE(t.recorder.texts.value(at + 1), QStringLiteral("LENGTH: 1"));
        // 145.000 MHz: column 248, level 0x20 of 32 fills the plot; 145.5 MHz: column 372.
        QTRY_COMPARE_WITH_TIMEOUT(int(spectrum->ColumnLevels()[248]), 192, 20000);
        // Each level unit is 6 high up to the plot height of 192: 0x20 is 32 and just reaches it,
        // while 0x3F is 63 and is cut off there. Columns run 248 to the MHz from 144 MHz, so 145.5
        // MHz falls on 372.
        QCOMPARE(int(spectrum->ColumnLevels()[372]), 192);
        // Exactly two columns are filled, so the hit at 118.1 MHz, outside this scale, has left no
        // mark although it was recorded.
        QCOMPARE(int(std::count_if(spectrum->ColumnLevels().begin(), spectrum->ColumnLevels().end(),
                                   [](int16_t h) { return h != 0; })),
                 2);
        t.click(ctl::Stop);
    }

    // A line that goes quiet, fills with noise or closes while the search runs: the
    // program stays whole, says so at most once, and Stop and Close still work.
    void faults_duringASearch_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("messages");
        QTest::addRow("silence") << "silence" << 0;
        QTest::addRow("garbage") << "garbage" << 0;
        QTest::addRow("line closed") << "closed" << 1;
    }

    void faults_duringASearch()
    {
        QFETCH(QString, fault);
        QFETCH(int, messages);
        SearchRig t;
        WindowBoxRecorder boxes;
        boxes.watch(t.rig.rx);
        t.select(0);
        t.click(ctl::Start);
        QVERIFY(t.poll.running);
        if (fault == QLatin1String("silence")) {
            rxsim::LineFaults faults;
            faults.silentFrom = 0;
            t.rig.sim->setFaults(faults);
        } else if (fault == QLatin1String("garbage")) {
            std::string noise;
            quint32 state = 99;
            for (int i = 0; i < 20000; ++i) {
                state = state * 1103515245u + 12345u;
                noise += char(state >> 24);
            }
            t.rig.sim->inject(noise);
        } else {
            t.rig.sim->dropLineAfter(0, 0);
        }
        t.rig.settle(1500);  // ten poll ticks on the faulty line
        QCOMPARE(int(boxes.boxes().size()), messages);
        // A lost line stops the poll by itself; quiet or noisy, the search goes on.
        QCOMPARE(t.poll.running, fault != QLatin1String("closed"));

        t.click(ctl::Stop);
        QCOMPARE(t.enabledButtons(), IdleButtons);
        QVERIFY(!t.poll.running);
        QCOMPARE(t.rig.rx.operation().pollState(), PollState::Idle);
        t.click(ids::ctl::Cancel);
        QVERIFY(!t.dialog.isVisible());
        QVERIFY(int(boxes.boxes().size()) <= std::max(messages, 1));
    }

    void hits_inPiecesAreHandedOverOnceWhole()
    {
        SearchRig t;
        t.poll.ticking = false;
        t.click(ctl::Spectrum);
        t.select(0);
        t.click(ctl::Start);
        const std::string hit = "LC10 RF0145000000 MD1 BKA\r";
        QStringList handed;
        QObject::connect(&t.rig.rx.operation(), &OperationState::hitReceived, &t.dialog,
                         [&](const HitRecord &h) { handed << QString::fromStdString(h.text); });
        for (const std::string &piece : {hit.substr(0, 8), hit.substr(8, 8), hit.substr(16)}) {
            t.rig.sim->inject(piece);
            t.rig.settle(30);
            PollStep(t.rig.rx);
        }
        // Handed over as the line its line end closed.
        QCOMPARE(handed, QStringList{QStringLiteral("LC10 RF0145000000 MD1 BKA")});
        QCOMPARE(int(t.dialog.spectrum()->ColumnLevels()[248]), 96);
        QCOMPARE(t.recorder.texts, (QStringList{QStringLiteral("RECORD:  145.000000, S4 "), QStringLiteral("LENGTH: 1")}));
    }

    void record_textsOfLevelAndPause_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("pause");
        QTest::addColumn<int>("level");
        QTest::addColumn<QStringList>("texts");
        QTest::addRow("3F, pause 12") << int(rxsim::Model::Zelkan) << 12 << 0x3F
                                      << QStringList{QStringLiteral("RECORD:  145.500000, S15 "), QStringLiteral("LENGTH: 12")};
        // A pause of 0 is passed to the recorder as length 99, not as 0. Level 3 is below one S
        // unit and becomes S0.
        QTest::addRow("03, pause 00") << int(rxsim::Model::Zelkan) << 0 << 0x03
                                      << QStringList{QStringLiteral("RECORD:  145.500000, S0 "), QStringLiteral("LENGTH: 99")};
        QTest::addRow("MORVID pause from TP") << int(rxsim::Model::Morvid) << 7 << 0x40
                                              << QStringList{QStringLiteral("RECORD:  145.500000, S16 "), QStringLiteral("LENGTH: 7")};
    }
    void record_textsOfLevelAndPause()
    {
        QFETCH(int, model);
        QFETCH(int, pause);
        QFETCH(int, level);
        QFETCH(QStringList, texts);
        // Both settings get the value, so one rig serves both models although they take the pause
        // from different replies.
        SearchRig t(rigFor(rxsim::Model(model), [pause](rxsim::State &s) {
            s.settings.searchFree = pause;
            s.settings.pause = pause;
        }));
        t.poll.ticking = false;
        t.select(0);
        t.click(ctl::Start);
        t.rig.sim->injectHit(level, 145500000);
        t.rig.settle(30);
        // The single tick that reads the hit; with the automatic timer off, nothing else would
        // pick it up.
        PollStep(t.rig.rx);
        QCOMPARE(t.recorder.texts, texts);

        // With the recorder's toggle up nothing is recorded.
        t.recorder.texts.clear();
        t.rig.rx.setButtonDown(ids::cmd::Sonvira, false);
        // The hit is identical to the one just recorded, so the toggle alone accounts for the
        // silence.
        t.rig.sim->injectHit(level, 145500000);
        t.rig.settle(30);
        PollStep(t.rig.rx);
        QCOMPARE(t.recorder.texts, QStringList());
    }

    void hitTexts_fromTheReceiversLayout_data()
    {
        QTest::addColumn<QByteArray>("hit");
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<bool>("found");
        QTest::addColumn<double>("mhz");
        QTest::addColumn<int>("level");
        QTest::addRow("search hit") << QByteArray("LC3F RF0145500000 MD1 BKA") << QByteArray("RECORD:  145.500000, S15 ")
                                    << true << 145.5 << 0x3F;
        QTest::addRow("below 1 MHz") << QByteArray("LC7F RF0000500000 MD2 BKA") << QByteArray("RECORD:    0.500000, S31 ")
                                     << true << 0.5 << 0x7F;
        QTest::addRow("lower-case hex") << QByteArray("LC3f RF0145500000 MD1 BKA") << QByteArray("RECORD:  145.500000, S15 ")
                                        << true << 145.5 << 0x3F;
        // The two functions treat a damaged hit differently: the record text is still produced,
        // with S0 or a mostly blank frequency standing in, but no point is found for the spectrum.
        QTest::addRow("no level digits") << QByteArray("LCxx RF0145500000 MD1 BKA") << QByteArray("RECORD:  145.500000, S0 ")
                                         << false << 0.0 << 0;
        QTest::addRow("no RF") << QByteArray("LC3F XX0145500000 MD1 BKA") << QByteArray("RECORD:    0.     0, S15 ")
                               << false << 0.0 << 0;
        QTest::addRow("extra blank before RF") << QByteArray("LC3F  RF0145500000 MD1 BKA")
                                               << QByteArray("RECORD:  145.500000, S15 ") << true << 145.5 << 0x3F;
    }
    void hitTexts_fromTheReceiversLayout()
    {
        QFETCH(QByteArray, hit);
        QFETCH(QByteArray, record);
        QFETCH(bool, found);
        QFETCH(double, mhz);
        QFETCH(int, level);
        QCOMPARE(b(RecordText(s(hit))), record);
        const auto point = FindHitPoint(s(hit));
        QCOMPARE(point.has_value(), found);
        // The point may be read only when there is one; the expected numbers of the other rows are
        // just fillers.
        if (found) {
            QCOMPARE(point->frequencyMHz, mhz);
            QCOMPARE(point->level, level);
        }
    }

    void sweepBank_stepTextsInTheirUnits_data()
    {
        QTest::addColumn<QByteArray>("step");
        QTest::addColumn<double>("hz");
        QTest::addRow("kHz with a point") << QByteArray("12.50") << 12500.0;
        QTest::addRow("100 kHz") << QByteArray("100.0") << 100000.0;
        QTest::addRow("Hz without a point") << QByteArray("   50") << 50.0;
        QTest::addRow("kept field in tens of Hz") << QByteArray("00005") << 50.0;
        QTest::addRow("unreadable") << QByteArray("-----") << 0.0;
    }
    void sweepBank_stepTextsInTheirUnits()
    {
        QFETCH(QByteArray, step);
        QFETCH(double, hz);
        SearchBankInfo info;
        info.bank = "A";
        info.lowerHz = 144000000;
        info.upperHz = 146000000;
        info.stepHz = StepOfColumn(s(step));
        const SweepBank bank = SweepBankOf(info);
        QVERIFY(bank.present);
        QCOMPARE(bank.lowerMHz, 144.0);
        QCOMPARE(bank.upperMHz, 146.0);
        QVERIFY2(std::abs(bank.stepMHz * 1e6 - hz) < 1e-6, QByteArray::number(bank.stepMHz, 'g', 12));
        QVERIFY(!SweepBankOf(SearchBankInfo{}).present);
    }

    // The search reads its bank's auto mode from the reply's field, whatever the comment says.
    void bankReply_autoModeFromItsField_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("autoMode");
        QTest::addColumn<QByteArray>("comment");
        QTest::addRow("off, comment AU1") << QByteArray("SRA SL0118000000 SU0136000000 ST025000  AU0 MD2 AT0 TTAU1    ")
                                         << false << QByteArray("AU1    ");
        QTest::addRow("on, comment AU0") << QByteArray("SRA SL0118000000 SU0136000000 ST025000  AU1 MD2 AT0 TTAU0    ")
                                        << true << QByteArray("AU0    ");
        QTest::addRow("on, no comment") << QByteArray("SRA SL0118000000 SU0136000000 ST025000  AU1 MD2 AT0")
                                       << true << QByteArray("       ");
        QTest::addRow("off, plain comment") << QByteArray("SRA SL0118000000 SU0136000000 ST025000  AU0 MD2 AT0 TTAIR    ")
                                           << false << QByteArray("AIR    ");
    }
    void bankReply_autoModeFromItsField()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, autoMode);
        QFETCH(QByteArray, comment);
        const SearchBankInfo info = ParseBankReply(s(reply), LimitsFor(rmZELKAN));
        QCOMPARE(info.autoMode, autoMode);
        QCOMPARE(b(info.comment), comment);
        QCOMPARE(info.stepHz, std::optional<int64_t>(25000));
    }

    // Mode and attenuator come from their fields before the comment; a reply that
    // lacks one is no bank, whatever its comment holds.
    void bankReply_fieldsNeverFromTheComment_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("bank");
        QTest::addColumn<int>("mode");  // the mode column's digit
        QTest::addColumn<bool>("attenuator");
        QTest::addRow("comment MD5 AT1") << QByteArray("SRA SL0118000000 SU0136000000 ST025000  AU0 MD2 AT0 TTMD5AT1 ")
                                         << true << 2 << false;
        QTest::addRow("no MD field, comment MD1") << QByteArray("SRA SL0118000000 SU0136000000 ST025000  AU0 AT0 TTMD1    ")
                                                  << false << -1 << false;
        QTest::addRow("no AT field, comment AT1") << QByteArray("SRA SL0118000000 SU0136000000 ST025000  AU0 MD2 TTAT1    ")
                                                  << false << -1 << false;
    }
    void bankReply_fieldsNeverFromTheComment()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, bank);
        QFETCH(int, mode);
        QFETCH(bool, attenuator);
        const SearchBankInfo info = ParseBankReply(s(reply), LimitsFor(rmZELKAN));
        QCOMPARE(!info.isEmpty(), bank);
        if (!bank)
            return;
        QCOMPARE(info.mode, std::optional<int>(mode));
        QCOMPARE(info.attenuator, attenuator);
    }

    // The list of banks to search shows the fields, never tags inside the comment.
    void availableLine_showsTheFieldsNotTheComment()
    {
        QCOMPARE(b(AvailableLine("SRA SL0118000000 SU0136000000 ST0250000 AU0 MD2 AT0 TTAU1ATT", LimitsFor(rmZELKAN))),
                 QByteArray("A  118.000000\t 136.000000\t25.00\t AM\t----\t---\tAU1ATT"));
        QCOMPARE(b(AvailableLine("SRB SL0118000000 SU0136000000 ST0250000 AU1 MD2 AT1", LimitsFor(rmZELKAN))),
                 QByteArray("B  118.000000\t 136.000000\t25.00\t AM\tAUTO\tATT\t       "));
    }

    // Every hertz of the edges' ten digits reaches the record.
    void bankReply_edgesKeepEveryHertz()
    {
        const SearchBankInfo info
            = ParseBankReply("SRA SL1296012345 SU1296987655 ST0125000 AU0 MD1 AT0 TTUHF    ", LimitsFor(rmZELKAN));
        QCOMPARE(info.lowerHz, std::optional<int64_t>(1296012345));
        QCOMPARE(info.upperHz, std::optional<int64_t>(1296987655));
        QCOMPARE(b(SearchSetCommand(info, FormatFor(rmZELKAN))),
                 QByteArray("SEA SL1296012345 SU1296987655 ST012500 MD1 AT0 TTUHF    "));
    }
};

// The dialogs under test are widgets and need the application object that this macro's main
// creates before the tests run.
QTEST_MAIN(TestSearchOperation)
#include "tst_searchoperation.moc"
