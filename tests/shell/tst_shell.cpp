// The application shell: menus and tool bar of both models, routing and enabling,
// hints, accelerators, dropped files, help, the About box, the tune dialog, start-up
// and shutdown; and the client's receiver start-up and "EX" against the simulator.
#include "aboutdialog.h"
#include "app.h"
#include "windowboxrecorder.h"
#include "documentlines.h"
#include "modaldriver.h"
#include "desktop.h"
#include "documentmanager.h"
#include "dropregistry.h"
#include "files.h"
#include "mainwindow.h"
#include "helplibrary.h"
#include "helpviewer.h"
#include "helpwindows.h"
#include "ids.h"
#include "columns.h"
#include "linestore.h"
#include "listview.h"
#include "mdiclient.h"
#include "memorychannel.h"
#include "memorytransfer.h"
#include "listbox.h"
#include "pdftext.h"
#include "receiver.h"
#include "receivercontrol.h"
#include "tunechecks.h"
#include "tune.h"
#include "tunedialog.h"
#include "versioninfo.h"
#include "viewstate.h"

#include "simrig.h"
#include "simulator.h"

#include <random>

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFileInfo>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>

#include <memory>

namespace {

// Port 0 and the steps and modes the tune dialog offers.
SettingsTextOptions baseSettings()
{
    SettingsTextOptions options;
    options.port = 0;
    options.zelkan.lists =
        stepAndModeLines({"0.05", "5", "6.25", "12.5", "50"}, {"WFM", "NFM", " AM", "USB", "LSB", " CW"});
    options.morvid.lists = stepAndModeLines({"5", "12.5"}, {"WFM", "NFM", " AM"});
    return options;
}
const std::string BaseSettingsText = settingsText(baseSettings());
const char *const BaseSettings = BaseSettingsText.c_str();

// A program without a receiver: settings in a temporary folder, port 0.
struct Shell {
    // Without a receiver the waits only cost time: they are shortened.
    explicit Shell(const char *model = "ZELKAN", std::string settings = BaseSettings, double timeScale = 0.02)
    {
        iniPath = dir.filePath(QStringLiteral("quorlin.ini"));
        QVERIFY(writeFile(iniPath, settings));
        app = std::make_unique<tarvexApp>(iniPath.toStdString());
        app->rx().channel.setTimeScale(timeScale);
        app->chooseModel({model});
        frame = app->createMainWindow();
        // Closing the frame writes the desktop file: here, not in the test's folder.
        app->desktop().setFileName(dir.filePath(QStringLiteral("quorlin.dsk")));
        app->setUpClient();
    }
    Receiver &rx() { return app->rx(); }
    QTemporaryDir dir;
    QString iniPath;
    WindowBoxRecorder boxes;
    std::unique_ptr<tarvexApp> app;
    MainWindow *frame = nullptr;
};

// A document window that carries commands of its own and records them.
class FakeView final : public QWidget, public CommandTarget
{
public:
    CommandTable &commandTable() override { return table; }
    void carry(int id, bool enabled = true)
    {
        // The enabled state is copied when the command is added, so it stays as given; a test that
        // needs the other state carries the command again or uses another view. The handler refers
        // to this view, which also owns the table.
        table.add(id, [this, id] { ran.push_back(id); }, [enabled] { return enabled; });
    }
    CommandTable table;
    // Ids in the order they ran. A command that ran twice appears twice, so comparing with a
    // one-element vector also shows that it ran just once.
    std::vector<int> ran;
};

// Writes an item as expectedMenu() does: id 24333 with the text "&Save" and disabled becomes
// "24333 &Save (off)". Text and suffix are filled in by one arg() call, so a percent sign in the
// text is not taken for a place marker.
QString commandLine(const QAction *action)
{
    const int id = action->property("quorlinCommandId").toInt();
    return QStringLiteral("%1 %2%3").arg(id).arg(action->text(), action->isEnabled() ? QString() : QStringLiteral(" (off)"));
}

// Goes down into submenus and brackets them with "sub" and "end" lines. That way an item that
// slipped out of its submenu changes the list even if the order of the items is the same.
void walk(const QMenu *menu, QStringList &out)
{
    const QList<QAction *> actions = menu->actions();
    for (const QAction *action : actions) {
        if (action->isSeparator())
            out << QStringLiteral("-");
        else if (action->menu()) {
            out << QStringLiteral("sub ") + action->text();
            walk(action->menu(), out);
            out << QStringLiteral("end");
        } else
            out << commandLine(action);
    }
}

QStringList menuLines(const MainWindow *frame)
{
    QStringList out;
    const QList<QAction *> popups = frame->menuBar()->actions();
    for (const QAction *popup : popups) {
        out << QStringLiteral("menu ") + popup->text();
        walk(popup->menu(), out);
    }
    return out;
}

// Empty lines are dropped, so a raw string may end with a line break without adding an entry.
// <TAB> stands for the tab between an item's text and its key, which would be hard to see in the
// source.
QStringList lines(const char *text)
{
    QStringList out = QString::fromLatin1(text).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (QString &line : out)
        line.replace(QStringLiteral("<TAB>"), QStringLiteral("\t"));
    return out;
}

// The menus as the program defines them, item by item, with the state each starts in.
QStringList expectedMenu(bool morvid)
{
    QStringList out = lines(R"(menu &File
24331 &New
24332 &Open...
24339 &Close
-
24333 &Save (off)
24334 Save &As... (off)
-
501 Send &to RX... (off)
500 Get &from RX...
502 Co&mpare with RX... (off)
503 Send C&hanges to RX... (off)
504 &Verify as It Goes...
-
520 &Import CHIRP CSV...
521 &Export CHIRP CSV... (off)
-
24337 &Print... (off)
24338 P&rint Setup... (off)
-
24310 E&xit<TAB>Alt+F4
menu &Edit
607 &Undo<TAB>Ctrl+Z
608 Red&o<TAB>Ctrl+Y
-
24322 Cu&t
24323 &Copy
24324 &Paste
24326 C&lear
24325 &Delete
-
24327 &Add Item...
601 &Modify Item...
-
602 C&heck (off)
603 &Renumber
-
24351 &Find...<TAB>Ctrl+F
24353 Find &Next<TAB>F3
604 Sort by Frequenc&y
605 Sort by Comm&ent
606 Duplicate&s...
menu Se&tup
200 &Tune...
201 Step &Up
202 Step Do&wn
210 &Attenuator
211 &Monitor
212 A&uto Mode
-
204 &Sonvira...
-
)");
    if (morvid)
        out << lines("151 &Play\n152 S&top\n153 &Record\n-\n203 &Communications...\n-\n");
    else
        out << lines("203 &Communications...\n-\n206 &Password...\n-\n208 Power Save Options...\n-\n");
    out << lines(R"(209 Priority &Scan Interval...
menu &Search
300 &Search Operation...
301 E&xpert Options...
-
305 &Hit Log...
menu S&can
400 &Scan Operation...
)");
    if (!morvid)
        out << QStringLiteral("401 Se&lect Scan Operation...");
    out << lines("403 E&xpert Options...\n-\nsub D&elete Bank\n427 A&ll Banks\n-\n");
    if (morvid) {
        for (int i = 0; i < 10; ++i)
            out << QStringLiteral("%1 Bank &%2").arg(430 + i).arg(i);
    } else {
        for (int i = 0; i < 10; ++i)
            out << QStringLiteral("%1 Bank &%2").arg(407 + i).arg(QChar(u'A' + i));
        out << QStringLiteral("-");
        for (int i = 0; i < 10; ++i)
            out << QStringLiteral("%1 Bank &%2").arg(417 + i).arg(QChar(u'a' + i));
    }
    out << lines(R"(end
menu &Window
24361 &Cascade
24362 &Tile
24364 Arrange &Icons
24365 C&lose All
-
150 &Position toolbar
-
22203 &Save Desktop
22204 Save Desktop &As...
22205 &Load Desktop...
menu &Help
24381 &Contents<TAB>F1
24383 &International Brindal
24382 &Using help
-
24389 &About...
)");
    return out;
}

QStringList toolBarLine(const MainWindow *frame)
{
    QStringList out;
    const QList<QAction *> actions = frame->toolBar()->actions();
    for (const QAction *action : actions) {
        if (action->isSeparator())
            out << QStringLiteral("|");
        else if (QWidget *widget = frame->toolBar()->widgetForAction(const_cast<QAction *>(action));
                 widget && qobject_cast<QLabel *>(widget))
            out << widget->objectName();
        else
            out << QString::number(action->property("quorlinCommandId").toInt()) +
                       (action->isCheckable() ? QStringLiteral("t") : QString());
    }
    return out;
}

// Starts from the program's own folder, not the working directory, so the result does not depend
// on where the tests are started. It is empty if no help folder is found.
QString shippedHelpDir()
{
    return QString::fromStdString(FindHelpDir(QCoreApplication::applicationDirPath().toStdString()));
}

} // namespace

class TestShell : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void menus_matchTheTableItemByItem_data();
    void menus_matchTheTableItemByItem();
    void enabling_followsTheChainNotTheInitialStates();
    void enabling_attenuatorOffWhileLinkBusyInMenuAndToolBar();
    void enabling_followsTheDocumentAfterOneTurnOfTheEventLoop();
    void enabling_asksNoEnablerWhileNothingChanges();
    void print_activeMemoryWindowPrintsItsChannelsWithoutPrinter();
    void routing_activeViewFirstThenDocumentsClientApplication();
    void routing_disabledInFirstCarrierIsNotPassedOn();
    void toolBar_gadgetsInOrder_data();
    void toolBar_gadgetsInOrder();
    void toolBar_positionCommandThreeTimesReturnsToTop();
    void toolBar_togglesShowReceiverState();
    void toolBar_panesShowReceiverTextInFixedPitch();
    void toolBar_panesLookAsLabelsDo_data();
    void toolBar_panesLookAsLabelsDo();
    void hints_shownInStatusBarWhileHighlighted_data();
    void hints_shownInStatusBarWhileHighlighted();
    void accelerators_reachTheirCommands_data();
    void accelerators_reachTheirCommands();
    void drops_openFittingFilesInOrder_data();
    void drops_openFittingFilesInOrder();
    void drops_onFrameOrClientOpenOnlyDocuments_data();
    void drops_onFrameOrClientOpenOnlyDocuments();
    void help_requestsFindTheirPages_data();
    void help_requestsFindTheirPages();
    void help_everyContextHasAShippedTopic();
    void help_singleFilesAnswerWithoutFolders_data();
    void help_singleFilesAnswerWithoutFolders();
    void help_viewerShowsSingleFileAtAnchor_data();
    void help_viewerShowsSingleFileAtAnchor();
    void help_exitClosesOnlyProgramHelpWhenLastMenuRequestSucceeded();
    void help_dialogHelpButtonAsksForItsContext();
    void about_showsVersionRecordAndModel_data();
    void about_showsVersionRecordAndModel();
    void tune_frequencyCheck_data();
    void tune_frequencyCheck();
    void tune_listsFromInitialValues_data();
    void tune_listsFromInitialValues();
    void tune_missingCountsAreReportedAndListsStayEmpty();
    void tune_autoModeDisablesLists();
    void tune_showsTheServiceOfTheTypedFrequency_data();
    void tune_showsTheServiceOfTheTypedFrequency();
    void toolBar_receiverPaneToolTipNamesTheService();
    void tune_okRefusesOutOfRangeAndKeepsRecord();
    void tune_okWritesRecordFromControls();
    void tune_dialogLeftAsItOpensGivesBackTheReceiversState();
    void startUp_modelAndFilesFromTheArguments_data();
    void startUp_modelAndFilesFromTheArguments();
    void startUp_withoutSettingsFileShowsMessageAndEnds();
    void shutdown_terminatedProgramWritesSettingsBack();
    void shutdown_vetoKeepsHelpButWritesDesktop();
    void shutdown_writesSettingsBack();
    void statusBar_namesThePortWhenTheReceiverDoesNotAnswer();
    void exit_duringATransferSaysWhyAndOffersToStopIt_data();
    void exit_duringATransferSaysWhyAndOffersToStopIt();
    void client_startUpQueriesAndShowsStatus();
    void client_tuneDialogLineReachesReceiver();
    void client_pollTimerShowsHitsWhileStarted();
    void client_destroyedSendsEX();
    void client_heldLineIsShownOnceAndLeftToATransfersReport();
};

