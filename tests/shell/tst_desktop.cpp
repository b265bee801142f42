// Desktop files: their bytes, and Save Desktop, Save As and Load on a whole program
// (windows, documents, views, the tool bar's edge), the failure messages, the question
// about modified documents, the refusal during a transfer, and a write that survives kill -9.
#include "app.h"
#include "windowboxrecorder.h"
#include "modaldriver.h"
#include "desktop.h"
#include "desktopfile.h"
#include "documentmanager.h"
#include "mainwindow.h"
#include "ids.h"
#include "listview.h"
#include "mdichild.h"
#include "mdiclient.h"
#include "listbox.h"
#include "receiver.h"
#include "simrig.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMdiSubWindow>
#include <QProcess>
#include <QRandomGenerator>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include <csignal>
#include <memory>

// Checks desktop files at two levels: the bytes alone, through EncodeDesktop and DecodeDesktop,
// and whole programs that save and load them through the frame's commands. Program starts an
// application in a scratch folder, its BoxRecorder collects and answers message boxes, and
// FileChoice answers the file dialogs, so the commands run without a person. A FileChoice has to
// exist before the command that opens the dialog, and an answer has to be queued before the box
// appears. The last test works from outside instead: it kills a separate saver process and
// examines the file left behind.
Q_DECLARE_METATYPE(DesktopData)

namespace {

const std::string SettingsText = [] {
    SettingsTextOptions options;
    options.port = 0;
    options.zelkan.lists.clear();
    options.withMorvid = false;
    return settingsText(options);
}();
const char *const Settings = SettingsText.c_str();

// A failed check returns from this helper only; the calling test is marked as failed but runs on.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A file that cannot be opened and an empty file both give an empty array, so a caller that must
// tell them apart needs a check of its own.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A program without a receiver, its settings and desktop file in a scratch folder.
struct Program {
    explicit Program(const QString &folder)
    {
        writeBytes(folder + QStringLiteral("/quorlin.ini"), Settings);
        app = std::make_unique<tarvexApp>(QString(folder + QStringLiteral("/quorlin.ini")).toStdString());
        app->chooseModel({"ZELKAN"});
        frame = app->createMainWindow();
        app->desktop().setFileName(folder + QStringLiteral("/quorlin.dsk"));
        frame->setGeometry(12, 24, 760, 520);
        frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(frame));
    }
    DocumentManager &docs() { return *app->documents(); }
    std::vector<QMdiSubWindow *> windows() const
    {
        const QList<QMdiSubWindow *> list = frame->client()->subWindowList(QMdiArea::StackingOrder);
        return {list.begin(), list.end()};
    }

    WindowBoxRecorder boxes;
    std::unique_ptr<tarvexApp> app;
    MainWindow *frame = nullptr;
};

// Answers the Load and Save As dialogs with a file, or Cancel for an empty name.
struct FileChoice {
    // The handler keeps a pointer to this object to fill in shown and filters, so a FileChoice
    // must stay where it was built and not be copied.
    explicit FileChoice(QString file)
        : driver([this, file](QDialog &d) {
            auto *dialog = qobject_cast<QFileDialog *>(&d);
            // A dialog of another kind is cancelled and not counted.
            if (!dialog)
                return int(ui::idCancel);
            // Counted before the name is looked at, so a cancelled dialog counts as shown too.
            ++shown;
            filters = dialog->nameFilters();
            if (file.isEmpty())
                return int(ui::idCancel);
            // The dialog is not run here; the file is selected in it and the answer is returned as
            // if OK had been pressed.
            dialog->selectFile(file);
            return int(ui::idOk);
        })
    {
    }
    int shown = 0;
    QStringList filters;
    // Declared last, so it is destroyed first, while the members its handler writes to still
    // exist.
    ModalDriver driver;
};

// One document for each of three windows, with values chosen to differ: a minimized window, an
// empty path, a path with a non-ASCII letter and a negative number. Tests that damage the encoded
// form count on there being exactly three windows.
DesktopData sample()
{
    DesktopData data;
    data.frame = QRect(40, 30, 700, 500);
    data.windows = {{QRect(0, 0, 300, 200), WindowShow::Normal, false},
                    {QRect(20, 40, 320, 180), WindowShow::Minimized, false},
                    {QRect(60, 50, 350, 250), WindowShow::Normal, true}};
    data.documents = {{dkMemory, QStringLiteral("/data/bands.mem"), 7, 3},
                      {dkSearch, QString(), 0, 0},
                      {dkPass, QStringLiteral("/data/pass \u00e9.pss"), -1, 0}};
    data.toolBarPosition = 1;
    return data;
}

