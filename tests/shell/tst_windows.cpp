// The windows around the work: F1 in every window with a help page, the hit log and
// the spectrum reachable while a search or scan dialog runs and kept on the screen
// beside it, the Window menu's list of documents and their names, the notice beside
// the abort window, and text fields wide enough for their text. On a small screen
// whose windows have frames (1024x600), where a window that does not fit shows it.
#include "app.h"
#include "boxrecorder.h"
#include "modaldriver.h"
#include "offlineprogram.h"
#include "canceldialog.h"
#include "desktop.h"
#include "documentmanager.h"
#include "expertoptions.h"
#include "expertzelkandialog.h"
#include "files.h"
#include "mainwindow.h"
#include "hitlogwindow.h"
#include "ids.h"
#include "inputdialog.h"
#include "interaction.h"
#include "listview.h"
#include "mdiclient.h"
#include "listbox.h"
#include "menus.h"
#include "powerdialog.h"
#include "powersaveoptions.h"
#include "prioritydialog.h"
#include "progressdialogs.h"
#include "receiver.h"
#include "receivercontrol.h"
#include "scandialog.h"
#include "searchdialog.h"
#include "spectrumwnd.h"
#include "tunedialog.h"
#include "windowfit.h"
#include "zelkansettingsdialog.h"

#include <QApplication>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <memory>

namespace {

using Program = OfflineProgram;

// Records the help requests instead of showing them.
struct HelpRecorder {
    HelpRecorder()
        : previous(ui::setHelpHandler([this](const ui::HelpRequest &request) {
            requests.push_back(request);
            return true;
        }))
    {
    }
    ~HelpRecorder() { ui::setHelpHandler(std::move(previous)); }
    std::vector<int> contexts() const
    {
        std::vector<int> out;
        for (const ui::HelpRequest &request : requests)
            out.push_back(request.context);
        return out;
    }
    std::vector<ui::HelpRequest> requests;
    ui::HelpHandler previous;
};


// A click that comes as the window system's would: a window blocked by a modal one
// never sees it.
void systemClick(QWidget *widget)
{
    QWidget *top = widget->window();
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      widget->mapTo(top, widget->rect().center()));
}

QPushButton *button(const QWidget *root, int id)
{
    return ui::FindControl<QPushButton>(root, id);
}

// Runs the operation command with its dialog really modal; `inside` runs while it is
// up, then the dialog is closed.
void runModal(Program &program, int command, const std::function<void(QDialog &)> &inside)
{
    ModalDriver driver([&inside](QDialog &dialog) {
        QTimer::singleShot(0, &dialog, [&dialog, &inside] {
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            inside(dialog);
            dialog.reject();
        });
        return dialog.exec() == QDialog::Accepted ? int(ui::idOk) : int(ui::idCancel);
    });
    QVERIFY(program.frame->route(command));
}

using WindowMaker = std::function<QWidget *(Program &)>;

} // namespace

