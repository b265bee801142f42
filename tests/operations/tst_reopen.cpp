// After the line is lost or goes quiet in the middle of a search or a scan, the user
// closes the operation, presses OK in Setup, Communications, and carries on: the port
// opens again, the receiver answers, and the next operation sends its commands. The
// program's client runs the real commands on the simulator, reached through a device
// path that, like an adapter plugged in again, points at the receiver's new line.
#include "windowboxrecorder.h"
#include "modaldriver.h"
#include "ids.h"
#include "interaction.h"
#include "mdiclient.h"
#include "receiver.h"
#include "receivercontrol.h"
#include "simrig.h"

#include <QDialog>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

SimRigOptions searchAndScanReady()
{
    SimRigOptions options;
    options.openPort = false;  // on the device link below
    options.prepare = [](rxsim::State &s) {
        s.banks[0] = TwoMetreBank();
        s.settings.searchFree = 1;
        s.settings.scanFree = 1;
        rxsim::MemoryChannel &channel = s.channels[5];
        channel.used = true;
        channel.freqHz = 145500000;
        channel.stepHz = 12500;
        channel.mode = 1;
    };
    return options;
}

struct Operation {
    QString title;
    int available, add, start, stop;
};

const Operation SearchOp{QStringLiteral("Search Operation"), ids::ctl::search::Available, ids::ctl::search::Add,
                         ids::ctl::search::Start, ids::ctl::search::Stop};
const Operation ScanOp{QStringLiteral("Scan Operation"), ids::ctl::scan::Available, ids::ctl::scan::Add,
                       ids::ctl::scan::Start, ids::ctl::scan::Stop};

QPushButton *buttonOf(QWidget *dialog, int id)
{
    return ui::FindControl<QPushButton>(dialog, id);
}

QString boxTexts(const WindowBoxRecorder &boxes)
{
    QStringList texts;
    for (const ui::MessageBoxRequest &box : boxes.boxes())
        texts << QString::fromStdString(box.caption + ": " + box.text + " (" + box.detail + ")");
    return texts.join(QStringLiteral(" | "));
}

// The simulator behind a stable device path, and the program's client on it.
struct ReopenRig {
    ReopenRig()
        : rig(searchAndScanReady())
        , device(dir.filePath(QStringLiteral("ttyUSB0")))
    {
        plugIn();
        rig.rx.SettingsLines = linesOf(settingsText(device.toStdString()));
        rig.rx.LoadCommSettings();
        rig.rx.channel.OpenPort();
        client.setUp();
        rig.settle();
    }
    // The device path names the simulator's line as it is now.
    void plugIn()
    {
        QFile::remove(device);
        QVERIFY(QFile::link(QString::fromStdString(rig.sim->ptyPath()), device));
    }
    QStringList sentSince(qsizetype from) const { return rig.sent().mid(from); }

    SimRig rig;
    QTemporaryDir dir;
    QString device;
    WindowBoxRecorder boxes;
    tarvexMDIClient client{rig.rx};
};

} // namespace

