// What a new user meets first: windows that open on the screen and wide enough for
// their lines, hints that go away, tool-bar buttons that all show on every edge, help
// windows that close from the keyboard, message boxes as wide as their caption, and
// access keys on the settings dialogs. The screen is a small one (1024x600, with
// window frames), so that a window that does not fit shows it.
#include "app.h"
#include "boxrecorder.h"
#include "interaction.h"
#include "offlineprogram.h"
#include "desktop.h"
#include "documentmanager.h"
#include "expertmorviddialog.h"
#include "expertoptions.h"
#include "expertzelkandialog.h"
#include "files.h"
#include "mainwindow.h"
#include "helpviewer.h"
#include "helpwindows.h"
#include "ids.h"
#include "listview.h"
#include "mdiclient.h"
#include "listbox.h"
#include "powerdialog.h"
#include "powersaveoptions.h"
#include "prioritydialog.h"
#include "receiver.h"
#include "settingsfile.h"
#include "tunedialog.h"
#include "windowfit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <functional>
#include <memory>

namespace {

using Program = OfflineProgram;


// The tool bar's command buttons (not the text fields).
std::vector<QAction *> buttonActions(const QToolBar *bar)
{
    std::vector<QAction *> actions;
    const QList<QAction *> all = bar->actions();
    for (QAction *action : all) {
        // A button that found no room on the bar still has a visible action, so it stays in the
        // list and the caller can notice that its widget is hidden. Actions without a command id,
        // such as the panes, are left out.
        if (action->isVisible() && !action->isSeparator() && action->property("quorlinCommandId").isValid())
            actions.push_back(action);
    }
    return actions;
}

} // namespace

