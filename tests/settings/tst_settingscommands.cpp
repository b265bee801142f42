// The receiver settings commands against the simulator over a real pseudo-terminal,
// run through the MDI client's command table with the real dialogs: the exact
// commands and their order, OK and Cancel, both models, bad replies, LinkBusy, the
// bank erase with its waits, and the communications command.
#include "windowboxrecorder.h"
#include "modaldriver.h"
#include "commandtable.h"
#include "ids.h"
#include "interaction.h"
#include "receiver.h"
#include "receivercontrol.h"
#include "settingscommandtable.h"
#include "settingsfile.h"
#include "noticedialog.h"
#include "simrig.h"
#include "simulator.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace ex = ids::ctl::expert;

namespace {

// The simulator stamps a command when its thread reads it, a little late under load;
// a missing or shortened wait still falls far below the bound.
constexpr qint64 StampSlackMs = 20;

// Gathers the options in a function because Rig has to hand them to its base class before its own
// body runs.
SimRigOptions rigOptions(rxsim::Model model, std::function<void(rxsim::State &)> prepare,
                         const std::string &zelkanDelimiter, const std::string &morvidDelimiter)
{
    SimRigOptions options;
    options.model = model;
    options.prepare = std::move(prepare);
    options.zelkanDelimiter = zelkanDelimiter;
    options.morvidDelimiter = morvidDelimiter;
    // The line end the simulator works with differs by model: CR for ZELKAN, LF for MORVID. It
    // matches the delimiters that Rig passes by default.
    options.lineEnd = model == rxsim::Model::Zelkan ? "\r" : "\n";
    // Opened once the owner window shows the link's failures.
    options.openPort = false;
    return options;
}

// The shared rig, with the settings commands registered as the MDI client registers them.
struct Rig : SimRig {
    explicit Rig(rxsim::Model model = rxsim::Model::Zelkan, std::function<void(rxsim::State &)> prepare = {},
                 const std::string &zelkanDelimiter = "CR", const std::string &morvidDelimiter = "LF")
        : SimRig(rigOptions(model, std::move(prepare), zelkanDelimiter, morvidDelimiter))
    {
        rx.setMessageQuestions(&questions);
        // As the MDI client does: the link reports, the window shows.
        QObject::connect(&rx, &Receiver::failed, &owner,
                         [this](const LinkMessage &message) { ui::ShowLinkMessage(&questions, message); });
        rx.channel.OpenPort();
        // A fixed device list: the tests never ask the system for its serial ports.
        RegisterSettingsCommands(table, rx, &owner, [] { return std::vector<std::string>{"/dev/ttyUSB7"}; });
    }
    // Runs a command and lets the last bytes reach the simulator's log.
    bool run(int command)
    {
        const bool ran = table.execute(command);
        rx.channel.WaitMs(40);
        return ran;
    }
    std::string delimiter() const { return std::string(DelimiterBytes(rx.channel.settings().CommDelimiter)); }

    QWidget owner;
    ui::WindowQuestions questions{&owner};
    CommandTable table;
};

// Presses OK as a user would. A dialog can refuse its input in accept() and stay open, so the
// result is read back instead of assumed.
int acceptAsIs(QDialog &dialog)
{
    dialog.accept();
    return dialog.result() == QDialog::Accepted ? ui::idOk : ui::idCancel;
}

int rejectIt(QDialog &dialog)
{
    dialog.reject();
    return ui::idCancel;
}

// Records what each dialog opened with and answers it with `answer`.
struct DialogLog {
    QStringList captions;
    std::vector<std::vector<int>> positions;  // the scroll bars' positions at opening
};

// Wraps an answering handler so that the dialog's title is recorded before the answer changes or
// closes it. The log is held by reference and must outlive the handler; the answer is copied.
ui::ModalHandler logging(DialogLog &log, std::function<int(QDialog &)> answer)
{
    return [&log, answer](QDialog &dialog) {
        log.captions << dialog.windowTitle();
        std::vector<int> positions;
        for (const QScrollBar *bar : dialog.findChildren<QScrollBar *>())
            positions.push_back(bar->value());
        log.positions.push_back(positions);
        return answer(dialog);
    };
}

} // namespace

