// The document windows: the list box, the input, abort and notice windows, the
// document manager with its views, clipboard and double-click, transfers seen from
// the window, and saving that survives a kill.
#include "windowboxrecorder.h"
#include "documentlines.h"
#include "modaldriver.h"
#include "canceldialog.h"
#include "documentmanager.h"
#include "files.h"
#include "ids.h"
#include "inputdialog.h"
#include "interaction.h"
#include "kindchooser.h"
#include "listview.h"
#include "mdichild.h"
#include "memorychannel.h"
#include "memoryview.h"
#include "listbox.h"
#include "passeditdialog.h"
#include "progressdialogs.h"
#include "receiver.h"
#include "noticedialog.h"
#include "simulator.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QProcess>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <stdlib.h>
#include <unistd.h>

namespace {

// The limits depend on rx.model, so setModel comes first. The section name is built from the same
// model, for example "[MORVID]", which keeps the three in step when a test asks for another
// receiver.
void setUp(Receiver &rx, const char *model = "ZELKAN")
{
    rx.setModel(model);
    rx.SectionName = std::string("[") + model + "]";
    rx.limits = LimitsFor(rx.model);
}

// Reads through the LineStore interface alone, so the same function serves the plain in-memory
// store and the list box.
std::vector<std::string> linesOf(const LineStore &store)
{
    std::vector<std::string> out;
    for (int i = 0; i < store.count(); ++i)
        out.push_back(store.text(i));
    return out;
}

// The y of the first painted text pixel in the list's viewport.
int firstInkRow(TODListBox &list)
{
    const QImage image = list.viewport()->grab().toImage();
    // Whatever differs from the palette's base colour counts as ink. A selected line is filled
    // with another colour and would be found before its text, so callers measure lists without a
    // selection.
    const QRgb base = list.palette().base().color().rgb();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != base)
                return y;
        }
    }
    // Nothing painted. Callers check for this before they calculate with the result.
    return -1;
}

// In viewport coordinates, and right only while the list is scrolled to its top. With rows 16
// pixels high, row 2 gives y = 2 * 16 + 8 = 40. The x of 20 just has to fall inside the line.
QPoint rowCentre(TODListBox &list, int row)
{
    return QPoint(20, row * list.rowHeight() + list.rowHeight() / 2);
}

// What the list's viewport shows on screen now.
QImage shownRows(TODListBox &list)
{
    QWidget *view = list.viewport();
    const QPoint at = view->mapTo(&list, QPoint(0, 0));
    return list.screen()->grabWindow(list.winId(), at.x(), at.y(), view->width(), view->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// The screen shows what painting the whole view afresh shows: no stale or shifted rows.
bool shownAsPainted(TODListBox &list)
{
    const QImage fresh = list.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    return shownRows(list) == fresh;
}

// The master side of a pseudo-terminal: the channel opens the slave, the test reads
// what was sent.
class PtyPeer
{
public:
    // If a step fails the slave name stays empty, which a test can check before it connects.
    // ptsname returns a pointer to static storage, so the name is copied into the string at once.
    PtyPeer()
    {
        m_master = posix_openpt(O_RDWR | O_NOCTTY);
        if (m_master >= 0 && grantpt(m_master) == 0 && unlockpt(m_master) == 0)
            m_slave = ptsname(m_master);
        // Without O_NONBLOCK the read loop in received() would hang as soon as the bytes sent so
        // far were used up.
        fcntl(m_master, F_SETFL, O_NONBLOCK);
    }
    // The peer owns the master descriptor. Tests declare the peer before the Receiver, so it is
    // destroyed after it and the master side stays open as long as the channel exists.
    ~PtyPeer()
    {
        if (m_master >= 0)
            ::close(m_master);
    }
    const std::string &slave() const { return m_slave; }
    // Drains the terminal: each call returns what has arrived since the one before, and an empty
    // array when nothing was sent. A test can therefore check one action at a time by calling it
    // after each.
    QByteArray received()
    {
        QByteArray all;
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(m_master, buffer, sizeof buffer);
            if (n <= 0)
                break;
            all.append(buffer, qsizetype(n));
        }
        return all;
    }

private:
    int m_master = -1;
    std::string m_slave;
};

// The settings have to be filled in before OpenPort, which works from them. The outcome is not
// returned, so the tests look at rx.channel.isOpen() afterwards.
void connectTo(Receiver &rx, const PtyPeer &peer)
{
    CommSettings &comm = rx.channel.settings();
    comm.device = peer.slave();
    comm.CommBaud = 9600;
    comm.CommDelimiter = dlCR;
    comm.CommHandshake = hsNone;
    rx.channel.OpenPort();
}

// Searches all top-level windows, because the transfer creates the dialog itself and the test
// holds no pointer to it. Hidden dialogs are skipped, so null means that no abort window is on
// screen.
TCancelDlg *openCancelDialog()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<TCancelDlg *>(w); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

// A memory file of every ZELKAN channel, with varied data.
QByteArray fullMemoryFile(Receiver &rx)
{
    const LineFormat format = FormatOf(rx);
    const char *modes[] = {"WFM", "NFM", " AM", "USB", "LSB", " CW"};
    const char *steps[] = {"12.50", "25.00", "   50", "100.0", " 5.00", " 8.33"};
    const char *comments[] = {"BBC", "AIR", "MARINE", "", "PMR", "TAXI", "POLICE"};
    QByteArray text;
    for (int i = 0; i < 1000; ++i) {
        MemoryChannelInfo info{ChannelId(rx.model, i), FrequencyHzOfText(FormatFixed(25.0 + i * 1.7321, 11, 6)), StepOfColumn(steps[i % 6]),
                               ModeOfColumn(modes[i % 6]), i % 3 == 0, comments[i % 7]};
        text += QByteArray::fromStdString(MemoryFileLine(info, format)) + '\n';
    }
    return text;
}

} // namespace

class TestDocGui : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    // Find, sorting and duplicates on the active view.
    void listCommands_findAndFindNextMoveTheFocusAndWrap();
    void listCommands_sortMarksModifiedAndKeepsEmptyChannels();
    void listCommands_duplicatesSelectsThePairsAndListsThem();
    void listCommands_sortAndDuplicatesOnlyForIdleMemoryViews();
    void memoryView_serviceColumnOnlyWhenSet();

    // The list box.
    void listBox_keepsTheLineStoreContract();
    void listBox_emptyLineHasALinesHeight();
    void listBox_horizontalRangeNeverShrinks();
    void listBox_mouseSelection_data();
    void listBox_mouseSelection();
    void listBox_selectedLineDrawnInvertedAndBack();
    void listBox_scrolledViewMatchesAFreshPaint_data();
    void listBox_scrolledViewMatchesAFreshPaint();
    void listBox_rowChangesRepaintedTogether();
    void listBox_doubleClickActivatesTheLine();
    void listBox_keyboardSelection_data();
    void listBox_keyboardSelection();
    void listBox_followsAWalkByPagesAndJumpsAtOnce_data();
    void listBox_followsAWalkByPagesAndJumpsAtOnce();
    void listBox_showsTheLinesItIsGiven();

    // Small windows.
    void inputDialog_bufferOf80Accepts79Characters();
    void cancelDialog_cancelSetsFlagAndStaysOpen();
    void cancelDialog_progressEndsOnTheLatestReport_data();
    void cancelDialog_progressEndsOnTheLatestReport();
    void cancelDialog_progressLineHoldsItsWholeText_data();
    void cancelDialog_progressLineHoldsItsWholeText();
    void simpleDialog_showsTextWithoutCaptionOrButtons();
    void progressWindows_noticeLeavesTheAbortWindowInView();

    // The document manager.
    void newDocument_ofEachKind_data();
    void newDocument_ofEachKind();
    void newDocument_asksWhichKind();
    void open_saveAs_reopen_readsBackIdentically();
    void open_unreadableFile_namesFileAndReason();
    void open_slowSourceShowsHowFarWithCancel_data();
    void open_slowSourceShowsHowFarWithCancel();
    void open_sameFileTwice_raisesTheWindow();
    void open_unknownExtension_asksTheKind();
    void close_modified_data();
    void close_modified();
    void exit_cancelOnSecondDocumentKeepsBothModified();
    void save_failure_namesFileAndKeepsOldFile();
    void save_fileWrittenByAnotherWindow_isReloaded();
    void revert_reloadsOrClears();
    void commands_enabling();
    void dropKinds_openByPattern();

    // Views.
    void clipboard_copyPutsCrLfLinesAndPasteInserts();
    void clipboard_andUndoKeepAStepShownRounded();
    void doubleClick_perKind();
    void addAndModify_throughTheViews();
    void transfer_cancelDuringFirstItem_windowRefusesToClose();
    void transfer_endsOnLineZeroWithTheLastProgressShown();
    void roundTrip_getSaveReopenSend_data();
    void roundTrip_getSaveReopenSend();
    void save_killedAtRandomMoments_leavesOldOrNewFile();
    void screenshot_memoryViewWith1000Channels();
};

// Qt Test calls this before every test function and again for every data row. The clipboard
// belongs to the whole process, so text left by one test could otherwise be pasted in another.
void TestDocGui::init()
{
    QGuiApplication::clipboard()->clear();
}

void TestDocGui::listBox_keepsTheLineStoreContract()
{
    // The same edits on lines of their own and on the lines a list box shows give the
    // same state: showing them changes nothing of them.
    DocumentLines plain;
    TODListBox list;
    const auto same = [&] {
        QCOMPARE(linesOf(list.lines()), plain.lines());
        QCOMPARE(list.lines().selected(), plain.selected());
        QCOMPARE(list.lines().focus(), plain.focus());
    };
    std::vector<std::function<void(LineStore &)>> steps{
        [](LineStore &s) { for (int i = 0; i < 8; ++i) s.append("L" + std::to_string(i)); },
        [](LineStore &s) { s.select(2); s.select(5); },
        [](LineStore &s) { s.insert(3, "new"); },        // selection below moves down
        [](LineStore &s) { s.remove(0); },                // and up
        [](LineStore &s) { s.setText(4, "changed"); },    // a replaced line loses its selection
        [](LineStore &s) { s.setSelected(1, false); },
        [](LineStore &s) { s.insert(99, "appended"); },   // out of range appends
        [](LineStore &s) { s.remove(-1); s.remove(100); },
        [](LineStore &s) { s.remove(s.count() - 1); s.remove(s.count() - 1); },
        [](LineStore &s) { s.clearSelection(); s.select(0); },
        [](LineStore &s) { s.setFocus(s.count()); },      // "after the last line"
        [](LineStore &s) { s.insert(s.count(), "end"); },
        [](LineStore &s) { s.clear(); },
    };
    for (const auto &step : steps) {
        step(plain);
        step(list.lines());
        same();
    }
    QCOMPARE(list.lines().text(5), std::string());
}

