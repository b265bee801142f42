// Cancel during a memory Send, once the receiver's banks are being cleared: the user
// is asked, told what the receiver now holds, and the document stays as it was. And
// the abort window of a transfer says how far it is.
#include "getall.h"
#include "ids.h"
#include "interaction.h"
#include "memorytransfer.h"
#include "progressdialogs.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTest>

namespace {

int usedChannels(const rxsim::State &s)
{
    return int(std::count_if(s.channels.begin(), s.channels.end(), [](const auto &c) { return c.used; }));
}

// Returns null while no abort window is visible, which the polling below and the final check both
// rely on.
TCancelDlg *abortWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<TCancelDlg *>(w); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

} // namespace

class TestSendCancel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void memorySend_cancelAsksAndTellsWhatTheReceiverHolds_data()
    {
        QTest::addColumn<int>("cancelAt");  // commands logged when Cancel is clicked
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("told");
        // "MR", then BN and MQ%% for ten banks: 21 commands before the first channel.
        QTest::addRow("while clearing, stop") << 5 << int(ui::idYes) << "No channel is written yet: banks 0 to 1 are cleared";
        QTest::addRow("while writing, stop") << 60 << int(ui::idYes) << "channels up to";
        QTest::addRow("while writing, go on") << 60 << int(ui::idNo) << QString();
    }
    void memorySend_cancelAsksAndTellsWhatTheReceiverHolds()
    {
        QFETCH(int, cancelAt);
        QFETCH(int, answer);
        QFETCH(QString, told);
        DocRig d(rxsim::Model::Morvid);
        QVERIFY(d.rig.started);
        d.rig.sim->fillDemo(9);
        const rxsim::State filled = d.rig.sim->state();
        QVERIFY(MemoryGet(d.lines, d.state, d.rig.rx, &d.boxes, nullptr));
        const std::vector<std::string> document = d.lines.lines();
        d.state.DirtyFlag = 0;
        d.rig.rx.channel.setTimeScale(0.05);
        d.boxes.clear();
        d.rig.sim->clearLog();
        d.boxes.answer(ui::idYes);  // the confirmation
        d.boxes.answer(answer);     // stop now?
        CancelAfter cancel(d, std::size_t(cancelAt));

        QVERIFY(MemorySend(d.lines, d.state, d.rig.rx, &d.boxes, nullptr));

        QCOMPARE(d.lines.lines(), document);
        QCOMPARE(d.state.DirtyFlag, int16_t(0));
        const auto &boxes = d.boxes.boxes();
        QVERIFY(boxes.size() >= 2);
        QVERIFY2(boxes[1].text.find("Stop sending now?") == 0, boxes[1].text.c_str());
        QCOMPARE(boxes[1].buttons, ui::mbYesNo);
        const rxsim::State now = d.rig.sim->state();
        if (told.isEmpty()) {
            QCOMPARE(boxes.size(), std::size_t(2));
            QVERIFY(now.channels == filled.channels);
            return;
        }
        QCOMPARE(boxes.size(), std::size_t(3));
        const std::string &report = boxes[2].text;
        QVERIFY2(QString::fromStdString(report).contains(told), report.c_str());
        QVERIFY2(report.find("Send to RX again") != std::string::npos, report.c_str());
        // The count told is what the receiver holds.
        if (cancelAt > 21)
            QVERIFY2(report.find(std::to_string(usedChannels(now)) + " channels up to ") != std::string::npos,
                     report.c_str());
        QVERIFY(usedChannels(now) < usedChannels(filled));
    }

    void abortWindow_showsHowFarTheTransferIs()
    {
        DocRig d(rxsim::Model::Morvid);
        QVERIFY(d.rig.started);
        d.rig.sim->fillDemo(2);
        QWidget owner;
        ProgressDialogs windows(&owner, d.rig.rx);
        QStringList seen;
        int barAt = -1, barOf = -1;
        QTimer look;
        QObject::connect(&look, &QTimer::timeout, [&] {
            TCancelDlg *dialog = abortWindow();
            if (!dialog)
                return;
            const auto *text = ui::FindControl<QLabel>(dialog, ids::ctl::cancel::Progress);
            const auto *bar = dialog->findChild<QProgressBar *>();
            if (text && text->isVisible() && (seen.isEmpty() || seen.back() != text->text()))
                seen << text->text();
            if (bar) {
                barAt = bar->value();
                barOf = bar->maximum();
            }
        });
        look.start(5);
        QVERIFY(MemoryGet(d.lines, d.state, d.rig.rx, &d.boxes, &windows));
        look.stop();
        QVERIFY(seen.size() > 3);
        QVERIFY2(seen.first().startsWith(QLatin1String("Channel ")), qPrintable(seen.first()));
        QVERIFY2(seen.last().endsWith(QLatin1String(" of 500")), qPrintable(seen.last()));
        QCOMPARE(barOf, 500);
        QVERIFY(barAt > 0);
        QVERIFY(!abortWindow());
    }
};

// The abort window is a real widget and needs a QApplication, which the guiless main does not
// create.
QTEST_MAIN(TestSendCancel)
#include "tst_sendcancel.moc"