class TestSettingsCommands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Expert options.

    void expertZelkan_okWritesTheValuesBack_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QList<int>>("values");  // level, audio squelch, delay, free time
        QTest::addColumn<QStringList>("wire");
        QTest::addRow("search, 1.5 s, free 7")
            << ids::cmd::SearchExpert << QList<int>{4, 1, 15, 7}
            << QStringList{"SB", "SA", "SD", "SP", "SB4", "SA1", "SD15", "SP07"};
        QTest::addRow("search, hold, audio off")
            << ids::cmd::SearchExpert << QList<int>{3, 0, 255, 10}
            << QStringList{"SB", "SA", "SD", "SP", "SB3", "SA0", "SDFF", "SP10"};
        QTest::addRow("scan, level and free time off")
            << ids::cmd::ScanExpert << QList<int>{0, 1, 99, 0}
            << QStringList{"XB", "XA", "XD", "XP", "XB0", "XA1", "XD99", "XP00"};
        QTest::addRow("scan, hold") << ids::cmd::ScanExpert << QList<int>{7, 0, 255, 99}
                                    << QStringList{"XB", "XA", "XD", "XP", "XB7", "XA0", "XDFF", "XP99"};
    }
    void expertZelkan_okWritesTheValuesBack()
    {
        QFETCH(int, command);
        QFETCH(QList<int>, values);
        QFETCH(QStringList, wire);
        const bool search = command == ids::cmd::SearchExpert;
        Rig rig(rxsim::Model::Zelkan, [&](rxsim::State &state) {
            rxsim::Settings &s = state.settings;
            (search ? s.searchLevel : s.scanLevel) = values[0];
            (search ? s.searchAudio : s.scanAudio) = values[1];
            (search ? s.searchDelay : s.scanDelay) = values[2];
            (search ? s.searchFree : s.scanFree) = values[3];
            // The other group differs, so a wrong letter shows.
            (search ? s.scanLevel : s.searchLevel) = 6;
        });
        QVERIFY(rig.started);
        WindowBoxRecorder boxes;
        DialogLog log;
        ModalDriver driver(logging(log, acceptAsIs));
        const rxsim::Settings before = rig.sim->state().settings;
        QVERIFY(rig.run(command));
        QCOMPARE(rig.sent(), wire);
        QCOMPARE(log.captions,
                 QStringList{search ? QStringLiteral("Search Expert Options") : QStringLiteral("Scan Expert Options")});
        QCOMPARE(rig.sim->state().settings, before);
        QCOMPARE(rig.sim->commands().back().raw, wire.back().toStdString() + "\r");
        QVERIFY(boxes.boxes().empty());
    }

    // Starts from known values and changes four controls, so each of the four writes differs from
    // what was read.
    void expertZelkan_editsInTheDialogReachTheReceiver()
    {
        Rig rig(rxsim::Model::Zelkan, [](rxsim::State &state) {
            state.settings.searchLevel = 2;
            state.settings.searchDelay = 30;
            state.settings.searchFree = 40;
        });
        QVERIFY(rig.started);
        ModalDriver driver([](QDialog &dialog) {
            // Ticking hold replaces the delay of 30 with 255, which is sent as SDFF.
            ui::FindControl<QCheckBox>(&dialog, ex::DelayHold)->click();
            ui::FindControl<QCheckBox>(&dialog, ex::AudioSquelch)->click();
            // One step of the scroll bar, as a click on its arrow would do: level 2 becomes 3.
            ui::FindControl<QScrollBar>(&dialog, ex::LevelBar)->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            ui::FindControl<QScrollBar>(&dialog, ex::FreeBar)->setValue(7);
            return acceptAsIs(dialog);
        });
        QVERIFY(rig.run(ids::cmd::SearchExpert));
        QCOMPARE(rig.sent(), (QStringList{"SB", "SA", "SD", "SP", "SB3", "SA0", "SDFF", "SP07"}));
        QCOMPARE(rig.sim->state().settings.searchDelay, 255);
    }

    void expert_cancelSendsOnlyTheQueries_data()
    {
        QTest::addColumn<bool>("morvid");
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("wire");
        QTest::addRow("ZELKAN search") << false << ids::cmd::SearchExpert << "Search Expert Options"
                                       << QStringList{"SB", "SA", "SD", "SP"};
        QTest::addRow("ZELKAN scan") << false << ids::cmd::ScanExpert << "Scan Expert Options"
                                     << QStringList{"XB", "XA", "XD", "XP"};
        // On this model both commands open one common dialog with a delay and a pause, so the two
        // rows expect the same title and the same two queries.
        QTest::addRow("MORVID search") << true << ids::cmd::SearchExpert << "Search/Scan Expert Options"
                                       << QStringList{"TD", "TP"};
        QTest::addRow("MORVID scan") << true << ids::cmd::ScanExpert << "Search/Scan Expert Options"
                                     << QStringList{"TD", "TP"};
    }
    void expert_cancelSendsOnlyTheQueries()
    {
        QFETCH(bool, morvid);
        QFETCH(int, command);
        QFETCH(QString, caption);
        QFETCH(QStringList, wire);
        Rig rig(morvid ? rxsim::Model::Morvid : rxsim::Model::Zelkan);
        QVERIFY(rig.started);
        DialogLog log;
        ModalDriver driver(logging(log, [](QDialog &dialog) {
            // A value is changed before Cancel, so a dialog that wrote its contents regardless
            // would show up in the log.
            ui::FindControl<QScrollBar>(&dialog, ex::DelayBar)->setValue(50);
            return rejectIt(dialog);
        }));
        QVERIFY(rig.run(command));
        QCOMPARE(rig.sent(), wire);
        QCOMPARE(log.captions, QStringList{caption});
    }

    void expertMorvid_okWritesDelayAndPause_data()
    {
        QTest::addColumn<int>("delay");
        QTest::addColumn<int>("pause");
        QTest::addColumn<QStringList>("wire");
        QTest::addRow("1.5 s and 12 s") << 15 << 12 << QStringList{"TD", "TP", "TD15", "TP12"};
        QTest::addRow("pause off") << 20 << 0 << QStringList{"TD", "TP", "TD20", "TP00"};
        // A delay of zero is written with one digit, TD0, while a pause of zero is written with
        // two, TP00 in the row above.
        QTest::addRow("delay off stays off") << 0 << 5 << QStringList{"TD", "TP", "TD0", "TP05"};
    }
    void expertMorvid_okWritesDelayAndPause()
    {
        QFETCH(int, delay);
        QFETCH(int, pause);
        QFETCH(QStringList, wire);
        Rig rig(rxsim::Model::Morvid, [&](rxsim::State &state) {
            state.settings.delay = delay;
            state.settings.pause = pause;
        });
        QVERIFY(rig.started);
        // OK without an edit: what was read has to come back as the same values in the receiver's
        // own notation.
        ModalDriver driver(acceptAsIs);
        QVERIFY(rig.run(ids::cmd::ScanExpert));
        QCOMPARE(rig.sent(), wire);
        // The MORVID's commands end with LF, unlike the ZELKAN's CR.
        QCOMPARE(rig.sim->commands().back().raw, wire.back().toStdString() + "\n");
    }

    void expertZelkan_badRepliesOpenInsideTheRanges_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QStringList>("wire");
        // No reply is not a value: the dialog does not open and nothing is written.
        QTest::addRow("silent receiver") << "silent" << QStringList{"SB", "SA", "SD", "SP"};
        QTest::addRow("values out of range")
            << "range" << QStringList{"SB", "SA", "SD", "SP", "SB7", "SA1", "SD99", "SP99"};
        QTest::addRow("garbage") << "garbage" << QStringList{"SB", "SA", "SD", "SP"};
    }
    void expertZelkan_badRepliesOpenInsideTheRanges()
    {
        QFETCH(QString, fault);
        QFETCH(QStringList, wire);
        Rig rig(rxsim::Model::Zelkan, [&](rxsim::State &state) {
            if (fault == QLatin1String("range")) {
                state.settings.searchLevel = 200;
                state.settings.searchDelay = 254;  // "SD25.4"
                state.settings.searchFree = 99;
            }
        });
        QVERIFY(rig.started);
        if (fault == QLatin1String("silent"))
            rig.sim->setSilent(true);
        if (fault == QLatin1String("garbage"))
            rig.sim->setGarbage(9, true);
        ModalDriver driver(acceptAsIs);
        WindowBoxRecorder boxes;
        QVERIFY(rig.run(ids::cmd::SearchExpert));
        const QStringList sent = rig.sent();
        if (fault != QLatin1String("range")) {
            QCOMPARE(boxes.boxes().size(), std::size_t(1));
            QCOMPARE(boxes.boxes()[0].caption, std::string("ERROR: Search Expert Options"));
        }
        if (!wire.isEmpty()) {
            QCOMPARE(sent, wire);
            return;
        }
        // Whatever the noise reads as, what goes back lies inside the dialog's ranges.
        QCOMPARE(sent.size(), 8);
        QVERIFY2(QRegularExpression(QStringLiteral("^SB[0-7]$")).match(sent[4]).hasMatch(), qPrintable(sent[4]));
        QVERIFY2(QRegularExpression(QStringLiteral("^SA[01]$")).match(sent[5]).hasMatch(), qPrintable(sent[5]));
        QVERIFY2(QRegularExpression(QStringLiteral("^SD(FF|[0-9]|[1-9][0-9])$")).match(sent[6]).hasMatch(),
                 qPrintable(sent[6]));
        QVERIFY2(QRegularExpression(QStringLiteral("^SP[0-9][0-9]$")).match(sent[7]).hasMatch(), qPrintable(sent[7]));
    }

    // Power save, priority interval, password.

    void powerSave_writesDelayAndCycle_data()
    {
        QTest::addColumn<int>("delay");
        QTest::addColumn<int>("cycle");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("wire");
        QTest::addRow("PA03 and PI3") << 3 << 3 << true << QStringList{"PA", "PI", "PA03", "PI3"};
        // The dialog's delay ends at 90, so 99 opens there, and OK writes the value shown, not the
        // one read.
        QTest::addRow("delay 99 opens at 90") << 99 << 9 << true << QStringList{"PA", "PI", "PA90", "PI9"};
        // Zero switches the saving off but keeps both digits, PA00; the cycle beside it is still
        // written, with one digit.
        QTest::addRow("save off") << 0 << 5 << true << QStringList{"PA", "PI", "PA00", "PI5"};
        QTest::addRow("cancel") << 3 << 3 << false << QStringList{"PA", "PI"};
    }
    void powerSave_writesDelayAndCycle()
    {
        QFETCH(int, delay);
        QFETCH(int, cycle);
        QFETCH(bool, ok);
        QFETCH(QStringList, wire);
        Rig rig(rxsim::Model::Zelkan, [&](rxsim::State &state) {
            state.settings.powerDelay = delay;
            state.settings.powerCycle = cycle;
        });
        QVERIFY(rig.started);
        DialogLog log;
        // Both answers have the same signature, so the row can choose between them; logging()
        // records the title in either case.
        ModalDriver driver(logging(log, ok ? acceptAsIs : rejectIt));
        QVERIFY(rig.run(ids::cmd::PowerSave));
        QCOMPARE(rig.sent(), wire);
        QCOMPARE(log.captions, QStringList{QStringLiteral("Power Save Options")});
    }

    void priority_writesTheInterval_data()
    {
        QTest::addColumn<int>("interval");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("wire");
        QTest::addRow("5") << 5 << true << QStringList{"TI", "TI05"};
        // 25 lies above the dialog's largest interval of 19, so OK writes TI19.
        QTest::addRow("25 opens at 19") << 25 << true << QStringList{"TI", "TI19"};
        QTest::addRow("cancel") << 12 << false << QStringList{"TI"};
    }
    void priority_writesTheInterval()
    {
        QFETCH(int, interval);
        QFETCH(bool, ok);
        QFETCH(QStringList, wire);
        // Both models use the same command and limits, so each row runs against a fresh rig of
        // either kind.
        for (const auto model : {rxsim::Model::Zelkan, rxsim::Model::Morvid}) {
            Rig rig(model, [&](rxsim::State &state) { state.settings.priority = interval; });
            QVERIFY(rig.started);
            DialogLog log;
            ModalDriver driver(logging(log, ok ? acceptAsIs : rejectIt));
            QVERIFY(rig.run(ids::cmd::PriorityInterval));
            QCOMPARE(rig.sent(), wire);
            QCOMPARE(log.captions, QStringList{QStringLiteral("Priority Scan Interval")});
        }
    }

    void password_data()
    {
        QTest::addColumn<QStringList>("typed");  // typed and OK pressed for each, then Cancel
        QTest::addColumn<QStringList>("wire");
        QTest::addColumn<int>("refusals");
        QTest::addRow("four digits") << QStringList{"1234"} << QStringList{"SN", "SN1234"} << 0;
        QTest::addRow("lowest") << QStringList{"0000"} << QStringList{"SN", "SN0000"} << 0;
        QTest::addRow("refused, then right") << QStringList{"123", "12a4", "9999"} << QStringList{"SN", "SN9999"} << 2;
        QTest::addRow("refused, then cancel") << QStringList{" 123", "12345"} << QStringList{"SN"} << 2;
        QTest::addRow("cancel") << QStringList{} << QStringList{"SN"} << 0;
    }
    void password()
    {
        QFETCH(QStringList, typed);
        QFETCH(QStringList, wire);
        QFETCH(int, refusals);
        Rig rig(rxsim::Model::Zelkan, [](rxsim::State &state) { state.settings.password = "0042"; });
        QVERIFY(rig.started);
        WindowBoxRecorder boxes;
        QString shown;
        QLineEdit::EchoMode echo = QLineEdit::Normal;
        ModalDriver driver([&](QDialog &dialog) {
            auto *edit = ui::FindControl<QLineEdit>(&dialog, ids::ctl::input::Edit);
            shown = edit->text();
            echo = edit->echoMode();
            for (const QString &text : typed) {
                edit->setText(text);
                dialog.accept();
                if (dialog.result() == QDialog::Accepted)
                    return int(ui::idOk);
            }
            return rejectIt(dialog);
        });
        QVERIFY(rig.run(ids::cmd::Password));
        QCOMPARE(shown, QStringLiteral("0042"));
        QCOMPARE(echo, QLineEdit::Password);
        QCOMPARE(rig.sent(), wire);
        QCOMPARE(int(boxes.boxes().size()), refusals);
        for (const auto &box : boxes.boxes())
            QCOMPARE(box.caption, std::string("ERROR: Password"));
        const std::string expected = wire.size() > 1 ? wire.back().mid(2).toStdString() : std::string("0042");
        QCOMPARE(rig.sim->state().settings.password, expected);
    }

    // Bank erase.

    void eraseBank_sendsTheBankCharacter_data()
    {
        QTest::addColumn<bool>("morvid");
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("bank");
        QTest::addRow("J") << false << ids::cmd::DeleteBankFirstUpper + 9 << "J";
        QTest::addRow("j") << false << ids::cmd::DeleteBankFirstLower + 9 << "j";
        QTest::addRow("A") << false << ids::cmd::DeleteBankFirstUpper << "A";
        QTest::addRow("MORVID 0") << true << ids::cmd::DeleteBankFirstDigit << "0";
    }
    void eraseBank_sendsTheBankCharacter()
    {
        QFETCH(bool, morvid);
        QFETCH(int, command);
        QFETCH(QString, bank);
        Rig rig(morvid ? rxsim::Model::Morvid : rxsim::Model::Zelkan,
                [](rxsim::State &state) { state.fillDemo(1); });
        QVERIFY(rig.started);
        WindowBoxRecorder boxes;
        qint64 boxAtMs = 0;
        ui::MessageBoxHandler recorder = ui::setMessageBoxHandler({});
        ui::setMessageBoxHandler([&](const ui::WindowBoxRequest &request) {
            QElapsedTimer now;
            now.start();
            boxAtMs = now.msecsSinceReference();
            return recorder(request);
        });
        const bool ran = rig.run(command);
        ui::setMessageBoxHandler(recorder);
        QVERIFY(ran);

        const QStringList wire{"MR", "BN" + bank, "MQ%%"};
        QCOMPARE(rig.sent(), wire);
        const auto commands = rig.sim->commands();
        QCOMPARE(commands[2].raw, "MQ%%" + rig.delimiter());
        QVERIFY(commands[1].ms - commands[0].ms >= 150 - StampSlackMs);
        QVERIFY(commands[2].ms - commands[1].ms >= 150 - StampSlackMs);
        QVERIFY2(boxAtMs - commands[2].stampMs >= 1000 - StampSlackMs, "the message comes after the 1000 ms wait");
        QCOMPARE(boxes.boxes().size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(boxes.boxes()[0].text), "Bank " + bank + " Erased!");
        QCOMPARE(boxes.boxes()[0].caption, std::string("Scan|Delete Bank"));
        QCOMPARE(boxes.boxes()[0].buttons, ui::mbOk);

        const rxsim::State state = rig.sim->state();
        const int index = rxsim::bankIndex(state.model, bank.toLatin1()[0]);
        for (int k = 0; k < 50; ++k)
            QVERIFY(!state.channels[std::size_t(index * 50 + k)].used);
        QVERIFY(state.channels[std::size_t(((index + 1) % state.bankCount()) * 50)].used);
    }

    void eraseAll_morvid_erasesEveryBankWithItsWaits()
    {
        Rig rig(rxsim::Model::Morvid, [](rxsim::State &state) { state.fillDemo(2); });
        QVERIFY(rig.started);
        WindowBoxRecorder boxes;
        // Looks at the notice window while the erase runs.
        QStringList notices;
        int busyDuring = 0;
        QTimer probe;
        QObject::connect(&probe, &QTimer::timeout, [&] {
            for (const TSimpleDlg *notice : rig.owner.findChildren<TSimpleDlg *>())
                if (notice->isVisible() && notices.isEmpty())
                    notices << QString::fromStdString(notice->text());
            busyDuring = std::max<int>(busyDuring, rig.rx.LinkBusy());
        });
        probe.start(100);
        QVERIFY(rig.run(ids::cmd::DeleteAllBanks));
        probe.stop();

        QStringList wire{"MR"};
        for (char bank : std::string("0123456789"))
            wire << QStringLiteral("BN") + QLatin1Char(bank) << QStringLiteral("MQ%%");
        QCOMPARE(rig.sent(), wire);
        const auto commands = rig.sim->commands();
        for (std::size_t i = 1; i < commands.size(); ++i) {
            const qint64 gap = commands[i].ms - commands[i - 1].ms;
            const qint64 least = commands[i].text.rfind("BN", 0) == 0 && i > 1 ? 1000 : 150;
            QVERIFY2(gap >= least - StampSlackMs, qPrintable(QStringLiteral("%1 after %2 ms").arg(
                                               QString::fromStdString(commands[i].text)).arg(gap)));
        }
        QCOMPARE(notices, QStringList{QStringLiteral("Clearing all memory banks...")});
        QCOMPARE(busyDuring, 1);
        QVERIFY(!rig.rx.LinkBusy());
        QVERIFY(rig.owner.findChildren<TSimpleDlg *>().isEmpty());

        QCOMPARE(boxes.boxes().size(), std::size_t(2));
        const auto &question = boxes.boxes()[0];
        QCOMPARE(question.text,
                 std::string("Warning: THIS WILL DELETE ALL MEMORY DATA IN YOUR RADIO!\n Are you sure you want to continue?"));
        QCOMPARE(question.caption, std::string("Scan|Delete Bank"));
        QCOMPARE(question.buttons, ui::mbYesNoCancel);
        QCOMPARE(question.icon, ui::iconStop);
        QCOMPARE(question.owner, &rig.owner);
        QCOMPARE(boxes.boxes()[1].text, std::string("All Banks Erased!"));
        QCOMPARE(boxes.boxes()[1].caption, std::string("Scan|Delete Bank"));
        for (const auto &channel : rig.sim->state().channels)
            QVERIFY(!channel.used);
    }

    void eraseAll_zelkan_erasesTheTwentyBanksInLetterOrder()
    {
        Rig rig(rxsim::Model::Zelkan);
        QVERIFY(rig.started);
        // The order is what this looks at; the waits keep their proportions.
        rig.rx.channel.setTimeScale(0.1);
        WindowBoxRecorder boxes;
        QVERIFY(rig.run(ids::cmd::DeleteAllBanks));
        QStringList wire{"MR"};
        for (char bank : std::string("ABCDEFGHIJabcdefghij"))
            wire << QStringLiteral("BN") + QLatin1Char(bank) << QStringLiteral("MQ%%");
        QCOMPARE(rig.sent(), wire);
        const auto commands = rig.sim->commands();
        // Scaled to a tenth: the long wait after each clear still stands out.
        for (std::size_t i = 3; i < commands.size(); i += 2)
            QVERIFY(commands[i].ms - commands[i - 1].ms >= 100 - StampSlackMs);
        QCOMPARE(boxes.texts().back(), std::string("All Banks Erased!"));
    }

    void eraseAll_anythingButYesSendsNothing_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addRow("No") << int(ui::idNo);
        QTest::addRow("Cancel") << int(ui::idCancel);
    }
    void eraseAll_anythingButYesSendsNothing()
    {
        QFETCH(int, answer);
        Rig rig(rxsim::Model::Zelkan);
        QVERIFY(rig.started);
        WindowBoxRecorder boxes;
        boxes.answer(answer);
        QVERIFY(rig.run(ids::cmd::DeleteAllBanks));
        QCOMPARE(rig.sent(), QStringList());
        QCOMPARE(boxes.boxes().size(), std::size_t(1));
        QVERIFY(rig.owner.findChildren<TSimpleDlg *>().isEmpty());
    }

    // LinkBusy.

    void linkBusy_sendsNothing_data()
    {
        QTest::addColumn<bool>("morvid");
        QTest::addColumn<int>("command");
        QTest::addRow("search expert") << false << ids::cmd::SearchExpert;
        QTest::addRow("scan expert") << false << ids::cmd::ScanExpert;
        QTest::addRow("MORVID expert") << true << ids::cmd::SearchExpert;
        QTest::addRow("power save") << false << ids::cmd::PowerSave;
        QTest::addRow("priority") << true << ids::cmd::PriorityInterval;
        QTest::addRow("password") << false << ids::cmd::Password;
        QTest::addRow("bank A") << false << ids::cmd::DeleteBankFirstUpper;
        QTest::addRow("bank 9") << true << ids::cmd::DeleteBankLast;
        QTest::addRow("all banks") << false << ids::cmd::DeleteAllBanks;
        QTest::addRow("communications") << false << ids::cmd::Communications;
    }
    void linkBusy_sendsNothing()
    {
        QFETCH(bool, morvid);
        QFETCH(int, command);
        Rig rig(morvid ? rxsim::Model::Morvid : rxsim::Model::Zelkan);
        QVERIFY(rig.started);
        WindowBoxRecorder boxes;
        int dialogs = 0;
        ModalDriver driver([&dialogs](QDialog &dialog) {
            ++dialogs;
            return acceptAsIs(dialog);
        });
        LinkLease linkBusy = rig.rx.session.take(Conversation::Transfer);
        QVERIFY(rig.run(command));
        QCOMPARE(rig.sent(), QStringList());
        QVERIFY(boxes.boxes().empty());
        QCOMPARE(dialogs, 0);
        QVERIFY(rig.rx.channel.isOpen());
    }

    // The table holds just the commands a model can carry out: power save, password and lettered
    // banks for the ZELKAN, numbered banks for the MORVID, the rest for both.
    void commands_followTheModelsMenus()
    {
        Rig zelkan(rxsim::Model::Zelkan);
        Rig morvid(rxsim::Model::Morvid);
        for (int command : {ids::cmd::PowerSave, ids::cmd::Password, ids::cmd::DeleteBankFirstUpper,
                            ids::cmd::DeleteBankFirstLower + 9}) {
            QVERIFY(zelkan.table.handles(command));
            QVERIFY(!morvid.table.handles(command));
        }
        QVERIFY(morvid.table.handles(ids::cmd::DeleteBankFirstDigit));
        QVERIFY(!zelkan.table.handles(ids::cmd::DeleteBankFirstDigit));
        for (int command : {ids::cmd::SearchExpert, ids::cmd::ScanExpert, ids::cmd::PriorityInterval,
                            ids::cmd::DeleteAllBanks, ids::cmd::Communications})
            QVERIFY(zelkan.table.handles(command) && morvid.table.handles(command));
    }

    // Communications.

    void communications_cancelReopensUnchanged()
    {
        Rig rig(rxsim::Model::Zelkan);
        QVERIFY(rig.started);
        WindowBoxRecorder boxes;
        const LineArray before = rig.rx.SettingsLines;
        const CommSettings settings = rig.rx.channel.settings();
        bool closedDuringDialog = false;
        ModalDriver driver([&](QDialog &dialog) {
            closedDuringDialog = !rig.rx.channel.isOpen();
            ui::FindControl<QRadioButton>(&dialog, ids::ctl::comm::Baud2400)->click();
            ui::FindControl<QListWidget>(&dialog, ids::ctl::comm::PortList)->setCurrentRow(0);
            return rejectIt(dialog);
        });
        QVERIFY(rig.run(ids::cmd::Communications));
        QVERIFY(closedDuringDialog);
        QCOMPARE(rig.rx.SettingsLines, before);
        QCOMPARE(rig.rx.channel.settings().CommBaud, settings.CommBaud);
        QCOMPARE(rig.rx.channel.settings().device, settings.device);
        QVERIFY(boxes.boxes().empty());
        QVERIFY(rig.rx.channel.isOpen());
        rig.rx.channel.SendCommand("RX");
        QVERIFY(rig.sim->waitForCommands(1, 1000));
        QCOMPARE(rig.sent(), QStringList{QStringLiteral("RX")});
    }

    // A receiver reached from the dialog alone: the path of a link to the line (as the
    // simulator's --link makes), typed into the device entry, is opened and kept.
    void communications_typedDeviceOpensAndIsKept()
    {
        Rig rig(rxsim::Model::Zelkan);
        QVERIFY(rig.started);
        QTemporaryDir dir;
        const QString link = dir.filePath(QStringLiteral("receiver"));
        QVERIFY(QFile::link(QString::fromStdString(rig.sim->ptyPath()), link));
        // Start from a file that names no device, as the installed defaults do.
        QCOMPARE(ModifyValue(rig.rx.SettingsLines, rig.rx.SectionName, "device", ""), 0);
        rig.rx.channel.ClosePort();
        rig.rx.channel.settings().device.clear();
        rig.rx.channel.settings().CommPort = 0;
        rig.rx.setReceiverPane(std::string(NoReplyPane));
        WindowBoxRecorder boxes;
        ModalDriver driver([&](QDialog &dialog) {
            auto *edit = ui::FindControl<QLineEdit>(&dialog, ids::ctl::comm::Device);
            edit->selectAll();
            QTest::keyClicks(edit, link);
            return acceptAsIs(dialog);
        });
        rig.sim->clearLog();
        QVERIFY(rig.run(ids::cmd::Communications));
        QVERIFY(boxes.boxes().empty());
        QVERIFY(rig.rx.channel.isOpen());
        std::string value;
        QCOMPARE(FindValue(rig.rx.SettingsLines, rig.rx.SectionName, "device", value), 0);
        QCOMPARE(QString::fromStdString(value), link);
        // The tool bar said "no reply": it asks again and shows the receiver's state.
        QCOMPARE(rig.sent(), QStringList{QStringLiteral("RX")});
        const QString pane = QString::fromStdString(rig.rx.ReceiverPane());
        QVERIFY2(QRegularExpression(QStringLiteral("^ *\\d+\\.\\d{6} ")).match(pane).hasMatch(), qPrintable(pane));
    }

    void communications_okStoresTheDelimiterOfTheModel_data()
    {
        QTest::addColumn<bool>("morvid");
        QTest::addColumn<QString>("fileDelimiter");
        QTest::addColumn<int>("shown");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QByteArray>("wire");
        QTest::addRow("ZELKAN NONE shows CR, LF") << false << "NONE" << int(ids::ctl::comm::DelimCRLF) << "CR,LF"
                                                  << QByteArray("RX\r\n");
        QTest::addRow("ZELKAN CR") << false << "CR" << int(ids::ctl::comm::DelimCR) << "CR" << QByteArray("RX\r");
        QTest::addRow("MORVID CR shows LF") << true << "CR" << int(ids::ctl::comm::DelimLF) << "LF"
                                            << QByteArray("RX\n");
        QTest::addRow("MORVID NONE") << true << "NONE" << int(ids::ctl::comm::DelimNone) << "NONE"
                                     << QByteArray("RX");
    }
    void communications_okStoresTheDelimiterOfTheModel()
    {
        QFETCH(bool, morvid);
        QFETCH(QString, fileDelimiter);
        QFETCH(int, shown);
        QFETCH(QString, stored);
        QFETCH(QByteArray, wire);
        const std::string delimiter = fileDelimiter.toStdString();
        Rig rig(morvid ? rxsim::Model::Morvid : rxsim::Model::Zelkan, {}, delimiter, delimiter);
        QVERIFY(rig.started);
        WindowBoxRecorder boxes;
        bool shownChecked = false;
        ModalDriver driver([&](QDialog &dialog) {
            shownChecked = ui::FindControl<QRadioButton>(&dialog, shown)->isChecked();
            return acceptAsIs(dialog);
        });
        QVERIFY(rig.run(ids::cmd::Communications));
        QVERIFY(shownChecked);
        std::string value;
        QCOMPARE(FindValue(rig.rx.SettingsLines, rig.rx.SectionName, "delimiter", value), 0);
        QCOMPARE(QString::fromStdString(value), stored);
        QCOMPARE(FindValue(rig.rx.SettingsLines, rig.rx.SectionName, "device", value), 0);
        QCOMPARE(value, rig.sim->ptyPath());
        if (!morvid) {
            QCOMPARE(FindValue(rig.rx.SettingsLines, rig.rx.SectionName, "handshake", value), 0);
            QCOMPARE(value, std::string("NONE"));
        }
        QVERIFY(boxes.boxes().empty());
        rig.rx.channel.SendCommand("RX");
        QVERIFY(rig.sim->waitForCommands(1, 1000));
        QCOMPARE(QByteArray::fromStdString(rig.sim->commands().front().raw), wire);
    }

    void communications_noneStoresPortZeroAndTheReopenFails()
    {
        Rig rig(rxsim::Model::Zelkan);
        QVERIFY(rig.started);
        WindowBoxRecorder boxes;
        ModalDriver driver([](QDialog &dialog) {
            ui::FindControl<QListWidget>(&dialog, ids::ctl::comm::PortList)->setCurrentRow(0);
            return acceptAsIs(dialog);
        });
        QVERIFY(rig.run(ids::cmd::Communications));
        int16_t port = -1;
        QCOMPARE(FindValue(rig.rx.SettingsLines, "[ZELKAN]", "port", port), 0);
        QCOMPARE(port, int16_t(0));
        std::string device = "x";
        QCOMPARE(FindValue(rig.rx.SettingsLines, "[ZELKAN]", "device", device), 0);
        QCOMPARE(device, std::string());
        QVERIFY(!rig.rx.channel.isOpen());
        QCOMPARE(boxes.boxes().size(), std::size_t(1));
        QCOMPARE(boxes.boxes()[0].text, std::string("Failed to open RS-232 port.\nCheck your software "
                                                    "configuration!\nAre other applications using the port?"));
        QCOMPARE(boxes.boxes()[0].caption, std::string("ERROR: Serial Port"));
        QCOMPARE(boxes.boxes()[0].owner, &rig.owner);
    }

    void communications_devicePathIsStoredWrittenAndUsedAtTheNextStart()
    {
        Rig rig(rxsim::Model::Morvid);
        QVERIFY(rig.started);
        // A settings file that knows no device yet; the simulator's link was set at start.
        rig.rx.SettingsLines = linesOf(settingsText(""));
        WindowBoxRecorder boxes;
        QString selected;
        QStringList listed;
        ModalDriver driver([&](QDialog &dialog) {
            auto *list = ui::FindControl<QListWidget>(&dialog, ids::ctl::comm::PortList);
            selected = list->currentItem() ? list->currentItem()->text() : QString();
            for (int row = 0; row < list->count(); ++row)
                listed << list->item(row)->text();
            ui::FindControl<QRadioButton>(&dialog, ids::ctl::comm::Baud4800)->click();
            return acceptAsIs(dialog);
        });
        QVERIFY(rig.run(ids::cmd::Communications));
        const QString link = QString::fromStdString(rig.sim->ptyPath());
        QCOMPARE(listed, (QStringList{"(none)", "COM1:", "COM2:", "COM3:", "COM4:", "/dev/ttyUSB7", link}));
        QCOMPARE(selected, link);
        QVERIFY(boxes.boxes().empty());
        const std::string deviceLine = "device=" + rig.sim->ptyPath() + "\n";
        QCOMPARE(rig.rx.SettingsLines[9], deviceLine);
        QCOMPARE(rig.rx.SettingsLines[2], std::string("device=\n"));  // the other model's section
        QCOMPARE(rig.rx.SettingsLines[10], std::string("baud=4800\n"));

        QTemporaryDir dir;
        const std::string path = dir.filePath(QStringLiteral("quorlin.ini")).toStdString();
        QVERIFY(WriteLineArray(path, rig.rx.SettingsLines));
        Receiver next;
        next.setModel("MORVID");
        next.SettingsLines = ReadLineArray(path);
        next.LoadCommSettings();
        QCOMPARE(next.channel.settings().device, rig.sim->ptyPath());
        QCOMPARE(next.channel.settings().CommBaud, int16_t(4800));
        rig.rx.channel.ClosePort();
        rig.sim->clearLog();
        next.channel.OpenPort();
        QVERIFY(boxes.boxes().empty());
        next.channel.SendCommand("RX");
        QVERIFY(rig.sim->waitForCommands(1, 1000));
        QCOMPARE(rig.sent(), QStringList{QStringLiteral("RX")});
    }

    // The configured device stays on offer after a COM entry was chosen, and choosing
    // it again opens it again.
    void communications_roundTripComEntryDevicePathComEntry()
    {
        Rig rig(rxsim::Model::Zelkan);
        QVERIFY(rig.started);
        const QString link = QString::fromStdString(rig.sim->ptyPath());
        WindowBoxRecorder boxes;
        QString pick;  // the entry to choose, by its text
        QStringList listed;
        QString selected;
        ModalDriver driver([&](QDialog &dialog) {
            auto *list = ui::FindControl<QListWidget>(&dialog, ids::ctl::comm::PortList);
            listed.clear();
            for (int row = 0; row < list->count(); ++row)
                listed << list->item(row)->text();
            selected = list->currentItem() ? list->currentItem()->text() : QString();
            list->setCurrentRow(int(listed.indexOf(pick)));
            return acceptAsIs(dialog);
        });
        const QStringList offered{"(none)", "COM1:", "COM2:", "COM3:", "COM4:", "/dev/ttyUSB7", link};

        // "(none)" stands for the COM entries: COM1-COM4 would open a real serial port.
        pick = QStringLiteral("(none)");
        QVERIFY(rig.run(ids::cmd::Communications));
        QCOMPARE(listed, offered);
        QCOMPARE(selected, link);
        QCOMPARE(rig.rx.channel.settings().device, std::string());
        QCOMPARE(rig.rx.channel.settings().CommPort, int16_t(0));
        QVERIFY(!rig.rx.channel.isOpen());
        boxes.clear();

        pick = link;
        QVERIFY(rig.run(ids::cmd::Communications));
        QCOMPARE(listed, offered);
        QCOMPARE(selected, QStringLiteral("(none)"));
        QCOMPARE(rig.rx.channel.settings().device, rig.sim->ptyPath());
        QCOMPARE(rig.rx.SettingsLines[2], "device=" + rig.sim->ptyPath() + "\n");
        QVERIFY(boxes.boxes().empty());
        QVERIFY(rig.rx.channel.isOpen());

        pick = QStringLiteral("(none)");
        QVERIFY(rig.run(ids::cmd::Communications));
        QCOMPARE(listed, offered);
        QCOMPARE(selected, link);
        QCOMPARE(rig.rx.channel.settings().CommPort, int16_t(0));
        QCOMPARE(rig.rx.SettingsLines[2], std::string("device=\n"));
    }

    void communications_fullWaitIsStoredAndUsed()
    {
        Rig rig(rxsim::Model::Morvid);
        QVERIFY(rig.started);
        // Starts as true, so the check after the first run fails if the dialog never opened.
        bool shown = true;
        ModalDriver driver([&](QDialog &dialog) {
            auto *box = ui::FindControl<QCheckBox>(&dialog, ids::ctl::comm::ExactWaits);
            shown = box->isChecked();
            // Turns the box over on each run: off to on in the first, on to off in the second.
            box->setChecked(!shown);
            return acceptAsIs(dialog);
        });
        QVERIFY(rig.run(ids::cmd::Communications));
        QVERIFY(!shown);
        QVERIFY(rig.rx.channel.settings().exactWaits);
        int16_t stored = 0;
        QCOMPARE(FindValue(rig.rx.SettingsLines, "[MORVID]", "exactwaits", stored), 0);
        QCOMPARE(stored, int16_t(1));
        // The value is written to the section of the model in use; the other section does not get
        // the key, which FindValue reports as -1.
        QCOMPARE(FindValue(rig.rx.SettingsLines, "[ZELKAN]", "exactwaits", stored), -1);

        QVERIFY(rig.run(ids::cmd::Communications));
        // The second dialog opens with what the first one stored, and OK then switches it off
        // again.
        QVERIFY(shown);
        QVERIFY(!rig.rx.channel.settings().exactWaits);
        QCOMPARE(FindValue(rig.rx.SettingsLines, "[MORVID]", "exactwaits", stored), 0);
        // Switching off stores a 0 and keeps the key in the section.
        QCOMPARE(stored, int16_t(0));
    }

    void communications_missingKeyIsReportedAndTheRestStored()
    {
        Rig rig(rxsim::Model::Zelkan);
        QVERIFY(rig.started);
        LineArray lines;
        for (const std::string &line : rig.rx.SettingsLines)
            if (line.rfind("handshake", 0) != 0)
                lines.push_back(line);
        rig.rx.SettingsLines = lines;
        WindowBoxRecorder boxes;
        ModalDriver driver([](QDialog &dialog) {
            ui::FindControl<QRadioButton>(&dialog, ids::ctl::comm::Baud2400)->click();
            return acceptAsIs(dialog);
        });
        QVERIFY(rig.run(ids::cmd::Communications));
        QCOMPARE(boxes.boxes().size(), std::size_t(1));
        QCOMPARE(boxes.boxes()[0].text, std::string("Failed to initialise value"));
        QCOMPARE(boxes.boxes()[0].caption, std::string("ERROR: Initial Values File"));
        int16_t baud = 0;
        QCOMPARE(FindValue(rig.rx.SettingsLines, "[ZELKAN]", "baud", baud), 0);
        QCOMPARE(baud, int16_t(2400));
        QCOMPARE(rig.rx.channel.settings().CommBaud, int16_t(2400));
    }
};

// Supplies main() with an application object, which the real dialogs need. The moc file below
// belongs to the test class defined in this source file.
QTEST_MAIN(TestSettingsCommands)
#include "tst_settingscommands.moc"