// The bytes of `data` with the qint32 at `offset` replaced.
QByteArray patched(const QByteArray &bytes, int offset, qint32 value)
{
    // Works on a copy, so one good encoding can serve many rows. QDataStream writes a qint32 as
    // four bytes, high byte first: patched(good, 4, 2) puts 00 00 00 02 at bytes 4 to 7 and leaves
    // the length unchanged.
    QByteArray out = bytes;
    QByteArray field;
    QDataStream(&field, QIODevice::WriteOnly) << value;
    out.replace(offset, field.size(), field);
    return out;
}

} // namespace

class TestDesktop : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void encoding_roundTripKeepsEveryPart()
    {
        const DesktopData data = sample();
        const std::optional<DesktopData> back = DecodeDesktop(EncodeDesktop(data));
        // Has to come before the comparison, which dereferences the optional.
        QVERIFY(back);
        QVERIFY(*back == data);
        // Starts with the magic number and format version 1.
        QCOMPARE(EncodeDesktop(data).left(8), QByteArray("QRDK\0\0\0\1", 8));
    }

    void encoding_everyTruncationIsRefused()
    {
        const QByteArray bytes = EncodeDesktop(sample());
        // Tries every length from 0 to one byte short of the whole, so no field at the end may be
        // treated as optional. The full length is left out because it is valid.
        for (qsizetype size = 0; size < bytes.size(); ++size)
            QVERIFY2(!DecodeDesktop(bytes.left(size)), qPrintable(QString::number(size)));
    }

    // Offsets as docs/desktop-format.md lays the parts out: the magic at 0, the
    // version at 4, the main window at 8 (4 × 2 bytes and its state), the client's
    // version at 17 and its window count at 21.
    void encoding_damagedOrForeignFilesAreRefused_data()
    {
        const QByteArray good = EncodeDesktop(sample());
        QTest::addColumn<QByteArray>("bytes");
        QTest::addRow("empty") << QByteArray();
        QTest::addRow("settings text") << QByteArray(Settings);
        QTest::addRow("a memory file") << QByteArray("A00  145.500000  12.50 NFM     \nA01 \n");
        QTest::addRow("newer format") << patched(good, 4, 2);
        QTest::addRow("version 0") << patched(good, 4, 0);
        QTest::addRow("newer client record") << patched(good, 17, 2);
        QTest::addRow("window count past the limit") << patched(good, 21, DesktopMaxWindows + 1);
        QTest::addRow("negative window count") << patched(good, 21, -1);
        QTest::addRow("fewer windows than documents") << patched(good, 21, 2);
        DesktopData edge = sample();
        edge.toolBarPosition = 3;
        QTest::addRow("tool bar on a fourth edge") << EncodeDesktop(edge);
        DesktopData flat = sample();
        flat.windows[1].rect.setHeight(0);
        QTest::addRow("window without height") << EncodeDesktop(flat);
        DesktopData kind = sample();
        kind.documents[0].kind = DocKind(4);
        QTest::addRow("unknown document kind") << EncodeDesktop(kind);
        // Whole records, counted right, that do not pair up.
        DesktopData moreWindows = sample();
        moreWindows.documents.pop_back();
        QTest::addRow("a window record more than documents") << EncodeDesktop(moreWindows);
        DesktopData moreDocuments = sample();
        moreDocuments.windows.pop_back();
        QTest::addRow("a window record fewer than documents") << EncodeDesktop(moreDocuments);
    }
    void encoding_damagedOrForeignFilesAreRefused()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(!DecodeDesktop(bytes));
    }

    // A window that fits keeps its size and is only moved, as far as needed: at x = 1500 with
    // width 300 in an area 800 wide, it ends at 800 - 300 = 500. One that is larger than the area
    // is cut down to it.
    void bringInside_data()
    {
        QTest::addColumn<QRect>("window");
        QTest::addColumn<QRect>("expected");
        const QRect area(0, 0, 800, 600);
        QTest::addRow("inside stays") << QRect(10, 20, 300, 200) << QRect(10, 20, 300, 200);
        QTest::addRow("right of the area") << QRect(1500, 20, 300, 200) << QRect(500, 20, 300, 200);
        QTest::addRow("below the area") << QRect(10, 900, 300, 200) << QRect(10, 400, 300, 200);
        QTest::addRow("above and left") << QRect(-400, -50, 300, 200) << QRect(0, 0, 300, 200);
        QTest::addRow("larger than the area") << QRect(-10, 100, 1600, 1200) << area;
        QTest::addRow("half off the edge") << QRect(700, 550, 300, 200) << QRect(500, 400, 300, 200);
    }
    void bringInside()
    {
        QFETCH(QRect, window);
        QFETCH(QRect, expected);
        // The area has to be the same as in the data function, since the expected values are
        // worked out from it.
        QCOMPARE(BringInside(window, QRect(0, 0, 800, 600)), expected);
    }

    void roundTrip_windowsDocumentsViewsAndLeftToolBarComeBack()
    {
        QTemporaryDir dir;
        const QString memory = dir.filePath(QStringLiteral("bands.mem"));
        const QString desktop = dir.filePath(QStringLiteral("saved.dsk"));
        QRect memoryRect, searchRect;
        QRect frameRect;
        {
            Program before(dir.path());
            ListView *bands = before.docs().newDocument(dkMemory);
            QVERIFY(before.docs().saveTo(bands, memory));
            bands->lines().select(12);
            before.docs().newDocument(dkSearch);
            std::vector<QMdiSubWindow *> windows = before.windows();
            QCOMPARE(windows.size(), std::size_t(2));
            windows[0]->setGeometry(5, 6, 330, 210);
            windows[1]->setGeometry(90, 70, 300, 190);
            memoryRect = windows[0]->geometry();
            searchRect = windows[1]->geometry();
            // Tool bar on the left edge, as command 150 puts it.
            QVERIFY(before.frame->route(ids::cmd::ToolbarPosition));
            frameRect = before.frame->geometry();
            FileChoice choice(desktop);
            QVERIFY(before.frame->route(ids::cmd::SaveDesktopAs));
            QCOMPARE(choice.filters, QStringList{QStringLiteral("Desktop Files (*.dsk)")});
            QCOMPARE(before.app->desktop().fileName(), desktop);
            QVERIFY(before.boxes.boxes().empty());
        }

        Program after(dir.path());
        ListView *stray = after.docs().newDocument(dkAuto);
        QVERIFY(stray);
        FileChoice choice(desktop);
        QVERIFY(after.frame->route(ids::cmd::LoadDesktop));
        QVERIFY(after.boxes.boxes().empty());
        QCOMPARE(after.app->desktop().fileName(), desktop);

        // The document that was open before is gone; the desktop's two are back, in order.
        const std::vector<QMdiSubWindow *> windows = after.windows();
        QCOMPARE(windows.size(), std::size_t(2));
        auto *bands = qobject_cast<ListView *>(windows[0]->widget());
        auto *banks = qobject_cast<ListView *>(windows[1]->widget());
        QVERIFY(bands && banks);
        QCOMPARE(bands->kind(), dkMemory);
        QCOMPARE(bands->filePath(), QFileInfo(memory).absoluteFilePath());
        QCOMPARE(bands->lines().count(), 1000);
        QCOMPARE(bands->lines().focus(), 12);
        QVERIFY(!bands->isDirty());
        QCOMPARE(banks->kind(), dkSearch);
        QVERIFY(banks->filePath().isEmpty());
        QCOMPARE(windows[0]->geometry(), memoryRect);
        QCOMPARE(windows[1]->geometry(), searchRect);
        QCOMPARE(after.frame->client()->currentSubWindow(), windows[1]);

        QCOMPARE(after.frame->geometry(), frameRect);
        QCOMPARE(after.frame->toolBarPosition(), 1);
        QCOMPARE(after.frame->toolBarArea(after.frame->toolBar()), Qt::LeftToolBarArea);
        QCOMPARE(after.frame->toolBar()->orientation(), Qt::Vertical);
    }

    void saveDesktop_rightAfterStartWritesQuorlinDskInTheCurrentFolder()
    {
        QTemporaryDir dir;
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        {
            WindowBoxRecorder boxes;
            writeBytes(QStringLiteral("quorlin.ini"), Settings);
            tarvexApp app("quorlin.ini");
            app.chooseModel({"ZELKAN"});
            MainWindow *frame = app.createMainWindow();
            QCOMPARE(app.desktop().fileName(), QStringLiteral("quorlin.dsk"));
            QVERIFY(frame->route(ids::cmd::SaveDesktop));
            QVERIFY(boxes.boxes().empty());
        }
        QVERIFY(QDir::setCurrent(previous));
        const std::optional<DesktopData> data = DecodeDesktop(readBytes(dir.filePath(QStringLiteral("quorlin.dsk"))));
        QVERIFY(data);
        QCOMPARE(data->toolBarPosition, int16_t(0));
        QVERIFY(data->windows.empty());
    }

    // Cancelling the dialog clears the current name, and this carries over to the exit: with no
    // name to write to, closing reports an error and does not fall back to quorlin.dsk.
    void load_cancelledDialogLeavesNoNameAndTheExitWriteFails()
    {
        QTemporaryDir dir;
        Program program(dir.path());
        FileChoice cancel{QString()};
        QVERIFY(program.frame->route(ids::cmd::LoadDesktop));
        QCOMPARE(cancel.shown, 1);
        QVERIFY(program.app->desktop().fileName().isEmpty());
        QVERIFY(program.boxes.boxes().empty());

        // close() still succeeds: the failed write is reported but does not keep the window open.
        QVERIFY(program.frame->close());
        QCOMPARE(program.boxes.texts(), std::vector<std::string>{"Unable to write desktop file."});
        QCOMPARE(program.boxes.boxes().front().caption, std::string("File error"));
        QCOMPARE(program.boxes.boxes().front().icon, ui::iconExclamation);
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("quorlin.dsk"))));
    }

    void save_unwritableNameIsReportedAndOldFileStays()
    {
        QTemporaryDir dir;
        Program program(dir.path());
        // A plain file in the place of a folder makes the path impossible to create, whatever
        // rights the user running the test has.
        const QString blocker = dir.filePath(QStringLiteral("plain"));
        writeBytes(blocker, "not a folder");
        program.app->desktop().setFileName(blocker + QStringLiteral("/quorlin.dsk"));
        // True means that the command was carried out, not that the write succeeded; the failure
        // shows only in the message box.
        QVERIFY(program.frame->route(ids::cmd::SaveDesktop));
        QCOMPARE(program.boxes.texts(), std::vector<std::string>{"Unable to write desktop file."});
        QCOMPARE(readBytes(blocker), QByteArray("not a folder"));
    }

    // The file is read and checked before anything closes: the open document stays.
    void load_failures_data()
    {
        QTest::addColumn<QByteArray>("bytes");  // empty: no file at all
        QTest::addColumn<QString>("message");
        const QByteArray good = EncodeDesktop(sample());
        QTest::addRow("no such file") << QByteArray() << QStringLiteral("Unable to open desktop file.");
        QTest::addRow("cut short") << good.left(good.size() - 1) << QStringLiteral("Error reading desktop file.");
        QTest::addRow("foreign file") << QByteArray("A00  145.500000  12.50 NFM\n") << QStringLiteral("Error reading desktop file.");
        QTest::addRow("newer version") << patched(good, 4, 2) << QStringLiteral("Error reading desktop file.");
    }
    void load_failures()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("other.dsk"));
        if (!bytes.isEmpty())
            writeBytes(file, bytes);
        Program program(dir.path());
        ListView *open = program.docs().newDocument(dkMemory);
        FileChoice choice(file);
        QVERIFY(program.frame->route(ids::cmd::LoadDesktop));
        QCOMPARE(program.boxes.texts(), std::vector<std::string>{message.toStdString()});
        QCOMPARE(program.boxes.boxes().front().caption, std::string("Error"));
        QCOMPARE(program.boxes.boxes().front().icon, ui::iconExclamation);
        QCOMPARE(program.docs().views(), std::vector<ListView *>{open});
        QCOMPARE(program.frame->toolBarPosition(), 0);
    }

    void load_asksAboutModifiedDocumentsAndCancelKeepsThem()
    {
        QTemporaryDir dir;
        const QString desktop = dir.filePath(QStringLiteral("left.dsk"));
        DesktopData data;
        data.frame = QRect(20, 30, 700, 500);
        data.toolBarPosition = 1;
        writeBytes(desktop, EncodeDesktop(data));

        Program program(dir.path());
        // A Cancel keeps every window, also those asked nothing.
        ListView *clean = program.docs().newDocument(dkSearch);
        ListView *edited = program.docs().newDocument(dkMemory);
        QVERIFY(program.frame->route(ids::cmd::Delete));
        QVERIFY(edited->isDirty());
        FileChoice choice(desktop);
        program.boxes.answer(ui::idCancel);
        QVERIFY(program.frame->route(ids::cmd::LoadDesktop));
        QCOMPARE(program.boxes.texts(),
                 std::vector<std::string>{"The document Untitled 2 has been modified.\nDo you want to save the changes?"});
        QCOMPARE(program.docs().views(), (std::vector<ListView *>{clean, edited}));
        QVERIFY(edited->isDirty());
        QCOMPARE(program.frame->toolBarPosition(), 0);

        // No: the changes are given up and the desktop comes in.
        program.boxes.clear();
        program.boxes.answer(ui::idNo);
        QVERIFY(program.frame->route(ids::cmd::LoadDesktop));
        QCOMPARE(program.boxes.boxes().size(), std::size_t(1));
        QVERIFY(program.docs().views().empty());
        QCOMPARE(program.frame->toolBarPosition(), 1);
    }

    void load_refusedWhileATransferRuns()
    {
        QTemporaryDir dir;
        const QString desktop = dir.filePath(QStringLiteral("saved.dsk"));
        writeBytes(desktop, EncodeDesktop(DesktopData{QRect(20, 30, 700, 500), false, {}, {}, 2}));
        Program program(dir.path());
        ListView *open = program.docs().newDocument(dkMemory);
        FileChoice choice(desktop);
        LinkLease linkBusy = program.app->rx().session.take(Conversation::Transfer);
        program.frame->updateCommandStates();
        QVERIFY(!program.frame->commandEnabled(ids::cmd::LoadDesktop));
        QVERIFY(!program.frame->actionsFor(ids::cmd::LoadDesktop).front()->isEnabled());
        QVERIFY(!program.frame->route(ids::cmd::LoadDesktop));
        // A transfer that started while the dialog was open is not run over either.
        QVERIFY(!program.app->desktop().loadFrom(desktop));
        QCOMPARE(choice.shown, 0);
        QCOMPARE(program.docs().views(), std::vector<ListView *>{open});
        QCOMPARE(program.frame->toolBarPosition(), 0);

        linkBusy.release();
        QVERIFY(program.frame->route(ids::cmd::LoadDesktop));
        QCOMPARE(program.frame->toolBarPosition(), 2);
    }

    // Files given on the command line or handed over by a later start: a desktop file
    // loads as Load Desktop does and becomes the current one, documents open after it;
    // while a transfer runs the desktop is refused with a word, the documents still open.
    void openFiles_desktopLoadsAndDocumentsOpen_data()
    {
        QTest::addColumn<bool>("busy");
        QTest::addRow("idle") << false;
        QTest::addRow("a transfer runs") << true;
    }
    void openFiles_desktopLoadsAndDocumentsOpen()
    {
        QFETCH(bool, busy);
        QTemporaryDir dir;
        const QString desktop = dir.filePath(QStringLiteral("right.dsk"));
        writeBytes(desktop, EncodeDesktop(DesktopData{QRect(20, 30, 700, 500), false, {}, {}, 2}));
        const QString memory = dir.filePath(QStringLiteral("bands.mem"));
        writeBytes(memory, QByteArray());
        Program program(dir.path());
        const QString current = program.app->desktop().fileName();
        LinkLease linkBusy = busy ? program.app->rx().session.take(Conversation::Transfer) : LinkLease();
        program.app->openFiles({desktop, memory});
        QCOMPARE(program.docs().views().size(), std::size_t(1));
        QCOMPARE(program.docs().views().front()->filePath(), QFileInfo(memory).absoluteFilePath());
        QCOMPARE(program.frame->toolBarPosition(), busy ? 0 : 2);
        QCOMPARE(program.app->desktop().fileName(), busy ? current : desktop);
        QCOMPARE(program.boxes.texts(),
                 busy ? std::vector<std::string>{"The desktop right.dsk was not loaded: a transfer with the receiver is running."}
                      : std::vector<std::string>{});
        linkBusy.release();
    }

    void load_windowsOffTheScreenComeOntoIt()
    {
        QTemporaryDir dir;
        const QString desktop = dir.filePath(QStringLiteral("large.dsk"));
        // Saved on a screen far larger than this one.
        DesktopData data;
        data.frame = QRect(3000, 2000, 2400, 1600);
        data.windows = {{QRect(2200, 1400, 400, 300), WindowShow::Normal, true}};
        data.documents = {{dkSearch, QString(), 0, 0}};
        writeBytes(desktop, EncodeDesktop(data));

        Program program(dir.path());
        FileChoice choice(desktop);
        QVERIFY(program.frame->route(ids::cmd::LoadDesktop));
        QVERIFY(program.boxes.boxes().empty());
        const QRect screen = program.frame->screen()->availableGeometry();
        // Uses frameGeometry(), so the title bar and borders have to be on the screen as well.
        QVERIFY2(screen.contains(program.frame->frameGeometry()),
                 qPrintable(QStringLiteral("%1,%2 %3x%4").arg(program.frame->x()).arg(program.frame->y())
                                .arg(program.frame->width()).arg(program.frame->height())));
        const std::vector<QMdiSubWindow *> windows = program.windows();
        QCOMPARE(windows.size(), std::size_t(1));
        // Geometry of a document window is relative to the viewport, so the area starts at 0,0.
        const QRect client(QPoint(0, 0), program.frame->client()->viewport()->size());
        QVERIFY2(client.contains(windows[0]->geometry()),
                 qPrintable(QStringLiteral("%1,%2 in %3x%4").arg(windows[0]->x()).arg(windows[0]->y())
                                .arg(client.width()).arg(client.height())));
        // The window fits in the client area, so it is moved and not made smaller.
        QCOMPARE(windows[0]->size(), QSize(400, 300));
    }

    // Each round starts a new saver over the file the last round left, lets it alternate between
    // its two arrangements and kills it. Whatever the moment, the target must equal one of the two
    // reference files byte for byte.
    void save_killedAtRandomMoments_leavesOldOrNewFileWhole()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("quorlin.dsk"));
        for (int round = 0; round < 12; ++round) {
            QProcess saver;
            saver.setProgram(QStringLiteral(DESKTOP_SAVER));
            saver.setArguments({dir.path()});
            saver.start();
            QVERIFY(saver.waitForStarted());
            // The saver opens its windows and writes its reference files before it prints
            // anything, hence the long limit.
            QVERIFY(saver.waitForReadyRead(30000));
            QCOMPARE(saver.readLine().trimmed(), QByteArray("ready"));
            // Read only after "ready", when the saver has finished both reference files and no
            // longer writes to them.
            const QByteArray old = readBytes(dir.filePath(QStringLiteral("old.dsk")));
            const QByteArray fresh = readBytes(dir.filePath(QStringLiteral("new.dsk")));
            // If the two were equal, the comparison below could not tell an old file from a new
            // one.
            QVERIFY(!old.isEmpty() && old != fresh);
            // Between 5 and 59 ms, as the upper bound is excluded, so that the kill falls at
            // different points of the write loop.
            QTest::qSleep(int(QRandomGenerator::global()->bounded(5, 60)));
            ::kill(pid_t(saver.processId()), SIGKILL);
            // The process has to be gone before the file is read; until then it could still change
            // it.
            QVERIFY(saver.waitForFinished(5000));
            const QByteArray left = readBytes(target);
            QVERIFY2(left == old || left == fresh, qPrintable(QStringLiteral("round %1: %2 bytes").arg(round).arg(left.size())));
            // A missing file reads as empty bytes, which the decoder refuses.
            QVERIFY(DecodeDesktop(left));
        }
    }
};

QTEST_MAIN(TestDesktop)
#include "tst_desktop.moc"