class TestReopen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void communications_reopensThePortAfterAFault_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QStringList>("started");  // what the second Start sends, in order
        QTest::addColumn<bool>("ok");               // OK in Setup, Communications, else Cancel
        const QStringList search{QStringLiteral("SP"), QStringLiteral("BQ0"), QStringLiteral("SRA"), QStringLiteral("SG")};
        const QStringList scan{QStringLiteral("XP"), QStringLiteral("MRA00"), QStringLiteral("MG")};
        QTest::addRow("search, line closed") << "search" << "closed" << search << true;
        QTest::addRow("search, silence") << "search" << "silence" << search << true;
        QTest::addRow("scan, line closed") << "scan" << "closed" << scan << true;
        QTest::addRow("scan, silence") << "scan" << "silence" << scan << true;
        // Cancel opens the port again too, with the settings unchanged.
        QTest::addRow("search, line closed, Cancel") << "search" << "closed" << search << false;
    }
    void communications_reopensThePortAfterAFault()
    {
        QFETCH(QString, operation);
        QFETCH(QString, fault);
        QFETCH(QStringList, started);
        QFETCH(bool, ok);
        const Operation &op = operation == QLatin1String("search") ? SearchOp : ScanOp;
        const int command = operation == QLatin1String("search") ? ids::cmd::SearchOperation : ids::cmd::ScanOperation;
        ReopenRig t;
        QVERIFY(t.rig.rx.channel.isOpen());
        QVERIFY(t.boxes.boxes().empty());

        // The operation starts, the fault comes, the user closes the dialog.
        bool faulted = false;
        bool pollAfterFault = true;
        bool pollAfterStop = true;
        bool startable = false;
        QStringList dialogs;
        QString portShown;
        ModalDriver driver([&](QDialog &dialog) {
            dialogs << dialog.windowTitle();
            if (dialog.windowTitle().contains(QLatin1String("Communications"))) {
                const QListWidgetItem *port = ui::FindControl<QListWidget>(&dialog, ids::ctl::comm::PortList)->currentItem();
                portShown = port ? port->text() : QString();
                if (!ok) {
                    dialog.reject();
                    return int(ui::idCancel);
                }
                dialog.accept();
                return int(ui::idOk);
            }
            if (dialog.windowTitle() != op.title)
                return int(ui::idCancel);
            dialog.show();
            ui::FindControl<QListWidget>(&dialog, op.available)->setCurrentRow(0);
            buttonOf(&dialog, op.add)->click();
            buttonOf(&dialog, op.start)->click();
            t.rig.settle();
            if (!faulted) {
                faulted = true;
                if (fault == QLatin1String("closed")) {
                    t.rig.sim->dropLineAfter(0, 0);
                } else {
                    rxsim::LineFaults quiet;
                    quiet.silentFrom = 0;
                    t.rig.sim->setFaults(quiet);
                }
                t.rig.settle(1500);  // ten poll ticks on the faulty line
                pollAfterFault = t.client.pollTimerRunning();
                // Closed as it is, without Stop.
                buttonOf(&dialog, ids::ctl::Cancel)->click();
                return int(ui::idCancel);
            }
            startable = t.client.pollTimerRunning();
            buttonOf(&dialog, op.stop)->click();
            t.rig.settle();
            pollAfterStop = t.client.pollTimerRunning();
            buttonOf(&dialog, ids::ctl::Cancel)->click();
            return int(ui::idCancel);
        });
        QVERIFY(t.client.commandTable().execute(command));
        QCOMPARE(pollAfterFault, fault != QLatin1String("closed"));
        QVERIFY(!t.client.pollTimerRunning());
        QCOMPARE(t.rig.rx.operation().mode(), OperationMode::None);
        QCOMPARE(t.rig.rx.operation().pollState(), PollState::Idle);
        const auto lostBoxes = t.boxes.boxes().size();
        QVERIFY2(lostBoxes == std::size_t(fault == QLatin1String("closed") ? 1 : 0),
                 qPrintable(boxTexts(t.boxes)));

        // The receiver is back: plugged in again on a new line, or talking again.
        if (fault == QLatin1String("closed")) {
            QVERIFY(!t.rig.sim->isRunning());
            QVERIFY(t.rig.sim->start());
            t.plugIn();
        } else {
            t.rig.sim->setFaults({});
        }

        // Setup, Communications, OK (or Cancel).
        QVERIFY(t.client.commandTable().execute(ids::cmd::Communications));
        QCOMPARE(dialogs.last(), QStringLiteral("ZELKAN Communications Settings"));
        QCOMPARE(portShown, t.device);
        QVERIFY(t.rig.rx.channel.isOpen());

        // The receiver answers a status refresh ...
        t.rig.sim->clearLog();
        t.rig.rx.setReceiverPane("");
        RefreshStatus(t.rig.rx, "");
        QVERIFY2(t.rig.sent().contains(QStringLiteral("RX")), qPrintable(t.rig.sent().join(u' ')));
        QVERIFY2(t.rig.rx.ReceiverPane().find('.') != std::string::npos, t.rig.rx.ReceiverPane().c_str());

        // ... and a new operation starts on it.
        t.rig.sim->clearLog();
        QVERIFY(t.client.commandTable().execute(command));
        QVERIFY(startable);
        QVERIFY(!pollAfterStop);
        QVERIFY(!t.client.pollTimerRunning());
        const QStringList sent = t.rig.sent();
        qsizetype at = 0;
        for (const QString &expected : started) {
            at = sent.indexOf(expected, at);
            QVERIFY2(at >= 0, qPrintable(expected + QStringLiteral(" not in: ") + sent.join(u' ')));
        }
        QCOMPARE(t.boxes.boxes().size(), lostBoxes);
    }
};

QTEST_MAIN(TestReopen)
#include "tst_reopen.moc"
