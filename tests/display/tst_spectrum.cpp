// The spectrum display: where hits land and how high, the pointer read-out, the
// window's drawing at 100 % and at twice the density, its menu and its print.
#include "boxrecorder.h"
#include "modaldriver.h"
#include "bytes.h"
#include "ids.h"
#include "interaction.h"
#include "spectrumscale.h"
#include "spectrumwnd.h"
#include "sweepbanks.h"

#include <QAction>
#include <QFile>
#include <QImage>
#include <QMenuBar>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Plot size in logical pixels, the one most expected numbers below rest on. A column index runs
// from 0 to 499 and a bar is at most 192 high. Changing either value means working out the rows
// again.
constexpr int W = 500;
constexpr int H = 192;

// The window drawn into an image at a pixel density, the menu left out.
QImage drawn(const TSpectrumWnd &window, qreal density)
{
    // The image holds client size times density in device pixels. Setting the ratio before the
    // painter is made lets paint() go on using logical coordinates at either density. The fill is
    // needed because a new QImage starts with undefined pixels. With the menu left out, the
    // geometry's coordinates apply directly, without plotOrigin().
    const SpectrumGeometry &g = window.geometry();
    QImage image(QSize(g.clientWidth(), g.clientHeight()) * density, QImage::Format_RGB32);
    image.setDevicePixelRatio(density);
    image.fill(Qt::white);
    QPainter painter(&image);
    window.paint(painter, false);
    return image;
}

// Takes a logical position and reads the device pixel at its upper left corner. At density 2.0,
// logical (30, 20) reads pixel (60, 40), so the same expectations serve both densities.
QColor at(const QImage &image, int x, int y, qreal density)
{
    return image.pixelColor(int(x * density), int(y * density));
}

} // namespace