void TestShell::menus_matchTheTableItemByItem_data()
{
    QTest::addColumn<QByteArray>("model");
    QTest::addColumn<int>("menuId");
    QTest::addRow("ZELKAN, menu 100") << QByteArray("ZELKAN") << ids::res::MenuZelkan;
    QTest::addRow("MORVID, menu 101") << QByteArray("MORVID") << ids::res::MenuMorvid;
}

void TestShell::menus_matchTheTableItemByItem()
{
    QFETCH(QByteArray, model);
    QFETCH(int, menuId);
    WindowBoxRecorder boxes;
    tarvexApp app;
    app.chooseModel({model.toStdString()});
    MainWindow *frame = app.createMainWindow();
    QCOMPARE(frame->menuBar()->property("quorlinMenuId").toInt(), menuId);
    const QStringList actual = menuLines(frame);
    const QStringList expected = expectedMenu(model == "MORVID");
    for (int i = 0; i < std::min(actual.size(), expected.size()); ++i)
        QCOMPARE(actual.at(i), expected.at(i));
    QCOMPARE(actual.size(), expected.size());
}

void TestShell::enabling_followsTheChainNotTheInitialStates()
{
    Shell shell;
    // Computes the states at once, where the running program leaves it to its idle pass.
    shell.frame->updateCommandStates();
    // An id without an action counts as disabled. The checks for enabled commands therefore also
    // prove that the command has an action, while those for disabled ones do not.
    auto enabled = [&](int id) {
        const auto actions = shell.frame->actionsFor(id);
        return !actions.empty() && actions.front()->isEnabled();
    };
    // No document window: the view's commands and Print are off; the client's and the
    // application's are on; commands no window carries yet are off.
    for (int id : {ids::cmd::GetFromRx, ids::cmd::SendToRx, ids::cmd::ModifyItem, ids::cmd::Print,
                   ids::cmd::Clear, ids::cmd::FileSave})
        QVERIFY2(!enabled(id), qPrintable(QString::number(id)));
    for (int id : {ids::cmd::Tune, ids::cmd::StepUp, ids::cmd::Attenuator, ids::cmd::FileNew,
                   ids::cmd::ToolbarPosition, ids::cmd::About, ids::cmd::Exit})
        QVERIFY2(enabled(id), qPrintable(QString::number(id)));

    // With a document window, its view decides.
    auto *view = new FakeView;
    view->carry(ids::cmd::ModifyItem, true);
    view->carry(ids::cmd::GetFromRx, false);
    shell.frame->client()->addSubWindow(view)->show();
    // The frame is not shown in this test, so the window is made active explicitly; the chain
    // starts at the active document window.
    shell.frame->client()->setActiveSubWindow(shell.frame->client()->subWindowList().constFirst());
    shell.frame->updateCommandStates();
    QVERIFY(enabled(ids::cmd::ModifyItem));
    // The view carries this command but declares it disabled, which gives the same state as not
    // carrying it at all.
    QVERIFY(!enabled(ids::cmd::GetFromRx));
}

void TestShell::print_activeMemoryWindowPrintsItsChannelsWithoutPrinter()
{
    Shell shell;
    shell.boxes.clear();  // the port's
    ListView *view = shell.app->documents()->newDocument(dkMemory);
    const LineFormat format = FormatOf(shell.rx());
    QStringList expected;
    for (int position : {5, 260, 999}) {
        const MemoryChannelInfo info{ChannelId(rmZELKAN, position), FrequencyHzOfText(FormatFixed(145.5 + position * 0.0125, 11, 6)),
                                     12500, mdNFM, 0, "channel"};
        view->lines().setText(position, ChannelLine(info, format));
        expected << QString::fromStdString(view->lines().text(position)).simplified();
    }
    // Print and Print Setup follow the active document window, printer or none.
    shell.frame->updateCommandStates();
    QVERIFY(shell.frame->commandEnabled(ids::cmd::Print));
    QVERIFY(shell.frame->commandEnabled(ids::cmd::PrintSetup));

    const QString pdf = shell.dir.filePath(QStringLiteral("listing.pdf"));
    QStringList dialogs;
    ModalDriver driver([&](QDialog &dialog) {
        dialogs << QString::fromLatin1(dialog.metaObject()->className());
        if (auto *print = qobject_cast<QPrintDialog *>(&dialog)) {
            print->printer()->setOutputFormat(QPrinter::PdfFormat);
            print->printer()->setOutputFileName(pdf);
            return int(ui::idOk);
        }
        return int(ui::idCancel);
    });
    QVERIFY(shell.frame->route(ids::cmd::PrintSetup));
    QVERIFY(shell.frame->route(ids::cmd::Print));
    QCOMPARE(dialogs, (QStringList{QStringLiteral("QPageSetupDialog"), QStringLiteral("QPrintDialog")}));
    QCOMPARE(PdfPageCount(pdf), 1);
    QCOMPARE(PdfPageLines(pdf, 1), QStringList{QStringLiteral("Memory file: Untitled")} + expected);
    QVERIFY(shell.boxes.boxes().empty());

    shell.app->documents()->close(view);
    shell.frame->updateCommandStates();
    QVERIFY(!shell.frame->commandEnabled(ids::cmd::Print));
    QVERIFY(!shell.frame->commandEnabled(ids::cmd::PrintSetup));
}

void TestShell::enabling_attenuatorOffWhileLinkBusyInMenuAndToolBar()
{
    Shell shell;
    const auto actions = shell.frame->actionsFor(ids::cmd::Attenuator);
    QCOMPARE(actions.size(), std::size_t(2));  // menu item and tool-bar button
    // The session says so the moment the lease changes hands, not at the next idle pass.
    LinkLease linkBusy = shell.rx().session.take(Conversation::Transfer);
    QVERIFY(!actions[0]->isEnabled() && !actions[1]->isEnabled());
    linkBusy.release();
    QVERIFY(actions[0]->isEnabled() && actions[1]->isEnabled());
    // A short conversation keeps the line but not the commands: a click then runs after it.
    {
        const LinkLease control = shell.rx().session.take(Conversation::Control);
        QVERIFY(control);
        QVERIFY(actions[0]->isEnabled() && actions[1]->isEnabled());
    }
}

// What the menu item and tool-bar button of a command show: "on", "off", or "mixed"
// when they disagree.
QString shown(const MainWindow &frame, int id)
{
    int on = 0;
    const std::vector<QAction *> actions = frame.actionsFor(id);
    for (const QAction *action : actions)
        on += action->isEnabled() ? 1 : 0;
    if (actions.empty())
        return QStringLiteral("no action");
    return on == 0 ? QStringLiteral("off") : on == int(actions.size()) ? QStringLiteral("on") : QStringLiteral("mixed");
}

void TestShell::enabling_followsTheDocumentAfterOneTurnOfTheEventLoop()
{
    Shell shell;
    ListView *view = shell.app->documents()->newDocument(dkMemory);
    QVERIFY(view);
    QCoreApplication::processEvents();
    const LineFormat format = FormatOf(shell.rx());
    int edits = 0;
    // Changes made outside the frame's own commands (the list's keys, an import, a
    // stored hit): nothing but the document says so.
    const auto edit = [&] {
        const int position = ++edits;
        const MemoryChannelInfo info{ChannelId(rmZELKAN, position), 145000000 + position * 12500, 12500, mdNFM,
                                     false, "edited"};
        QVERIFY(shell.app->documents()->editView(view, [&] { view->lines().setText(position, ChannelLine(info, format)); }));
    };
    // Save, Undo and Redo as the step leaves them, after one turn of the event loop.
    const auto states = [&] {
        QCoreApplication::processEvents();
        const MainWindow &frame = *shell.frame;
        return QStringList{shown(frame, ids::cmd::FileSave), shown(frame, ids::cmd::Undo), shown(frame, ids::cmd::Redo)};
    };
    const QString on = QStringLiteral("on");
    const QString off = QStringLiteral("off");
    QCOMPARE(states(), (QStringList{off, off, off}));
    edit();
    QCOMPARE(states(), (QStringList{on, on, off}));
    edit();
    QCOMPARE(states(), (QStringList{on, on, off}));
    // Still modified: only the history changed.
    view->undo();
    QCOMPARE(states(), (QStringList{on, on, on}));
    view->redo();
    QCOMPARE(states(), (QStringList{on, on, off}));
    view->undo();
    view->undo();
    QCOMPARE(states(), (QStringList{off, off, on}));

    shell.app->documents()->close(view);
    QCOMPARE(states(), (QStringList{off, off, off}));
    QCOMPARE(shown(*shell.frame, ids::cmd::Print), off);
}