void TestDocGui::listBox_emptyLineHasALinesHeight()
{
    TODListBox list;
    list.resize(300, 200);
    list.lines().append("X");
    const int oneLine = firstInkRow(list);
    list.lines().clear();
    for (const char *line : {"", "", "X"})
        list.lines().append(line);
    QVERIFY(oneLine >= 0);
    QCOMPARE(firstInkRow(list), oneLine + 2 * list.rowHeight());
    QVERIFY(list.rowHeight() >= QFontMetrics(list.font()).height());
}

void TestDocGui::listBox_horizontalRangeNeverShrinks()
{
    TODListBox list;
    list.resize(200, 150);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    list.lines().append("A00 ");
    QCOMPARE(list.horizontalScrollBar()->maximum(), 0);
    list.lines().append(std::string(200, 'W'));
    const int wide = list.horizontalScrollBar()->maximum();
    QVERIFY(wide > 0);
    list.lines().remove(1);
    QCOMPARE(list.horizontalScrollBar()->maximum(), wide);
    list.lines().clear();
    list.lines().append("short");
    QCOMPARE(list.horizontalScrollBar()->maximum(), wide);
}

void TestDocGui::listBox_mouseSelection_data()
{
    // rows and modifiers run in parallel: entry i of both describes click i. In "control twice
    // toggles off", the clicks on 1, 3 and 3 first select 1, then add 3, then remove it again,
    // which leaves {1}.
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<QList<int>>("modifiers");  // 0 none, 1 control, 2 shift
    QTest::addColumn<QList<int>>("selected");
    QTest::addRow("click selects one") << QList<int>{1, 3} << QList<int>{0, 0} << QList<int>{3};
    QTest::addRow("control adds") << QList<int>{1, 3} << QList<int>{0, 1} << QList<int>{1, 3};
    QTest::addRow("control twice toggles off") << QList<int>{1, 3, 3} << QList<int>{0, 1, 1} << QList<int>{1};
    QTest::addRow("shift selects a range") << QList<int>{1, 4} << QList<int>{0, 2} << QList<int>{1, 2, 3, 4};
    QTest::addRow("shift upwards") << QList<int>{4, 2} << QList<int>{0, 2} << QList<int>{2, 3, 4};
}

void TestDocGui::listBox_mouseSelection()
{
    QFETCH(QList<int>, rows);
    QFETCH(QList<int>, modifiers);
    QFETCH(QList<int>, selected);
    TODListBox list;
    list.resize(300, 300);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    for (int i = 0; i < 10; ++i)
        list.lines().append(ChannelId(rmZELKAN, i) + " ");
    for (int i = 0; i < rows.size(); ++i) {
        const Qt::KeyboardModifiers mods = modifiers[i] == 1 ? Qt::ControlModifier
            : modifiers[i] == 2                              ? Qt::ShiftModifier
                                                             : Qt::NoModifier;
        QTest::mouseClick(list.viewport(), Qt::LeftButton, mods, rowCentre(list, rows[i]));
    }
    const std::vector<int> got = list.lines().selected();
    QCOMPARE(QList<int>(got.begin(), got.end()), selected);
    QCOMPARE(list.lines().focus(), rows.last());
}

void TestDocGui::listBox_selectedLineDrawnInvertedAndBack()
{
    TODListBox list;
    list.resize(300, 200);
    for (const char *line : {"A00 ", "A01 ", "A02 "})
        list.lines().append(line);
    const QPoint probe(250, rowCentre(list, 1).y());  // right of the text
    const auto colourAt = [&] { return QColor(list.viewport()->grab().toImage().pixel(probe)); };
    QCOMPARE(colourAt(), list.palette().base().color());
    list.lines().select(1);
    QCOMPARE(colourAt(), list.palette().text().color());
    list.lines().setSelected(1, false);
    QCOMPARE(colourAt(), list.palette().base().color());
}

void TestDocGui::listBox_scrolledViewMatchesAFreshPaint_data()
{
    // A rowStep other than zero walks the selection line by line and lets the list scroll after
    // it; a rowStep of zero moves the horizontal scroll bar by pixelStep instead.
    QTest::addColumn<int>("rowStep");
    QTest::addColumn<int>("pixelStep");  // horizontal
    QTest::addRow("down a line at a time, as a transfer selects") << 1 << 0;
    QTest::addRow("up a line at a time") << -1 << 0;
    QTest::addRow("sideways") << 0 << 9;
}

void TestDocGui::listBox_scrolledViewMatchesAFreshPaint()
{
    // Scrolling moves the pixels already drawn: what is on screen afterwards must be
    // what painting the whole view shows, with no stale or shifted rows.
    QFETCH(int, rowStep);
    QFETCH(int, pixelStep);
    TODListBox list;
    list.resize(300, 200);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    constexpr int lines = 120;
    for (int i = 0; i < lines; ++i)
        list.lines().append("A" + std::to_string(i) + ' ' + std::string(std::size_t(i % 7 * 9), char('a' + i % 26)) + "|end");
    const auto settle = [] {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    };
    int row = rowStep < 0 ? lines - 1 : 0;
    for (int k = 0; k < 40; ++k) {
        if (rowStep != 0) {
            list.lines().select(row);
            settle();
            list.lines().setSelected(row, false);
            row += rowStep;
        } else {
            list.horizontalScrollBar()->setValue(k * pixelStep);
        }
        settle();
    }
    // Rows changed in quick succession are repainted together a moment later.
    QTest::qWait(2 * TODListBox::RepaintLatestMs);
    QCOMPARE(shownRows(list).size(), list.viewport()->size());
    QVERIFY(shownAsPainted(list));
}

void TestDocGui::listBox_rowChangesRepaintedTogether()
{
    // A transfer changes a row every exchange: the list paints the first change at
    // once, then at most every RepaintIntervalMs, and the last state once they stop.
    struct PaintCount final : QObject {
        int paints = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            paints += event->type() == QEvent::Paint ? 1 : 0;
            return false;
        }
    } count;
    TODListBox list;
    list.resize(300, 200);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    for (int i = 0; i < 8; ++i)
        list.lines().append("A0" + std::to_string(i));
    QTest::qWait(2 * TODListBox::RepaintLatestMs);
    list.viewport()->installEventFilter(&count);
    list.lines().setText(1, "first");
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QCOMPARE(count.paints, 1);

    QElapsedTimer clock;
    clock.start();
    int changes = 0;
    while (clock.elapsed() < 5 * TODListBox::RepaintIntervalMs) {
        list.lines().setText(1 + changes % 4, "B" + std::to_string(changes));
        ++changes;
        QTest::qWait(5);
    }
    list.lines().setText(2, "last");
    QVERIFY(changes > 20);
    QVERIFY2(count.paints <= 8, qPrintable(QString::number(count.paints)));
    QTest::qWait(2 * TODListBox::RepaintLatestMs);
    QVERIFY(shownAsPainted(list));
}

void TestDocGui::listBox_doubleClickActivatesTheLine()
{
    TODListBox list;
    list.resize(300, 200);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    for (const char *line : {"A00 ", "A01 ", "A02 "})
        list.lines().append(line);
    QSignalSpy spy(&list, &TODListBox::lineActivated);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, rowCentre(list, 2));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), 2);
    // Return does the same for the focus line, so the keyboard reaches tune and modify.
    list.lines().clearSelection();
    list.lines().select(1);
    QTest::keyClick(&list, Qt::Key_Return);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(1).at(0).toInt(), 1);
}

void TestDocGui::listBox_keyboardSelection_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QList<int>>("modifiers");  // 0 none, 1 control, 2 shift
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<int>("focus");
    QTest::addRow("down moves the selection") << QList<int>{Qt::Key_Down, Qt::Key_Down} << QList<int>{0, 0}
                                              << QList<int>{4} << 4;
    QTest::addRow("shift extends") << QList<int>{Qt::Key_Down, Qt::Key_Down} << QList<int>{2, 2}
                                   << QList<int>{2, 3, 4} << 4;
    QTest::addRow("control moves the focus only, space toggles")
        << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Space} << QList<int>{1, 1, 1} << QList<int>{2, 4} << 4;
    QTest::addRow("home and end") << QList<int>{Qt::Key_End} << QList<int>{2} << QList<int>{2, 3, 4, 5, 6, 7, 8, 9}
                                  << 9;
    QTest::addRow("up stops at the top") << QList<int>{Qt::Key_Home, Qt::Key_Up} << QList<int>{0, 0}
                                         << QList<int>{0} << 0;
}

void TestDocGui::listBox_keyboardSelection()
{
    QFETCH(QList<int>, keys);
    QFETCH(QList<int>, modifiers);
    QFETCH(QList<int>, selected);
    QFETCH(int, focus);
    TODListBox list;
    list.resize(300, 300);
    for (int i = 0; i < 10; ++i)
        list.lines().append(ChannelId(rmZELKAN, i) + " ");
    list.lines().select(2);
    for (int i = 0; i < keys.size(); ++i) {
        const Qt::KeyboardModifiers mods = modifiers[i] == 1 ? Qt::ControlModifier
            : modifiers[i] == 2                              ? Qt::ShiftModifier
                                                             : Qt::NoModifier;
        QTest::keyClick(&list, Qt::Key(keys[i]), mods);
    }
    const std::vector<int> got = list.lines().selected();
    QCOMPARE(QList<int>(got.begin(), got.end()), selected);
    QCOMPARE(list.lines().focus(), focus);
}

void TestDocGui::listBox_followsAWalkByPagesAndJumpsAtOnce_data()
{
    // How the walk's items come: with the event loop running between them, as the
    // waits of a transfer run it, or back to back.
    QTest::addColumn<int>("waitMs");
    QTest::addRow("events between items") << 1;
    QTest::addRow("back to back") << 0;
}

