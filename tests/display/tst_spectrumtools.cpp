// The spectrum's tools: peak hold and the waterfall history (widget-free, on a clock of
// our own), the CSV of the levels, a click on a bar, the PNG export and the size the
// history adds.
#include "bytes.h"
#include "files.h"
#include "ids.h"
#include "spectrumhistory.h"
#include "spectrumscale.h"
#include "spectrumwnd.h"
#include "sweepbanks.h"
#include "windowboxrecorder.h"

#include <QAction>
#include <QImage>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr int W = 500;
constexpr int H = 192;

QList<int> rowOf(const SpectrumHistory &history, std::size_t row, std::initializer_list<int> columns)
{
    QList<int> out;
    for (int c : columns)
        out << history.waterfall().at(row).at(std::size_t(c));
    return out;
}

} // namespace

class TestSpectrumTools : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Peaks keep the highest bar; each period is a row, newest first, quiet periods
    // stay as empty rows and the oldest fall off.
    void history_peaksAndRowsPerPeriod()
    {
        SpectrumHistory history(10, 3, 5000);
        history.add(2, 50, 1000);
        history.add(2, 20, 2000);   // same period: the row keeps the higher bar
        history.add(4, 30, 6000);   // next period
        QCOMPARE(history.peaks()[2], int16_t(50));
        QCOMPARE(int(history.waterfall().size()), 2);
        QCOMPARE(rowOf(history, 0, {2, 4}), (QList<int>{0, 30}));
        QCOMPARE(rowOf(history, 1, {2, 4}), (QList<int>{50, 0}));

        history.add(2, 10, 21000);  // three periods later: two quiet rows between
        QCOMPARE(int(history.waterfall().size()), 3);
        QCOMPARE(rowOf(history, 0, {2, 4}), (QList<int>{10, 0}));
        QCOMPARE(rowOf(history, 1, {2, 4}), (QList<int>{0, 0}));
        QCOMPARE(history.peaks()[2], int16_t(50));

        history.add(3, 40, 20000);  // a clock set back lands in the newest row
        QCOMPARE(rowOf(history, 0, {3}), QList<int>{40});
        history.add(-1, 40, 22000);
        history.add(10, 40, 22000);
        history.add(5, 0, 22000);
        QCOMPARE(history.peaks()[5], int16_t(0));

        history.clear();
        QVERIFY(history.waterfall().empty());
        QCOMPARE(history.peaks()[2], int16_t(0));
    }

    void csv_levelsAndPeaksOfTheColumnsWithBars()
    {
        const SweepScale scale = ScaleFor(144.0, 146.0, 0.0125, W);
        std::vector<int16_t> levels(std::size_t(W), 0), peaks(std::size_t(W), 0);
        std::vector<double> hits(std::size_t(W), 0.0);
        levels[248] = 96;
        peaks[248] = 192;
        hits[248] = 145.0;
        peaks[0] = 48;
        // Column 3 without its hit: the lower edge (144.01208) down to the grid.
        peaks[3] = 192;
        QCOMPARE(b(SpectrumCsv(scale, levels, peaks, hits, H)), QByteArray("Frequency (MHz),Level (%),Peak (%)\n"
                                                                          "144.000000,0,25\n"
                                                                          "144.000000,0,100\n"
                                                                          "145.000000,50,100\n"));
    }

    // The window: a lower hit leaves the peak; a click on a bar asks for the hit's own
    // frequency, a click beside it asks nothing; Clear forgets both.
    void window_peakHoldAndClickOnABar()
    {
        TSpectrumWnd window(nullptr, 1, H, W, rmZELKAN);
        window.BeginSweep(TwoMetreSweep(), true);
        window.AddPoint(145.0, 32, 1000);
        window.AddPoint(145.0, 8, 2000);
        QCOMPARE(int(window.ColumnLevels()[248]), 48);
        QCOMPARE(int(window.history().peaks()[248]), 192);

        QSignalSpy tune(&window, &TSpectrumWnd::tuneRequested);
        const SpectrumGeometry &g = window.geometry();
        const int y = window.plotOrigin() + g.B() - 5;
        QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(g.L + 249, y));
        QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(g.L + 300, y));
        QTest::mouseClick(&window, Qt::RightButton, {}, QPoint(g.L + 249, y));
        QCOMPARE(tune.count(), 1);
        QCOMPARE(tune.first().first().toDouble(), 145.0);

        window.ClearSpectrum();
        QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(g.L + 249, y));
        QCOMPARE(tune.count(), 1);
        QCOMPARE(int(window.history().peaks()[248]), 0);
    }

    // The history grows the window below the plot; the PNG has the drawing's size and
    // the waterfall's colour where the hit was.
    void window_historyAndPictureExport()
    {
        TSpectrumWnd window(nullptr, 1, H, W, rmZELKAN);
        const int plain = window.height();
        window.setHistoryShown(true);
        const int grown = window.height();
        QVERIFY(grown > plain);
        window.BeginSweep(TwoMetreSweep(), true);
        window.AddPoint(145.0, 32, 1000);

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("spectrum.png"));
        QVERIFY(window.exportPicture(path));
        QImage image(path);
        QCOMPARE(image.size(), QSize(W + 20, grown - window.plotOrigin()));
        const SpectrumGeometry &g = window.geometry();
        // The newest waterfall row under the bar, in the full-scale colour.
        QCOMPARE(image.pixelColor(g.L + 250, g.clientHeight() + 7), QColor(255, 0, 0));

        const QString csv = dir.filePath(QStringLiteral("spectrum.csv"));
        QVERIFY(window.exportData(csv));
        QCOMPARE(readFile(csv), QByteArray("Frequency (MHz),Level (%),Peak (%)\n145.000000,100,100\n"));

        WindowBoxRecorder boxes;
        QVERIFY(!window.exportData(dir.filePath(QStringLiteral("missing/spectrum.csv"))));
        QCOMPARE(int(boxes.boxes().size()), 1);
        window.setHistoryShown(false);
        QCOMPARE(window.height(), plain);
    }

    void window_screenAfterHitsMatchesAFreshPaint_data()
    {
        QTest::addColumn<bool>("peakHold");
        QTest::addColumn<bool>("history");
        QTest::addRow("bars") << false << false;
        QTest::addRow("peak hold") << true << false;
        QTest::addRow("peak hold and history") << true << true;
    }

    // A hit repaints its own column only: what is on screen after many hits, a bar
    // lowered, bars overlapping their neighbours and bars past the plot's right edge,
    // must be what painting the whole window shows.
    void window_screenAfterHitsMatchesAFreshPaint()
    {
        QFETCH(bool, peakHold);
        QFETCH(bool, history);
        TSpectrumWnd window(nullptr, 1, H, W, rmZELKAN);
        window.setPeakHold(peakHold);
        window.setHistoryShown(history);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.BeginSweep(TwoMetreSweep(), true);  // bars 3 px wide
        QTest::qWait(20);
        const auto settle = [] {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        };
        const std::pair<double, int> hits[] = {
            {145.0, 32}, {145.0, 8},  // the same column, lower
            {145.0125, 20}, {144.9875, 40}, {144.0, 12}, {146.0, 30}, {145.9875, 5}, {145.5, 0},
        };
        int64_t at = 1000;
        for (const auto &[mhz, level] : hits) {
            window.AddPoint(mhz, level, at);
            at += 1700;
            settle();
        }
        const QImage shown = window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
        const QImage fresh = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown.size(), fresh.size());
        QVERIFY(shown == fresh);
    }

    void menu_toolsCarryTheirIds()
    {
        TSpectrumWnd window(nullptr, 1, H, W, rmZELKAN);
        QMap<int, QAction *> actions;
        for (QAction *action : window.findChildren<QAction *>()) {
            if (action->data().isValid())
                actions[action->data().toInt()] = action;
        }
        QVERIFY(actions.value(ids::cmd::SpectrumPeakHold)->isCheckable());
        QVERIFY(actions.value(ids::cmd::SpectrumHistory)->isCheckable());
        QVERIFY(actions.contains(ids::cmd::SpectrumExportPicture));
        QVERIFY(actions.contains(ids::cmd::SpectrumExportData));
        actions.value(ids::cmd::SpectrumPeakHold)->trigger();
        QVERIFY(window.peakHold());
        actions.value(ids::cmd::SpectrumHistory)->trigger();
        QVERIFY(window.historyShown());
    }
};

QTEST_MAIN(TestSpectrumTools)
#include "tst_spectrumtools.moc"