void TestShell::enabling_asksNoEnablerWhileNothingChanges()
{
    int asked = 0;
    bool on = true;
    Shell shell;
    auto *view = new FakeView;
    view->table.add(ids::cmd::ModifyItem, [] {}, [&] {
        ++asked;
        return on;
    });
    shell.frame->client()->addSubWindow(view)->show();
    shell.frame->client()->setActiveSubWindow(shell.frame->client()->subWindowList().constFirst());
    QCoreApplication::processEvents();
    QCOMPARE(shown(*shell.frame, ids::cmd::ModifyItem), QStringLiteral("on"));

    asked = 0;
    QTest::qWait(700);
    QCOMPARE(asked, 0);

    // A burst of changes before the event loop comes round costs one pass.
    on = false;
    for (int i = 0; i < 5; ++i)
        view->table.changed();
    QCoreApplication::processEvents();
    QCOMPARE(asked, 1);
    QCOMPARE(shown(*shell.frame, ids::cmd::ModifyItem), QStringLiteral("off"));

    // A command the window takes on later shows at once too.
    view->carry(ids::cmd::Clear);
    QCoreApplication::processEvents();
    QCOMPARE(shown(*shell.frame, ids::cmd::Clear), QStringLiteral("on"));
    view->table.remove(ids::cmd::Clear);
    QCoreApplication::processEvents();
    QCOMPARE(shown(*shell.frame, ids::cmd::Clear), QStringLiteral("off"));
}

void TestShell::routing_activeViewFirstThenDocumentsClientApplication()
{
    Shell shell;
    const int id = ids::cmd::Tune;  // carried by the client
    std::vector<std::string> ran;
    CommandTable documents;
    documents.add(id, [&] { ran.push_back("documents"); });
    shell.frame->setDocumentCommands(&documents);
    // The client and the view here do not carry this id, so it can only be reached at the far end
    // of the chain.
    shell.app->commandTable().add(ids::cmd::Renumber, [&] { ran.push_back("application"); });

    auto *view = new FakeView;
    view->carry(id);
    QMdiSubWindow *window = shell.frame->client()->addSubWindow(view);
    window->show();
    shell.frame->client()->setActiveSubWindow(window);

    // The view, the document commands and the client all carry this id. Only the view's handler
    // may run, since the nearest carrier takes the command.
    QVERIFY(shell.frame->route(id));
    QCOMPARE(view->ran, std::vector<int>{id});
    QVERIFY(ran.empty());

    // Deleting the subwindow deletes the view inside it, so view must not be used after this line.
    // The same id now reaches the document commands, still ahead of the client, whose handler
    // would open the tune dialog.
    delete window;
    QVERIFY(shell.frame->route(id));
    QCOMPARE(ran, std::vector<std::string>{"documents"});

    QVERIFY(shell.frame->route(ids::cmd::Renumber));
    QCOMPARE(ran.back(), std::string("application"));
    QVERIFY(!shell.frame->route(ids::cmd::Check));  // nobody carries it
}

void TestShell::routing_disabledInFirstCarrierIsNotPassedOn()
{
    Shell shell;
    bool clientRan = false;
    // The client could run this command. The view's disabled entry has to stop the search all the
    // same, otherwise a command greyed out for the active window would act on something else.
    shell.frame->client()->commandTable().add(ids::cmd::Check, [&] { clientRan = true; });
    auto *view = new FakeView;
    view->carry(ids::cmd::Check, false);
    QMdiSubWindow *window = shell.frame->client()->addSubWindow(view);
    window->show();
    shell.frame->client()->setActiveSubWindow(window);
    QVERIFY(!shell.frame->commandEnabled(ids::cmd::Check));
    QVERIFY(!shell.frame->route(ids::cmd::Check));
    QVERIFY(!clientRan);
    QVERIFY(view->ran.empty());
}

void TestShell::toolBar_gadgetsInOrder_data()
{
    QTest::addColumn<QByteArray>("model");
    QTest::addColumn<QString>("expected");
    // In the notation of toolBarLine(). Both models share the head and the tail, and MORVID's
    // three voice ids go between them. Two bars side by side are separators with nothing in
    // between.
    const QString head = QStringLiteral("24331 24332 24333 | 500 501 | 601 | 203 204t 212t | 202 200 201 210t 211t");
    const QString tail = QStringLiteral(" | | ReceiverPane ActivityPane | | 24337 | 24381 |");
    QTest::addRow("ZELKAN") << QByteArray("ZELKAN") << head + tail;
    QTest::addRow("MORVID: voice buttons after Monitor") << QByteArray("MORVID")
                                                          << head + QStringLiteral(" 151 152 153") + tail;
}

void TestShell::toolBar_gadgetsInOrder()
{
    QFETCH(QByteArray, model);
    QFETCH(QString, expected);
    Shell shell(model.constData());
    QCOMPARE(toolBarLine(shell.frame).join(QLatin1Char(' ')), expected);
    // Every button has a picture and a tool tip.
    const QList<QAction *> actions = shell.frame->toolBar()->actions();
    for (const QAction *action : actions) {
        // Separators and panes have no picture or hint to check; the rest of the bar does.
        if (action->isSeparator() || shell.frame->toolBar()->widgetForAction(const_cast<QAction *>(action))->inherits("QLabel"))
            continue;
        QVERIFY2(!action->icon().isNull(), qPrintable(commandLine(action)));
        QVERIFY2(!action->toolTip().isEmpty(), qPrintable(commandLine(action)));
        QVERIFY2(!action->statusTip().isEmpty(), qPrintable(commandLine(action)));
    }
}

void TestShell::toolBar_positionCommandThreeTimesReturnsToTop()
{
    Shell shell;
    shell.frame->show();
    // The bar starts at the top, position 0. Each command moves it one step, to the left, to the
    // right and back to the top, and it stands upright on both sides.
    const std::vector<std::pair<Qt::ToolBarArea, Qt::Orientation>> expected = {
        {Qt::LeftToolBarArea, Qt::Vertical},
        {Qt::RightToolBarArea, Qt::Vertical},
        {Qt::TopToolBarArea, Qt::Horizontal},
    };
    for (const auto &[area, orientation] : expected) {
        QVERIFY(shell.frame->route(ids::cmd::ToolbarPosition));
        QCOMPARE(shell.frame->toolBarArea(shell.frame->toolBar()), area);
        QCOMPARE(shell.frame->toolBar()->orientation(), orientation);
    }
    QCOMPARE(shell.frame->toolBarPosition(), 0);
}

void TestShell::toolBar_togglesShowReceiverState()
{
    Shell shell;
    QAction *monitor = nullptr;
    for (QAction *action : shell.frame->actionsFor(ids::cmd::Monitor)) {
        if (action->isCheckable())
            monitor = action;
    }
    QVERIFY(monitor);
    shell.rx().setButtonDown(ids::cmd::Monitor, true);
    QVERIFY(monitor->isChecked());
    // Pressed while a transfer runs: the command sets the button up and sends nothing,
    // whatever the click did to it.
    LinkLease linkBusy = shell.rx().session.take(Conversation::Transfer);
    monitor->trigger();
    QVERIFY(!monitor->isChecked());
    monitor->trigger();
    QVERIFY(!monitor->isChecked());
}

void TestShell::toolBar_panesShowReceiverTextInFixedPitch()
{
    Shell shell;
    shell.frame->show();
    QLabel *receiver = shell.frame->receiverPane();
    QLabel *activity = shell.frame->activityPane();
    shell.rx().setReceiverPane(" 145.500000 NFM  12.50 A");
    shell.rx().setActivityPane("@ 12:34:56");
    QCOMPARE(receiver->text(), QStringLiteral(" 145.500000 NFM  12.50 A"));
    QCOMPARE(activity->text(), QStringLiteral("@ 12:34:56"));
    // QFontInfo describes the font really in use, while QFont would just repeat what was asked
    // for. A missing font replaced by a proportional one is noticed this way.
    QVERIFY(QFontInfo(receiver->font()).fixedPitch());
    // The whole status line and stamp are in view.
    QVERIFY(receiver->fontMetrics().horizontalAdvance(receiver->text()) <= receiver->contentsRect().width());
    QVERIFY(activity->fontMetrics().horizontalAdvance(activity->text()) <= activity->contentsRect().width());
}

void TestShell::toolBar_panesLookAsLabelsDo_data()
{
    QTest::addColumn<QString>("receiver");
    QTest::addColumn<bool>("enabled");
    QTest::addRow("status") << " 145.500000 NFM  12.50 A" << true;
    QTest::addRow("hit") << " 145.500000, S15" << true;
    QTest::addRow("smaller font") << "no reply from the receiver" << true;
    QTest::addRow("clipped") << " 1234.567890 NFM 100.00 ABCDEFGHIJKLMNOPQRSTUVWXYZ" << true;
    QTest::addRow("empty") << "" << true;
    QTest::addRow("no glyph of its own") << QString::fromUtf8(" 145.500000 \xe2\x88\x9e") << true;
    QTest::addRow("disabled") << " 145.500000, S15" << false;
}

// The fields draw their text themselves: pixel for pixel what a label of the same
// font, frame and size shows.
void TestShell::toolBar_panesLookAsLabelsDo()
{
    QFETCH(QString, receiver);
    QFETCH(bool, enabled);
    Shell shell;
    shell.frame->show();
    shell.rx().setReceiverPane(receiver.toLatin1().toStdString());
    QLabel *pane = shell.frame->receiverPane();
    if (receiver.toLatin1() != receiver.toUtf8())
        pane->setText(receiver);
    pane->setEnabled(enabled);
    QLabel label(pane->text(), pane->parentWidget());
    label.setTextFormat(Qt::PlainText);
    label.setFont(pane->font());
    label.setFrameShape(pane->frameShape());
    label.setFrameShadow(pane->frameShadow());
    label.setAlignment(pane->alignment());
    label.setMargin(pane->margin());
    label.setAutoFillBackground(true);
    label.setFixedSize(pane->size());
    label.setEnabled(enabled);
    label.move(0, 0);
    label.show();
    const QImage shown = pane->grab().toImage();
    const QImage expected = label.grab().toImage();
    QCOMPARE(shown.size(), expected.size());
    QVERIFY(shown == expected);
}

void TestShell::hints_shownInStatusBarWhileHighlighted_data()
{
    QTest::addColumn<int>("popup");
    QTest::addColumn<int>("item");  // -1: the popup's own entry
    QTest::addColumn<QString>("hint");
    QTest::addRow("Setup popup") << 2 << -1 << QStringLiteral("Setup options");
    QTest::addRow("File popup") << 0 << -1 << QStringLiteral("File options");
    QTest::addRow("Tune") << 2 << 0 << QStringLiteral("Set the frequency, mode, step size and attenuator");
    QTest::addRow("Import CHIRP CSV") << 0 << 13 << QStringLiteral("Import a CHIRP CSV channel list into the memory file");
    QTest::addRow("Exit") << 0 << 19 << QStringLiteral("Exit QUORLIN and prompt to save files");
    QTest::addRow("About") << 6 << 4 << QStringLiteral("About the Kelvad QUORLIN application");
}