void TestDocGui::listBox_followsAWalkByPagesAndJumpsAtOnce()
{
    QFETCH(int, waitMs);
    TODListBox list;
    list.resize(300, 200);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    constexpr int lines = 300;
    for (int i = 0; i < lines; ++i)
        list.lines().append(ChannelId(rmZELKAN, i) + " ");
    QScrollBar *bar = list.verticalScrollBar();
    const int rows = bar->pageStep();
    QVERIFY(rows > 2 && rows < lines / 4);
    const auto inView = [&](int row) { return row >= bar->value() && row < bar->value() + rows; };
    int scrolls = 0;
    connect(bar, &QScrollBar::valueChanged, this, [&] { ++scrolls; });

    // As a transfer selects: each item in turn, deselected after its exchange.
    for (int i = 0; i < lines; ++i) {
        list.lines().select(i);
        if (waitMs)
            QTest::qWait(waitMs);
        if (i + 1 < lines)
            list.lines().setSelected(i, false);
    }
    // Each scroll moves on by a page at least.
    QVERIFY2(scrolls <= lines / rows + 1, qPrintable(QStringLiteral("%1 scrolls, %2 rows a page").arg(scrolls).arg(rows)));
    // Held on the last item, the view catches up with it.
    QTRY_VERIFY_WITH_TIMEOUT(inView(lines - 1), 4 * TODListBox::FollowIntervalMs);

    // The end of a transfer: line 0 selected and in view at once, and it stays there.
    list.lines().setSelected(lines - 1, false);
    list.lines().clearSelection();
    list.lines().select(0);
    QCOMPARE(bar->value(), 0);
    QTest::qWait(3 * TODListBox::FollowIntervalMs);
    QCOMPARE(bar->value(), 0);
    QCOMPARE(list.lines().focus(), 0);

    // A jump, as Find makes one, is shown at once, however soon after a scroll.
    list.lines().select(200);
    QVERIFY(inView(200));
    list.lines().select(10);
    QVERIFY(inView(10));
    // The next page after a scroll just made is caught up with within the interval.
    list.lines().select(10 + rows);
    QTRY_VERIFY_WITH_TIMEOUT(inView(10 + rows), 4 * TODListBox::FollowIntervalMs);
}

void TestDocGui::listBox_showsTheLinesItIsGiven()
{
    // The lines are the document's; the list shows them. What the logic does to them
    // is on screen once the list has repainted, and a click selects in them.
    DocumentLines lines;
    for (const char *line : {"A00 one", "A01 two", "A02 three", "A03 four", "A04 five"})
        lines.append(line);
    TODListBox list;
    list.resize(300, 200);
    list.setLines(&lines);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    const auto settled = [&list] {
        QTest::qWait(2 * TODListBox::RepaintLatestMs);
        return shownAsPainted(list);
    };
    const auto rowBlank = [&list](int row) {
        const QImage shown = shownRows(list);
        const QRgb base = list.palette().base().color().rgb();
        for (int y = row * list.rowHeight(); y < (row + 1) * list.rowHeight(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                if (shown.pixel(x, y) != base)
                    return false;
            }
        }
        return true;
    };
    QVERIFY(settled());
    QVERIFY(!rowBlank(4));

    lines.setText(2, "A02 changed");
    lines.select(3);
    lines.remove(4);  // the last row's place is left empty
    QVERIFY(settled());
    QVERIFY(rowBlank(4));
    lines.remove(0);  // the rest move up
    lines.insert(1, std::string(60, 'W'));
    QVERIFY(settled());
    QVERIFY(rowBlank(4));
    QVERIFY(list.horizontalScrollBar()->maximum() > 0);  // the wide line was measured

    // Clicks are shown at once, however quickly they follow one another.
    const auto shownNow = [&list] {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        return shownAsPainted(list);
    };
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, rowCentre(list, 1));
    QCOMPARE(lines.selected(), std::vector<int>{1});
    QCOMPARE(lines.focus(), 1);
    QVERIFY(shownNow());
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::ShiftModifier, rowCentre(list, 3));
    QCOMPARE(lines.selected(), (std::vector<int>{1, 2, 3}));
    QCOMPARE(lines.focus(), 3);
    QVERIFY(shownNow());
    QTest::keyClick(&list, Qt::Key_Up);
    QCOMPARE(lines.selected(), std::vector<int>{2});
    QVERIFY(shownNow());
    list.grab().save(QDir::temp().filePath(QStringLiteral("quorlin-listbox-given.png")));

    // Given back its own lines, the list shows those and hears no more of these.
    list.setLines(nullptr);
    QCOMPARE(list.lines().count(), 0);
    lines.append("A05 later");
    lines.select(0);
    QVERIFY(settled());
    for (int row = 0; row < 5; ++row)
        QVERIFY(rowBlank(row));
}

void TestDocGui::inputDialog_bufferOf80Accepts79Characters()
{
    // The limit of 80 counts the terminator of a C string, so 79 characters are accepted. Of the
    // 100 typed here the last 21 are dropped. The dialog holds a reference to the buffer and
    // writes to it on OK.
    std::string buffer = "old";
    {
        TInputDialog dialog(nullptr, "Modify Item", "Edit the line of text", buffer, 80);
        auto *edit = ui::FindControl<QLineEdit>(&dialog, ids::ctl::input::Edit);
        QCOMPARE(ui::FindControl<QLabel>(&dialog, ids::ctl::input::Prompt)->text(), QStringLiteral("Edit the line of text"));
        QCOMPARE(edit->text(), QStringLiteral("old"));
        edit->clear();
        QTest::keyClicks(edit, QString(100, QLatin1Char('x')));
        dialog.accept();
    }
    QCOMPARE(buffer, std::string(79, 'x'));
    {
        // The same buffer again, now left through Cancel: the new text "other" must not reach it.
        TInputDialog dialog(nullptr, "Modify Item", "", buffer, 80);
        ui::FindControl<QLineEdit>(&dialog, ids::ctl::input::Edit)->setText(QStringLiteral("other"));
        ui::FindControl<QPushButton>(&dialog, ids::ctl::Cancel)->click();
    }
    QCOMPARE(buffer, std::string(79, 'x'));
}

void TestDocGui::cancelDialog_cancelSetsFlagAndStaysOpen()
{
    Receiver rx;
    const std::string text(79, 'c');
    TCancelDlg dialog(nullptr, text + "cut", rx);
    dialog.Create();
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Abort"));
    QCOMPARE(ui::FindControl<QLabel>(&dialog, ids::ctl::cancel::Text)->text(), QString::fromStdString(text));
    auto *cancel = ui::FindControl<QPushButton>(&dialog, ids::ctl::Cancel);
    QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
    cancel->click();
    QVERIFY(rx.operation().abortRequested());
    cancel->click();
    QVERIFY(rx.operation().abortRequested());
    QTest::keyClick(&dialog, Qt::Key_Escape);
    dialog.close();
    QVERIFY(dialog.isVisible());

    std::vector<int> contexts;
    const ui::HelpHandler previous = ui::setHelpHandler([&](const ui::HelpRequest &r) {
        contexts.push_back(r.context);
        return true;
    });
    ui::FindControl<QPushButton>(&dialog, ids::ctl::Help)->click();
    ui::setHelpHandler(previous);
    QCOMPARE(contexts, std::vector<int>{ids::dlg::Cancel});
}

void TestDocGui::cancelDialog_progressEndsOnTheLatestReport_data()
{
    QTest::addColumn<int>("reports");  // of 1000, back to back
    QTest::addColumn<QString>("atOnce");  // empty: whichever the interval let through
    QTest::addColumn<QString>("later");
    // The last item's report is shown at once, since its exchange may be over before
    // the interval is.
    QTest::addRow("all of them") << 1000 << "Channel 1000 of 1000" << "Channel 1000 of 1000";
    // Stopped half way: the latest report follows within the interval.
    QTest::addRow("half of them") << 500 << "" << "Channel 500 of 1000";
    // The first is shown at once.
    QTest::addRow("one") << 1 << "Channel 1 of 1000" << "Channel 1 of 1000";
}

void TestDocGui::cancelDialog_progressEndsOnTheLatestReport()
{
    QFETCH(int, reports);
    QFETCH(QString, atOnce);
    QFETCH(QString, later);
    Receiver rx;
    TCancelDlg dialog(nullptr, "Click on cancel to abort...", rx);
    dialog.Create();
    auto *text = ui::FindControl<QLabel>(&dialog, ids::ctl::cancel::Progress);
    auto *bar = dialog.findChild<QProgressBar *>();
    QVERIFY(text && bar);
    for (int i = 0; i < reports; ++i)
        dialog.setProgress("Channel " + std::to_string(i + 1) + " of 1000", i, 1000);
    if (!atOnce.isEmpty())
        QCOMPARE(text->text(), atOnce);
    QTRY_COMPARE_WITH_TIMEOUT(text->text(), later, 4 * TCancelDlg::ProgressIntervalMs);
    QCOMPARE(bar->value(), reports - 1);
    QVERIFY(text->isVisible());
}

void TestDocGui::cancelDialog_progressLineHoldsItsWholeText_data()
{
    QTest::addColumn<QStringList>("reports");  // each shown at once (the last of a run)
    QTest::addRow("numbers grow") << QStringList{QStringLiteral("Channel 1 of 1000"), QStringLiteral("Channel 10 of 1000"),
                                                 QStringLiteral("Channel 1000 of 1000")};
    QTest::addRow("same length, wider letters")
        << QStringList{QStringLiteral("Bank i of 20 banks, scanning for the next bank"),
                       QStringLiteral("Bank W of 20 WWWWW, WWWWWWWW WWW WWW WWWW WWWW")};
    QTest::addRow("longer wording") << QStringList{QStringLiteral("Block 1 of 16"),
                                                   QStringLiteral("Block 2 of 16, read again after noise on the line")};
}

void TestDocGui::cancelDialog_progressLineHoldsItsWholeText()
{
    QFETCH(QStringList, reports);
    Receiver rx;
    TCancelDlg dialog(nullptr, "Click on cancel to abort...", rx);
    dialog.Create();
    auto *text = ui::FindControl<QLabel>(&dialog, ids::ctl::cancel::Progress);
    QVERIFY(text);
    for (const QString &report : reports) {
        dialog.setProgress(report.toStdString(), 0, 1);  // the last item: shown at once
        QCOMPARE(text->text(), report);
        QVERIFY2(text->width() >= text->fontMetrics().horizontalAdvance(report), qPrintable(report));
    }
}

