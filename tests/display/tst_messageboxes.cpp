// The windows' message boxes as the logic's Questions: owned by the window that handed
// them, the request shown as it was asked, the button pressed as the answer; the tests'
// hook in front of the real box.
#include "interaction.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <vector>

namespace {

// Presses `button` of the box that opens next, once it shows, and notes what it showed.
struct Seen {
    QWidget *parent = nullptr;
    QString title, text, detail;
    QMessageBox::StandardButtons buttons;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

void pressWhenShown(QMessageBox::StandardButton button, Seen &seen)
{
    QTimer::singleShot(0, [button, &seen] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen = {box->parentWidget(), box->windowTitle(), box->text(), box->informativeText(),
                box->standardButtons(), box->icon()};
        box->button(button)->click();
    });
}

} // namespace

class TestMessageBoxes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void realBox_ownedByTheWindowShowsTheRequestAndAnswersTheButton_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("press");
        QTest::addColumn<int>("answer");
        QTest::addRow("OK") << int(ui::mbOk) << int(QMessageBox::Ok) << int(ui::idOk);
        QTest::addRow("OK Cancel: Cancel") << int(ui::mbOkCancel) << int(QMessageBox::Cancel) << int(ui::idCancel);
        QTest::addRow("Yes No: Yes") << int(ui::mbYesNo) << int(QMessageBox::Yes) << int(ui::idYes);
        QTest::addRow("Yes No: No") << int(ui::mbYesNo) << int(QMessageBox::No) << int(ui::idNo);
        QTest::addRow("Yes No Cancel: Cancel") << int(ui::mbYesNoCancel) << int(QMessageBox::Cancel)
                                               << int(ui::idCancel);
    }
    void realBox_ownedByTheWindowShowsTheRequestAndAnswersTheButton()
    {
        QFETCH(int, buttons);
        QFETCH(int, press);
        QFETCH(int, answer);
        QWidget window;
        window.show();
        ui::WindowQuestions questions(&window);
        Seen seen;
        pressWhenShown(QMessageBox::StandardButton(press), seen);
        QCOMPARE(ui::MessageBox(&questions, "Erase all banks?", "Scan|Delete Bank", ui::Buttons(buttons),
                                ui::iconStop, "EIO"),
                 answer);
        QCOMPARE(seen.parent, &window);
        QCOMPARE(seen.title, QStringLiteral("Scan|Delete Bank"));
        QCOMPARE(seen.text, QStringLiteral("Erase all banks?"));
        QCOMPARE(seen.detail, QStringLiteral("EIO"));
        QCOMPARE(seen.icon, QMessageBox::Critical);
        const QMessageBox::StandardButtons shown[] = {QMessageBox::Ok, QMessageBox::Ok | QMessageBox::Cancel,
                                                      QMessageBox::Yes | QMessageBox::No,
                                                      QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel};
        QCOMPARE(seen.buttons, shown[buttons]);
    }

    // Two windows, each with its boxes: a question asked through one belongs to that
    // window; once a window is gone, its boxes belong to no window.
    void hook_getsEachBoxWithItsWindowUntilItIsRemoved()
    {
        std::vector<ui::WindowBoxRequest> seen;
        ui::MessageBoxHandler previous = ui::setMessageBoxHandler([&seen](const ui::WindowBoxRequest &request) {
            seen.push_back(request);
            return int(ui::idNo);
        });
        QWidget first;
        auto second = std::make_unique<QWidget>();
        const QWidget *secondWindow = second.get();
        ui::WindowQuestions firstBoxes(&first);
        ui::WindowQuestions secondBoxes(second.get());
        QCOMPARE(ui::MessageBox(&secondBoxes, "Stop sending now?", "Send", ui::mbYesNo), int(ui::idNo));
        QCOMPARE(ui::MessageBox(&firstBoxes, "Erase?", "Delete", ui::mbYesNo), int(ui::idNo));
        QCOMPARE(ui::MessageBox(&first, "Select a hit first.", "Hit log"), int(ui::idNo));
        second.reset();
        ui::MessageBox(&secondBoxes, "Lost", "ERROR: Serial Port");
        QCOMPARE(seen.size(), std::size_t(4));
        QCOMPARE(seen[0].owner, secondWindow);
        QCOMPARE(seen[0].buttons, ui::mbYesNo);
        QCOMPARE(seen[1].owner, &first);
        QCOMPARE(seen[1].text, std::string("Erase?"));
        QCOMPARE(seen[2].owner, &first);
        QCOMPARE(seen[3].owner, static_cast<QWidget *>(nullptr));

        ui::setMessageBoxHandler(std::move(previous));
        Seen shown;
        pressWhenShown(QMessageBox::Yes, shown);
        QCOMPARE(ui::MessageBox(&firstBoxes, "Erase?", "Delete", ui::mbYesNo), int(ui::idYes));
        QCOMPARE(seen.size(), std::size_t(4));
        QCOMPARE(shown.parent, &first);
    }
};

QTEST_MAIN(TestMessageBoxes)
#include "tst_messageboxes.moc"
