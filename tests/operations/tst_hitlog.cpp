// The hit log: entries read from hit messages, counts, stays and the CSV; a search
// against the simulator filling it; sorting in the window; a hit stored as a memory
// channel of an open document; and a click on a spectrum bar tuning the receiver.
#include "windowboxrecorder.h"
#include "bytes.h"
#include "documentlines.h"
#include "documentmanager.h"
#include "hitlog.h"
#include "hitlogwindow.h"
#include "hitstore.h"
#include "ids.h"
#include "interaction.h"
#include "linestore.h"
#include "listview.h"
#include "listbox.h"
#include "operationfakes.h"
#include "passline.h"
#include "polltimer.h"
#include "receiver.h"
#include "receivercontrol.h"
#include "scanoperation.h"
#include "searchdialog.h"
#include "simrig.h"
#include "spectrumwnd.h"

#include <QHeaderView>
#include <QListWidget>
#include <QMdiArea>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStyledItemDelegate>
#include <QScrollBar>
#include <QTableView>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <set>

namespace {

const QDateTime Start(QDate(2026, 12, 22), QTime(19, 43, 47));

// Counts the cells a view measures.
class CountingDelegate final : public QStyledItemDelegate
{
public:
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        ++calls;
        return QStyledItemDelegate::sizeHint(option, index);
    }
    mutable int calls = 0;
};

HitEntry entry(const char *hit, int secondsAfterStart)
{
    return HitEntryOf(hit, Start.addSecs(secondsAfterStart));
}

// ZELKAN bank A 144-146 MHz, 12.5 kHz NFM, quick to leave a hit.
SimRigOptions twoMetreBank()
{
    SimRigOptions options;
    options.prepare = [](rxsim::State &s) {
        s.banks[0] = TwoMetreBank();
        s.settings.searchFree = 1;
        s.settings.searchDelay = 5;
        s.settings.pause = 1;
    };
    return options;
}

// A search dialog on the simulator with the log listening; bank A selected.
struct SearchWithLog {
    SearchWithLog()
        : rig(twoMetreBank())
        , poll(rig.rx)
        , dialog(nullptr, rig.rx, poll, nullptr)
    {
        log.listen(rig.rx);
        dialog.setHitLog(&log);
        dialog.SetupWindow();
        dialog.show();
        ui::FindControl<QListWidget>(&dialog, ids::ctl::search::Available)->setCurrentRow(0);
        click(ids::ctl::search::Add);
    }
    void click(int id)
    {
        ui::FindControl<QPushButton>(&dialog, id)->click();
        rig.settle();
    }

    SimRig rig;
    ClientPoll poll;
    HitLog log;
    TSearchDialog dialog;
};

QByteArray textOf(const QAbstractItemModel &model, int row, int column)
{
    return model.index(row, column).data().toString().toLatin1();
}

} // namespace