void TestShell::hints_shownInStatusBarWhileHighlighted()
{
    QFETCH(int, popup);
    QFETCH(int, item);
    QFETCH(QString, hint);
    Shell shell;
    shell.frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(shell.frame));
    QMenuBar *bar = shell.frame->menuBar();
    QAction *popupAction = bar->actions().at(popup);
    const QPoint title = bar->actionGeometry(popupAction).center();
    // Opened from the menu bar, as a user opens it: the popup's own hint first.
    QTest::mouseClick(bar, Qt::LeftButton, {}, title);
    QMenu *menu = popupAction->menu();
    QTRY_VERIFY(menu->isVisible());
    if (item < 0) {
        QTRY_COMPARE(shell.frame->statusBar()->currentMessage(), hint);
        // An open popup would keep hold of mouse and keyboard, so it is closed before the row
        // ends.
        menu->hide();
        return;
    }
    QAction *action = menu->actions().at(item);
    // Moving the pointer over the item highlights it, and the highlight sends the hint to the
    // status bar through events. The message is therefore waited for, not read at once.
    QTest::mouseMove(menu, menu->actionGeometry(action).center());
    QTRY_COMPARE(shell.frame->statusBar()->currentMessage(), hint);
    menu->hide();
}

void TestShell::accelerators_reachTheirCommands_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("command");
    QTest::addRow("Delete") << int(Qt::Key_Delete) << 0 << ids::cmd::Delete;
    QTest::addRow("Shift+Delete") << int(Qt::Key_Delete) << int(Qt::ShiftModifier) << ids::cmd::Cut;
    QTest::addRow("Ctrl+Insert") << int(Qt::Key_Insert) << int(Qt::ControlModifier) << ids::cmd::Copy;
    QTest::addRow("Shift+Insert") << int(Qt::Key_Insert) << int(Qt::ShiftModifier) << ids::cmd::Paste;
    QTest::addRow("F1") << int(Qt::Key_F1) << 0 << ids::cmd::HelpContents;
    // This key and Ctrl+Z lead to different command ids, so a view that answers one of them does
    // not by that answer the other.
    QTest::addRow("Alt+Backspace") << int(Qt::Key_Backspace) << int(Qt::AltModifier) << ids::cmd::EditUndo;
    QTest::addRow("Ctrl+Z") << int(Qt::Key_Z) << int(Qt::ControlModifier) << ids::cmd::Undo;
    QTest::addRow("Ctrl+Y") << int(Qt::Key_Y) << int(Qt::ControlModifier) << ids::cmd::Redo;
    QTest::addRow("F3") << int(Qt::Key_F3) << 0 << ids::cmd::FindNext;
    QTest::addRow("Ctrl+F") << int(Qt::Key_F) << int(Qt::ControlModifier) << ids::cmd::Find;
}

void TestShell::accelerators_reachTheirCommands()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, command);
    Shell shell;
    auto *view = new FakeView;
    view->carry(command);
    QMdiSubWindow *window = shell.frame->client()->addSubWindow(view);
    shell.frame->show();
    window->show();
    shell.frame->client()->setActiveSubWindow(window);
    // The shortcut of a disabled action does not fire. The view is already active here, so this
    // pass enables the command it carries.
    shell.frame->updateCommandStates();
    shell.frame->activateWindow();
    // Qt matches shortcuts only for the active window, so the key must wait until the frame is
    // active.
    QVERIFY(QTest::qWaitForWindowActive(shell.frame));
    QTest::keyClick(view, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // Exactly one entry is expected: a key bound to two actions would be ambiguous and run
    // neither, and a wrong binding would leave the list empty.
    QCOMPARE(view->ran, std::vector<int>{command});
}

// An expected entry is the kind in small letters, a blank and the path exactly as dropped. Files
// that fit no pattern simply leave no entry, and the remaining ones keep their order.
void TestShell::drops_openFittingFilesInOrder_data()
{
    QTest::addColumn<QStringList>("dropped");
    QTest::addColumn<QStringList>("opened");
    QTest::addRow("memory and text file: only the memory file")
        << QStringList{QStringLiteral("/d/a.mem"), QStringLiteral("/d/notes.txt")} << QStringList{QStringLiteral("mem /d/a.mem")};
    QTest::addRow("two memory files in dropped order")
        << QStringList{QStringLiteral("/d/b.mem"), QStringLiteral("/d/a.mem")}
        << QStringList{QStringLiteral("mem /d/b.mem"), QStringLiteral("mem /d/a.mem")};
    QTest::addRow("kind by pattern without regard to case")
        << QStringList{QStringLiteral("/d/X.PSS"), QStringLiteral("/d/y.aut"), QStringLiteral("/d/z.SCH")}
        << QStringList{QStringLiteral("pss /d/X.PSS"), QStringLiteral("aut /d/y.aut"), QStringLiteral("sch /d/z.SCH")};
    // The folder's name ends like a memory file but the file's name is "readme", so matching
    // against the whole path would wrongly open it.
    QTest::addRow("only the name counts, not the folder")
        << QStringList{QStringLiteral("/d/x.mem/readme")} << QStringList{};
    // The pattern has to cover the whole name: "a.memo" goes on after ".mem", and "mem" has no
    // dot.
    QTest::addRow("a name that only starts like a kind")
        << QStringList{QStringLiteral("/d/a.memo"), QStringLiteral("/d/mem")} << QStringList{};
}

void TestShell::drops_openFittingFilesInOrder()
{
    QFETCH(QStringList, dropped);
    QFETCH(QStringList, opened);
    DropRegistry registry;
    QStringList log;
    for (const char *pattern : {"*.mem", "*.sch", "*.AUT", "*.PSS"}) {
        // Skips the "*." of the pattern, so "*.PSS" is logged as "pss". The handler keeps its own
        // copy of kind, because the variable ends with each pass of the loop.
        const QString kind = QString::fromLatin1(pattern + 2).toLower();
        registry.add(pattern, [&log, kind](const std::string &path) { log << kind + QLatin1Char(' ') + QString::fromStdString(path); });
    }
    std::vector<TFileDrop> files;
    for (const QString &path : dropped)
        files.push_back({path.toStdString()});
    // open() returns the number of files it opened, not the number dropped.
    QCOMPARE(registry.open(files), int(opened.size()));
    QCOMPARE(log, opened);
}

void TestShell::drops_onFrameOrClientOpenOnlyDocuments_data()
{
    QTest::addColumn<bool>("onClient");
    QTest::addRow("on the frame") << false;
    QTest::addRow("on the client, passed to the frame") << true;
}

void TestShell::drops_onFrameOrClientOpenOnlyDocuments()
{
    QFETCH(bool, onClient);
    Shell shell;
    // An MDI area is a scroll area, and its viewport is the widget that lies under the pointer, so
    // the client's events are sent there.
    QWidget *target = onClient ? shell.frame->client()->viewport() : static_cast<QWidget *>(shell.frame);
    const QString memory = shell.dir.filePath(QStringLiteral("bank.mem"));
    const QString text = shell.dir.filePath(QStringLiteral("notes.txt"));
    // An empty memory file is enough, since the test is about which files are taken and not about
    // their contents.
    QVERIFY(writeFile(memory, ""));
    QVERIFY(writeFile(text, "hello\n"));
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(memory), QUrl::fromLocalFile(text)});
    // As the desktop delivers it: the drag enters, then drops.
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    // A widget that refuses the drag on entry is not offered the drop by a real desktop. The test
    // sends both events itself, so it has to check the acceptance.
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    const QList<QMdiSubWindow *> windows = shell.frame->client()->subWindowList();
    // One window for two files: the text file dropped along with the memory file must be passed
    // over without spoiling the drop.
    QCOMPARE(windows.size(), 1);
    QVERIFY2(windows.constFirst()->windowTitle().contains(QStringLiteral("bank.mem")),
             qPrintable(windows.constFirst()->windowTitle()));
}

void TestShell::help_requestsFindTheirPages_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("context");
    QTest::addColumn<QString>("page");  // empty: refused
    QTest::addRow("contents") << QStringLiteral("quorlin.hlp") << 0 << QStringLiteral("quorlin/index.html");
    QTest::addRow("tune dialog's topic") << QStringLiteral("quorlin.hlp") << int(ids::dlg::Tune)
                                         << QStringLiteral("quorlin/22100.html");
    // An unknown context shows the contents page instead of failing. An unknown file, in the last
    // row, is refused, and an empty file name asks for the help on using help.
    QTest::addRow("context without topic: contents") << QStringLiteral("quorlin.hlp") << 4711
                                                     << QStringLiteral("quorlin/index.html");
    QTest::addRow("allocation plan") << QStringLiteral("BRINDAL.HLP") << 0 << QStringLiteral("brindal/index.html");
    QTest::addRow("using help") << QString() << 0 << QStringLiteral("usinghelp/index.html");
    QTest::addRow("unknown file") << QStringLiteral("other.hlp") << 0 << QString();
}

void TestShell::help_requestsFindTheirPages()
{
    QFETCH(QString, file);
    QFETCH(int, context);
    QFETCH(QString, page);
    QTemporaryDir dir;
    for (const char *name : {"quorlin/index.html", "quorlin/22100.html", "brindal/index.html", "usinghelp/index.html"}) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QDir().mkpath(QFileInfo(path).path());
        QVERIFY(writeFile(path, "<html><head><title>t</title></head><body>x</body></html>"));
    }
    HelpWindows help(dir.path().toStdString());
    const bool shown = help.open({nullptr, file.toStdString(), context});
    QCOMPARE(shown, !page.isEmpty());
    if (!shown)
        return;
    HelpViewer *viewer = help.viewer(HelpSetFolder(file.toStdString()));
    QVERIFY(viewer && viewer->isVisible());
    QCOMPARE(viewer->currentPage(), dir.filePath(page));
}