void TestDocGui::simpleDialog_showsTextWithoutCaptionOrButtons()
{
    // A notice offers the user nothing to press and ignores both close() and Escape. The code that
    // shows it has to remove it.
    TSimpleDlg dialog(nullptr, "Opening memory bank file...");
    dialog.Create();
    QVERIFY(dialog.isVisible());
    QVERIFY(dialog.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(ui::FindControl<QLabel>(&dialog, ids::ctl::simple::Text)->text(), QStringLiteral("Opening memory bank file..."));
    QVERIFY(dialog.findChildren<QPushButton *>().isEmpty());
    dialog.close();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(dialog.isVisible());
}

void TestDocGui::progressWindows_noticeLeavesTheAbortWindowInView()
{
    // A memory Send shows the clearing notice while the abort window is up; centred
    // over the same view it covered the abort text and most of the Cancel button.
    Receiver rx;
    QWidget owner;
    owner.resize(800, 600);
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    ProgressDialogs windows(&owner, rx);
    windows.showCancel("Click on cancel to abort...");
    windows.showNotice("Clearing memories then sending data...");
    TCancelDlg *abort = windows.cancelDialog();
    TSimpleDlg *notice = windows.noticeDialog();
    QVERIFY(abort && notice && abort->isVisible() && notice->isVisible());
    QVERIFY2(!notice->frameGeometry().intersects(abort->frameGeometry()),
             qPrintable(QStringLiteral("%1,%2 %3x%4").arg(notice->x()).arg(notice->y()).arg(notice->width()).arg(notice->height())));
    windows.closeNotice();
    windows.closeCancel();
    QVERIFY(!windows.cancelDialog() && !windows.noticeDialog());
}

void TestDocGui::newDocument_ofEachKind_data()
{
    // The first and last lines follow from banks of 50 channels. The ZELKAN has 20 banks, A to J
    // and then a to j, so position 999 = 19 * 50 + 49 is j49. The MORVID has 10, so position 499 =
    // 9 * 50 + 49 is 949. The [*] in a title is where Qt puts the mark of a modified window.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("title");
    QTest::addRow("ZELKAN memory") << int(dkMemory) << "ZELKAN" << 1000 << "A00 " << "j49 " << "Memory file: Untitled[*]";
    QTest::addRow("MORVID memory") << int(dkMemory) << "MORVID" << 500 << "000 " << "949 " << "Memory file: Untitled[*]";
    QTest::addRow("ZELKAN search") << int(dkSearch) << "ZELKAN" << 20 << "A " << "j " << "Search file: Untitled[*]";
    QTest::addRow("MORVID search") << int(dkSearch) << "MORVID" << 10 << "0 " << "9 " << "Search file: Untitled[*]";
    QTest::addRow("ZELKAN auto") << int(dkAuto) << "ZELKAN" << 128 << "0, " << "127, " << "Auto mode file: Untitled[*]";
    QTest::addRow("MORVID pass") << int(dkPass) << "MORVID" << 50 << "00 " << "49 " << "Pass Freq file: Untitled[*]";
}

void TestDocGui::newDocument_ofEachKind()
{
    QFETCH(int, kind);
    QFETCH(QString, model);
    QFETCH(int, count);
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(QString, title);
    Receiver rx;
    setUp(rx, model.toLatin1().constData());
    QMdiArea area;
    DocumentManager docs(&area, rx);
    ListView *view = docs.newDocument(DocKind(kind));
    QVERIFY(view);
    QCOMPARE(view->lines().count(), count);
    QCOMPARE(QString::fromStdString(view->lines().text(0)), first);
    QCOMPARE(QString::fromStdString(view->lines().text(count - 1)), last);
    QCOMPARE(view->lines().selected(), std::vector<int>{0});
    QVERIFY(!view->isDirty());
    tarvexMDIChild *child = docs.windowOf(view);
    QCOMPARE(child->windowTitle(), title);
    QCOMPARE(child->property("quorlinIconId").toInt(), ids::res::IconDocument);
    QCOMPARE(docs.activeView(), view);
}

void TestDocGui::newDocument_asksWhichKind()
{
    Receiver rx;
    setUp(rx);
    QMdiArea area;
    DocumentManager docs(&area, rx);
    QStringList offered;
    int answer = ui::idCancel;
    ModalDriver driver([&](QDialog &d) {
        auto *list = d.findChild<QListWidget *>();
        for (int i = 0; list && i < list->count(); ++i)
            offered << list->item(i)->text();
        if (answer == ui::idOk)
            list->setCurrentRow(1);
        return answer;
    });
    QVERIFY(docs.commandTable().execute(ids::cmd::FileNew));
    QVERIFY(docs.views().empty());
    QCOMPARE(offered, (QStringList{"Memory File (*.mem)", "Search File (*.sch)", "Auto Mode Files (*.aut)",
                                   "Pass Freq Files (*.pss)"}));
    answer = ui::idOk;
    QVERIFY(docs.commandTable().execute(ids::cmd::FileNew));
    QCOMPARE(docs.views().size(), std::size_t(1));
    QCOMPARE(docs.activeView()->kind(), dkSearch);
}

void TestDocGui::open_saveAs_reopen_readsBackIdentically()
{
    QTemporaryDir dir;
    Receiver rx;
    setUp(rx);
    WindowBoxRecorder boxes;
    QMdiArea area;
    DocumentManager docs(&area, rx);
    const QString original = dir.filePath(QStringLiteral("all.mem"));
    const QByteArray bytes = fullMemoryFile(rx);
    QVERIFY(writeFile(original, bytes));

    // Open through the file dialog, with the four filters and "All files".
    QStringList filters;
    ModalDriver driver([&](QDialog &d) {
        auto &dialog = static_cast<QFileDialog &>(d);
        filters = dialog.nameFilters();
        dialog.selectFile(original);
        return int(ui::idOk);
    });
    QVERIFY(docs.commandTable().execute(ids::cmd::FileOpen));
    QCOMPARE(filters, (QStringList{"Memory File (*.mem)", "Search File (*.sch)", "Auto Mode Files (*.aut)",
                                   "Pass Freq Files (*.pss)", "All files (*)"}));
    ListView *view = docs.activeView();
    QVERIFY(view);
    QCOMPARE(view->lines().count(), 1000);
    QCOMPARE(docs.windowOf(view)->windowTitle(), QStringLiteral("Memory file: all.mem[*]"));
    QVERIFY(!docs.commandTable().enabled(ids::cmd::FileSave));

    const QString copy = dir.filePath(QStringLiteral("copy.mem"));
    QVERIFY(docs.saveTo(view, copy));
    QCOMPARE(readFile(copy), bytes);
    QCOMPARE(docs.windowOf(view)->windowTitle(), QStringLiteral("Memory file: copy.mem[*]"));
    // Save As through its dialog: the kind's filter, and the extension added.
    QStringList saveFilters;
    {
        ModalDriver saveDriver([&](QDialog &d) {
            auto &dialog = static_cast<QFileDialog &>(d);
            saveFilters = dialog.nameFilters();
            dialog.selectFile(dir.filePath(QStringLiteral("named")));
            return int(ui::idOk);
        });
        QVERIFY(docs.commandTable().execute(ids::cmd::FileSaveAs));
    }
    QCOMPARE(saveFilters, (QStringList{"Memory File (*.mem)", "All files (*)"}));
    QCOMPARE(readFile(dir.filePath(QStringLiteral("named.mem"))), bytes);
    QVERIFY(docs.close(view));
    ListView *again = docs.openFile(copy);
    QVERIFY(again);
    QCOMPARE(again->fileText(), bytes.toStdString());
    QVERIFY(boxes.boxes().empty());
}

void TestDocGui::open_unreadableFile_namesFileAndReason()
{
    QTemporaryDir dir;
    Receiver rx;
    setUp(rx);
    QMdiArea area;
    DocumentManager docs(&area, rx);
    WindowBoxRecorder boxes;
    const QString missing = dir.filePath(QStringLiteral("missing.mem"));
    QVERIFY(!docs.openFile(missing));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.sch")));
    QVERIFY(!docs.openFile(dir.filePath(QStringLiteral("folder.sch"))));
    QVERIFY(docs.views().empty());
    QVERIFY(area.subWindowList().isEmpty());
    QVERIFY(boxes.boxes().size() >= 2);
    const QString text = QString::fromStdString(boxes.boxes().front().text);
    QVERIFY2(text.contains(missing) && text.contains(QStringLiteral("No such file")), qPrintable(text));
    QCOMPARE(boxes.boxes().front().caption, std::string("ERROR: Opening file"));
    QVERIFY(QString::fromStdString(boxes.boxes().back().text).contains(QStringLiteral("folder.sch")));
}

void TestDocGui::open_slowSourceShowsHowFarWithCancel_data()
{
    // The window is expected for every source but the ordinary file. /dev/zero never ends, so that
    // case can finish only through Cancel.
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("cancel");
    QTest::addRow("a file, read at once: no window") << "file" << false;
    QTest::addRow("a pipe that writes late, waited for") << "pipe" << false;
    QTest::addRow("a pipe that writes late, cancelled") << "pipe" << true;
    QTest::addRow("a device without end, cancelled") << "endless" << true;
}

void TestDocGui::open_slowSourceShowsHowFarWithCancel()
{
    QFETCH(QString, source);
    QFETCH(bool, cancel);
    const bool pipe = source == QLatin1String("pipe");
    QTemporaryDir dir;
    Receiver rx;
    setUp(rx);
    QMdiArea area;
    area.show();
    DocumentManager docs(&area, rx);
    WindowBoxRecorder boxes;
    const bool endless = source == QLatin1String("endless");
    const QString path = endless ? QStringLiteral("/dev/zero") : dir.filePath(QStringLiteral("banks.sch"));
    const QByteArray text = "SRA SL0118000000 SU0136000000 ST025000  AU0 MD2 AT0 TTAIR\n";
    std::atomic<bool> release = false;
    std::thread writer;
    if (pipe) {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        // The writer comes only once the window has been seen; a reader gone by then
        // leaves it nothing to write to.
        writer = std::thread([&] {
            for (int i = 0; i < 1000 && !release; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
            if (fd < 0)
                return;
            [[maybe_unused]] const ssize_t written = ::write(fd, text.constData(), std::size_t(text.size()));
            ::close(fd);
        });
    } else if (!endless) {
        QVERIFY(writeFile(path, text));
    }
    // Watches the screen from the events the read keeps handling.
    bool windowSeen = false;
    QTimer watch;
    watch.setInterval(10);
    connect(&watch, &QTimer::timeout, this, [&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *progress = qobject_cast<QProgressDialog *>(w);
            if (!progress || !progress->isVisible() || windowSeen)
                continue;
            windowSeen = true;
            QVERIFY(progress->isModal());
            QVERIFY(progress->labelText().contains(QFileInfo(path).fileName()));
            if (cancel) {
                auto *button = progress->findChild<QPushButton *>();
                QVERIFY(button);
                QCOMPARE(button->text(), QStringLiteral("Cancel"));
                QTest::mouseClick(button, Qt::LeftButton);
            }
            release = true;
        }
    });
    watch.start();
    ListView *view = docs.openFile(path, dkSearch);
    watch.stop();
    release = true;
    if (writer.joinable())
        writer.join();

    QCOMPARE(windowSeen, source != QLatin1String("file"));
    QVERIFY(boxes.boxes().empty());  // a cancel is no failure to report
    if (cancel) {
        QVERIFY(!view);
        QVERIFY(area.subWindowList().isEmpty());
    } else {
        QVERIFY(view);
        QCOMPARE(view->lines().count(), 20);
        const std::string first = view->lines().text(0);
        QVERIFY2(first.find("118.000000") != std::string::npos, first.c_str());
        QVERIFY(view->canClose());
    }
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *progress = qobject_cast<QProgressDialog *>(w))
            QVERIFY(!progress->isVisible());
    }
}