class TestHitLog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void entry_readFromTheHitMessage_data()
    {
        QTest::addColumn<QByteArray>("hit");
        QTest::addColumn<QByteArray>("frequency");
        QTest::addColumn<int>("s");
        QTest::addColumn<QByteArray>("where");
        QTest::addColumn<QByteArray>("mode");
        QTest::addRow("search, bank A") << QByteArray("LC3F RF0145500000 MD1 BKA\r") << QByteArray(" 145.500000") << 15
                                        << QByteArray("Bank A") << QByteArray("1");
        QTest::addRow("scan, ZELKAN channel") << QByteArray("LC40 RF1240012500 MD2 CHA05") << QByteArray("1240.012500")
                                              << 16 << QByteArray("Channel A05") << QByteArray("2");
        QTest::addRow("scan, MORVID channel") << QByteArray("LC7f RF0118100000 MD2 CH312") << QByteArray(" 118.100000")
                                              << 31 << QByteArray("Channel 312") << QByteArray("2");
        QTest::addRow("neither bank nor channel") << QByteArray("LC08 RF0088500000 MD0") << QByteArray("  88.500000")
                                                  << 2 << QByteArray() << QByteArray("0");
        QTest::addRow("broken fields stay empty") << QByteArray("LCxx RF01455O0000 MD9 BKK") << QByteArray() << 0
                                                  << QByteArray() << QByteArray(1, '\0');
    }
    void entry_readFromTheHitMessage()
    {
        QFETCH(QByteArray, hit);
        QFETCH(QByteArray, frequency);
        QFETCH(int, s);
        QFETCH(QByteArray, where);
        QFETCH(QByteArray, mode);
        const HitEntry e = HitEntryOf(hit.toStdString(), Start);
        QCOMPARE(b(e.frequency), frequency);
        QCOMPARE(e.sValue(), s);
        QCOMPARE(b(e.where), where);
        QCOMPARE(QByteArray(1, e.mode), mode);
        QCOMPARE(e.stayedMs, qint64(-1));
    }

    // Two hits on 145.5, one on 118.1: each row shows the frequency's count so far,
    // a stay ends with the next hit or when the receiver moves on.
    void log_countsStaysAndCsv()
    {
        HitLog log;
        log.add(entry("LC3F RF0145500000 MD1 BKA", 0));
        log.add(entry("LC5A RF0118100000 MD2 BKC", 4));
        log.add(entry("LC20 RF0145500000 MD1 BKA", 10));
        QCOMPARE(log.rowCount(), 3);
        QCOMPARE(log.hitsOf(145500000), 2);
        QCOMPARE(log.hitsOf(118100000), 1);
        QCOMPARE(log.entries()[0].stayedMs, qint64(4000));
        QCOMPARE(log.entries()[1].stayedMs, qint64(6000));
        QCOMPARE(log.entries()[2].stayedMs, qint64(-1));
        log.endStay(Start.addMSecs(12500));
        QCOMPARE(log.entries()[2].stayedMs, qint64(2500));
        // A second end (the pane changing again) keeps the first.
        log.endStay(Start.addSecs(30));
        QCOMPARE(log.entries()[2].stayedMs, qint64(2500));

        QCOMPARE(textOf(log, 0, HitLog::Time), QByteArray("2026-12-22 19:43:47"));
        QCOMPARE(textOf(log, 0, HitLog::Frequency), QByteArray("145.500000"));
        QCOMPARE(textOf(log, 1, HitLog::Level), QByteArray("S22"));
        QCOMPARE(textOf(log, 1, HitLog::Where), QByteArray("Bank C"));
        QCOMPARE(textOf(log, 1, HitLog::Stayed), QByteArray("6.0"));
        QCOMPARE(textOf(log, 0, HitLog::Hits), QByteArray("2"));

        QCOMPARE(b(log.csvText()), QByteArray("Date,Time,Frequency (MHz),Level,S,Mode,Where,Stayed (s),Hits\n"
                                             "2026-12-22,19:43:47,145.500000,63,S15,NFM,Bank A,4.0,2\n"
                                             "2026-12-22,19:43:51,118.100000,90,S22,AM,Bank C,6.0,1\n"
                                             "2026-12-22,19:43:57,145.500000,32,S8,NFM,Bank A,2.5,2\n"));
    }

    // The table sorted by a column through the window; the log itself keeps its order.
    void window_sortsByEveryColumn_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("order");
        QTest::addColumn<QList<qint64>>("frequencies");
        QTest::addRow("frequency up") << int(HitLog::Frequency) << int(Qt::AscendingOrder)
                                      << QList<qint64>{118100000, 145500000, 145500000, 430000000};
        QTest::addRow("level down") << int(HitLog::Level) << int(Qt::DescendingOrder)
                                    << QList<qint64>{118100000, 145500000, 430000000, 145500000};
        QTest::addRow("hits down, then log order") << int(HitLog::Hits) << int(Qt::DescendingOrder)
                                                   << QList<qint64>{145500000, 145500000, 118100000, 430000000};
        QTest::addRow("time down") << int(HitLog::Time) << int(Qt::DescendingOrder)
                                   << QList<qint64>{430000000, 145500000, 118100000, 145500000};
    }
    void window_sortsByEveryColumn()
    {
        QFETCH(int, column);
        QFETCH(int, order);
        QFETCH(QList<qint64>, frequencies);
        HitLog log;
        Receiver rx;
        log.add(entry("LC3F RF0145500000 MD1 BKA", 0));
        log.add(entry("LC5A RF0118100000 MD2 BKC", 4));
        log.add(entry("LC20 RF0145500000 MD1 BKA", 10));
        log.add(entry("LC30 RF0430000000 MD1 BKb", 20));
        HitLogWindow window(log, rx, nullptr);
        window.table()->sortByColumn(column, Qt::SortOrder(order));
        QList<qint64> shown;
        for (int row = 0; row < log.rowCount(); ++row)
            shown << window.entryAt(row)->frequencyHz;
        QCOMPARE(shown, frequencies);
        QCOMPARE(log.entries().front().frequencyHz, qint64(145500000));
    }

    // A hit repaints only what its row moves, and the scroll bar follows a little later:
    // the screen then shows what drawing the whole window shows, in time order or with
    // the newest first.
    void window_rowsAddedOnTheScreenMatchTheWholeDrawing_data()
    {
        QTest::addColumn<int>("order");
        QTest::addRow("oldest first") << int(Qt::AscendingOrder);
        QTest::addRow("newest first") << int(Qt::DescendingOrder);
    }
    void window_rowsAddedOnTheScreenMatchTheWholeDrawing()
    {
        QFETCH(int, order);
        HitLog log;
        Receiver rx;
        HitLogWindow window(log, rx, nullptr);
        window.table()->sortByColumn(HitLog::Time, Qt::SortOrder(order));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const auto screenMatches = [&window] {
            const QImage screen = window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
            const QImage whole = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
            return screen.size() == whole.size() && screen == whole;
        };
        for (int i = 0; i < 30; ++i) {
            log.add(entry(i % 2 ? "LC3F RF0145500000 MD1 BKA" : "LC20 RF0430025000 MD4 BKC", i));
            QTest::qWait(10);
            if (i == 3)
                QVERIFY(screenMatches());  // rows still fit: no scroll bar to wait for
        }
        QTest::qWait(1300);
        QVERIFY(window.table()->verticalScrollBar()->maximum() > 0);
        QVERIFY(screenMatches());
    }

    // The open window measures no cells for a hit, in a short log or in one of hours:
    // its columns have fixed widths (fitting them to the contents at every hit cost
    // more than all else a hit does).
    void window_aHitInALongLogMeasuresNoMoreCells()
    {
        const auto cellsMeasuredForOneHit = [](int rows, int *whenFitted) {
            HitLog log;
            Receiver rx;
            for (int i = 0; i < rows; ++i)
                log.add(entry("LC3F RF0145500000 MD1 BKA", i));
            HitLogWindow window(log, rx, nullptr);
            CountingDelegate counter;
            window.table()->setItemDelegate(&counter);
            window.show();
            if (!QTest::qWaitForWindowExposed(&window))
                return -1;
            QTest::qWait(50);
            counter.calls = 0;
            log.add(entry("LC40 RF0145512500 MD1 BKA", rows));
            QTest::qWait(50);
            const int calls = counter.calls;
            // The counter sees the cells a fit measures.
            window.table()->resizeColumnToContents(HitLog::Frequency);
            *whenFitted = counter.calls - calls;
            return calls;
        };
        int fitted = 0;
        QCOMPARE(cellsMeasuredForOneHit(100, &fitted), 0);
        QVERIFY(fitted > 0);
        QCOMPARE(cellsMeasuredForOneHit(3000, &fitted), 0);
        QVERIFY(fitted > 0);
    }

    // The fixed widths hold the widest values a hit can have, and their headers.
    void window_columnsHoldTheWidestValues()
    {
        HitLog log;
        Receiver rx;
        log.add(entry("LCFF RF1300000000 MD1 CHj49", 0));
        log.add(entry("LC00 RF0000100000 MD1 BKa", 100000));
        log.endStay(Start.addSecs(100000 + 99999));
        for (int i = 0; i < 120; ++i)
            log.add(entry("LC10 RF1300000000 MD1 BKA", 200000 + i));
        HitLogWindow window(log, rx, nullptr);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTableView *table = window.table();
        QStyleOptionViewItem option;
        option.initFrom(table->viewport());
        option.font = table->font();
        option.fontMetrics = QFontMetrics(option.font);
        const QAbstractItemModel *shown = table->model();
        for (int column : {HitLog::Time, HitLog::Frequency, HitLog::Level, HitLog::Stayed, HitLog::Hits}) {
            const int width = table->horizontalHeader()->sectionSize(column);
            QVERIFY2(width >= table->horizontalHeader()->sectionSizeHint(column), qPrintable(QString::number(column)));
            for (int row = 0; row < shown->rowCount(); ++row) {
                const QModelIndex index = shown->index(row, column);
                const int needed = table->itemDelegate()->sizeHint(option, index).width();
                QVERIFY2(width >= needed, qPrintable(QStringLiteral("column %1, row %2: %3 < %4")
                                                         .arg(column)
                                                         .arg(row)
                                                         .arg(width)
                                                         .arg(needed)));
            }
        }
    }

    // A hit changes the count shown in the rows of its frequency and the stay of the
    // hit before; the views are told of those cells and of no others.
    void add_signalsOnlyTheRowsThatChanged()
    {
        HitLog log;
        const char *hits[] = {"LC3F RF0145500000 MD1 BKA", "LC3F RF0145500000 MD1 BKA", "LC20 RF0118100000 MD1 BKA",
                              "LC20 RF0145500000 MD1 BKA", "LC20 RF0430000000 MD1 BKA"};
        for (int i = 0; i < 5; ++i)
            log.add(entry(hits[i], i));
        std::set<std::pair<int, int>> changed;  // (row, column)
        QObject::connect(&log, &QAbstractItemModel::dataChanged, &log,
                         [&](const QModelIndex &from, const QModelIndex &to) {
                             for (int r = from.row(); r <= to.row(); ++r) {
                                 for (int c = from.column(); c <= to.column(); ++c)
                                     changed.insert({r, c});
                             }
                         });
        log.add(entry("LC30 RF0145500000 MD1 BKA", 10));
        const std::set<std::pair<int, int>> expected{
            {0, HitLog::Hits}, {1, HitLog::Hits}, {3, HitLog::Hits}, {4, HitLog::Stayed}};
        QCOMPARE(changed, expected);
        for (int row : {0, 1, 3, 5})
            QCOMPARE(log.data(log.index(row, HitLog::Hits)).toInt(), 4);
        QCOMPARE(log.data(log.index(2, HitLog::Hits)).toInt(), 1);
    }

    // A search with two signals in its bank: every hit is a row with the bank's step,
    // and the counts agree with the rows.
    void search_fillsTheLogWithItsHits()
    {
        SearchWithLog t;
        t.rig.sim->setScenario(rxsim::Scenario({{145000000, 0x20, 1.0}, {145500000, 0x3F, 1.0}}));
        t.click(ids::ctl::search::Start);
        QTRY_VERIFY_WITH_TIMEOUT(t.log.rowCount() >= 3, 30000);
        t.click(ids::ctl::search::Stop);
        const std::size_t rows = t.log.entries().size();

        std::map<qint64, int> seen;
        for (const HitEntry &e : t.log.entries()) {
            QVERIFY2(e.frequencyHz == 145000000 || e.frequencyHz == 145500000, e.frequency.c_str());
            QCOMPARE(e.sValue(), e.frequencyHz == 145000000 ? 8 : 15);
            QCOMPARE(b(e.where), QByteArray("Bank A"));
            QCOMPARE(e.mode, '1');
            QCOMPARE(b(e.step), QByteArray("12.50"));
            QVERIFY(e.stayedMs >= 0);  // Stop ended the last stay too
            ++seen[e.frequencyHz];
        }
        for (const auto &[hz, count] : seen)
            QCOMPARE(t.log.hitsOf(hz), count);
        // Nothing after Stop: the log listens to searches and scans only.
        t.rig.sim->inject("LC3F RF0145500000 MD1 BKA\r");
        t.rig.settle(400);
        QCOMPARE(t.log.entries().size(), rows);
    }

    // The stay on a hit lasts until the search moves on: another text in the activity
    // pane does not end it, Skip does.
    void search_stayEndsWhenTheSearchMovesOn()
    {
        SearchWithLog t;
        t.click(ids::ctl::search::Start);
        t.rig.sim->inject("LC3F RF0145500000 MD1 BKA\r");
        QTRY_COMPARE_WITH_TIMEOUT(t.log.rowCount(), 1, 3000);
        t.rig.rx.setActivityPane("Searching...");
        t.rig.settle(200);
        QCOMPARE(t.log.entries().back().stayedMs, qint64(-1));
        t.click(ids::ctl::search::Skip);
        QVERIFY(t.log.entries().back().stayedMs >= 200);
        t.click(ids::ctl::search::Stop);
        QCOMPARE(t.log.rowCount(), 1);
    }

    // A search over banks A and B: the log knows the step of the first bank only, and
    // a hit in bank B does not get it.
    void search_overTwoBanksGivesTheStepToItsOwnBankOnly()
    {
        SimRigOptions options = twoMetreBank();
        const auto prepareA = options.prepare;
        options.prepare = [prepareA](rxsim::State &s) {
            prepareA(s);
            s.banks[1] = TwoMetreBank();
            s.banks[1].lowerHz = 430000000;
            s.banks[1].upperHz = 440000000;
            s.banks[1].stepHz = 25000;
            s.banks[1].comment = "70CM";
        };
        SimRig rig(options);
        QVERIFY(rig.started);
        ClientPoll poll(rig.rx);
        HitLog log;
        log.listen(rig.rx);
        TSearchDialog dialog(nullptr, rig.rx, poll, nullptr);
        dialog.setHitLog(&log);
        dialog.SetupWindow();
        dialog.show();
        auto *available = ui::FindControl<QListWidget>(&dialog, ids::ctl::search::Available);
        QCOMPARE(available->count(), 2);
        for (int row = 0; row < 2; ++row) {
            available->setCurrentRow(row);
            ui::FindControl<QPushButton>(&dialog, ids::ctl::search::Add)->click();
        }
        ui::FindControl<QPushButton>(&dialog, ids::ctl::search::Start)->click();
        rig.settle();
        rig.sim->inject("LC3F RF0435000000 MD1 BKB\r");
        QTRY_VERIFY_WITH_TIMEOUT(log.rowCount() >= 1, 5000);
        rig.sim->inject("LC3F RF0145500000 MD1 BKA\r");
        QTRY_VERIFY_WITH_TIMEOUT(log.rowCount() >= 2, 5000);
        ui::FindControl<QPushButton>(&dialog, ids::ctl::search::Stop)->click();
        const HitEntry &inB = log.entries()[0];
        QCOMPARE(b(inB.where), QByteArray("Bank B"));
        QVERIFY2(inB.step != "12.50", inB.step.c_str());
        const HitEntry &inA = log.entries()[1];
        QCOMPARE(b(inA.where), QByteArray("Bank A"));
        QCOMPARE(b(inA.step), QByteArray("12.50"));
    }

    // A MORVID scan stopping on channel 312: the row names the channel, carries no
    // step, and Stop ends its stay.
    void scan_hitsNameTheirChannel()
    {
        SimRigOptions options;
        options.model = rxsim::Model::Morvid;
        options.prepare = [](rxsim::State &s) {
            s.settings.scanFree = 1;
            s.settings.delay = 1;
            auto &channel = s.channels[3 * 50 + 12];
            channel.used = true;
            channel.freqHz = 145500000;
            channel.stepHz = 12500;
            channel.mode = 1;
        };
        SimRig rig(options);
        QVERIFY(rig.started);
        rig.sim->setScenario(rxsim::Scenario({{145500000, 0x40, 1.0}}));
        ClientPoll poll(rig.rx);
        HitLog log;
        log.listen(rig.rx);
        log.setStep("A", "25.00");  // a search's step is not a scan's
        ScanOperation scan(rig.rx, nullptr, poll);
        QVERIFY(scan.start({'3'}));
        QTRY_VERIFY_WITH_TIMEOUT(log.rowCount() >= 1, 10000);
        scan.stop();
        const HitEntry &e = log.entries().front();
        QCOMPARE(b(e.where), QByteArray("Channel 312"));
        QCOMPARE(e.frequencyHz, qint64(145500000));
        QCOMPARE(e.sValue(), 16);
        QVERIFY(e.step.empty());
        QVERIFY(log.entries().back().stayedMs >= 0);
    }

    void store_intoTheLinesOfAMemoryDocument_data()
    {
        QTest::addColumn<int>("focus");
        QTest::addColumn<QList<int>>("used");
        QTest::addColumn<int>("written");
        QTest::addRow("focus on an empty channel") << 7 << QList<int>{0, 1} << 7;
        QTest::addRow("focus on a used one: first empty") << 1 << QList<int>{0, 1} << 2;
        QTest::addRow("focus on a kept foreign line: first empty") << 8 << QList<int>{0, 1} << 2;
        QTest::addRow("no focus") << -1 << QList<int>{} << 0;
        QTest::addRow("every channel used") << 3 << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9} << -1;
    }
    void store_intoTheLinesOfAMemoryDocument()
    {
        QFETCH(int, focus);
        QFETCH(QList<int>, used);
        QFETCH(int, written);
        const LineFormat format = FormatFor(rmZELKAN);
        DocumentLines lines;
        for (int i = 0; i < 10; ++i)
            lines.append(ChannelId(rmZELKAN, i) + ' ');
        for (int i : used)
            lines.setText(i, ChannelId(rmZELKAN, i) + "  118.100000 25.00  AM        TOWER");
        // Data that was not understood is never overwritten.
        if (!used.isEmpty() && used.size() < 10)
            lines.setText(used.size() + 1 == 8 ? 9 : 8, "A08 ? MXA08 ST01250 MD1");
        lines.setFocus(focus);
        std::vector<std::string> before;
        for (int i = 0; i < lines.count(); ++i)
            before.push_back(lines.text(i));

        HitEntry hit = entry("LC3F RF0145500000 MD1 BKA", 0);
        hit.step = "12.50";
        QCOMPARE(StoreHitAsChannel(lines, format, hit), written);
        for (int i = 0; i < lines.count(); ++i) {
            if (i != written)
                QCOMPARE(b(lines.text(i)), b(before[std::size_t(i)]));
        }
        if (written >= 0) {
            QCOMPARE(b(lines.text(written)), b(ChannelId(rmZELKAN, written)) + "  145.500000 12.50 NFM      ");
            QCOMPARE(lines.focus(), written);
        }
    }

    // One step from the log: the active memory document gets the hit and counts as
    // modified; without a memory document or with an empty-frequency hit, nothing.
    void store_reachesTheOpenMemoryDocument()
    {
        Receiver rx;
        rx.setModel("ZELKAN");
        rx.limits = LimitsFor(rx.model);
        QMdiArea area;
        DocumentManager docs(&area, rx);
        HitEntry hit = entry("LC20 RF0145000000 MD1 CHA05", 0);
        QCOMPARE(StoreInMemoryDocument(docs, rx, hit), StoreResult::NoMemoryDocument);

        ListView *memory = docs.newDocument(dkMemory);
        docs.newDocument(dkSearch);  // active, but not a memory document
        QVERIFY(memory && !memory->isDirty());
        QCOMPARE(StoreInMemoryDocument(docs, rx, hit), StoreResult::Stored);
        QCOMPARE(b(memory->lines().text(0)), QByteArray("A00  145.000000 12.50 NFM      "));
        QVERIFY(memory->isDirty());

        LinkLease linkBusy = rx.session.take(Conversation::Transfer);
        QCOMPARE(StoreInMemoryDocument(docs, rx, hit), StoreResult::DocumentBusy);
        linkBusy.release();
        QCOMPARE(StoreInMemoryDocument(docs, rx, HitEntryOf("LC20 MD1", Start)), StoreResult::NothingSelected);
        QCOMPARE(b(memory->lines().text(1)), QByteArray("A01 "));
    }

    // The window's button stores the selected row; the log window keeps the log.
    void window_storeButtonUsesTheSelectedRow()
    {
        WindowBoxRecorder boxes;
        Receiver rx;
        rx.setModel("ZELKAN");
        rx.limits = LimitsFor(rx.model);
        QMdiArea area;
        DocumentManager docs(&area, rx);
        ListView *memory = docs.newDocument(dkMemory);
        HitLog log;
        log.add(entry("LC3F RF0145500000 MD1 BKA", 0));
        log.add(entry("LC5A RF0118100000 MD2 BKC", 4));
        HitLogWindow window(log, rx, &docs);
        window.table()->sortByColumn(HitLog::Frequency, Qt::AscendingOrder);
        window.table()->selectRow(0);
        ui::FindControl<QPushButton>(&window, ids::ctl::hitlog::Store)->click();
        QCOMPARE(b(memory->lines().text(0)), QByteArray("A00  118.100000 12.50  AM      "));
        QVERIFY(boxes.boxes().empty());
    }

    // A hit's frequency goes into the first empty position of its own bank's pass list
    // (the MORVID's one list); a full bank, a frequency already passed there, or a
    // ZELKAN hit of no search bank leaves every line as it was.
    void pass_intoTheBankOfTheHit_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("hit");
        QTest::addColumn<QList<int>>("used");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("written");
        const auto added = int(PassOutcome::Added);
        QTest::addRow("bank B after its used positions")
            << "ZELKAN" << "LC3F RF0145500000 MD1 BKB" << QList<int>{50, 51, 0} << added << 52
            << "B02  145.500000";
        QTest::addRow("gap in the bank is taken first")
            << "ZELKAN" << "LC3F RF0145500000 MD1 BKB" << QList<int>{50, 52} << added << 51 << "B01  145.500000";
        QTest::addRow("lower-case bank c") << "ZELKAN" << "LC3F RF0145500000 MD1 BKc" << QList<int>{} << added
                                           << 600 << "c00  145.500000";
        QTest::addRow("MORVID scan hit, one list")
            << "MORVID" << "LC3F RF0145500000 MD1 CH312" << QList<int>{0, 1, 2} << added << 3 << "03   145.500000";
        QTest::addRow("ZELKAN scan hit has no pass list")
            << "ZELKAN" << "LC3F RF0145500000 MD1 CHA05" << QList<int>{} << int(PassOutcome::NoSearchBank) << -1
            << "";
        QTest::addRow("ZELKAN hit naming nothing")
            << "ZELKAN" << "LC3F RF0145500000 MD1" << QList<int>{} << int(PassOutcome::NoSearchBank) << -1 << "";
        QList<int> bankB;
        for (int i = 50; i < 100; ++i)
            bankB << i;
        QTest::addRow("bank full") << "ZELKAN" << "LC3F RF0145500000 MD1 BKB" << bankB << int(PassOutcome::BankFull)
                                   << -1 << "";
        QTest::addRow("already passed in that bank")
            << "ZELKAN" << "LC3F RF0118100000 MD1 BKB" << QList<int>{50, 51} << int(PassOutcome::AlreadyPassed) << 51
            << "";
    }
    void pass_intoTheBankOfTheHit()
    {
        QFETCH(QString, model);
        QFETCH(QString, hit);
        QFETCH(QList<int>, used);
        QFETCH(int, outcome);
        QFETCH(int, line);
        QFETCH(QString, written);
        const ReceiverModel m = model == QStringLiteral("MORVID") ? rmMORVID : rmZELKAN;
        DocumentLines lines;
        for (int i = 0; i < LineCount(dkPass, m); ++i)
            lines.append(PassLineAt(m, i, {}));
        // Every used position holds another frequency, the second of them 118.1 MHz.
        for (int k = 0; k < used.size(); ++k) {
            const int i = used[k];
            lines.setText(i, PassLineAt(m, i, k == 1 ? " 118.100000" : " 150.000000"));
        }
        std::vector<std::string> before;
        for (int i = 0; i < lines.count(); ++i)
            before.push_back(lines.text(i));

        const PassAdded result = AddHitToPasses(lines, m, HitEntryOf(hit.toStdString(), Start));
        QCOMPARE(int(result.outcome), outcome);
        QCOMPARE(result.line, line);
        const int changed = result.outcome == PassOutcome::Added ? line : -1;
        for (int i = 0; i < lines.count(); ++i) {
            if (i != changed)
                QCOMPARE(b(lines.text(i)), b(before[std::size_t(i)]));
        }
        if (changed >= 0) {
            QCOMPARE(b(lines.text(changed)), written.toLatin1());
            // What Send will say for it.
            QCOMPARE(PassSetCommand(ParsePassLine(lines.text(changed)), LimitsFor(m)).value_or(""),
                     std::string("PS0145500000"));
            QCOMPARE(lines.focus(), changed);
        }
    }

    // One step from the log: the open pass document takes the hit and counts as
    // modified; refused without one, while a transfer runs, or for a hit without a
    // frequency. The window's button shows why.
    void pass_reachesTheOpenPassDocument()
    {
        WindowBoxRecorder boxes;
        Receiver rx;
        rx.setModel("ZELKAN");
        rx.limits = LimitsFor(rx.model);
        QMdiArea area;
        DocumentManager docs(&area, rx);
        const HitEntry hit = entry("LC3F RF0145500000 MD1 BKB", 0);
        QCOMPARE(AddToPassDocument(docs, rx, hit), PassResult::NoPassDocument);

        HitLog log;
        log.add(hit);
        log.add(entry("LC5A RF0118100000 MD2 CHA05", 4));
        HitLogWindow window(log, rx, &docs);
        QPushButton *pass = ui::FindControl<QPushButton>(&window, ids::ctl::hitlog::Pass);
        QVERIFY(pass);
        QCOMPARE(pass->text(), QStringLiteral("Add to &Pass Frequencies"));
        window.table()->sortByColumn(HitLog::Time, Qt::AscendingOrder);
        window.table()->selectRow(0);
        pass->click();
        QCOMPARE(boxes.texts(), std::vector<std::string>{"Open a pass frequency document first."});
        boxes.clear();

        ListView *passes = docs.newDocument(dkPass);
        docs.newDocument(dkMemory);  // active, but not a pass document
        QVERIFY(passes && !passes->isDirty());
        LinkLease linkBusy = rx.session.take(Conversation::Transfer);
        QCOMPARE(AddToPassDocument(docs, rx, hit), PassResult::DocumentBusy);
        linkBusy.release();
        QVERIFY(!passes->isDirty());
        QCOMPARE(AddToPassDocument(docs, rx, HitEntryOf("LC20 MD1 BKB", Start)), PassResult::NothingSelected);

        pass->click();
        QVERIFY(boxes.boxes().empty());
        QCOMPARE(b(passes->lines().text(50)), QByteArray("B00  145.500000"));
        QVERIFY(passes->isDirty());
        pass->click();
        QCOMPARE(boxes.texts(), std::vector<std::string>{"The frequency is already in the bank's pass list."});
        boxes.clear();

        // A scan hit on the ZELKAN: no bank's pass list to put it in.
        window.table()->selectRow(1);
        pass->click();
        QCOMPARE(boxes.texts(), std::vector<std::string>{"The hit came from no search bank, so it has no pass list."});
        QCOMPARE(b(passes->lines().text(0)), QByteArray("A00 "));
    }

    // After Stop, a click on a bar tunes there through the tune conversation; while
    // the search runs, a click sends nothing.
    void spectrumClick_tunesWhenTheSearchHasStopped()
    {
        SearchWithLog t;
        t.rig.sim->setScenario(rxsim::Scenario({{145000000, 0x20, 1.0}}));
        t.click(ids::ctl::search::Spectrum);
        TSpectrumWnd *spectrum = t.dialog.spectrum();
        QVERIFY(spectrum);
        t.click(ids::ctl::search::Start);
        QTRY_COMPARE_WITH_TIMEOUT(int(spectrum->ColumnLevels()[248]), 192, 20000);
        const SpectrumGeometry &g = spectrum->geometry();
        const QPoint bar(g.L + 249, spectrum->plotOrigin() + g.B() - 10);
        t.rig.sim->clearLog();
        QTest::mouseClick(spectrum, Qt::LeftButton, {}, bar);
        t.rig.settle(200);
        QVERIFY(!t.rig.sent().join(QLatin1Char(' ')).contains(QStringLiteral("RF145.0")));

        t.click(ids::ctl::search::Stop);
        t.rig.sim->clearLog();
        // Empty plot: nothing.
        QTest::mouseClick(spectrum, Qt::LeftButton, {}, QPoint(g.L + 100, bar.y()));
        t.rig.settle(100);
        QCOMPARE(t.rig.sent(), QStringList());
        QTest::mouseClick(spectrum, Qt::LeftButton, {}, bar);
        t.rig.settle(400);
        const QStringList sent = t.rig.sent();
        QCOMPARE(sent.value(0), QStringLiteral("AT"));
        QCOMPARE(sent.value(1), QStringLiteral("AU0"));
        QVERIFY2(sent.value(2).startsWith(QStringLiteral("RF145.0 ST")), qPrintable(sent.join(QLatin1Char('|'))));
        QCOMPARE(sent.value(3), QStringLiteral("RX"));
        QCOMPARE(t.rig.sim->state().vfo.freqHz, qint64(145000000));
    }
};

QTEST_MAIN(TestHitLog)
#include "tst_hitlog.moc"