void TestShell::help_everyContextHasAShippedTopic()
{
    const std::string dir = shippedHelpDir().toStdString();
    QVERIFY2(!dir.empty(), "no help beside the program");
    const int contexts[] = {ids::dlg::ExpertZelkan, ids::dlg::ExpertMorvid, ids::help::Spectrum, ids::dlg::MemEdit,
                            ids::dlg::SchEdit, ids::dlg::PassEdit, ids::dlg::Search, ids::dlg::Scan,
                            ids::dlg::SelScan, ids::dlg::Cancel, ids::dlg::CommZelkan, ids::dlg::CommMorvid,
                            ids::dlg::Priority, ids::dlg::Power, ids::dlg::Tune, ids::help::Password,
                            ids::dlg::Input};
    for (int context : contexts) {
        const std::string page = HelpPagePath(dir, "quorlin.hlp", context);
        // A context without a topic would quietly give the index page, so it is not enough that
        // some page is found. The path has to end in the context's own number.
        QVERIFY2(QString::fromStdString(page).endsWith(QStringLiteral("/%1.html").arg(context)),
                 qPrintable(QStringLiteral("context %1: %2").arg(context).arg(QString::fromStdString(page))));
    }
    QVERIFY(!HelpPagePath(dir, "BRINDAL.HLP", 0).empty());
    QVERIFY(!HelpPagePath(dir, "", 0).empty());

    // The same in the single files that an installed program has, and every link in them
    // leads to an anchor of the same file.
    const std::string programDir = QCoreApplication::applicationDirPath().toStdString();
    for (int context : contexts)
        QCOMPARE(QString::fromStdString(HelpFileTarget(programDir, "quorlin.hlp", context).fragment),
                 QString::number(context));
    QCOMPARE(HelpFileTarget(programDir, "", 0).fragment, std::string("usinghelp"));
    for (const char *file : {"QUORLIN.HLP", "BRINDAL.HLP"}) {
        QFile single(QString::fromStdString(programDir) + u'/' + QLatin1String(file));
        QVERIFY2(single.open(QIODevice::ReadOnly), file);
        const QString text = QString::fromUtf8(single.readAll());
        // The contents anchor is the target for requests without a topic, so the file cannot do
        // without it.
        QVERIFY(text.contains(QStringLiteral("<a name=\"contents\"></a>")));
        const QRegularExpression link(QStringLiteral("href=\"([^\"]*)\""));
        for (auto it = link.globalMatch(text); it.hasNext();) {
            const QString target = it.next().captured(1);
            // Links to the web lead out of the file on purpose and are not followed.
            if (target.startsWith(QStringLiteral("http")))
                continue;
            // For "#22100" the mark is cut off and the text searched for an anchor named 22100. A
            // link still pointing to a separate page does not begin with the mark and fails.
            QVERIFY2(target.startsWith(u'#') && text.contains(QStringLiteral("<a name=\"%1\">").arg(target.mid(1))),
                     qPrintable(QLatin1String(file) + u' ' + target));
        }
    }
}

void TestShell::help_singleFilesAnswerWithoutFolders_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("context");
    QTest::addColumn<QString>("shown");  // file name; empty: refused
    QTest::addColumn<QString>("anchor");
    QTest::addRow("contents") << QStringLiteral("quorlin.hlp") << 0 << QStringLiteral("quorlin.hlp") << QString();
    QTest::addRow("tune dialog's topic, name in capitals")
        << QStringLiteral("QUORLIN.HLP") << int(ids::dlg::Tune) << QStringLiteral("quorlin.hlp")
        << QStringLiteral("22100");
    QTest::addRow("context without topic: contents")
        << QStringLiteral("quorlin.hlp") << 4711 << QStringLiteral("quorlin.hlp") << QString();
    // 221 is the beginning of 22100, so a search for the digits alone would jump to the tune
    // topic. The whole anchor name has to match.
    QTest::addRow("context that only begins a topic's number: contents")
        << QStringLiteral("quorlin.hlp") << 221 << QStringLiteral("quorlin.hlp") << QString();
    QTest::addRow("using help") << QString() << 0 << QStringLiteral("quorlin.hlp") << QStringLiteral("usinghelp");
    // The context belongs to the other file. This one has no such anchor, so the request ends at
    // its top and not in an error.
    QTest::addRow("allocation plan, at its top") << QStringLiteral("BRINDAL.HLP") << int(ids::dlg::Tune)
                                                 << QStringLiteral("Brindal.hlp") << QString();
    QTest::addRow("unknown file") << QStringLiteral("other.hlp") << 0 << QString() << QString();
}

void TestShell::help_singleFilesAnswerWithoutFolders()
{
    QFETCH(QString, file);
    QFETCH(int, context);
    QFETCH(QString, shown);
    QFETCH(QString, anchor);
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("quorlin.hlp")),
              R"(<html><body><a name="contents"></a>c<hr><a name="22100"></a>t<hr><a name="usinghelp"></a>u</body></html>)");
    QVERIFY(writeFile(dir.filePath(QStringLiteral("Brindal.hlp")), R"(<html><body><a name="contents"></a>plan</body></html>)"));
    const std::string program = dir.path().toStdString();

    // The folder is left empty here, which leaves the single files as the sole source. Their names
    // are matched without regard to case: a request for QUORLIN.HLP finds quorlin.hlp and returns
    // the name as it is on disk.
    const HelpTarget target = FindHelpTarget({}, program, file.toStdString(), context);
    QCOMPARE(QString::fromStdString(target.path), shown.isEmpty() ? QString() : dir.filePath(shown));
    QCOMPARE(QString::fromStdString(target.fragment), anchor);

    // Folders, where they are found, come first; a program with neither has no help.
    if (!shown.isEmpty()) {
        const std::string page = dir.filePath(QStringLiteral("help/quorlin/index.html")).toStdString();
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("help/quorlin"))));
        QVERIFY(writeFile(QString::fromStdString(page), "<html><body>x</body></html>"));
        // The single file is still there, yet the page in the folder wins, and its fragment is
        // empty because the page is the whole target.
        QCOMPARE(FindHelpTarget(FindHelpDir(program), program, "quorlin.hlp", 0), (HelpTarget{page, {}}));
    }
    QTemporaryDir empty;
    // With neither folder nor single file the result is the empty target, also for names that were
    // found above.
    QCOMPARE(FindHelpTarget(FindHelpDir(empty.path().toStdString()), empty.path().toStdString(), file.toStdString(),
                            context),
             HelpTarget{});
}

void TestShell::help_viewerShowsSingleFileAtAnchor_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("context");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("anchor");
    QTest::addRow("tune dialog's topic") << QStringLiteral("quorlin.hlp") << int(ids::dlg::Tune)
                                         << QStringLiteral("QUORLIN.HLP") << QStringLiteral("22100");
    QTest::addRow("using help") << QString() << 0 << QStringLiteral("QUORLIN.HLP") << QStringLiteral("usinghelp");
    QTest::addRow("allocation plan") << QStringLiteral("BRINDAL.HLP") << 0 << QStringLiteral("BRINDAL.HLP") << QString();
}

// With no help folder, the viewer shows the files the build made beside the program.
void TestShell::help_viewerShowsSingleFileAtAnchor()
{
    QFETCH(QString, file);
    QFETCH(int, context);
    QFETCH(QString, shown);
    QFETCH(QString, anchor);
    HelpWindows help({});
    QVERIFY(help.open({nullptr, file.toStdString(), context}));
    HelpViewer *viewer = help.viewer(HelpSetFolder(file.toStdString()));
    QVERIFY(viewer && viewer->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(viewer));
    QCOMPARE(viewer->currentPage(), QCoreApplication::applicationDirPath() + u'/' + shown);
    QCOMPARE(viewer->browser()->source().fragment(), anchor);
    // Read as HTML, not as plain text, and scrolled to the topic.
    QVERIFY(!viewer->browser()->documentTitle().isEmpty());
    QVERIFY(!viewer->browser()->toPlainText().contains(QStringLiteral("<body>")));
    const int top = viewer->browser()->verticalScrollBar()->value();
    QCOMPARE(top > 0, !anchor.isEmpty());
}

void TestShell::help_exitClosesOnlyProgramHelpWhenLastMenuRequestSucceeded()
{
    Shell shell;
    QVERIFY(shell.frame->route(ids::cmd::HelpContents));
    QVERIFY(shell.frame->route(ids::cmd::HelpBrindal));
    QCOMPARE(shell.app->HelpUsed, int16_t(1));
    HelpViewer *program = shell.app->help().viewer("quorlin");
    HelpViewer *plan = shell.app->help().viewer("brindal");
    QVERIFY(program && program->isVisible());
    QVERIFY(plan && plan->isVisible());
    QVERIFY(shell.app->queryClose());
    QVERIFY(!program->isVisible());
    QVERIFY(plan->isVisible());

    // A failed last request leaves the program's help open at exit.
    Shell other;
    QVERIFY(other.frame->route(ids::cmd::HelpContents));
    ui::HelpHandler previous = ui::setHelpHandler([](const ui::HelpRequest &) { return false; });
    QVERIFY(other.frame->route(ids::cmd::HelpUsing));
    ui::setHelpHandler(std::move(previous));
    QCOMPARE(other.app->HelpUsed, int16_t(0));
    QVERIFY(other.app->queryClose());
    QVERIFY(other.app->help().viewer("quorlin")->isVisible());
}

void TestShell::help_dialogHelpButtonAsksForItsContext()
{
    Shell shell;
    std::vector<ui::HelpRequest> requests;
    ui::HelpHandler previous = ui::setHelpHandler([&](const ui::HelpRequest &request) {
        requests.push_back(request);
        return true;
    });
    TuneSettings settings{145500000, 12500, mdNFM, false, false};
    tarvexTuneDlg dialog(shell.frame, settings, shell.rx());
    ui::FindControl<QPushButton>(&dialog, ids::ctl::Help)->click();
    ui::setHelpHandler(std::move(previous));
    QCOMPARE(requests.size(), std::size_t(1));
    QCOMPARE(requests[0].file, std::string("quorlin.hlp"));
    QCOMPARE(requests[0].context, int(ids::dlg::Tune));
    QCOMPARE(requests[0].owner, static_cast<QWidget *>(&dialog));
}

void TestShell::about_showsVersionRecordAndModel_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("type");
    QTest::addRow("MORVID: article not adapted") << QStringLiteral("MORVID") << QStringLiteral("Currently setup for an MORVID");
    // The name is shown as typed, so the dialog does not reduce it to one of the known models.
    QTest::addRow("other name as typed") << QStringLiteral("zelkan2") << QStringLiteral("Currently setup for an zelkan2");
}

void TestShell::about_showsVersionRecordAndModel()
{
    QFETCH(QString, model);
    QFETCH(QString, type);
    tarvexAboutDlg about(nullptr, model.toStdString());
    QCOMPARE(about.windowTitle(), QStringLiteral("About Kelvad QUORLIN for Windows"));
    using namespace ids::ctl::about;
    QCOMPARE(ui::FindControl<QLabel>(&about, Version)->text(), QStringLiteral("QUORLIN Version 1.8.9"));
    QCOMPARE(ui::FindControl<QLabel>(&about, Type)->text(), type);
    QCOMPARE(ui::FindControl<QLabel>(&about, Copyright)->text(),
             QString::fromStdString(*VersionField("LegalCopyright")));
    const QString distribution = ui::FindControl<QLabel>(&about, Distribution)->text();
    QVERIFY(!distribution.isEmpty());
    QVERIFY(!VersionField("LegalCopyright")->empty());
    // Fields are found under the first translation's block.
    QCOMPARE(VersionTranslation(), std::string("040904E4"));
    QCOMPARE(VersionQuery("\\StringFileInfo\\040904E4\\ProductVersion"), std::optional<std::string>("1.8.9"));
    // Asking for another language block gives nothing, so a query does not fall back to the block
    // that exists.
    QCOMPARE(VersionQuery("\\StringFileInfo\\04070000\\ProductVersion"), std::nullopt);
#ifdef QUORLIN_SPECIAL_BUILD_TEXT
    QCOMPARE(ui::FindControl<QLabel>(&about, SpecialBuild)->text(), QStringLiteral(QUORLIN_SPECIAL_BUILD_TEXT));
#else
    // In a build without the text the field is absent, not empty, and the dialog shows an empty
    // label for it.
    QCOMPARE(VersionField("SpecialBuild"), std::nullopt);
    QCOMPARE(ui::FindControl<QLabel>(&about, SpecialBuild)->text(), QString());
#endif
}