void TestDocGui::open_sameFileTwice_raisesTheWindow()
{
    QTemporaryDir dir;
    Receiver rx;
    setUp(rx);
    QMdiArea area;
    DocumentManager docs(&area, rx);
    const QString path = dir.filePath(QStringLiteral("banks.sch"));
    QVERIFY(writeFile(path, "SRA SL0118000000 SU0136000000 ST025000  AU0 MD2 AT0 TTAIR\n"));
    ListView *first = docs.openFile(path);
    QVERIFY(first);
    docs.newDocument(dkMemory);
    QCOMPARE(docs.views().size(), std::size_t(2));
    QCOMPARE(docs.openFile(dir.path() + QStringLiteral("/./banks.sch")), first);
    QCOMPARE(docs.views().size(), std::size_t(2));
    QCOMPARE(docs.activeView(), first);
    QCOMPARE(first->lines().count(), 20);
}

void TestDocGui::open_unknownExtension_asksTheKind()
{
    QTemporaryDir dir;
    Receiver rx;
    setUp(rx);
    QMdiArea area;
    DocumentManager docs(&area, rx);
    const QString path = dir.filePath(QStringLiteral("export.txt"));
    QVERIFY(writeFile(path, "SRA SL0118000000 SU0136000000 ST025000  AU0 MD2 AT0 TTAIR\n"));
    int asked = 0;
    ModalDriver driver([&](QDialog &d) {
        ++asked;
        static_cast<KindChooser &>(d).choose(dkSearch);
        return int(ui::idOk);
    });
    ListView *view = docs.openFile(path);
    QCOMPARE(asked, 1);
    QVERIFY(view);
    QCOMPARE(view->kind(), dkSearch);
    QCOMPARE(view->lines().count(), 20);
    // With the kind's filter chosen in the open dialog, nobody is asked.
    const QString other = dir.filePath(QStringLiteral("export2.txt"));
    QVERIFY(writeFile(other, "MXA00\n"));
    QCOMPARE(docs.openFile(other, dkMemory)->kind(), dkMemory);
    QCOMPARE(asked, 1);
}

void TestDocGui::close_modified_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("saved");
    QTest::addRow("Cancel keeps the window") << int(ui::idCancel) << false << false;
    QTest::addRow("No closes without saving") << int(ui::idNo) << true << false;
    QTest::addRow("Yes saves and closes") << int(ui::idYes) << true << true;
}

void TestDocGui::close_modified()
{
    QFETCH(int, answer);
    QFETCH(bool, closed);
    QFETCH(bool, saved);
    QTemporaryDir dir;
    Receiver rx;
    setUp(rx);
    QMdiArea area;
    DocumentManager docs(&area, rx);
    const QString path = dir.filePath(QStringLiteral("m.mem"));
    QVERIFY(writeFile(path, "MXA00 RF0145500000 ST01250 MD1 AT0 TMBBC\n"));
    ListView *view = docs.openFile(path);
    view->lines().select(0);
    QVERIFY(view->commandTable().execute(ids::cmd::Clear));
    QVERIFY(view->isDirty());
    QVERIFY(docs.windowOf(view)->isWindowModified());
    QVERIFY(docs.commandTable().enabled(ids::cmd::FileSave));

    WindowBoxRecorder boxes;
    boxes.answer(answer);
    QCOMPARE(docs.commandTable().execute(ids::cmd::FileClose), true);
    QCOMPARE(boxes.boxes().size(), std::size_t(1));
    QCOMPARE(boxes.boxes().at(0).buttons, ui::mbYesNoCancel);
    QVERIFY(QString::fromStdString(boxes.boxes().at(0).text).contains(QStringLiteral("m.mem")));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(docs.views().empty(), closed);
    QCOMPARE(readFile(path).startsWith("MXA00\n"), saved);
}

void TestDocGui::exit_cancelOnSecondDocumentKeepsBothModified()
{
    Receiver rx;
    setUp(rx);
    QMdiArea area;
    DocumentManager docs(&area, rx);
    ListView *a = docs.newDocument(dkMemory);
    ListView *b = docs.newDocument(dkSearch);
    for (ListView *v : {a, b}) {
        v->lines().select(0);
        QVERIFY(v->commandTable().execute(ids::cmd::Clear));
    }
    WindowBoxRecorder boxes;
    boxes.answer(ui::idNo);
    boxes.answer(ui::idCancel);
    QVERIFY(!docs.canClose());
    QCOMPARE(boxes.boxes().size(), std::size_t(2));
    // The first "No" only counts once the whole exit goes ahead.
    QVERIFY(a->isDirty());
    QVERIFY(b->isDirty());
    boxes.answer(ui::idNo);
    boxes.answer(ui::idNo);
    QVERIFY(docs.canClose());
    QVERIFY(!a->isDirty());
    QVERIFY(docs.closeAll());
    QCOMPARE(boxes.boxes().size(), std::size_t(4));  // not asked again
}

void TestDocGui::save_failure_namesFileAndKeepsOldFile()
{
    QTemporaryDir dir;
    Receiver rx;
    setUp(rx);
    QMdiArea area;
    DocumentManager docs(&area, rx);
    ListView *view = docs.newDocument(dkMemory);
    view->lines().select(0);
    view->commandTable().execute(ids::cmd::Clear);
    WindowBoxRecorder boxes;
    const QString target = dir.filePath(QStringLiteral("no/such/folder/x.mem"));
    QVERIFY(!docs.saveTo(view, target));
    QCOMPARE(boxes.boxes().size(), std::size_t(1));
    QVERIFY(QString::fromStdString(boxes.boxes().at(0).text).contains(target));
    QCOMPARE(boxes.boxes().at(0).caption, std::string("ERROR: Saving file"));
    QVERIFY(view->isDirty());
    QVERIFY(view->filePath().isEmpty());

    // A write that fails half way (the file size limit stands in for a full disk):
    // the old file stays as it was.
    const QString old = dir.filePath(QStringLiteral("old.mem"));
    QVERIFY(writeFile(old, "MXA00\n"));
    boxes.clear();
    rlimit saved{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previous = ::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 4096;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool ok = docs.saveTo(view, old);
    setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, previous);
    QVERIFY(!ok);
    QCOMPARE(readFile(old), QByteArray("MXA00\n"));
    QCOMPARE(boxes.boxes().size(), std::size_t(1));
    const QString text = QString::fromStdString(boxes.boxes().at(0).text);
    QVERIFY2(text.contains(old) && text.contains(QStringLiteral("File too large")), qPrintable(text));
    QVERIFY(view->isDirty());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("old.mem")});  // no leftovers
}

void TestDocGui::save_fileWrittenByAnotherWindow_isReloaded()
{
    QTemporaryDir dir;
    Receiver rx;
    setUp(rx);
    QMdiArea area;
    DocumentManager docs(&area, rx);
    const QString path = dir.filePath(QStringLiteral("shared.mem"));
    QVERIFY(writeFile(path, "MXA00 RF0145500000 ST01250 MD1 AT0 TMBBC\n"));
    ListView *reader = docs.openFile(path);
    reader->lines().clearSelection();
    reader->lines().select(7);

    const QString other = dir.filePath(QStringLiteral("other.mem"));
    QVERIFY(writeFile(other, "MXA05 RF0430000000 ST02500 MD1 AT1 TMREP\n"));
    ListView *writer = docs.openFile(other);
    QVERIFY(docs.saveTo(writer, path));
    // The reader shows the new file, at the position it had.
    QCOMPARE(reader->fileText(), readFile(path).toStdString());
    QVERIFY(QString::fromStdString(reader->lines().text(5)).contains(QStringLiteral("430.000000")));
    QCOMPARE(reader->lines().text(0), std::string("A00 "));
    QCOMPARE(reader->lines().focus(), 7);
    QVERIFY(!writer->isDirty());

    // Not while a transfer of the reader runs: its lines stay under the transfer.
    const std::string during = reader->fileText();
    reader->state().ViewIdle = 0;
    writer->lines().select(5);
    writer->commandTable().execute(ids::cmd::Clear);
    QVERIFY(docs.saveTo(writer, path));
    QCOMPARE(reader->fileText(), during);
    reader->state().ViewIdle = 1;

    // The writer's own notice is ignored once; a later write by the reader reaches it.
    reader->lines().select(1);
    reader->commandTable().execute(ids::cmd::Clear);
    QVERIFY(docs.saveTo(reader, path));
    QCOMPARE(writer->fileText(), reader->fileText());

    // A window with changes of its own asks before it loads the file again.
    WindowBoxRecorder boxes;
    reader->lines().select(2);
    reader->commandTable().execute(ids::cmd::Clear);
    const std::string edited = reader->fileText();
    boxes.answer(ui::idNo);
    writer->lines().select(3);
    writer->commandTable().execute(ids::cmd::Clear);
    QVERIFY(docs.saveTo(writer, path));
    QCOMPARE(boxes.boxes().size(), std::size_t(1));
    QCOMPARE(boxes.boxes()[0].buttons, ui::mbYesNo);
    QCOMPARE(reader->fileText(), edited);
    QVERIFY(reader->isDirty());
    boxes.answer(ui::idYes);
    QVERIFY(docs.saveTo(writer, path));
    QCOMPARE(reader->fileText(), readFile(path).toStdString());
    QVERIFY(!reader->isDirty());
}

void TestDocGui::revert_reloadsOrClears()
{
    QTemporaryDir dir;
    Receiver rx;
    setUp(rx);
    QMdiArea area;
    DocumentManager docs(&area, rx);
    const QString path = dir.filePath(QStringLiteral("r.sch"));
    QVERIFY(writeFile(path, "SRA SL0118000000 SU0136000000 ST025000  AU0 MD2 AT0 TTAIR\n"));
    ListView *view = docs.openFile(path);
    const std::string before = view->fileText();
    view->lines().select(0);
    view->commandTable().execute(ids::cmd::Clear);
    QVERIFY(view->fileText() != before);
    view->revert(false);
    QCOMPARE(view->fileText(), before);
    QVERIFY(!view->isDirty());
    view->revert(true);
    QCOMPARE(view->lines().count(), 0);
    QVERIFY(view->isDirty());  // a cleared search list counts as changed
}