class TestSpectrum : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Both ends of the range count as points: 2 MHz / 0.0125 gives 160 steps, so 161 points. Over
    // 500 columns that is 161 / 500 = 0.322 points per column, and one point spans about 3.1
    // columns, drawn 3 wide.
    void scale_pointsAndBarWidth_data()
    {
        QTest::addColumn<double>("lower");
        QTest::addColumn<double>("upper");
        QTest::addColumn<double>("step");
        QTest::addColumn<qint64>("points");
        QTest::addColumn<double>("perColumn");
        QTest::addColumn<int>("barWidth");
        QTest::addRow("144-146 MHz at 12.50 kHz") << 144.0 << 146.0 << 0.0125 << qint64(161) << 0.322 << 3;
        QTest::addRow("upper equal to lower") << 145.0 << 145.0 << 0.0125 << qint64(1) << 0.002 << 500;
        // A reversed range has no points at all, yet the bar width still comes out as 1, not 0 or
        // a division by zero.
        QTest::addRow("upper below lower") << 146.0 << 144.0 << 0.0125 << qint64(0) << 0.0 << 1;
        // 0.01 / 0.00005 is 200 steps in decimal, but the binary quotient need not be exact. A
        // count that simply cut it off could lose the last point.
        QTest::addRow("50 Hz step") << 145.0 << 145.01 << 0.00005 << qint64(201) << 0.402 << 2;
        // One column's width of the range stands in for the missing step.
        QTest::addRow("zero step") << 144.0 << 146.0 << 0.0 << qint64(501) << 1.002 << 1;
        // Here the range is zero as well, so one column's share of it would again be a zero step.
        // The result must still be one point with a positive step.
        QTest::addRow("zero step, one frequency") << 145.0 << 145.0 << 0.0 << qint64(1) << 0.002 << 500;
        QTest::addRow("negative step") << 144.0 << 146.0 << -0.0125 << qint64(501) << 1.002 << 1;
        // Past the 16-bit count: 38 998 001 points keep their scale.
        QTest::addRow("whole ZELKAN range at 50 Hz") << 0.1 << 1950.0 << 0.00005 << qint64(38998001) << 77996.002 << 1;
    }
    void scale_pointsAndBarWidth()
    {
        QFETCH(double, lower);
        QFETCH(double, upper);
        QFETCH(double, step);
        QFETCH(qint64, points);
        QFETCH(double, perColumn);
        QFETCH(int, barWidth);
        const SweepScale scale = ScaleFor(lower, upper, step, W);
        QCOMPARE(scale.points, points);
        // An absolute tolerance, because the reversed range expects exactly 0.0 and the relative
        // comparison QCOMPARE makes on doubles is unsuited to zero.
        QVERIFY2(std::abs(scale.PointsPerColumn - perColumn) < 1e-9, QByteArray::number(scale.PointsPerColumn, 'g', 12));
        QCOMPARE(BarWidth(scale), barWidth);
        // Holds for every row, including zero, negative and reversed input, so code that divides
        // by the step needs no check of its own.
        QVERIFY(scale.step > 0.0);
    }

    // The column is the point index divided by the points per column, cut down to a whole number.
    // 145.0 is point 80, and 80 / 0.322 = 248.4 gives 248. The upper edge is point 160 and lands
    // on 496, not 499, which leaves room for its 3 px bar. Anything that can't be placed gives -1.
    void column_ofAHit_data()
    {
        QTest::addColumn<double>("lower");
        QTest::addColumn<double>("upper");
        QTest::addColumn<double>("step");
        QTest::addColumn<double>("frequency");
        QTest::addColumn<int>("column");
        QTest::addRow("145.000 in 144-146") << 144.0 << 146.0 << 0.0125 << 145.0 << 248;
        QTest::addRow("lower edge") << 144.0 << 146.0 << 0.0125 << 144.0 << 0;
        QTest::addRow("upper edge") << 144.0 << 146.0 << 0.0125 << 146.0 << 496;
        QTest::addRow("below the range") << 144.0 << 146.0 << 0.0125 << 143.9 << -1;
        QTest::addRow("beyond the range") << 144.0 << 146.0 << 0.0125 << 147.0 << -1;
        QTest::addRow("one frequency") << 145.0 << 145.0 << 0.0125 << 145.0 << 0;
        QTest::addRow("upper below lower") << 146.0 << 144.0 << 0.0125 << 145.0 << -1;
        QTest::addRow("zero step") << 144.0 << 146.0 << 0.0 << 145.0 << 249;
        QTest::addRow("whole range at 50 Hz, 975 MHz") << 0.1 << 1950.0 << 0.00005 << 975.1 << 250;
        // NaN compares false with both limits, so a range check that merely rejects "below" and
        // "above" would let it through to the conversion to int.
        QTest::addRow("not a number") << 144.0 << 146.0 << 0.0125 << std::nan("") << -1;
    }
    void column_ofAHit()
    {
        QFETCH(double, lower);
        QFETCH(double, upper);
        QFETCH(double, step);
        QFETCH(double, frequency);
        QFETCH(int, column);
        QCOMPARE(ColumnOf(ScaleFor(lower, upper, step, W), frequency, W), column);
    }

    // 144.0-150.2375 MHz at 12.5 kHz is 500 points on 500 columns: each its own column.
    void column_ofAGridPointIsItsOwn_data()
    {
        QTest::addColumn<double>("frequency");
        QTest::addColumn<int>("column");
        QTest::addRow("lower edge") << 144.0 << 0;
        QTest::addRow("second point") << 144.0125 << 1;
        QTest::addRow("145.000") << 145.0 << 80;
        QTest::addRow("145.0125") << 145.0125 << 81;
        QTest::addRow("146.5375") << 146.5375 << 203;
        QTest::addRow("upper edge") << 150.2375 << 499;
        QTest::addRow("half a step below the lower edge") << 143.99 << -1;
    }
    void column_ofAGridPointIsItsOwn()
    {
        QFETCH(double, frequency);
        QFETCH(int, column);
        const SweepScale scale = ScaleFor(144.0, 150.2375, 0.0125, W);
        QCOMPARE(scale.points, int64_t(500));
        QCOMPARE(ColumnOf(scale, frequency, W), column);
    }
    void column_everyGridFrequencyOfTheBankHasItsColumn()
    {
        const SweepScale scale = ScaleFor(144.0, 150.2375, 0.0125, W);
        for (int i = 0; i < 500; ++i) {
            // The hit's frequency as the receiver reports it, in hertz.
            const int64_t hz = 144000000 + int64_t(i) * 12500;
            QCOMPARE(ColumnOf(scale, double(hz) / 1e6, W), i);
        }
    }

    // Height is level * 192 / full scale, capped at 192. The rows imply a full scale of 64 for
    // rmMORVID and 32 for rmZELKAN: level 40 gives 120 on the first, while on the second it would
    // be 240 and is cut to 192.
    void barHeight_ofALevel_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("height");
        QTest::addRow("MORVID 40") << int(rmMORVID) << 40 << 120;
        QTest::addRow("MORVID 100, above full scale") << int(rmMORVID) << 100 << 192;
        QTest::addRow("MORVID 64, full scale") << int(rmMORVID) << 64 << 192;
        QTest::addRow("ZELKAN 16") << int(rmZELKAN) << 16 << 96;
        QTest::addRow("ZELKAN 40") << int(rmZELKAN) << 40 << 192;
        QTest::addRow("ZELKAN 0x7F") << int(rmZELKAN) << 0x7F << 192;
        QTest::addRow("level 0") << int(rmMORVID) << 0 << 0;
        QTest::addRow("MORVID 1") << int(rmMORVID) << 1 << 3;
    }
    void barHeight_ofALevel()
    {
        QFETCH(int, model);
        QFETCH(int, level);
        QFETCH(int, height);
        QCOMPARE(BarHeight(level, FullScaleLevel(ReceiverModel(model)), H), height);
    }

    // The read-out works backwards from pixel to value. Column 248 * 0.322 = 79.9 is cut to point
    // 79, so it shows 144.987500 although a hit at 145.0 is drawn in that same column. Half height
    // is half of full scale, and the S figure is that level divided by 4: 32 gives S8, 16 gives
    // S4.
    void readOut_levelAndFrequencyUnderThePointer_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("dx");
        QTest::addColumn<int>("dy");
        QTest::addColumn<bool>("inside");
        QTest::addColumn<QByteArray>("levelText");
        QTest::addColumn<QByteArray>("freqText");
        QTest::addColumn<int>("markerX");
        QTest::addRow("MORVID half height") << int(rmMORVID) << 248 << 96 << true << QByteArray("level=S8   ")
                                            << QByteArray("freq= 144.987500    ") << 248;
        QTest::addRow("ZELKAN half height") << int(rmZELKAN) << 248 << 96 << true << QByteArray("level=S4   ")
                                            << QByteArray("freq= 144.987500    ") << 248;
        QTest::addRow("top of the plot") << int(rmZELKAN) << 0 << 0 << true << QByteArray("level=S8   ")
                                         << QByteArray("freq= 144.000000    ") << 10;
        // The right and bottom edges count as inside, so dx runs to 500 and not 499. 500 * 0.322
        // is point 161, one step beyond the last, hence 146.012500. The marker is held at W - 1 to
        // stay in the plot.
        QTest::addRow("right edge still inside") << int(rmZELKAN) << W << H << true << QByteArray("level=S0   ")
                                                 << QByteArray("freq= 146.012500    ") << W - 1;
        QTest::addRow("one past the right edge") << int(rmZELKAN) << W + 1 << 96 << false << QByteArray()
                                                 << QByteArray() << 0;
        QTest::addRow("above the plot") << int(rmZELKAN) << 100 << -1 << false << QByteArray() << QByteArray() << 0;
        QTest::addRow("near the left edge: markers stay at 10")
            << int(rmZELKAN) << 4 << 96 << true << QByteArray("level=S4   ") << QByteArray("freq= 144.012500    ")
            << 10;
    }
    void readOut_levelAndFrequencyUnderThePointer()
    {
        QFETCH(int, model);
        QFETCH(int, dx);
        QFETCH(int, dy);
        QFETCH(bool, inside);
        QFETCH(QByteArray, levelText);
        QFETCH(QByteArray, freqText);
        QFETCH(int, markerX);
        const SpectrumGeometry g;
        const SweepScale scale = ScaleFor(144.0, 146.0, 0.0125, g.W);
        // The pointer is given in window coordinates, so the plot's corner is added to the row's
        // offsets.
        const PointerReadOut out = ReadOutAt(g, scale, FullScaleLevel(ReceiverModel(model)), g.L + dx, g.T + dy);
        QCOMPARE(out.inside, inside);
        if (!inside)
            return;
        // Rows outside the plot end before this; their text and marker columns are mere fillers.
        // The trailing blanks in the texts are part of what is compared.
        QCOMPARE(b(out.levelText), levelText);
        QCOMPARE(b(out.freqText), freqText);
        QVERIFY(out.markers);
        QCOMPARE(out.markerX, markerX);
    }

    // With a reversed range the points per column are 0, so each column reads as the lower limit,
    // 146.0. The level doesn't depend on the range: half of full scale 32 is 16, shown as S4.
    void readOut_noPointsStillShowsTheTextsButNoMarkers()
    {
        const SpectrumGeometry g;
        const PointerReadOut out = ReadOutAt(g, ScaleFor(146.0, 144.0, 0.0125, g.W), 32, g.L + 100, g.T + 96);
        QVERIFY(out.inside);
        QCOMPARE(b(out.levelText), QByteArray("level=S4   "));
        QCOMPARE(b(out.freqText), QByteArray("freq= 146.000000    "));
        QVERIFY(!out.markers);
    }

    // ShortNumber keeps six significant digits and drops trailing zeros: 446.00625 becomes
    // 446.006, while 80.0 becomes 80.
    void captions_ofABank_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QByteArray>("text");
        QTest::addRow("80") << 80.0 << QByteArray("80");
        QTest::addRow("145.5") << 145.5 << QByteArray("145.5");
        QTest::addRow("446.00625") << 446.00625 << QByteArray("446.006");
        QTest::addRow("1950") << 1950.0 << QByteArray("1950");
    }
    void captions_ofABank()
    {
        QFETCH(double, value);
        QFETCH(QByteArray, text);
        QCOMPARE(b(ShortNumber(value)), text);
        QCOMPARE(b(TitleText(TwoMetreSweep())), QByteArray(" Bank A - 2M "));
        QCOMPARE(b(ModeStepText(TwoMetreSweep())), QByteArray("Mode: NFM   Step: 12.50"));
    }

    void window_freshHasDefaultsAndNoReadOut()
    {
        // The constructor takes height before width. Both are ints, so swapping them would compile
        // without a word.
        TSpectrumWnd window(nullptr, 1, H, W, rmZELKAN);
        QCOMPARE(window.windowTitle(), QStringLiteral("Spectrum Display"));
        QVERIFY(!window.SweepReady());
        QCOMPARE(window.scale().lower, 80.0);
        QCOMPARE(window.scale().upper, 88.0);
        QCOMPARE(int(window.ColumnLevels().size()), W);
        // The outer size of the Part less the frame: plot, captions and the menu.
        QCOMPARE(window.width(), W + 20);
        QCOMPARE(window.height(), window.plotOrigin() + H + 75);

        window.show();
        // This point lies within the plot area, so it is the absence of a sweep, not the position,
        // that keeps the read-out off.
        QTest::mouseMove(&window, QPoint(100, window.plotOrigin() + 100));
        QVERIFY(!window.readOut().inside);

        // No bank: nothing changes, the read-out stays off.
        window.BeginSweep(SweepBank{}, true);
        QVERIFY(!window.SweepReady());
        QCOMPARE(window.scale().lower, 80.0);
    }

    // The later hit wins even when it is weaker: level 100 fills the column to 192, then level 40
    // brings it down to 120. 144.5 is point 40, and 40 / 0.322 gives column 124.
    void window_hitsMakeBarsAndTheLaterOneInAColumnStays()
    {
        TSpectrumWnd window(nullptr, 1, H, W, rmMORVID);
        window.BeginSweep(TwoMetreSweep(), true);
        QVERIFY(window.SweepReady());
        window.AddPoint(145.0, 100);
        window.AddPoint(145.0, 40);  // same column: replaces
        window.AddPoint(144.5, 64);
        window.AddPoint(150.0, 64);  // outside: dropped
        QCOMPARE(int(window.ColumnLevels()[248]), 120);
        QCOMPARE(int(window.ColumnLevels()[124]), 192);
        // Two entries for two hits: ColumnLevels() holds a bar's height at its first column alone,
        // and the 3 px width comes in when the window is painted.
        QCOMPARE(int(std::count_if(window.ColumnLevels().begin(), window.ColumnLevels().end(),
                                   [](int16_t h) { return h != 0; })),
                 2);

        window.ClearSpectrum();
        // Clearing empties the heights but keeps the scale, so the next hit finds its column
        // again.
        QVERIFY(std::all_of(window.ColumnLevels().begin(), window.ColumnLevels().end(), [](int16_t h) { return h == 0; }));
        // Hits draw again without a new sweep.
        window.AddPoint(145.0, 40);
        QCOMPARE(int(window.ColumnLevels()[248]), 120);
    }

    // A hit repaints its bar alone: what the screen then shows is what drawing the
    // whole window shows, bars, peak marks, frame and captions.
    void window_aNewBarOnTheScreenMatchesTheWholeDrawing()
    {
        TSpectrumWnd window(nullptr, 1, H, W, rmMORVID);
        window.BeginSweep(TwoMetreSweep(), true);
        window.setPeakHold(true);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const std::pair<double, int> hits[] = {{145.0, 100}, {144.5, 64}, {145.0, 40}, {146.0, 200}, {144.0, 255}};
        for (const auto &[mhz, level] : hits) {
            window.AddPoint(mhz, level);
            QTest::qWait(20);
        }
        const QImage screen = window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
        const QImage whole = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(screen.size(), whole.size());
        QVERIFY(screen == whole);
    }

    void window_pointerShowsTheReadOut()
    {
        TSpectrumWnd window(nullptr, 1, H, W, rmMORVID);
        window.BeginSweep(TwoMetreSweep(), true);
        window.show();
        const SpectrumGeometry &g = window.geometry();
        // Mouse positions are widget coordinates, which include the menu, so plotOrigin() is added
        // to y. The geometry itself starts below it.
        QTest::mouseMove(&window, QPoint(g.L + 248, window.plotOrigin() + g.T + 96));
        QVERIFY(window.readOut().inside);
        QCOMPARE(b(window.readOut().levelText), QByteArray("level=S8   "));
        QCOMPARE(b(window.readOut().freqText), QByteArray("freq= 144.987500    "));
    }

    // The same frequency can belong to different services by region, as the two 200 MHz rows show.
    // Region 0 gives an empty text, not a default region.
    void readOut_namesTheServiceOfTheRegion_data()
    {
        QTest::addColumn<int>("region");
        QTest::addColumn<double>("lowerMHz");
        QTest::addColumn<QString>("service");
        QTest::newRow("2 m, region 1") << 1 << 144.0 << QStringLiteral("amateur, amateur-satellite");
        QTest::newRow("no region") << 0 << 144.0 << QString();
        QTest::newRow("band III, region 2") << 2 << 200.0 << QStringLiteral("broadcasting 174 - 216 MHz");
        QTest::newRow("band III, region 3") << 3 << 200.0 << QStringLiteral("broadcasting (television band III, digital radio)");
    }
    void readOut_namesTheServiceOfTheRegion()
    {
        QFETCH(int, region);
        QFETCH(double, lowerMHz);
        QFETCH(QString, service);
        TSpectrumWnd window(nullptr, 1, H, W, rmZELKAN);
        SweepBank bank = TwoMetreSweep();
        // Both limits move together, keeping the 2 MHz span. The offsets used below, 107 to 128
        // columns, then stay within about 0.6 MHz of the lower limit, inside the expected service.
        bank.lowerMHz = lowerMHz;
        bank.upperMHz = lowerMHz + 2.0;
        window.BeginSweep(bank, true);
        window.setBandRegion(region);
        window.show();
        const SpectrumGeometry &g = window.geometry();
        // Each row a point of its own: a pointer that does not move sends no event.
        static int row = 0;
        QTest::mouseMove(&window, QPoint(g.L + 100 + 7 * ++row, window.plotOrigin() + g.T + 50));
        QVERIFY(window.readOut().inside);
        QCOMPARE(QString::fromStdString(window.readOut().service), service);
    }

    void window_drawsTheLayoutAndScalesWhole_data()
    {
        QTest::addColumn<qreal>("density");
        QTest::newRow("100 %") << qreal(1.0);
        QTest::newRow("200 %") << qreal(2.0);
    }
    void window_drawsTheLayoutAndScalesWhole()
    {
        QFETCH(qreal, density);
        TSpectrumWnd window(nullptr, 1, H, W, rmMORVID);
        window.BeginSweep(TwoMetreSweep(), true);
        window.AddPoint(145.0, 40);  // column 248, 120 px, 3 px wide
        const QImage image = drawn(window, density);
        const SpectrumGeometry &g = window.geometry();
        QCOMPARE(image.width(), int(g.clientWidth() * density));

        const QColor red(255, 0, 0), green(0, 255, 0), panel(16, 16, 16), white(255, 255, 255);
        // The frame lies just outside the plot, at L - 1 and R(), so it takes no column away from
        // the bars.
        QCOMPARE(at(image, g.L - 1, g.T + 10, density), green);         // plot frame, left
        QCOMPARE(at(image, g.R(), g.T + 10, density), green);           // plot frame, right
        QCOMPARE(at(image, g.L - 3, g.T + 10, density), panel);         // dark panel
        QCOMPARE(at(image, g.L + 10, g.T + 10, density), panel);        // inside the plot
        // The bar covers columns 248 to 250, so 249 is its middle. Being 120 high it still shows
        // at B() - 119 and no longer at B() - 125. Samples keep a little off the edges so that
        // they hold at both densities.
        QCOMPARE(at(image, g.L + 249, g.B() - 1, density), red);        // the bar's foot
        QCOMPARE(at(image, g.L + 249, g.B() - 119, density), red);      // its top
        QCOMPARE(at(image, g.L + 249, g.B() - 125, density), panel);    // above it
        QCOMPARE(at(image, g.L + 262, g.B() - 10, density), panel);     // beside it
        QCOMPARE(at(image, g.L - 8, g.T + 10, density), white);         // the window
    }

    void print_onePageToAPdfThroughThePrintDialog()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("spectrum.pdf"));
        QStringList dialogs;
        // Print() blocks in a modal dialog, so the driver must be in place before the call and
        // outlive it. It notes each dialog's class and cancels one it doesn't expect, so a stray
        // message box shows up in the comparison below instead of hanging the run.
        ModalDriver driver([&](QDialog &dialog) {
            dialogs << QString::fromLatin1(dialog.metaObject()->className());
            auto *print = qobject_cast<QPrintDialog *>(&dialog);
            if (!print)
                return int(ui::idCancel);
            // The output is sent to a file before the dialog is accepted, so no real printer is
            // needed.
            print->printer()->setOutputFormat(QPrinter::PdfFormat);
            print->printer()->setOutputFileName(file);
            return int(ui::idOk);
        });
        TSpectrumWnd window(nullptr, 1, H, W, rmZELKAN);
        window.BeginSweep(TwoMetreSweep(), true);
        window.AddPoint(145.0, 20);
        window.Print();
        QCOMPARE(dialogs, QStringList{QStringLiteral("QPrintDialog")});
        QFile pdf(file);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        const QByteArray bytes = pdf.readAll();
        QVERIFY(bytes.startsWith("%PDF"));
        // Searching for "/Type /Page" also finds "/Type /Pages", the page tree node, so those
        // matches are subtracted to leave the real pages.
        QCOMPARE(bytes.count("/Type /Page") - bytes.count("/Type /Pages"), 1);
    }

    void print_cancelPrintsNothing()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("spectrum.pdf"));
        ModalDriver driver([&](QDialog &dialog) {
            // The file name is set even though the dialog is cancelled. Without it the check for a
            // missing file would pass wherever the output had gone.
            if (auto *print = qobject_cast<QPrintDialog *>(&dialog))
                print->printer()->setOutputFileName(file);
            return int(ui::idCancel);
        });
        TSpectrumWnd window(nullptr, 1, H, W, rmZELKAN);
        window.Print();
        QVERIFY(!QFile::exists(file));
    }

    void menu_optionsAndHelp()
    {
        TSpectrumWnd window(nullptr, 1, H, W, rmZELKAN);
        QMap<int, QString> texts;
        const QList<QAction *> actions = window.findChildren<QAction *>();
        // Commands carry their id in data(). Actions without one, such as a menu's own title, are
        // skipped, or they would be filed under 0.
        for (QAction *action : actions) {
            if (action->data().isValid())
                texts[action->data().toInt()] = action->text();
        }
        QCOMPARE(texts.value(ids::cmd::SpectrumPrint), QStringLiteral("&Print"));
        QCOMPARE(texts.value(ids::cmd::SpectrumClear), QStringLiteral("&Clear"));
        QCOMPARE(texts.value(ids::cmd::SpectrumHelp), QStringLiteral("&Help"));
        QCOMPARE(window.findChild<QMenuBar *>()->actions().first()->text(), QStringLiteral("&Options"));

        std::vector<ui::HelpRequest> asked;
        // The handler is shared by the whole program and this one refers to the local vector, so
        // the old one must be put back before the vector goes. That is done ahead of the checks,
        // since a failing one would leave the slot early.
        const ui::HelpHandler previous = ui::setHelpHandler([&](const ui::HelpRequest &request) {
            asked.push_back(request);
            return true;
        });
        window.BeginSweep(TwoMetreSweep(), true);
        window.AddPoint(145.0, 20);
        for (QAction *action : actions) {
            if (action->data().toInt() == ids::cmd::SpectrumHelp || action->data().toInt() == ids::cmd::SpectrumClear)
                action->trigger();
        }
        ui::setHelpHandler(previous);
        // Two commands were triggered but one request arrived, so Clear asks for no help. Column
        // 248 stood at 20 * 192 / 32 = 120 before and must now be 0.
        QCOMPARE(int(asked.size()), 1);
        QCOMPARE(asked.front().context, ids::help::Spectrum);
        QCOMPARE(b(asked.front().file), QByteArray("quorlin.hlp"));
        QCOMPARE(int(window.ColumnLevels()[248]), 0);
    }
};

// Makes the application object that widgets need and runs the slots. The moc include after it is
// required because a Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestSpectrum)
#include "tst_spectrum.moc"