// Both ends of the range are included, and they depend on the model: 1950 passes for ZELKAN and is
// refused for MORVID, which ends at 1300. An accepted value gives an empty message.
void TestShell::tune_frequencyCheck_data()
{
    QTest::addColumn<QByteArray>("model");
    QTest::addColumn<QByteArray>("typed");
    QTest::addColumn<QString>("message");  // empty: accepted
    const QString zelkan = QStringLiteral("Frequency is not in range 0.1 - 1950 MHz");
    const QString morvid = QStringLiteral("Frequency is not in range 0.1 - 1300 MHz");
    QTest::addRow("ZELKAN 1950.5 refused") << QByteArray("ZELKAN") << QByteArray("1950.5") << zelkan;
    QTest::addRow("ZELKAN 1950 accepted") << QByteArray("ZELKAN") << QByteArray("1950") << QString();
    QTest::addRow("MORVID 0.1 accepted") << QByteArray("MORVID") << QByteArray("0.1") << QString();
    QTest::addRow("MORVID 0.09 refused") << QByteArray("MORVID") << QByteArray("0.09") << morvid;
    QTest::addRow("MORVID 1950 refused") << QByteArray("MORVID") << QByteArray("1950") << morvid;
    // The number is read from the start of the text, as far as it goes: this gives 145.5 and
    // ignores the rest. Text without a number gives 0, which is below 0.1 and so refused.
    QTest::addRow("leading blanks and trailing text") << QByteArray("ZELKAN") << QByteArray("  145.5 MHz") << QString();
    QTest::addRow("letters count as 0") << QByteArray("ZELKAN") << QByteArray("abc") << zelkan;
    QTest::addRow("empty counts as 0") << QByteArray("ZELKAN") << QByteArray("") << zelkan;
    QTest::addRow("negative") << QByteArray("ZELKAN") << QByteArray("-145") << zelkan;
    QTest::addRow("huge") << QByteArray("ZELKAN") << QByteArray("99999999999") << zelkan;
    QTest::addRow("overflowing exponent") << QByteArray("ZELKAN") << QByteArray("1e999") << zelkan;
    // Comparisons with a NaN are false, so a test for "below the lower or above the upper limit"
    // would let it pass. It must not be read as a number at all.
    QTest::addRow("nan is no number") << QByteArray("ZELKAN") << QByteArray("nan") << zelkan;
    // Read as hexadecimal this would be 1024 and within ZELKAN's range. Read as a decimal it stops
    // at the x and gives 0.
    QTest::addRow("hex is no decimal") << QByteArray("ZELKAN") << QByteArray("0x400") << zelkan;
}

void TestShell::tune_frequencyCheck()
{
    QFETCH(QByteArray, model);
    QFETCH(QByteArray, typed);
    QFETCH(QString, message);
    // An accepted frequency comes back as an empty optional, turned into an empty string here so
    // that both outcomes compare with one column.
    const auto result = CheckTuneFrequency(typed.toStdString(), LimitsFor(ModelFromName(model.toStdString())));
    QCOMPARE(QString::fromStdString(result.value_or(std::string())), message);
}

void TestShell::tune_listsFromInitialValues_data()
{
    QTest::addColumn<qint64>("stepHz");
    QTest::addColumn<int>("mode");  // -1: the receiver did not say
    QTest::addColumn<int>("stepIndex");
    QTest::addColumn<int>("modeIndex");
    QTest::addColumn<bool>("select");
    QTest::addRow("12.5 kHz, not 5 or 50") << qint64(12500) << int(mdNFM) << 3 << 1 << true;
    QTest::addRow("6.25 kHz, not 5") << qint64(6250) << int(mdUSB) << 2 << 3 << true;
    QTest::addRow("50 Hz, not 5 or 50 kHz") << qint64(50) << int(mdWFM) << 0 << 0 << true;
    QTest::addRow("AM selects the entry with its blank") << qint64(5000) << int(mdAM) << 1 << 2 << true;
    QTest::addRow("step not offered: first entry") << qint64(9000) << int(mdCW) << 0 << 5 << true;
    QTest::addRow("no mode: no selection") << qint64(12500) << -1 << 3 << 0 << false;
}

void TestShell::tune_listsFromInitialValues()
{
    QFETCH(qint64, stepHz);
    QFETCH(int, mode);
    QFETCH(int, stepIndex);
    QFETCH(int, modeIndex);
    QFETCH(bool, select);
    TuneSettings record{145500000, stepHz, std::nullopt, false, false};
    if (mode >= 0)
        record.mode = mode;
    const TuneLists lists = LoadTuneLists(linesOf(BaseSettings), "[ZELKAN]", record);
    QCOMPARE(lists.steps, (std::vector<std::string>{"0.05", "5", "6.25", "12.5", "50"}));
    QCOMPARE(lists.modes, (std::vector<std::string>{"WFM", "NFM", " AM", "USB", "LSB", " CW"}));
    QVERIFY(lists.errors.empty());
    QCOMPARE(lists.stepIndex, stepIndex);
    QCOMPARE(lists.modeIndex, modeIndex);
    QCOMPARE(lists.select, select);
}

void TestShell::tune_missingCountsAreReportedAndListsStayEmpty()
{
    const LineArray settings = linesOf("[ZELKAN]\nnomodes=2\nmode0=WFM\n[MORVID]\nmode1=NFM\n");
    const TuneLists lists = LoadTuneLists(settings, "[ZELKAN]", TuneSettings{145000000, 12500, mdNFM, false, false});
    QCOMPARE(lists.errors, (std::vector<std::string>{"Failed to find 'nosteps'", "Failed to find mode"}));
    QVERIFY(lists.steps.empty());
    QCOMPARE(lists.modes, (std::vector<std::string>{"WFM", ""}));

    // The dialog shows each message with its caption and opens all the same.
    Shell shell;
    shell.rx().SettingsLines = settings;
    shell.boxes.clear();
    TuneSettings record{145000000, 12500, mdNFM, false, false};
    tarvexTuneDlg dialog(shell.frame, record, shell.rx());
    QCOMPARE(shell.boxes.texts(), (std::vector<std::string>{"Failed to find 'nosteps'", "Failed to find mode"}));
    QCOMPARE(shell.boxes.boxes().front().caption, std::string("ERROR: Initial Values File"));
    QCOMPARE(ui::FindControl<QComboBox>(&dialog, ids::ctl::tune::Step)->count(), 0);
}

void TestShell::tune_autoModeDisablesLists()
{
    Shell shell;
    TuneSettings record{145500000, 12500, mdNFM, true, true};
    tarvexTuneDlg dialog(shell.frame, record, shell.rx());
    auto *step = ui::FindControl<QComboBox>(&dialog, ids::ctl::tune::Step);
    auto *mode = ui::FindControl<QComboBox>(&dialog, ids::ctl::tune::Mode);
    auto *autoMode = ui::FindControl<QCheckBox>(&dialog, ids::ctl::tune::AutoMode);
    QVERIFY(ui::FindControl<QCheckBox>(&dialog, ids::ctl::tune::Attenuator)->isChecked());
    QVERIFY(autoMode->isChecked());
    QVERIFY(!step->isEnabled() && !mode->isEnabled());
    autoMode->click();
    QVERIFY(step->isEnabled() && mode->isEnabled());
    autoMode->click();
    QVERIFY(!step->isEnabled() && !mode->isEnabled());
}

void TestShell::tune_showsTheServiceOfTheTypedFrequency_data()
{
    QTest::addColumn<QString>("region");  // the [Band Plan] section; empty: none
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("service");
    QTest::addRow("2 m, no setting: region 1") << QString() << QStringLiteral("145.5") << QStringLiteral("amateur, amateur-satellite");
    QTest::addRow("long wave, region 1") << QStringLiteral("1") << QStringLiteral("0.2") << QStringLiteral("broadcasting (long wave)");
    // The same 0.2 MHz as in the row before, with another answer: the region in the settings
    // decides, and without that section region 1 applies.
    QTest::addRow("long wave, region 2") << QStringLiteral("2") << QStringLiteral("0.2")
        << QStringLiteral("fixed, maritime mobile, aeronautical radionavigation");
    QTest::addRow("gap in the plan") << QStringLiteral("1") << QStringLiteral("5.8") << QString();
    QTest::addRow("letters") << QStringLiteral("1") << QStringLiteral("abc") << QString();
}

void TestShell::tune_showsTheServiceOfTheTypedFrequency()
{
    QFETCH(QString, region);
    QFETCH(QString, typed);
    QFETCH(QString, service);
    std::string settings = BaseSettings;
    if (!region.isEmpty())
        settings += "[Band Plan]\nregion=" + region.toStdString() + "\n";
    Shell shell("ZELKAN", settings);
    TuneSettings record{100000000, 12500, mdNFM, false, false};
    tarvexTuneDlg dialog(shell.frame, record, shell.rx());
    dialog.show();
    ui::FindControl<QLineEdit>(&dialog, ids::ctl::tune::Frequency)->setText(typed);
    auto *label = ui::FindControl<QLabel>(&dialog, ids::ctl::tune::Service);
    QCOMPARE(label->toolTip(), service);
    // Cut to its room, never wider: the dialog keeps its size while typing.
    QVERIFY(label->text() == service || label->text().endsWith(QChar(0x2026)));
    QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= label->width());
}

void TestShell::toolBar_receiverPaneToolTipNamesTheService()
{
    Shell shell;
    shell.frame->show();
    // The tool tip repeats the pane's text and adds the service on a second line. A frequency in a
    // gap of the plan, such as 5.8, or a text without one, such as "?, S3", gives no second line.
    shell.rx().setReceiverPane(" 118.100000, S5");
    QCOMPARE(shell.frame->receiverPane()->toolTip(), QStringLiteral(" 118.100000, S5\naeronautical mobile"));
    shell.rx().setReceiverPane(" 5.800000 AM");
    QCOMPARE(shell.frame->receiverPane()->toolTip(), QStringLiteral(" 5.800000 AM"));
    shell.rx().setReceiverPane("?, S3");
    QCOMPARE(shell.frame->receiverPane()->toolTip(), QStringLiteral("?, S3"));
}