void TestDocGui::commands_enabling()
{
    Receiver rx;
    setUp(rx);
    QMdiArea area;
    DocumentManager docs(&area, rx);
    QVERIFY(!docs.commandTable().enabled(ids::cmd::FileSaveAs));
    QVERIFY(!docs.commandTable().enabled(ids::cmd::FileClose));
    QVERIFY(docs.commandTable().enabled(ids::cmd::FileNew));
    ListView *pass = docs.newDocument(dkPass);
    QVERIFY(docs.commandTable().enabled(ids::cmd::FileSaveAs));
    QVERIFY(!docs.commandTable().enabled(ids::cmd::FileSave));
    CommandTable &t = pass->commandTable();
    QVERIFY(t.enabled(ids::cmd::Cut) && t.enabled(ids::cmd::ModifyItem));
    QVERIFY(t.handles(ids::cmd::Clear) && !t.enabled(ids::cmd::Clear));
    QVERIFY(t.handles(ids::cmd::AddItem) && !t.enabled(ids::cmd::AddItem));
    ListView *mem = docs.newDocument(dkMemory);
    QVERIFY(mem->commandTable().enabled(ids::cmd::Clear));
    QVERIFY(mem->commandTable().enabled(ids::cmd::GetFromRx));
    QVERIFY(!mem->commandTable().enabled(ids::cmd::Check));
    QVERIFY(!mem->commandTable().handles(ids::cmd::SelectScan));
    std::vector<int> scanned;
    docs.setSelectScanHandler([&](ListView &view, const std::vector<int> &positions) {
        QCOMPARE(&view, mem);
        scanned = positions;
    });
    QVERIFY(!pass->commandTable().handles(ids::cmd::SelectScan));
    mem->lines().setSelected(4, true);
    QVERIFY(mem->commandTable().execute(ids::cmd::SelectScan));
    QCOMPARE(scanned, (std::vector<int>{0, 4}));
    QVERIFY(docs.newDocument(dkMemory)->commandTable().handles(ids::cmd::SelectScan));
    // LinkBusy keeps editing and transfers away in every view.
    LinkLease linkBusy = rx.session.take(Conversation::Transfer);
    for (int id : {ids::cmd::Cut, ids::cmd::Paste, ids::cmd::Delete, ids::cmd::Clear, ids::cmd::Renumber,
                   ids::cmd::AddItem, ids::cmd::ModifyItem, ids::cmd::GetFromRx, ids::cmd::SendToRx})
        QVERIFY2(!mem->commandTable().enabled(id), qPrintable(QString::number(id)));
    linkBusy.release();
}

void TestDocGui::dropKinds_openByPattern()
{
    QTemporaryDir dir;
    Receiver rx;
    setUp(rx);
    QMdiArea area;
    DocumentManager docs(&area, rx);
    std::vector<std::string> patterns;
    std::vector<DocumentManager::Opener> openers;
    docs.registerDropKinds([&](std::string pattern, DocumentManager::Opener open) {
        patterns.push_back(std::move(pattern));
        openers.push_back(std::move(open));
    });
    QCOMPARE(patterns, (std::vector<std::string>{"*.mem", "*.sch", "*.aut", "*.pss"}));
    const QString path = dir.filePath(QStringLiteral("DROPPED.PSS"));
    // A line of the ZELKAN's own: a MORVID line would be realigned after the model warning.
    QVERIFY(writeFile(path, "A00  145.500000\n"));
    openers[3](path.toStdString());
    QCOMPARE(docs.views().size(), std::size_t(1));
    QCOMPARE(docs.activeView()->kind(), dkPass);
    QCOMPARE(docs.activeView()->lines().text(0), std::string("A00  145.500000"));
}

void TestDocGui::clipboard_copyPutsCrLfLinesAndPasteInserts()
{
    Receiver rx;
    setUp(rx);
    QMdiArea area;
    DocumentManager docs(&area, rx);
    ListView *view = docs.newDocument(dkMemory);
    DocumentLines &list = view->lines();
    list.clearSelection();
    list.setSelected(3, true);
    list.setSelected(7, true);
    QVERIFY(view->commandTable().execute(ids::cmd::Copy));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("A03 \r\nA07 \r\n"));

    QGuiApplication::clipboard()->setText(QStringLiteral("x\r\ny\r\nz"));
    list.clearSelection();
    list.select(4);
    QVERIFY(view->commandTable().execute(ids::cmd::Paste));
    QCOMPARE(list.text(4), std::string("x"));
    QCOMPARE(list.text(5), std::string("y"));
    QCOMPARE(list.text(6), std::string("A04 "));
    QCOMPARE(list.selected(), std::vector<int>{6});
    QCOMPARE(list.count(), 1002);
    QVERIFY(view->isDirty());
    QVERIFY(docs.windowOf(view)->isWindowModified());

    // A huge paste of arbitrary bytes with long lines: cut at 79 characters, no crash.
    QString junk;
    for (int i = 0; i < 2000; ++i)
        junk += QString(200 + i % 7, QChar(0x20 + i % 90)) + QStringLiteral("\r\n");
    QGuiApplication::clipboard()->setText(junk + QChar(0x263A));
    list.clearSelection();
    list.select(0);
    QVERIFY(view->commandTable().execute(ids::cmd::Paste));
    QCOMPARE(list.count(), 3002);
    QCOMPARE(list.text(0).size(), std::size_t(79));
}

// Two channels that show alike ("125.1") but hold 125.05 and 125.10 kHz: copied into
// another document, deleted and brought back by Undo, each keeps its own step.
void TestDocGui::clipboard_andUndoKeepAStepShownRounded()
{
    Receiver rx;
    setUp(rx);
    QMdiArea area;
    DocumentManager docs(&area, rx);
    const LineFormat format = FormatOf(rx);
    const std::string wide = "MXA01 RF0152725000 ST12505 MD1 AT0 TMTWIN";
    const std::string twin = "MXA02 RF0152725000 ST12510 MD1 AT0 TMTWIN";
    ListView *from = docs.newDocument(dkMemory);
    SetLine(from->lines(), 1, StoredChannelFromFile(wide, format));
    SetLine(from->lines(), 2, StoredChannelFromFile(twin, format));
    from->lines().clearSelection();
    from->lines().setSelected(1, true);
    from->lines().setSelected(2, true);
    QVERIFY(from->commandTable().execute(ids::cmd::Copy));

    ListView *to = docs.newDocument(dkMemory);
    DocumentLines &list = to->lines();
    list.clearSelection();
    list.select(5);
    QVERIFY(to->commandTable().execute(ids::cmd::Paste));
    QCOMPARE(list.text(5).substr(3), list.text(6).substr(3));
    QCOMPARE(MemoryFileLineAt(list, 5, format), wide);
    QCOMPARE(MemoryFileLineAt(list, 6, format), twin);

    list.clearSelection();
    list.select(5);
    QVERIFY(to->commandTable().execute(ids::cmd::Delete));
    QVERIFY(MemoryFileLineAt(list, 5, format) != wide);
    QVERIFY(to->commandTable().execute(ids::cmd::Undo));
    QCOMPARE(MemoryFileLineAt(list, 5, format), wide);
    QCOMPARE(MemoryFileLineAt(list, 6, format), twin);
}

void TestDocGui::doubleClick_perKind()
{
    PtyPeer peer;
    QVERIFY(!peer.slave().empty());
    Receiver rx;
    setUp(rx);
    connectTo(rx, peer);
    QVERIFY(rx.channel.isOpen());
    rx.channel.setTimeScale(0.1);
    QMdiArea area;
    area.resize(800, 600);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    DocumentManager docs(&area, rx);
    QTemporaryDir dir;
    const QString mem = dir.filePath(QStringLiteral("t.mem"));
    QVERIFY(writeFile(mem, "MXA00 RF0145500000 ST01250 MD1 AT0 TMBBC\n"));

    const auto doubleClickLine0 = [](ListView *view) {
        TODListBox &list = view->list();
        view->lines().clearSelection();
        view->lines().select(0);
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, rowCentre(list, 0));
    };
    int dialogs = 0;
    ModalDriver driver([&](QDialog &d) {
        dialogs += qobject_cast<TInputDialog *>(&d) || qobject_cast<TPassEditDialog *>(&d) ? 1 : 0;
        return int(ui::idCancel);
    });
    doubleClickLine0(docs.openFile(mem));
    const QByteArray tuned = peer.received();
    QVERIFY2(tuned.startsWith("RF0145500000 ST12500 MD1 AT0\r"), tuned.constData());
    QVERIFY(tuned.contains("RX\r"));
    QCOMPARE(rx.ActivityPane(), std::string("BBC"));

    doubleClickLine0(docs.newDocument(dkSearch));
    QCOMPARE(peer.received(), QByteArray());
    QCOMPARE(dialogs, 0);
    doubleClickLine0(docs.newDocument(dkAuto));
    doubleClickLine0(docs.newDocument(dkPass));
    QCOMPARE(dialogs, 2);
    QCOMPARE(peer.received(), QByteArray());
}

void TestDocGui::addAndModify_throughTheViews()
{
    Receiver rx;
    setUp(rx);
    rx.SettingsLines = ReadLineArray(QUORLIN_INI);
    rx.setReceiverPane(" 145.500000 NFM  12.50");
    QMdiArea area;
    DocumentManager docs(&area, rx);
    ListView *mem = docs.newDocument(dkMemory);
    QStringList captions;
    bool markedDuringNext = false;
    ModalDriver driver([&](QDialog &d) {
        captions << d.windowTitle();
        if (auto *next = ui::FindControl<QPushButton>(&d, ids::ctl::memedit::Next)) {
            next->click();
            markedDuringNext = docs.windowOf(mem)->isWindowModified();
        }
        if (auto *lower = ui::FindControl<QLineEdit>(&d, ids::ctl::schedit::Lower)) {
            lower->setText(QStringLiteral("118"));
            ui::FindControl<QLineEdit>(&d, ids::ctl::schedit::Upper)->setText(QStringLiteral("136"));
        }
        d.accept();
        return d.result() == QDialog::Accepted ? int(ui::idOk) : int(ui::idCancel);
    });
    mem->lines().clearSelection();
    mem->lines().select(5);
    QVERIFY(mem->commandTable().execute(ids::cmd::AddItem));
    QVERIFY(markedDuringNext);
    QVERIFY(QString::fromStdString(mem->lines().text(5)).startsWith(QStringLiteral("A05  145.500000 12.50 NFM")));
    QVERIFY(QString::fromStdString(mem->lines().text(6)).startsWith(QStringLiteral("A06  145.512500 12.50 NFM")));
    QCOMPARE(mem->lines().text(7), std::string("A05 "));
    QCOMPARE(mem->lines().selected(), std::vector<int>{6});

    ListView *sch = docs.newDocument(dkSearch);
    sch->lines().clearSelection();
    sch->lines().select(3);
    QVERIFY(sch->commandTable().execute(ids::cmd::ModifyItemAlt));
    QVERIFY(QString::fromStdString(sch->lines().text(3)).startsWith(QStringLiteral("D  118.000000  136.000000")));
    QVERIFY(docs.windowOf(sch)->isWindowModified());
    QCOMPARE(captions, (QStringList{"Add Channel: A05", "Modify Bank: D"}));
}