class TestWindows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void f1_opensTheWindowsHelpAsItsHelpButtonDoes_data()
    {
        QTest::addColumn<WindowMaker>("make");
        QTest::addColumn<int>("context");
        // The records outlive the dialogs that edit them.
        static TuneSettings tune;
        static ExpertOptions expert;
        static PowerSaveOptions power;
        static int16_t interval = 5;
        static CommSettings comm;
        static std::string input;
        QTest::addRow("tune") << WindowMaker([](Program &p) {
            return new tarvexTuneDlg(p.frame, tune, p.app->rx());
        }) << int(ids::dlg::Tune);
        QTest::addRow("communications") << WindowMaker([](Program &p) {
            return new ZELKANSettingsDlg(p.frame, comm, {});
        }) << int(ids::dlg::CommZelkan);
        QTest::addRow("expert options") << WindowMaker([](Program &p) {
            return new TExpertZELKANDialog(p.frame, "Search Expert Options", expert);
        }) << int(ids::dlg::ExpertZelkan);
        QTest::addRow("power save") << WindowMaker([](Program &p) {
            return new TPowerDialog(p.frame, {}, power);
        }) << int(ids::dlg::Power);
        QTest::addRow("priority") << WindowMaker([](Program &p) {
            return new TPriorityDialog(p.frame, {}, interval);
        }) << int(ids::dlg::Priority);
        QTest::addRow("input") << WindowMaker([](Program &p) {
            return new TInputDialog(p.frame, "Input", "Text:", input, 40);
        }) << int(ids::dlg::Input);
        QTest::addRow("abort") << WindowMaker([](Program &p) {
            return new TCancelDlg(p.frame, "Click on cancel to abort...", p.app->rx());
        }) << int(ids::dlg::Cancel);
        QTest::addRow("search") << WindowMaker([](Program &p) {
            return new TSearchDialog(p.frame, p.app->rx(), *p.client(), nullptr);
        }) << int(ids::dlg::Search);
        QTest::addRow("scan") << WindowMaker([](Program &p) {
            return new TScanDialog(p.frame, p.app->rx(), nullptr, *p.client());
        }) << int(ids::dlg::Scan);
        QTest::addRow("spectrum, no Help button") << WindowMaker([](Program &p) {
            return new TSpectrumWnd(p.frame, 1, 192, 500, rmZELKAN);
        }) << int(ids::help::Spectrum);
        QTest::addRow("hit log, no Help button") << WindowMaker([](Program &p) {
            return new HitLogWindow(p.client()->hitLog(), p.app->rx(), nullptr, p.frame);
        }) << int(ids::cmd::HitLog);
    }

    void f1_opensTheWindowsHelpAsItsHelpButtonDoes()
    {
        QFETCH(WindowMaker, make);
        QFETCH(int, context);
        Program program;
        program.frame->show();
        HelpRecorder help;
        std::unique_ptr<QWidget> window(make(program));
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // From the window and from whatever control has the keyboard in it.
        QTest::keyClick(window.get(), Qt::Key_F1);
        QWidget *inner = window->focusWidget() ? window->focusWidget() : window.get();
        QTest::keyClick(inner, Qt::Key_F1);
        QCOMPARE(help.contexts(), (std::vector<int>{context, context}));
        QCOMPARE(help.requests.front().owner, window.get());
        QCOMPARE(help.requests.front().file, std::string("quorlin.hlp"));
        // Its Help button asks the same.
        if (QPushButton *helpButton = button(window.get(), ids::ctl::Help)) {
            helpButton->click();
            QCOMPARE(help.contexts().back(), context);
        }
    }

    void f1_inTheMainWindowStillOpensTheContentsOnce()
    {
        Program program;
        program.frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(program.frame));
        HelpRecorder help;
        QTest::keyClick(program.frame, Qt::Key_F1);
        QCOMPARE(help.contexts(), std::vector<int>{0});
    }

    void f1_inAnOperationDialogRunningModallyOpensItsPage_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("context");
        QTest::addRow("search") << int(ids::cmd::SearchOperation) << int(ids::dlg::Search);
        QTest::addRow("scan") << int(ids::cmd::ScanOperation) << int(ids::dlg::Scan);
    }

    void f1_inAnOperationDialogRunningModallyOpensItsPage()
    {
        QFETCH(int, command);
        QFETCH(int, context);
        Program program;
        program.frame->show();
        HelpRecorder help;
        runModal(program, command, [](QDialog &dialog) {
            QTest::keyClick(dialog.windowHandle(), Qt::Key_F1);
        });
        QCOMPARE(help.contexts(), std::vector<int>{context});
    }

    void hitLog_reachableWhileTheOperationDialogRuns_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("hitLogButton");
        QTest::addColumn<bool>("openedBefore");
        QTest::addRow("search, from its button") << int(ids::cmd::SearchOperation) << int(ids::ctl::search::HitLog) << false;
        QTest::addRow("scan, from its button") << int(ids::cmd::ScanOperation) << int(ids::ctl::scan::HitLog) << false;
        QTest::addRow("search, opened before") << int(ids::cmd::SearchOperation) << int(ids::ctl::search::HitLog) << true;
        QTest::addRow("scan, opened before") << int(ids::cmd::ScanOperation) << int(ids::ctl::scan::HitLog) << true;
    }

    void hitLog_reachableWhileTheOperationDialogRuns()
    {
        QFETCH(int, command);
        QFETCH(int, hitLogButton);
        QFETCH(bool, openedBefore);
        Program program;
        program.frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(program.frame));
        if (openedBefore)
            QVERIFY(program.frame->route(ids::cmd::HitLog));
        bool inside = false;
        runModal(program, command, [&](QDialog &dialog) {
            inside = true;
            QVERIFY(QApplication::activeModalWidget() == &dialog);
            QPushButton *open = button(&dialog, hitLogButton);
            QVERIFY(open);
            QCOMPARE(open->text(), QStringLiteral("Hit Log..."));
            QVERIFY(open->isEnabled());
            open->click();
            HitLogWindow *log = program.client()->hitLogWindow();
            QVERIFY(log && log->isVisible());
            QVERIFY(QTest::qWaitForWindowExposed(log));
            // Above the dialog, and the keyboard in its table.
            QCOMPARE(log->windowHandle()->transientParent(), dialog.windowHandle());
            QTRY_COMPARE(QGuiApplication::focusWindow(), log->windowHandle());
            QCOMPARE(QApplication::focusWidget(), log->table());
            // On the screen whole.
            QVERIFY2(AvailableGeometry().contains(log->frameGeometry()), qPrintable(RectText(log->frameGeometry())));
            // The pointer reaches it: its Close hides it.
            const QList<QPushButton *> buttons = log->findChildren<QPushButton *>();
            QPushButton *close = nullptr;
            for (QPushButton *candidate : buttons) {
                if (candidate->text() == QStringLiteral("&Close"))
                    close = candidate;
            }
            QVERIFY(close);
            systemClick(close);
            QTRY_VERIFY(!log->isVisible());
            // And "Hit Log..." brings it back.
            open->click();
            QVERIFY(log->isVisible());
        });
        QVERIFY(inside);
        // The dialog is gone: the window belongs to the main window again.
        HitLogWindow *log = program.client()->hitLogWindow();
        QCOMPARE(log->windowHandle()->transientParent(), program.frame->windowHandle());
    }

    void hitLog_blockedWithoutItsOwnerBeingTheDialog()
    {
        // The fixture's own check: a window of the main window is locked out by the
        // modal dialog, so the test above sees what it claims.
        Program program;
        program.frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(program.frame));
        auto *other = new QPushButton(QStringLiteral("Other"), program.frame);
        other->setWindowFlags(Qt::Dialog);
        bool clicked = false;
        connect(other, &QPushButton::clicked, this, [&clicked] { clicked = true; });
        other->show();
        QVERIFY(QTest::qWaitForWindowExposed(other));
        runModal(program, ids::cmd::ScanOperation, [&](QDialog &) { systemClick(other); });
        QVERIFY(!clicked);
        systemClick(other);
        QVERIFY(clicked);
    }

    void spectrum_opensBesideTheSearchDialogAndStaysAboveIt()
    {
        Program program;
        program.frame->show();
        runModal(program, ids::cmd::SearchOperation, [&](QDialog &dialog) {
            auto *search = qobject_cast<TSearchDialog *>(&dialog);
            QVERIFY(search);
            button(search, ids::ctl::search::Spectrum)->click();
            TSpectrumWnd *spectrum = search->spectrum();
            QVERIFY(spectrum && spectrum->isVisible());
            QVERIFY(QTest::qWaitForWindowExposed(spectrum));
            QCOMPARE(spectrum->windowHandle()->transientParent(), dialog.windowHandle());
            const QRect both = AvailableGeometry();
            QVERIFY2(both.contains(spectrum->frameGeometry()), qPrintable(RectText(spectrum->frameGeometry())));
            QVERIFY2(both.contains(dialog.frameGeometry()), qPrintable(RectText(dialog.frameGeometry())));
            // The bank lists' upper part and the buttons stay in sight: at most the
            // dialog's foot lies under it on a screen too small for both.
            const QRect dialogFrame = dialog.frameGeometry();
            const QRect covered = dialogFrame.intersected(spectrum->frameGeometry());
            QVERIFY2(covered.isEmpty() || covered.height() < dialogFrame.height() / 4,
                     qPrintable(RectText(covered)));
            QVERIFY(covered.isEmpty() || covered.bottom() == dialogFrame.bottom());
            // Usable while the dialog is modal.
            spectrum->activateWindow();
            QTRY_COMPARE(QGuiApplication::focusWindow(), spectrum->windowHandle());
        });
    }

    void arrangeBeside_data()
    {
        QTest::addColumn<QRect>("owner");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QRect>("expectedOwner");
        QTest::addColumn<QRect>("expectedWindow");
        const QRect wide(0, 0, 1920, 1080);
        const QRect laptop(0, 0, 1366, 768);
        const QRect small(0, 0, 1024, 600);
        const QSize spectrum(528, 336);
        QTest::addRow("room on the right") << QRect(100, 100, 881, 335) << spectrum << wide << QRect(100, 100, 881, 335)
                                           << QRect(989, 100, 528, 336);
        QTest::addRow("room on the left only") << QRect(900, 100, 881, 335) << spectrum << wide
                                               << QRect(900, 100, 881, 335) << QRect(364, 100, 528, 336);
        QTest::addRow("1366x768: the dialog moves up, the spectrum below")
            << QRect(243, 216, 881, 335) << spectrum << laptop << QRect(243, 44, 881, 335)
            << QRect(243, 387, 528, 336);
        QTest::addRow("1024x600: the spectrum covers the dialog's foot")
            << QRect(71, 132, 881, 335) << spectrum << small << QRect(71, 0, 881, 335) << QRect(71, 264, 528, 336);
    }

    void arrangeBeside()
    {
        QFETCH(QRect, owner);
        QFETCH(QSize, size);
        QFETCH(QRect, screen);
        QFETCH(QRect, expectedOwner);
        QFETCH(QRect, expectedWindow);
        const BesidePlaces places = ArrangeBeside(owner, size, screen);
        QCOMPARE(places.owner, expectedOwner);
        QCOMPARE(places.window, expectedWindow);
    }

    void windowMenu_listsTheDocumentsNumberedWithTheActiveChecked()
    {
        Program program;
        program.frame->show();
        DocumentManager *docs = program.app->documents();
        ListView *first = docs->newDocument(dkMemory);
        ListView *second = docs->newDocument(dkMemory);
        ListView *third = docs->newDocument(dkSearch);
        QVERIFY(first && second && third);
        QMenu *menu = program.frame->windowMenu();
        QVERIFY(menu);
        const auto listed = [menu] {
            QStringList entries;
            const QList<QAction *> actions = menu->actions();
            bool after = false;
            for (QAction *action : actions) {
                if (action->isSeparator()) {
                    after = true;
                    entries.clear();
                    continue;
                }
                if (after)
                    entries << (action->isChecked() ? QStringLiteral("* ") : QStringLiteral("  ")) + action->text();
            }
            return entries;
        };
        Q_EMIT menu->aboutToShow();
        QCOMPARE(listed(), (QStringList{QStringLiteral("  &1 Memory file: Untitled"),
                                        QStringLiteral("  &2 Memory file: Untitled 2"),
                                        QStringLiteral("* &3 Search file: Untitled 3")}));
        // Choosing an entry activates its window.
        const QList<QAction *> actions = menu->actions();
        actions.at(actions.size() - 3)->trigger();
        QCOMPARE(docs->activeView(), first);
        Q_EMIT menu->aboutToShow();
        QCOMPARE(listed().constFirst(), QStringLiteral("* &1 Memory file: Untitled"));
        // The name of a closed document is free again; the list follows the close.
        second->discardChanges();
        QVERIFY(docs->close(second));
        Q_EMIT menu->aboutToShow();
        QCOMPARE(listed().size(), 2);
        QCOMPARE(docs->newDocument(dkPass)->documentTitle(), QStringLiteral("Untitled 2"));
        // Without documents the menu ends with its own items.
        for (ListView *view : docs->views())
            view->discardChanges();
        QVERIFY(docs->closeAll());
        Q_EMIT menu->aboutToShow();
        QVERIFY(!menu->actions().constLast()->isSeparator());
        QCOMPARE(menu->actions().constLast()->property("quorlinCommandId").toInt(), int(ids::cmd::LoadDesktop));
    }

    void exitQuestions_nameEachUntitledDocument()
    {
        Program program;
        program.frame->show();
        DocumentManager *docs = program.app->documents();
        for (int i = 0; i < 2; ++i) {
            ListView *view = docs->newDocument(dkMemory);
            docs->editView(view, [view] { view->lines().setText(0, view->lines().text(0) + "x"); });
            QVERIFY(view->isDirty());
        }
        program.boxes.clear();
        program.boxes.answer(ui::idNo);
        program.boxes.answer(ui::idCancel);
        QVERIFY(!docs->canClose());
        const std::vector<std::string> texts = program.boxes.texts();
        QCOMPARE(texts.size(), std::size_t(2));
        QVERIFY2(texts[0].find("The document Untitled has") != std::string::npos, texts[0].c_str());
        QVERIFY2(texts[1].find("The document Untitled 2 has") != std::string::npos, texts[1].c_str());
    }

    void untitledName_data()
    {
        QTest::addColumn<QStringList>("open");
        QTest::addColumn<QString>("expected");
        QTest::addRow("none open") << QStringList{} << QStringLiteral("Untitled");
        QTest::addRow("files only") << QStringList{QStringLiteral("a.mem")} << QStringLiteral("Untitled");
        QTest::addRow("one untitled") << QStringList{QStringLiteral("Untitled")} << QStringLiteral("Untitled 2");
        QTest::addRow("the lowest free number")
            << QStringList{QStringLiteral("Untitled"), QStringLiteral("Untitled 3")} << QStringLiteral("Untitled 2");
        QTest::addRow("first closed") << QStringList{QStringLiteral("Untitled 2")} << QStringLiteral("Untitled");
    }

    void untitledName()
    {
        QFETCH(QStringList, open);
        QFETCH(QString, expected);
        QCOMPARE(UntitledName(std::vector<QString>(open.begin(), open.end())), expected);
    }

    void windowListText_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("expected");
        QTest::addRow("first") << 1 << QStringLiteral("Memory file: a.mem") << QStringLiteral("&1 Memory file: a.mem");
        QTest::addRow("tenth has no key") << 10 << QStringLiteral("Memory file: b.mem")
                                          << QStringLiteral("10 Memory file: b.mem");
        QTest::addRow("ampersand kept") << 2 << QStringLiteral("Memory file: R&D.mem")
                                        << QStringLiteral("&2 Memory file: R&&D.mem");
    }

    void windowListText()
    {
        QFETCH(int, number);
        QFETCH(QString, title);
        QFETCH(QString, expected);
        QCOMPARE(QString::fromStdString(WindowListText(number, title.toStdString())), expected);
    }

    void sendNotice_leavesTheAbortWindowsBarAndCancelInSight_data()
    {
        QTest::addColumn<bool>("atTheFoot");
        QTest::addRow("owner in the middle") << false;
        QTest::addRow("owner at the foot of the screen") << true;
    }

    void sendNotice_leavesTheAbortWindowsBarAndCancelInSight()
    {
        QFETCH(bool, atTheFoot);
        Program program;
        program.frame->resize(400, 200);
        program.frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(program.frame));
        if (atTheFoot)
            program.frame->move(program.frame->x(), AvailableGeometry().bottom() - program.frame->frameGeometry().height());
        ProgressDialogs windows(program.frame, program.app->rx());
        // As a memory Send runs them: the abort window, the notice, then the reports.
        windows.showCancel("Click on cancel to abort...");
        windows.showNotice("Clearing memories then sending data...");
        windows.showProgress("Clearing bank A (1 of 20)", 0, 20);
        TCancelDlg *abort = windows.cancelDialog();
        TSimpleDlg *notice = windows.noticeDialog();
        QVERIFY(QTest::qWaitForWindowExposed(abort));
        QVERIFY(QTest::qWaitForWindowExposed(notice));
        auto *bar = abort->findChild<QProgressBar *>();
        QTRY_VERIFY(bar->isVisible());
        QTest::qWait(50);
        const QRect noticeFrame = notice->frameGeometry();
        for (QWidget *part : {static_cast<QWidget *>(bar), static_cast<QWidget *>(button(abort, ids::ctl::Cancel)),
                              ui::FindControlWidget(abort, ids::ctl::cancel::Text)}) {
            const QRect onScreen(part->mapToGlobal(QPoint(0, 0)), part->size());
            QVERIFY2(!onScreen.intersects(noticeFrame),
                     qPrintable(RectText(onScreen) + QStringLiteral(" under ") + RectText(noticeFrame)));
        }
        QVERIFY2(!abort->frameGeometry().intersects(noticeFrame), qPrintable(RectText(abort->frameGeometry())));
        QVERIFY2(AvailableGeometry().contains(noticeFrame), qPrintable(RectText(noticeFrame)));
    }

    void toolBar_receiverFieldShowsTheNoReplyTextWhole()
    {
        Program program;
        program.frame->show();
        program.app->rx().setReceiverPane(std::string(NoReplyPane));
        QLabel *pane = program.frame->receiverPane();
        QCOMPARE(pane->text(), QString::fromLatin1(NoReplyPane.data(), int(NoReplyPane.size())));
        QVERIFY2(pane->fontMetrics().horizontalAdvance(pane->text()) <= pane->contentsRect().width() - 2 * pane->margin(),
                 qPrintable(QString::number(pane->contentsRect().width())));
    }
};

int main(int argc, char **argv)
{
    // A small screen whose windows have frames, like a netbook under a window manager.
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screen.json"));
    if (!writeFile(config, R"({"windowFrameMargins": true, "screens": [{"name": "small", "x": 0, "y": 0,
                              "width": 1024, "height": 600, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})"))
        return 1;
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
    QApplication app(argc, argv);
    TestWindows test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_windows.moc"