void TestShell::tune_okRefusesOutOfRangeAndKeepsRecord()
{
    Shell shell;
    shell.rx().limits = LimitsFor(rmZELKAN);
    TuneSettings record{145500000, 12500, mdNFM, false, false};
    tarvexTuneDlg dialog(shell.frame, record, shell.rx());
    ui::FindControl<QLineEdit>(&dialog, ids::ctl::tune::Frequency)->setText(QStringLiteral("1950.5"));
    shell.boxes.clear();
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(shell.boxes.texts(), std::vector<std::string>{"Frequency is not in range 0.1 - 1950 MHz"});
    QCOMPARE(shell.boxes.boxes().front().caption, std::string("ERROR: Tune"));
    QCOMPARE(shell.boxes.boxes().front().icon, ui::iconStop);
    QCOMPARE(record.frequencyHz, std::optional<int64_t>(145500000));
    QCOMPARE(ui::FindControl<QLineEdit>(&dialog, ids::ctl::tune::Frequency)->text(), QStringLiteral("1950.5"));
}

// The receiver's state through the dialog untouched and into the tune line: every step
// of the shipped list, every mode, frequencies across the range, to the hertz.
void TestShell::tune_dialogLeftAsItOpensGivesBackTheReceiversState()
{
    std::string settings = BaseSettings;
    const std::vector<int64_t> shipped{50, 100, 500, 1000, 5000, 6250, 8330, 9000, 10000,
                                       12500, 20000, 25000, 30000, 50000, 100000, 200000, 500000, 999990};
    std::string list = "nosteps=18\n";
    const char *const texts[] = {"0.05", "0.1", "0.5", "1", "5", "6.25", "8.33", "9", "10",
                                 "12.5", "20", "25", "30", "50", "100", "200", "500", "999.99"};
    for (int i = 0; i < 18; ++i)
        list += "step" + std::to_string(i) + "=" + texts[i] + "\n";
    const std::size_t from = settings.find("nosteps=5");
    settings.replace(from, settings.find("nomodes") - from, list);
    Shell shell("ZELKAN", settings);
    shell.rx().limits = LimitsFor(rmZELKAN);
    std::mt19937 random(20270104u);
    std::uniform_int_distribution<int64_t> frequency(100000, 1950000000);
    for (std::size_t i = 0; i < shipped.size() * 6; ++i) {
        ReceiverStatus status;
        status.frequencyHz = i == 0 ? 100000 : i == 1 ? 1950000000 : frequency(random);
        status.stepHz = shipped[i % shipped.size()];
        status.mode = int(i % 6);
        TuneSettings record = TuneSettingsOf(status);
        record.attenuator = i / 6 % 2 != 0;
        tarvexTuneDlg dialog(shell.frame, record, shell.rx());
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        std::string step = std::to_string(*status.stepHz);
        step.insert(0, step.size() < 5 ? 5 - step.size() : 0, '0');
        std::string fraction = std::to_string(*status.frequencyHz % 1000000);
        fraction.insert(0, 6 - fraction.size(), '0');
        while (fraction.size() > 1 && fraction.back() == '0')
            fraction.pop_back();
        const std::string want = "RF" + std::to_string(*status.frequencyHz / 1000000) + '.' + fraction + " ST" + step
            + " MD" + std::to_string(*status.mode) + " AT" + std::to_string(record.attenuator ? 1 : 0);
        QCOMPARE(QByteArray::fromStdString(TuneLine(record)), QByteArray::fromStdString(want));
    }
}

void TestShell::tune_okWritesRecordFromControls()
{
    Shell shell;
    shell.rx().limits = LimitsFor(rmZELKAN);
    TuneSettings record{145500000, 12500, mdNFM, false, false};
    tarvexTuneDlg dialog(shell.frame, record, shell.rx());
    auto *frequency = ui::FindControl<QLineEdit>(&dialog, ids::ctl::tune::Frequency);
    QCOMPARE(frequency->text(), QStringLiteral(" 145.500000"));
    QCOMPARE(frequency->maxLength(), 11);
    QCOMPARE(ui::FindControl<QComboBox>(&dialog, ids::ctl::tune::Step)->currentText(), QStringLiteral("12.5"));
    QCOMPARE(ui::FindControl<QComboBox>(&dialog, ids::ctl::tune::Mode)->currentText(), QStringLiteral("NFM"));
    frequency->setText(QStringLiteral("1950"));
    ui::FindControl<QComboBox>(&dialog, ids::ctl::tune::Mode)->setCurrentIndex(2);
    ui::FindControl<QCheckBox>(&dialog, ids::ctl::tune::Attenuator)->setChecked(true);
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(record.frequencyHz, std::optional<int64_t>(1950000000));
    QCOMPARE(record.stepHz, std::optional<int64_t>(12500));
    QCOMPARE(record.mode, std::optional<int>(mdAM));
    QVERIFY(record.attenuator);
    QVERIFY(!record.autoMode);
}

void TestShell::startUp_modelAndFilesFromTheArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("files");
    QTest::addRow("none: ZELKAN") << QStringList{} << QStringLiteral("Kelvad ZELKAN QUORLIN") << QStringList{};
    QTest::addRow("MORVID") << QStringList{QStringLiteral("MORVID")} << QStringLiteral("Kelvad MORVID QUORLIN")
                            << QStringList{};
    QTest::addRow("one other name is the model") << QStringList{QStringLiteral("list.mem")}
                                                 << QStringLiteral("Kelvad list.mem QUORLIN") << QStringList{};
    // The model named stays when files follow it.
    QTest::addRow("MORVID and files")
        << QStringList{QStringLiteral("MORVID"), QStringLiteral("a.mem"), QStringLiteral("b.dsk")}
        << QStringLiteral("Kelvad MORVID QUORLIN") << QStringList{QStringLiteral("a.mem"), QStringLiteral("b.dsk")};
    QTest::addRow("ZELKAN and a file") << QStringList{QStringLiteral("ZELKAN"), QStringLiteral("MORVID")}
                                       << QStringLiteral("Kelvad ZELKAN QUORLIN") << QStringList{QStringLiteral("MORVID")};
    QTest::addRow("two, no receiver first: ZELKAN, all files")
        << QStringList{QStringLiteral("zelkan"), QStringLiteral("x.sch")} << QStringLiteral("Kelvad ZELKAN QUORLIN")
        << QStringList{QStringLiteral("zelkan"), QStringLiteral("x.sch")};
}

void TestShell::startUp_modelAndFilesFromTheArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, title);
    WindowBoxRecorder boxes;
    tarvexApp app;
    std::vector<std::string> args;
    for (const QString &argument : arguments)
        args.push_back(argument.toStdString());
    app.chooseModel(args);
    QCOMPARE(QString::fromStdString(app.title()), title);
    QFETCH(QStringList, files);
    QStringList named;
    for (const std::string &file : FileArguments(args))
        named << QString::fromStdString(file);
    QCOMPARE(named, files);
    QCOMPARE(app.createMainWindow()->windowTitle(), title);
}

void TestShell::startUp_withoutSettingsFileShowsMessageAndEnds()
{
    QTemporaryDir dir;
    QProcess program;
    // The folder is empty, so the program finds no settings file in its working directory.
    program.setWorkingDirectory(dir.path());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Sends the program's message boxes to a file, where the test can read them; nobody is there
    // to answer a real one in another process.
    environment.insert(QStringLiteral("QUORLIN_MESSAGEBOX_LOG"), dir.filePath(QStringLiteral("boxes.log")));
    // Not the settings of whoever runs the tests.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(QUORLIN_PROGRAM), {QStringLiteral("MORVID")});
    QVERIFY(program.waitForFinished(20000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QFile log(dir.filePath(QStringLiteral("boxes.log")));
    QVERIFY(log.open(QIODevice::ReadOnly));
    // One line per box: the caption, a tab and the text. The comparison covers the whole file, so
    // a second message would fail it.
    QCOMPARE(log.readAll(), QByteArray("ERROR: Initialising\tInitial Values file missing!\n"));
    // Ending without settings must not leave a new settings file behind.
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("quorlin.ini"))));
}