void TestDocGui::transfer_cancelDuringFirstItem_windowRefusesToClose()
{
    PtyPeer peer;
    Receiver rx;
    setUp(rx);
    connectTo(rx, peer);
    QVERIFY(rx.channel.isOpen());
    rx.channel.setTimeScale(0.4);  // 100 ms per channel
    QMdiArea area;
    area.resize(800, 600);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    DocumentManager docs(&area, rx);
    ListView *other = docs.newDocument(dkSearch);
    ListView *view = docs.newDocument(dkMemory);
    const std::string before = view->fileText();

    WindowBoxRecorder boxes;  // the confirmation is answered Yes
    struct Seen {
        bool dialog = false, closeRefused = false, exitRefused = false, othersBlocked = false, stillOpen = false;
    } seen;
    QTimer::singleShot(40, this, [&] {
        TCancelDlg *dialog = openCancelDialog();
        seen.dialog = dialog != nullptr;
        seen.closeRefused = !docs.close(view);
        seen.exitRefused = !docs.canClose();
        seen.othersBlocked = !other->commandTable().enabled(ids::cmd::Paste)
            && !other->commandTable().execute(ids::cmd::GetFromRx);
        if (dialog) {
            ui::FindControl<QPushButton>(dialog, ids::ctl::Cancel)->click();
            seen.stillOpen = dialog->isVisible();
        }
    });
    QVERIFY(view->commandTable().execute(ids::cmd::GetFromRx));
    QVERIFY(seen.dialog);
    QVERIFY(seen.closeRefused);
    QVERIFY(seen.exitRefused);
    QVERIFY(seen.othersBlocked);
    QVERIFY(seen.stillOpen);
    QVERIFY(!openCancelDialog());  // gone once the transfer ended
    QCOMPARE(boxes.boxes().at(0).caption, std::string("File|Get from RX..."));
    // Only the first channel was asked for.
    QCOMPARE(peer.received(), QByteArray("MRA00\r"));
    QCOMPARE(view->fileText(), before);  // nobody answered
    QVERIFY(!view->isDirty());           // so there is nothing new to save
    QVERIFY(!rx.LinkBusy());
    QCOMPARE(view->state().ViewIdle, int16_t(1));

    boxes.answer(ui::idNo);
    QVERIFY(docs.close(view));
}

void TestDocGui::transfer_endsOnLineZeroWithTheLastProgressShown()
{
    // A Get on a quick line with the windows on screen: the throttled list and abort
    // window must still end where they did before, the list on line 0 and the abort
    // window's progress on the last channel while it is read.
    rxsim::Options options;
    options.model = rxsim::Model::Morvid;
    options.baud = 115200;
    options.latencyMs = 2;
    options.lineEnd = "\n";
    options.keepLogs = false;
    rxsim::Simulator sim(options);
    QVERIFY(sim.start());
    sim.fillDemo(7);
    // The last few replies come late: the watch below gets to see the window while
    // the last channel is read.
    rxsim::LineFaults faults;
    faults.lateFrom = 495;
    faults.lateMs = 40;
    sim.setFaults(faults);
    Receiver rx;
    setUp(rx, "MORVID");
    CommSettings &comm = rx.channel.settings();
    comm.device = sim.ptyPath();
    comm.CommBaud = 9600;
    comm.CommDelimiter = dlLF;
    comm.CommHandshake = hsNone;
    rx.channel.OpenPort();
    QVERIFY(rx.channel.isOpen());

    QMdiArea area;
    area.resize(800, 600);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    DocumentManager docs(&area, rx);
    WindowBoxRecorder boxes;  // the confirmation is answered Yes
    ListView *view = docs.newDocument(dkMemory);
    docs.windowOf(view)->resize(500, 300);
    TODListBox &list = view->list();
    QStringList shown;  // the abort window's progress text, as it changes
    QTimer watch;
    connect(&watch, &QTimer::timeout, this, [&] {
        if (TCancelDlg *dialog = openCancelDialog()) {
            const QString now = ui::FindControl<QLabel>(dialog, ids::ctl::cancel::Progress)->text();
            if (shown.isEmpty() || shown.constLast() != now)
                shown << now;
        }
    });
    watch.start(1);
    QVERIFY(view->commandTable().execute(ids::cmd::GetFromRx));
    watch.stop();
    QCOMPARE(view->lines().count(), 500);
    QVERIFY(!shown.isEmpty());
    QCOMPARE(shown.constLast(), QStringLiteral("Channel 500 of 500"));
    QCOMPARE(view->lines().focus(), 0);
    QCOMPARE(view->lines().selected(), std::vector<int>{0});
    QCOMPARE(list.verticalScrollBar()->value(), 0);
    QTest::qWait(3 * TODListBox::FollowIntervalMs);
    QCOMPARE(list.verticalScrollBar()->value(), 0);
}

void TestDocGui::roundTrip_getSaveReopenSend_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("kind");
    QTest::addRow("ZELKAN memory") << "ZELKAN" << int(dkMemory);
    QTest::addRow("MORVID memory") << "MORVID" << int(dkMemory);
    QTest::addRow("ZELKAN search") << "ZELKAN" << int(dkSearch);
    QTest::addRow("MORVID search") << "MORVID" << int(dkSearch);
}

void TestDocGui::roundTrip_getSaveReopenSend()
{
    // Through the windows as a user does it: Get into a new document, Save As, close,
    // open the file again, Send to a receiver fresh from the factory.
    QFETCH(QString, model);
    QFETCH(int, kind);
    const bool zelkan = model == QStringLiteral("ZELKAN");
    rxsim::Options options;
    options.model = zelkan ? rxsim::Model::Zelkan : rxsim::Model::Morvid;
    options.paced = false;
    options.keepLogs = false;
    rxsim::Simulator sim(options);
    QVERIFY(sim.start());
    sim.fillDemo(7);
    const rxsim::State original = sim.state();

    Receiver rx;
    setUp(rx, model.toLatin1().constData());
    CommSettings &comm = rx.channel.settings();
    comm.device = sim.ptyPath();
    comm.CommBaud = 9600;
    comm.CommDelimiter = dlCR;
    comm.CommHandshake = hsNone;
    rx.channel.OpenPort();
    QVERIFY(rx.channel.isOpen());
    // Queries end when the reply is in, so only the fixed waits of Send are shortened.
    rx.channel.setTimeScale(1.0);

    QTemporaryDir dir;
    const QString path = dir.filePath(kind == dkMemory ? QStringLiteral("rx.mem") : QStringLiteral("rx.sch"));
    QMdiArea area;
    DocumentManager docs(&area, rx);
    WindowBoxRecorder boxes;  // confirmations answered Yes
    ListView *view = docs.newDocument(DocKind(kind));
    QVERIFY(view->commandTable().execute(ids::cmd::GetFromRx));
    QVERIFY(view->isDirty());
    QVERIFY(docs.saveTo(view, path));
    QVERIFY(docs.close(view));

    rxsim::State blank = rxsim::State::blank(options.model);
    sim.setState(blank);
    ListView *reopened = docs.openFile(path);
    QVERIFY(reopened);
    QVERIFY(!reopened->isDirty());
    rx.channel.setTimeScale(0.02);
    QVERIFY(reopened->commandTable().execute(ids::cmd::SendToRx));
    const rxsim::State sent = sim.state();
    if (kind == dkMemory)
        QVERIFY(sent.channels == original.channels);
    else {
        // An automatic bank is sent without step and mode: the receiver chooses them.
        const auto comparable = [](std::vector<rxsim::SearchBank> banks) {
            for (rxsim::SearchBank &bank : banks) {
                if (bank.autoMode)
                    bank.stepHz = bank.mode = 0;
            }
            return banks;
        };
        QVERIFY(comparable(sent.banks) == comparable(original.banks));
    }
    QCOMPARE(boxes.boxes().size(), std::size_t(2));
    QCOMPARE(boxes.boxes().at(1).caption, std::string("File|Send to RX..."));
}

void TestDocGui::save_killedAtRandomMoments_leavesOldOrNewFile()
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("big.mem"));
    QByteArray versionA, versionB;
    for (int round = 0; round < 12; ++round) {
        QProcess saver;
        saver.setProgram(QStringLiteral(DOCGUI_SAVER));
        saver.setArguments({target});
        saver.start();
        QVERIFY(saver.waitForStarted());
        // The saver prints "ready" after it has written both versions and the target once. Before
        // that, a kill could find the target missing or the reference files incomplete.
        QVERIFY(saver.waitForReadyRead(20000));
        QCOMPARE(saver.readLine().trimmed(), QByteArray("ready"));
        if (round == 0) {
            // The two versions are read once, in the first round. The saver writes the same
            // contents again in each later round, so they stay valid for all twelve.
            versionA = readFile(target + QStringLiteral(".A"));
            versionB = readFile(target + QStringLiteral(".B"));
            QVERIFY(versionA.size() > 30000 && versionA != versionB);
        }
        // 5 to 119 ms, so the kill lands at a different point of the endless saving in each round.
        // SIGKILL cannot be caught, which leaves the saver no chance to tidy up.
        QTest::qSleep(int(QRandomGenerator::global()->bounded(5, 120)));
        ::kill(pid_t(saver.processId()), SIGKILL);
        QVERIFY(saver.waitForFinished(5000));
        const QByteArray now = readFile(target);
        // A file that is cut short, empty or mixed from both versions equals neither of them, so
        // it fails here together with its size.
        QVERIFY2(now == versionA || now == versionB, qPrintable(QStringLiteral("round %1: %2 bytes").arg(round).arg(now.size())));
    }
}