class TestFirstUse : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fitInside_data()
    {
        QTest::addColumn<QRect>("wanted");
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QRect>("expected");
        const QRect screen(0, 0, 1440, 900);
        QTest::addRow("inside stays") << QRect(100, 100, 720, 560) << screen << QRect(100, 100, 720, 560);
        // The lower edge would be at 355 + 560 = 915, 15 past the screen's 900, so the top moves
        // to 900 - 560 = 340. Across, 560 + 720 = 1280 fits within 1440 and x stays.
        QTest::addRow("bottom off the screen moves up") << QRect(560, 355, 720, 560) << screen
                                                        << QRect(560, 340, 720, 560);
        QTest::addRow("left of the screen moves right") << QRect(-50, 10, 300, 200) << screen
                                                        << QRect(0, 10, 300, 200);
        QTest::addRow("larger than the screen shrinks") << QRect(0, 0, 1600, 1000) << screen << QRect(0, 0, 1440, 900);
        // This screen begins at x = 1440, so a window at 1400 is 40 too far left, although that is
        // a valid place on the first screen. The limits are the given screen's own edges, not
        // zero.
        QTest::addRow("second screen") << QRect(1400, 0, 720, 560) << QRect(1440, 0, 1024, 768)
                                       << QRect(1440, 0, 720, 560);
    }

    void fitInside()
    {
        QFETCH(QRect, wanted);
        QFETCH(QRect, screen);
        QFETCH(QRect, expected);
        QCOMPARE(FitInside(wanted, screen), expected);
    }

    void frame_opensOnTheScreen()
    {
        Program program;
        program.frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(program.frame));
        QVERIFY2(AvailableGeometry().contains(program.frame->frameGeometry()), qPrintable(RectText(program.frame->frameGeometry())));
    }

    void help_opensOnTheScreenAndClosesFromTheKeyboard_data()
    {
        QTest::addColumn<QKeyCombination>("key");
        QTest::addRow("Escape") << QKeyCombination(Qt::Key_Escape);
        QTest::addRow("Ctrl+W") << QKeyCombination(Qt::ControlModifier, Qt::Key_W);
    }

    void help_opensOnTheScreenAndClosesFromTheKeyboard()
    {
        QFETCH(QKeyCombination, key);
        Program program;
        program.frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(program.frame));
        QVERIFY(program.frame->route(ids::cmd::HelpContents));
        HelpViewer *viewer = program.app->help().viewer("quorlin");
        QVERIFY(viewer && viewer->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(viewer));
        QVERIFY2(AvailableGeometry().contains(viewer->frameGeometry()), qPrintable(RectText(viewer->frameGeometry())));

        QTest::keyClick(viewer->browser(), key.key(), key.keyboardModifiers());
        QVERIFY(!viewer->isVisible());
        // Asked again, it comes back on the screen.
        QVERIFY(program.frame->route(ids::cmd::HelpContents));
        QVERIFY(viewer->isVisible());
        QVERIFY(AvailableGeometry().contains(viewer->frameGeometry()));
    }

    void hint_clearedWhenTheMenuClosesOnAChoice()
    {
        Program program;
        program.frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(program.frame));
        QAction *fileAction = program.frame->menuBar()->actions().first();
        QMenu *file = fileAction->menu();
        program.frame->menuBar()->setActiveAction(fileAction);
        QVERIFY(QTest::qWaitForWindowExposed(file));
        QAction *newItem = file->actions().first();
        file->setActiveAction(newItem);
        QTRY_COMPARE(program.frame->statusBar()->currentMessage(), QStringLiteral("Create a new file"));
        // Chosen: the kind chooser opens (and is cancelled) while the menu is still up.
        ui::ModalHandler previous = ui::setModalHandler([](QDialog &) { return int(ui::idCancel); });
        // The key is delivered synchronously: when this returns, the command has run and the
        // handler has answered the chooser, so the handler can be put back at once. Without it the
        // chooser would wait for a user.
        QTest::keyClick(file, Qt::Key_Return);
        ui::setModalHandler(std::move(previous));
        QTRY_VERIFY(!file->isVisible());
        // Compared without retrying: once the menu is hidden the hint must already be gone, not
        // fade out later.
        QCOMPARE(program.frame->statusBar()->currentMessage(), QString());
    }

    void hint_clearedWhenThePointerLeavesTheToolBar()
    {
        Program program;
        program.frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(program.frame));
        QToolBar *bar = program.frame->toolBar();
        program.frame->statusBar()->showMessage(QStringLiteral("Get a file from the radio"));
        // The event is sent by hand, so the test does not depend on where the real pointer is or
        // on a button having been hovered.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(bar, &leave);
        QCOMPARE(program.frame->statusBar()->currentMessage(), QString());
    }

    // A command whose dialog took the pointer away: its button never hears it leave.
    void hint_clearedAfterACommandThatOpenedADialog()
    {
        Program program;
        program.frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(program.frame));
        // Places the pointer over the middle of the frame, away from the tool bar, so that no
        // button there brings its hint back while the command runs.
        QCursor::setPos(program.frame->mapToGlobal(program.frame->rect().center()));
        QAction *about = program.frame->actionsFor(ids::cmd::About).front();
        program.frame->statusBar()->showMessage(about->statusTip());
        ui::ModalHandler previous = ui::setModalHandler([](QDialog &) { return int(ui::idOk); });
        about->trigger();
        ui::setModalHandler(std::move(previous));
        QCOMPARE(program.frame->statusBar()->currentMessage(), QString());
    }

    void toolBar_everyButtonShowsOnEveryEdge_data()
    {
        QTest::addColumn<QByteArray>("model");
        QTest::addColumn<int>("position");
        for (const char *model : {"ZELKAN", "MORVID"}) {
            // Position 0 is the top edge, 1 the left and 2 the right; with two models this makes
            // six rows.
            for (int position : {0, 1, 2})
                QTest::addRow("%s %s", model, position == 0 ? "top" : position == 1 ? "left" : "right")
                    << QByteArray(model) << position;
        }
    }

    void toolBar_everyButtonShowsOnEveryEdge()
    {
        QFETCH(QByteArray, model);
        QFETCH(int, position);
        Program program(model.constData());
        program.frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(program.frame));
        program.frame->setToolBarPosition(position);
        QToolBar *bar = program.frame->toolBar();
        QTRY_VERIFY(bar->isVisible());
        QApplication::processEvents();

        const std::vector<QAction *> buttons = buttonActions(bar);
        QVERIFY(buttons.size() >= 16);
        for (QAction *action : buttons) {
            QWidget *button = bar->widgetForAction(action);
            QVERIFY2(button && button->isVisible(),
                     qPrintable(action->text() + QStringLiteral(": bar %1, wants %2").arg(RectText(bar->geometry())).arg(bar->sizeHint().height())));
            QVERIFY2(bar->rect().contains(button->geometry()), qPrintable(action->text()));
        }
        const auto *extension = bar->findChild<QToolButton *>(QStringLiteral("qt_toolbar_ext_button"));
        QVERIFY(!extension || !extension->isVisible());
        QVERIFY2(AvailableGeometry().contains(program.frame->frameGeometry()), qPrintable(RectText(program.frame->frameGeometry())));

        // Upright, the bar is as narrow as a button; the receiver's fields stay in sight.
        if (position != 0)
            QVERIFY2(bar->width() < 3 * bar->iconSize().width(), qPrintable(QString::number(bar->width())));
        const QLabel *pane = program.frame->findChild<QLabel *>(position == 0 ? QStringLiteral("ReceiverPane")
                                                                               : QStringLiteral("statusReceiverPane"));
        QVERIFY(pane && pane->isVisible());
        QCOMPARE(pane->text(), program.frame->receiverPane()->text());
    }

    void document_opensWideEnoughForItsLines()
    {
        Program program;
        program.frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(program.frame));
        // A bank line that was not understood is kept whole behind "? ": longer than
        // the 70 characters a window opens with.
        const QString path = program.dir.filePath(QStringLiteral("wide.sch"));
        QVERIFY(writeFile(path, QByteArray(QByteArray("SRA SL0118000000 SU0136000000 ") + QByteArray(60, 'X') + "\n")));
        ListView *view = program.app->documents()->openFile(path);
        QVERIFY(view);
        const TODListBox &list = view->list();
        QVERIFY2(list.widestWidth() > list.sizeHint().width(), qPrintable(QString::fromStdString(view->lines().text(0))));
        const QMdiSubWindow *child = program.frame->client()->currentSubWindow();
        const QRect room = program.frame->client()->viewport()->rect();
        QVERIFY2(room.contains(child->geometry()), qPrintable(RectText(child->geometry())));
        QVERIFY2(list.viewport()->width() >= list.widestWidth(),
                 qPrintable(QStringLiteral("%1 of %2").arg(list.viewport()->width()).arg(list.widestWidth())));

        // Windows cascade; the later ones still open inside the client area.
        for (int i = 0; i < 12; ++i) {
            QVERIFY(program.app->documents()->openFile(path));
            const QMdiSubWindow *later = program.frame->client()->currentSubWindow();
            QVERIFY2(room.contains(later->geometry()), qPrintable(RectText(later->geometry())));
        }
    }

    void messageBox_atLeastAsWideAsItsCaption()
    {
        int width = 0;
        QTimer::singleShot(0, [&width] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                width = box->width();
                box->accept();
            }
        });
        const char *caption = "ERROR: Initial Values File";
        ui::MessageBox(ui::NoWindow, "Bad", caption);
        QVERIFY(width >= CaptionWidth(QString::fromLatin1(caption)));
    }

    void dialogs_everyLabelAndCheckBoxHasItsOwnAccessKey_data()
    {
        // The rows hold functions instead of dialogs, because the tune dialog needs the receiver
        // of a Program that exists only once the test body runs.
        QTest::addColumn<std::function<QDialog *(Receiver &)>>("make");
        // The records outlive the dialogs that edit them.
        static TuneSettings tune;
        static ExpertOptions expert;
        static PowerSaveOptions power;
        static int16_t interval = 5;
        QTest::addRow("tune") << std::function<QDialog *(Receiver &)>([](Receiver &rx) {
            return new tarvexTuneDlg(nullptr, tune, rx);
        });
        QTest::addRow("expert ZELKAN") << std::function<QDialog *(Receiver &)>([](Receiver &) {
            return new TExpertZELKANDialog(nullptr, {}, expert);
        });
        QTest::addRow("expert MORVID") << std::function<QDialog *(Receiver &)>([](Receiver &) {
            return new TExpertMORVIDDialog(nullptr, {}, expert);
        });
        QTest::addRow("power save") << std::function<QDialog *(Receiver &)>([](Receiver &) {
            return new TPowerDialog(nullptr, {}, power);
        });
        QTest::addRow("priority") << std::function<QDialog *(Receiver &)>([](Receiver &) {
            return new TPriorityDialog(nullptr, {}, interval);
        });
    }

    void dialogs_everyLabelAndCheckBoxHasItsOwnAccessKey()
    {
        QFETCH(std::function<QDialog *(Receiver &)>, make);
        Program program;
        std::unique_ptr<QDialog> dialog(make(program.app->rx()));
        QSet<QChar> keys;
        // Gives the letter after the first ampersand in lower case, so "E&xit" gives x and clashes
        // with "&X". Text without an ampersand, or with one at its very end, gives a null
        // character.
        auto keyOf = [](const QString &text) {
            const int at = text.indexOf(u'&');
            return at >= 0 && at + 1 < text.size() ? text.at(at + 1).toLower() : QChar();
        };
        const QList<QLabel *> labels = dialog->findChildren<QLabel *>();
        for (const QLabel *label : labels) {
            // Captions end in a colon; end labels and values are not reached by a key.
            if (!label->text().endsWith(u':'))
                continue;
            const QChar key = keyOf(label->text());
            // A label's ampersand does nothing unless the label has a buddy to pass the focus to,
            // so both are required.
            QVERIFY2(!key.isNull() && label->buddy(), qPrintable(label->text()));
            QVERIFY2(!keys.contains(key), qPrintable(label->text()));
            keys.insert(key);
        }
        // Check boxes go into the same set as the labels, so a letter used by one of each is
        // caught too. They take the focus themselves and need no buddy.
        const QList<QCheckBox *> boxes = dialog->findChildren<QCheckBox *>();
        for (const QCheckBox *box : boxes) {
            const QChar key = keyOf(box->text());
            QVERIFY2(!key.isNull(), qPrintable(box->text()));
            QVERIFY2(!keys.contains(key), qPrintable(box->text()));
            keys.insert(key);
        }
        // A dialog in which neither loop found anything would otherwise pass.
        QVERIFY(!keys.isEmpty());
    }
};

// Written out in place of QTEST_MAIN because the platform has to be set in the environment before
// QApplication is constructed, which is when Qt picks it. The folder is declared first, so the
// configuration file outlives the application.
int main(int argc, char **argv)
{
    // A small screen whose windows have frames, like a laptop under a window manager.
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screen.json"));
    if (!writeFile(config, R"({"windowFrameMargins": true, "screens": [{"name": "small", "x": 0, "y": 0,
                              "width": 1024, "height": 600, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})"))
        return 1;
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
    QApplication app(argc, argv);
    TestFirstUse test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_firstuse.moc"