void TestShell::shutdown_terminatedProgramWritesSettingsBack()
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("quorlin.ini"));
    QVERIFY(writeFile(ini, BaseSettings));
    // The program writes back the same text it read, so the contents cannot show that it wrote at
    // all. A file time set far in the past can.
    const QDateTime old(QDate(2001, 1, 1), QTime(0, 0));
    {
        QFile file(ini);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(old, QFileDevice::FileModificationTime));
    }
    QProcess program;
    program.setWorkingDirectory(dir.path());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QUORLIN_MESSAGEBOX_LOG"), dir.filePath(QStringLiteral("boxes.log")));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(QUORLIN_PROGRAM), {QStringLiteral("ZELKAN")});
    QVERIFY(program.waitForStarted());
    // Running: the port was tried (and, with port 0, refused).
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(dir.filePath(QStringLiteral("boxes.log"))), 20000);
    // Asks the process to end from outside, as a SIGTERM on Unix. By default that would kill it at
    // once; a normal exit with code 0 shows that the program went through its own shutdown.
    program.terminate();
    QVERIFY(program.waitForFinished(20000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QVERIFY(QFileInfo(ini).lastModified() > old);
    QFile file(ini);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Byte for byte the same: order, empty values and the blanks in front of " AM" and " CW"
    // survive reading and writing.
    QCOMPARE(file.readAll(), QByteArray(BaseSettings));
}

void TestShell::shutdown_vetoKeepsHelpButWritesDesktop()
{
    Shell shell;
    const QString desktop = shell.app->desktop().fileName();
    // Each close writes the desktop file; taking it away counts the writes.
    int desktopWrites = 0;
    auto countWrite = [&] {
        if (QFile::remove(desktop))
            ++desktopWrites;
    };
    // A modified document whose question is answered Cancel keeps the program open.
    shell.app->documents()->newDocument(dkMemory);
    QVERIFY(shell.frame->route(ids::cmd::Delete));
    QVERIFY(shell.app->documents()->activeView()->isDirty());
    QVERIFY(shell.frame->route(ids::cmd::HelpContents));
    shell.frame->show();
    shell.boxes.answer(ui::idCancel);
    QVERIFY(!shell.frame->close());
    QVERIFY(shell.frame->isVisible());
    countWrite();
    QCOMPARE(desktopWrites, 1);
    QVERIFY(shell.app->help().viewer("quorlin")->isVisible());

    // Nor while a long conversation owns the link.
    LinkLease linkBusy = shell.rx().session.take(Conversation::Transfer);
    QVERIFY(!shell.frame->close());
    QVERIFY(shell.frame->isVisible());
    countWrite();
    linkBusy.release();
    shell.boxes.answer(ui::idNo);
    QVERIFY(shell.frame->route(ids::cmd::Exit));
    QVERIFY(!shell.frame->isVisible());
    countWrite();
    QCOMPARE(desktopWrites, 3);
    QVERIFY(!shell.app->help().viewer("quorlin")->isVisible());
}

void TestShell::shutdown_writesSettingsBack()
{
    Shell shell;
    // Returns 0 when the key was found and changed. The change is made in memory; the file gets it
    // at shutdown.
    QCOMPARE(ModifyValue(shell.rx().SettingsLines, "[ZELKAN]", "baud", 4800), 0);
    QVERIFY(shell.app->shutdown());
    QFile file(shell.iniPath);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // The neighbouring lines are included, so the value was replaced in its place and not added at
    // the end.
    QVERIFY(text.contains("[ZELKAN]\nport=0\ndevice=\nbaud=4800\n"));
    QVERIFY(text.endsWith("[Full Comments]\nfile=COMMENTS.TXT\n"));
}

namespace {

std::string simSettings(const std::string &device)
{
    SettingsTextOptions options = baseSettings();
    options.port = 1;
    options.device = device;
    return settingsText(options);
}

SimRigOptions simOnly()
{
    SimRigOptions options;
    options.openPort = false;  // the program's own client opens it
    return options;
}

// The shared rig's simulator, and the program on it.
struct SimShell {
    // The members are initialised in their declared order: the rig starts the simulator, sim
    // refers to it, and only then is there a device path to write into the settings. Moving shell
    // above rig would break this.
    SimShell()
        : rig(simOnly())
        , sim(rig.sim)
        , shell(std::make_unique<Shell>("ZELKAN", simSettings(sim->ptyPath()), 1.0))
    {
    }
    QStringList sent() const { return rig.sent(); }
    SimRig rig;  // outlives the program's port
    std::unique_ptr<rxsim::Simulator> &sim;
    // Declared last and so destroyed first, while the simulator at the other end of the line still
    // exists.
    std::unique_ptr<Shell> shell;
};

} // namespace

void TestShell::client_startUpQueriesAndShowsStatus()
{
    SimShell rig;
    // The commands the client sends at start-up, complete and in order. The empty recorder below
    // shows that the port was opened, since without one a message box appears.
    QCOMPARE(rig.sent(), (QStringList{QStringLiteral("MC"), QStringLiteral("AT"), QStringLiteral("AU"), QStringLiteral("RX")}));
    QVERIFY(rig.shell->boxes.boxes().empty());
    const QString pane = rig.shell->frame->receiverPane()->text();
    // Checks the layout, as the simulator's values are not fixed here. In " 145.500000 NFM  12.50"
    // the mode takes four characters with its blanks, then follow a blank, the step right-aligned
    // in three places and two decimals. An A may end the line.
    QVERIFY2(QRegularExpression(QStringLiteral("^ {0,3}\\d{1,4}\\.\\d{6}( WFM| NFM|  AM| USB| LSB|  CW) [ \\d]{3}\\.\\d\\d( A)?$"))
                 .match(pane)
                 .hasMatch(),
             qPrintable(pane));
}

void TestShell::client_tuneDialogLineReachesReceiver()
{
    SimShell rig;
    // Forgets the start-up queries, so that the log holds only what the dialog causes.
    rig.sim->clearLog();
    // Plays the user in the dialog that the command opens. Every control is set, so the line sent
    // does not depend on the state the simulator reported.
    ModalDriver driver([](QDialog &dialog) {
        ui::FindControl<QLineEdit>(&dialog, ids::ctl::tune::Frequency)->setText(QStringLiteral("145.5"));
        auto *step = ui::FindControl<QComboBox>(&dialog, ids::ctl::tune::Step);
        step->setCurrentIndex(step->findText(QStringLiteral("12.5")));
        auto *mode = ui::FindControl<QComboBox>(&dialog, ids::ctl::tune::Mode);
        mode->setCurrentIndex(mode->findText(QStringLiteral("NFM")));
        ui::FindControl<QCheckBox>(&dialog, ids::ctl::tune::Attenuator)->setChecked(false);
        ui::FindControl<QCheckBox>(&dialog, ids::ctl::tune::AutoMode)->setChecked(false);
        dialog.accept();
        return dialog.result() == QDialog::Accepted ? int(ui::idOk) : int(ui::idCancel);
    });
    QVERIFY(rig.shell->frame->route(ids::cmd::Tune));
    // The frequency goes out as typed, while the step of 12.5 kHz is sent as 12500 Hz and NFM as
    // MD1. Auto mode is switched off ahead of that line, and the closing RX reads back what the
    // pane then shows.
    QCOMPARE(rig.sent(), (QStringList{QStringLiteral("AT"), QStringLiteral("AU0"), QStringLiteral("RF145.5 ST12500 MD1 AT0"),
                                      QStringLiteral("RX")}));
    QCOMPARE(rig.shell->frame->receiverPane()->text(), QStringLiteral(" 145.500000 NFM  12.50"));
}

void TestShell::client_pollTimerShowsHitsWhileStarted()
{
    SimShell rig;
    tarvexMDIClient *client = rig.shell->frame->client();
    rig.shell->rx().operation().setPollState(PollState::Listen);
    client->startPollTimer();
    QVERIFY(client->pollTimerRunning());
    rig.sim->injectHit(0x7F, 145500000);
    QTRY_COMPARE(rig.shell->frame->receiverPane()->text(), QStringLiteral(" 145.500000, S31"));
    QVERIFY2(QRegularExpression(QStringLiteral("^@ \\d\\d:\\d\\d:\\d\\d$"))
                 .match(rig.shell->frame->activityPane()->text())
                 .hasMatch(),
             qPrintable(rig.shell->frame->activityPane()->text()));

    // Killed: a hit stays unread.
    client->killPollTimer();
    QVERIFY(!client->pollTimerRunning());
    rig.shell->rx().setReceiverPane("");
    rig.sim->injectHit(0x40, 433000000);
    QTest::qWait(400);
    QCOMPARE(rig.shell->frame->receiverPane()->text(), QString());
}

void TestShell::client_destroyedSendsEX()
{
    SimShell rig;
    rig.sim->clearLog();
    rig.shell->app->shutdown();
    // Retried because the line reaches the simulator's log only after travelling through the port.
    // The list must hold this command alone.
    QTRY_COMPARE(rig.sent(), QStringList{QStringLiteral("EX")});
}

void TestShell::statusBar_namesThePortWhenTheReceiverDoesNotAnswer()
{
    Shell shell;
    // Without a port at start-up the pane already says so.
    QCOMPARE(shell.frame->receiverPane()->text(), QStringLiteral("no reply from the receiver"));
    QVERIFY(shell.frame->statusBar()->currentMessage().contains(QLatin1String("no serial port is chosen")));
    shell.rx().setReceiverPane(" 145.500000 NFM  12.50");
    shell.rx().channel.settings().device = "/dev/ttyUSB7";
    shell.rx().setReceiverPane(std::string(NoReplyPane));
    QCOMPARE(shell.frame->statusBar()->currentMessage(),
             QStringLiteral("No reply from the receiver on /dev/ttyUSB7: check cable, power, speed and line end "
                            "(Setup, Communications)"));
    QCOMPARE(shell.frame->receiverPane()->text(), QStringLiteral("no reply from the receiver"));
    // It answers again: the line goes.
    shell.rx().setReceiverPane(" 145.500000 NFM  12.50");
    QVERIFY(shell.frame->statusBar()->currentMessage().isEmpty());
}

// The frame refuses to close in both rows. Yes asks the transfer to stop by setting
// AbortRequested, and No leaves it at 0.
void TestShell::exit_duringATransferSaysWhyAndOffersToStopIt_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("abort");
    QTest::addRow("stop it") << int(ui::idYes) << 1;
    QTest::addRow("let it run") << int(ui::idNo) << 0;
}

void TestShell::exit_duringATransferSaysWhyAndOffersToStopIt()
{
    QFETCH(int, answer);
    QFETCH(int, abort);
    Shell shell;
    shell.frame->show();
    shell.boxes.clear();
    shell.boxes.answer(answer);
    LinkLease linkBusy = shell.rx().session.take(Conversation::Transfer);
    shell.rx().operation().clearAbort();
    QVERIFY(!shell.frame->close());
    QVERIFY(shell.frame->isVisible());
    QCOMPARE(shell.boxes.boxes().size(), std::size_t(1));
    QCOMPARE(shell.boxes.boxes()[0].caption, std::string("File|Exit"));
    QVERIFY(shell.boxes.boxes()[0].text.find("transfer") != std::string::npos);
    QCOMPARE(int(shell.rx().operation().abortRequested()), abort);
    linkBusy.release();
}

void TestShell::client_heldLineIsShownOnceAndLeftToATransfersReport()
{
    SimShell rig;
    Receiver &rx = rig.shell->rx();
    rx.channel.settings().CommHandshake = hsXonXoff;
    rx.channel.OpenPort();
    auto &boxes = rig.shell->boxes;
    boxes.clear();
    // XOFF after the attenuator query: its set command cannot go out.
    rxsim::LineFaults faults;
    faults.holdAt = 0;
    faults.holdMs = CommandChannel::HeldLineLimitMs + 2000;
    rig.sim->setFaults(faults);
    QVERIFY(rig.shell->frame->route(ids::cmd::Attenuator));
    QTRY_COMPARE(boxes.boxes().size(), std::size_t(1));
    QCOMPARE(boxes.boxes()[0].text, HeldLineMessage().text);
    QCOMPARE(boxes.boxes()[0].caption, std::string("ERROR: Serial Port"));
    // Still held: the next control sends nothing and says nothing more.
    QVERIFY(rig.shell->frame->route(ids::cmd::Attenuator));
    QTest::qWait(100);
    QCOMPARE(boxes.boxes().size(), std::size_t(1));

    // Once the receiver takes input again, a transfer that meets a hold tells it in
    // its own report only.
    QTRY_VERIFY_WITH_TIMEOUT((rx.channel.SendCommand("RX"), !rx.channel.lineHeld()), 5000);
    boxes.clear();
    rig.sim->setFaults(faults);
    ViewState state(dkMemory, rmZELKAN);
    DocumentLines lines;
    for (int i = 0; i < state.LineCount; ++i)
        lines.append(EmptyLine(dkMemory, rmZELKAN, i));
    QVERIFY(MemoryGet(lines, state, rx, &boxes, nullptr));
    QTest::qWait(100);
    const std::vector<std::string> texts = boxes.texts();
    QCOMPARE(texts.size(), std::size_t(2));  // the question, then the report
    // Whether the hold meets a write (held too long) or only the replies (no answer)
    // depends on when the XOFF arrives; either way the transfer's report says it, and
    // the client's own held-line box stays away.
    QVERIFY2(texts[1].find("so the transfer stopped") != std::string::npos, texts[1].c_str());
    QVERIFY(texts[1] != HeldLineMessage().text);
}

QTEST_MAIN(TestShell)
#include "tst_shell.moc"