void TestDocGui::screenshot_memoryViewWith1000Channels()
{
    const QString shots = qEnvironmentVariable("QUORLIN_SCREENSHOTS");
    if (shots.isEmpty())
        QSKIP("set QUORLIN_SCREENSHOTS to a folder to write the screenshot");
    QTemporaryDir dir;
    Receiver rx;
    setUp(rx);
    rx.CommentLines = {"[Full Comments]\n", "BBC=British Broadcasting Corporation\n", "AIR=Airband tower\n"};
    const QString path = dir.filePath(QStringLiteral("channels.mem"));
    QVERIFY(writeFile(path, fullMemoryFile(rx)));
    QMdiArea area;
    area.resize(760, 520);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    DocumentManager docs(&area, rx);
    ListView *view = docs.openFile(path);
    docs.windowOf(view)->resize(720, 470);
    docs.windowOf(view)->move(10, 10);
    view->lines().setSelected(3, true);
    view->lines().setSelected(4, true);
    QTest::qWait(50);
    QVERIFY(area.grab().save(QDir(shots).filePath(QStringLiteral("memview.png"))));

    TCancelDlg cancel(nullptr, "Click on cancel to abort...", rx);
    cancel.Create();
    QVERIFY(cancel.grab().save(QDir(shots).filePath(QStringLiteral("canceldlg.png"))));
    TSimpleDlg notice(nullptr, "Clearing memories then sending data...");
    notice.Create();
    QVERIFY(notice.grab().save(QDir(shots).filePath(QStringLiteral("simpledlg.png"))));
    KindChooser chooser;
    chooser.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chooser));
    QVERIFY(chooser.grab().save(QDir(shots).filePath(QStringLiteral("kindchooser.png"))));
}

namespace {

// A ZELKAN memory document with a few channels programmed.
ListView *memoryWith(DocumentManager &docs, const std::vector<std::pair<int, MemoryChannelInfo>> &channels)
{
    ListView *view = docs.newDocument(dkMemory);
    const LineFormat format = FormatOf(view->rx());
    for (auto [position, info] : channels) {
        info.identifier = ChannelId(format.model, position);
        view->lines().setText(position, ChannelLine(info, format));
    }
    return view;
}

MemoryChannelInfo channel(const char *mhz, const char *mode, const char *comment)
{
    return {"", FrequencyHzOfText(FormatFixed(std::stod(mhz), 11, 6)), 12500, ModeOfColumn(mode), 0, comment};
}

} // namespace

void TestDocGui::listCommands_findAndFindNextMoveTheFocusAndWrap()
{
    Receiver rx;
    setUp(rx);
    QMdiArea area;
    DocumentManager docs(&area, rx);
    ListView *view = memoryWith(docs, {{3, channel("145.5", "NFM", "ROAD")}, {60, channel("145.5", "NFM", "")},
                                        {7, channel("118.1", " AM", "TOWER")}});
    QSignalSpy notes(&docs, &DocumentManager::note);
    QString typed = QStringLiteral("145.5");
    int asked = 0;
    ModalDriver driver([&](QDialog &d) {
        ++asked;
        auto *edit = ui::FindControl<QLineEdit>(&d, ids::ctl::input::Edit);
        edit->setText(typed);
        d.accept();
        return int(ui::idOk);
    });
    // Find Next before any Find asks, as Find does.
    QVERIFY(docs.commandTable().execute(ids::cmd::FindNext));
    QCOMPARE(asked, 1);
    QCOMPARE(view->lines().focus(), 3);
    QCOMPARE(view->lines().selected(), std::vector<int>{3});
    QVERIFY(docs.commandTable().execute(ids::cmd::FindNext));
    QCOMPARE(view->lines().focus(), 60);
    QCOMPARE(notes.takeLast().at(0).toString(), QString());
    QVERIFY(docs.commandTable().execute(ids::cmd::FindNext));
    QCOMPARE(view->lines().focus(), 3);
    QCOMPARE(notes.takeLast().at(0).toString(), QStringLiteral("Search went on from the top: 145.5"));
    QCOMPARE(asked, 1);

    typed = QStringLiteral("nowhere");
    QVERIFY(docs.commandTable().execute(ids::cmd::Find));
    QCOMPARE(notes.takeLast().at(0).toString(), QStringLiteral("Not found: nowhere"));
    QCOMPARE(view->lines().focus(), 3);
    typed = QStringLiteral("a07");  // bank a, not A: an empty channel
    QVERIFY(docs.commandTable().execute(ids::cmd::Find));
    QCOMPARE(view->lines().focus(), 507);
    typed = QStringLiteral("tower");
    QVERIFY(docs.commandTable().execute(ids::cmd::Find));
    QCOMPARE(view->lines().focus(), 7);
    QVERIFY(!view->isDirty());
}

void TestDocGui::listCommands_sortMarksModifiedAndKeepsEmptyChannels()
{
    Receiver rx;
    setUp(rx);
    QMdiArea area;
    DocumentManager docs(&area, rx);
    ListView *view = memoryWith(docs, {{0, channel("433.5", "NFM", "PMR")}, {2, channel("118.1", " AM", "TOWER")},
                                        {5, channel("145.5", "NFM", "ROAD")}});
    QSignalSpy changed(&docs, &DocumentManager::documentsChanged);
    QVERIFY(docs.commandTable().execute(ids::cmd::SortByFrequency));
    QVERIFY(view->isDirty());
    QVERIFY(docs.windowOf(view)->isWindowModified());
    QVERIFY(changed.size() >= 1);
    const LineFormat format = FormatOf(rx);
    QCOMPARE(ParseChannelLine(view->lines().text(0), format).comment, std::string("TOWER"));
    QCOMPARE(ParseChannelLine(view->lines().text(2), format).comment, std::string("ROAD"));
    QCOMPARE(ParseChannelLine(view->lines().text(5), format).comment, std::string("PMR"));
    QCOMPARE(view->lines().text(1), std::string("A01 "));
    QCOMPARE(view->lines().text(999), std::string("j49 "));

    // Two lines selected: only those are sorted, and they stay selected.
    view->lines().clearSelection();
    view->lines().setSelected(2, true);
    view->lines().setSelected(5, true);
    QVERIFY(docs.commandTable().execute(ids::cmd::SortByComment));
    QCOMPARE(ParseChannelLine(view->lines().text(2), format).comment, std::string("PMR"));
    QCOMPARE(ParseChannelLine(view->lines().text(5), format).comment, std::string("ROAD"));
    QCOMPARE(ParseChannelLine(view->lines().text(0), format).comment, std::string("TOWER"));
    QCOMPARE(view->lines().selected(), (std::vector<int>{2, 5}));

    // Each sort is one Undo step: undoing both gives the channels back in their places.
    QVERIFY(view->undo());
    QCOMPARE(ParseChannelLine(view->lines().text(2), format).comment, std::string("ROAD"));
    QVERIFY(view->undo());
    QCOMPARE(ParseChannelLine(view->lines().text(0), format).comment, std::string("PMR"));
    QCOMPARE(ParseChannelLine(view->lines().text(2), format).comment, std::string("TOWER"));
    QCOMPARE(ParseChannelLine(view->lines().text(5), format).comment, std::string("ROAD"));
}

void TestDocGui::listCommands_duplicatesSelectsThePairsAndListsThem()
{
    Receiver rx;
    setUp(rx);
    WindowBoxRecorder boxes;
    QMdiArea area;
    DocumentManager docs(&area, rx);
    ListView *view = memoryWith(docs, {{0, channel("145.5", "NFM", "ROAD")}, {51, channel("145.5", "NFM", "COPY")},
                                        {52, channel("145.5", "WFM", "")}, {9, channel("118.1", " AM", "")}});
    QVERIFY(docs.commandTable().execute(ids::cmd::Duplicates));
    QCOMPARE(view->lines().selected(), (std::vector<int>{0, 51}));
    QCOMPARE(boxes.texts(), std::vector<std::string>{
        "1 channel repeats the frequency and mode of another:\n\nB01 = A00   145.500000 12.50 NFM"});
    QCOMPARE(boxes.boxes().front().caption, std::string("Duplicates"));
    QVERIFY(!view->isDirty());

    boxes.clear();
    view->lines().setText(51, "B01 ");
    QVERIFY(docs.commandTable().execute(ids::cmd::Duplicates));
    QCOMPARE(boxes.texts(), std::vector<std::string>{"No two channels have the same frequency and mode."});
}

void TestDocGui::listCommands_sortAndDuplicatesOnlyForIdleMemoryViews()
{
    Receiver rx;
    setUp(rx);
    QMdiArea area;
    DocumentManager docs(&area, rx);
    docs.newDocument(dkSearch);
    QVERIFY(docs.commandTable().enabled(ids::cmd::Find));
    QVERIFY(!docs.commandTable().enabled(ids::cmd::SortByFrequency));
    QVERIFY(!docs.commandTable().enabled(ids::cmd::Duplicates));
    docs.newDocument(dkMemory);
    QVERIFY(docs.commandTable().enabled(ids::cmd::SortByComment));
    LinkLease linkBusy = rx.session.take(Conversation::Transfer);
    QVERIFY(!docs.commandTable().enabled(ids::cmd::SortByComment));
    QVERIFY(!docs.commandTable().execute(ids::cmd::Duplicates));
    linkBusy.release();
}

void TestDocGui::memoryView_serviceColumnOnlyWhenSet()
{
    Receiver rx;
    setUp(rx);
    QMdiArea area;
    DocumentManager docs(&area, rx);
    const MemoryChannelInfo road = channel("145.5", "NFM", "ROAD");
    ListView *plain = memoryWith(docs, {{3, road}});
    QCOMPARE(plain->list().annotation(3), std::string());

    rx.SettingsLines = {"[Band Plan]\n", "region=2\n", "column=1\n"};
    ListView *view = memoryWith(docs, {{3, road}, {4, channel("0.2", " AM", "")}});
    QCOMPARE(view->list().annotation(3), std::string("amateur, amateur-satellite"));
    QCOMPARE(view->list().annotation(4), std::string("fixed, maritime mobile, aeronautical radionavigation"));
    QCOMPARE(view->list().annotation(5), std::string());
    // Shown only: the file has no trace of it.
    QVERIFY(view->fileText().find("amateur") == std::string::npos);
    QVERIFY(docs.newDocument(dkSearch)->list().annotation(0).empty());
}

QTEST_MAIN(TestDocGui)
#include "tst_docgui.moc"
