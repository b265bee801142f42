#include "spectrumwnd.h"

#include "latin1text.h"
#include "ids.h"
#include "interaction.h"
#include "savepath.h"
#include "windowfit.h"

#include <QDateTime>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>
#include <utility>

namespace {

const QColor Red(255, 0, 0);
const QColor Green(0, 255, 0);
const QColor White(255, 255, 255);
const QColor Black(0, 0, 0);
const QColor Panel(16, 16, 16);
const QColor PeakMark(255, 220, 0);

// 48 rows of 5 seconds cover the last 4 minutes.
constexpr int HistoryRows = 48;
constexpr int HistoryRowPx = 2;
constexpr int64_t HistoryPeriodMs = 5000;
constexpr int HistoryGap = 6;  // between the captions and the waterfall

// Waterfall colour of a bar's share of the plot: dark blue through green to red.
QColor heat(int height, int H)
{
    // Both halves meet at pure green at 0.5; a quarter of the height gives equal parts of green
    // and blue, and full height pure red.
    const double x = std::clamp(double(height) / std::max(H, 1), 0.0, 1.0);
    if (x < 0.5)
        return QColor::fromRgbF(0.0, float(x * 2.0), float(1.0 - x * 2.0));
    return QColor::fromRgbF(float((x - 0.5) * 2.0), float(1.0 - (x - 0.5) * 2.0), 0.0);
}

QPen pen(const QColor &colour, int width, Qt::PenStyle style = Qt::SolidLine)
{
    QPen p(colour, width, style);
    // A flat cap ends a line at its end points; a square or round one would make wide marks longer
    // than the bar they belong to.
    p.setCapStyle(Qt::FlatCap);
    return p;
}

// Puts the corners in order; false when nothing is left to draw.
bool ordered(int &x1, int &y1, int &x2, int &y2)
{
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    return x2 - x1 >= 1 && y2 - y1 >= 1;
}

// An outlined, filled rectangle over [x1, x2) x [y1, y2), corners in either order.
void rectangle(QPainter &p, int x1, int y1, int x2, int y2)
{
    if (!ordered(x1, y1, x2, y2))
        return;
    p.drawRect(QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1));
}

// The pixels of rectangle() with a solid 1 px pen of `edge` and a brush of `fill`, as
// two fills: the raster engine cuts a filled rectangle to the part being repainted at
// once, but strokes and fills a drawn one whole first. The same pixels only where a
// pixel is a pixel: a printer or a denser screen scales the pen, and draws it so.
void solidRectangle(QPainter &p, int x1, int y1, int x2, int y2, const QColor &edge, const QColor &fill)
{
    const QPaintDevice *device = p.device();
    if (p.transform().type() > QTransform::TxTranslate || !device || device->devicePixelRatioF() != 1.0) {
        p.setPen(pen(edge, 1));
        p.setBrush(fill);
        rectangle(p, x1, y1, x2, y2);
        return;
    }
    if (!ordered(x1, y1, x2, y2))
        return;
    p.fillRect(QRect(x1, y1, x2 - x1, y2 - y1), edge);
    if (fill != edge && x2 - x1 > 2 && y2 - y1 > 2)
        p.fillRect(QRect(x1 + 1, y1 + 1, x2 - x1 - 2, y2 - y1 - 2), fill);
}

// Text with its cell's top at y, black on opaque white.
void text(QPainter &p, int x, int y, const std::string &s)
{
    // The colours and the opaque background come from the painter, so paint sets them before the
    // first caption.
    p.drawText(QRect(x, y, 1000, 14), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, Latin1Text(s));
}

// Text widths are estimated at the font's average of 5 px a character.
int estimatedWidth(const std::string &s)
{
    return 5 * int(s.size());
}

QFont captionFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    // A size in pixels follows the painter's scale on the printer; a size in points would also
    // follow the printer's resolution.
    font.setPixelSize(10);
    font.setWeight(QFont::Thin);
    return font;
}

} // namespace

TSpectrumWnd::TSpectrumWnd(QWidget *owner, int layout, int H, int W, ReceiverModel model)
    : QWidget(owner)
    , m_fullScale(FullScaleLevel(model))
    , m_history(std::max(W, 1), HistoryRows, HistoryPeriodMs)
    , m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    m_geometry.W = std::max(W, 1);
    m_geometry.H = std::max(H, 1);
    m_columnLevels.assign(std::size_t(m_geometry.W), 0);
    m_columnHits.assign(std::size_t(m_geometry.W), 0.0);
    m_scale.points = int64_t(m_geometry.W);  // the defaults: one point a column

    setWindowTitle(QStringLiteral("Spectrum Display"));
    setAttribute(Qt::WA_DeleteOnClose);
    setMouseTracking(true);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, White);
    setPalette(colours);

    addMenu();
    fitSize();

    if (layout == 0) {
        move(10, 10);
    } else {
        // A dialog-type window: only those does the window manager keep above their owner.
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                       | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
        // Beside its owner rather than over the owner's lists, and kept above it, also
        // when the owner is modal.
        if (layout == 2)
            move((owner ? owner->frameGeometry().topLeft() : QPoint()) + QPoint(54, 92));
        else
            PlaceBeside(this, owner, true);
        if (owner)
            KeepAbove(this, owner);
    }
    ui::SetHelpContext(this, ids::help::Spectrum);
}

// Defined here, where QPrinter is a complete type, which unique_ptr needs to delete it.
TSpectrumWnd::~TSpectrumWnd() = default;

void TSpectrumWnd::addMenu()
{
    m_menu = new QMenuBar(this);
    m_menu->setNativeMenuBar(false);
    QMenu *options = m_menu->addMenu(QStringLiteral("&Options"));
    QAction *print = options->addAction(QStringLiteral("&Print"), this, &TSpectrumWnd::Print);
    print->setData(ids::cmd::SpectrumPrint);
    print->setStatusTip(QStringLiteral("Print the current display"));
    QAction *clear = options->addAction(QStringLiteral("&Clear"), this, &TSpectrumWnd::ClearSpectrum);
    clear->setData(ids::cmd::SpectrumClear);
    clear->setStatusTip(QStringLiteral("Clear the current display"));
    options->addSeparator();
    QAction *peak = options->addAction(QStringLiteral("Peak &Hold"), this, &TSpectrumWnd::setPeakHold);
    peak->setCheckable(true);
    peak->setData(ids::cmd::SpectrumPeakHold);
    peak->setStatusTip(QStringLiteral("Keep the highest level of every bar"));
    QAction *history = options->addAction(QStringLiteral("Hi&story"), this, &TSpectrumWnd::setHistoryShown);
    history->setCheckable(true);
    history->setData(ids::cmd::SpectrumHistory);
    history->setStatusTip(QStringLiteral("Show the hits over time below the bars"));
    options->addSeparator();
    QAction *picture = options->addAction(QStringLiteral("Export &Picture..."), this, [this] {
        const QString path = AskSavePath(this, QStringLiteral("Export Picture"), QStringLiteral("PNG pictures (*.png)"),
                                         QStringLiteral("png"));
        if (!path.isEmpty())
            exportPicture(path);
    });
    picture->setData(ids::cmd::SpectrumExportPicture);
    QAction *data = options->addAction(QStringLiteral("Export &Data..."), this, [this] {
        const QString path =
            AskSavePath(this, QStringLiteral("Export Data"), QStringLiteral("CSV files (*.csv)"), QStringLiteral("csv"));
        if (!path.isEmpty())
            exportData(path);
    });
    data->setData(ids::cmd::SpectrumExportData);
    QAction *help = m_menu->addAction(QStringLiteral("&Help"));
    help->setData(ids::cmd::SpectrumHelp);
    connect(help, &QAction::triggered, this, [this] { ui::OpenHelp(this, ids::help::Spectrum); });
    // The menu's height, asked once: asking again at every hit laid the menu out anew.
    m_plotOrigin = m_menu->sizeHint().height();
    m_menu->setGeometry(0, 0, m_geometry.clientWidth(), m_plotOrigin);
}

int TSpectrumWnd::plotOrigin() const
{
    return m_plotOrigin;
}

void TSpectrumWnd::BeginSweep(const SweepBank &bank, bool clear)
{
    // Without a bank, the scale, captions and bars all stay as they were.
    if (!bank.present)
        return;
    // The scale is replaced before clearing, because the repaint area depends on the new bar
    // width.
    m_scale = ScaleFor(bank.lowerMHz, bank.upperMHz, bank.stepMHz, m_geometry.W);
    m_title = TitleText(bank);
    m_modeStep = ModeStepText(bank);
    if (clear)
        ClearSpectrum();
    // From here on the mouse handlers respond; before the first sweep there is no bank whose
    // frequencies they could report.
    m_sweepReady = true;
    update();
}

void TSpectrumWnd::AddPoint(double frequencyMHz, int level)
{
    AddPoint(frequencyMHz, level, QDateTime::currentMSecsSinceEpoch());
}

void TSpectrumWnd::AddPoint(double frequencyMHz, int level, int64_t timeMs)
{
    const int j = ColumnOf(m_scale, frequencyMHz, m_geometry.W);
    if (j < 0)
        return;
    const int16_t height = int16_t(BarHeight(level, m_fullScale, m_geometry.H));
    m_columnLevels[std::size_t(j)] = height;
    m_columnHits[std::size_t(j)] = frequencyMHz;
    m_history.add(j, height, timeMs);
    updateColumn(j);
    // A new period moves every row of the waterfall down.
    if (m_historyShown) {
        const int top = plotOrigin() + m_geometry.clientHeight();
        update(0, top, width(), this->height() - top);
    }
}

void TSpectrumWnd::ClearSpectrum()
{
    // Levels, hits, peaks and waterfall go together, so no column keeps a frequency without a bar
    // or peak to show for it. The scale and captions stay for the sweep in progress.
    std::fill(m_columnLevels.begin(), m_columnLevels.end(), 0);
    std::fill(m_columnHits.begin(), m_columnHits.end(), 0.0);
    m_history.clear();
    updatePlot();
    if (m_historyShown)
        update();
}

void TSpectrumWnd::setPeakHold(bool on)
{
    // This switches the drawing alone; peaks are collected all the time, so turning it on shows
    // those since the last clear.
    m_peakHold = on;
    updatePlot();
}

void TSpectrumWnd::setHistoryShown(bool on)
{
    // Returning early avoids a needless resize and repaint.
    if (on == m_historyShown)
        return;
    m_historyShown = on;
    fitSize();
    update();
}

int TSpectrumWnd::drawingHeight() const
{
    // The waterfall adds 6 + 48 * 2 + 2 = 104 px, so a plot 192 px high grows from 267 to 371.
    const int history = m_historyShown ? HistoryGap + HistoryRows * HistoryRowPx + 2 : 0;
    return m_geometry.clientHeight() + history;
}

void TSpectrumWnd::fitSize()
{
    setFixedSize(m_geometry.clientWidth(), plotOrigin() + drawingHeight());
}

// Renders without the menu, because the painter is not shifted by plotOrigin. The waterfall is
// included when shown, and so is the last pointer read-out.
QImage TSpectrumWnd::picture() const
{
    QImage image(QSize(m_geometry.clientWidth(), drawingHeight()), QImage::Format_RGB32);
    image.fill(White);
    QPainter painter(&image);
    paint(painter, false);
    return image;
}

bool TSpectrumWnd::exportPicture(const QString &path)
{
    if (picture().save(path, "PNG"))
        return true;
    ui::MessageBox(this, "Cannot write the file " + path.toStdString() + ".", "ERROR: Export", ui::mbOk, ui::iconStop);
    return false;
}

bool TSpectrumWnd::exportData(const QString &path)
{
    // Peaks are exported whether or not Peak Hold displays them.
    return SaveExport(this, path, SpectrumCsv(m_scale, m_columnLevels, m_history.peaks(), m_columnHits, m_geometry.H));
}

void TSpectrumWnd::paintHistory(QPainter &p) const
{
    const SpectrumGeometry &g = m_geometry;
    const int top = g.clientHeight() + HistoryGap;
    const int rows = HistoryRows * HistoryRowPx;
    p.setPen(pen(Black, 1));
    p.setBrush(Panel);
    rectangle(p, g.L - 1, top - 1, g.R() + 1, top + rows + 1);
    const int w = BarWidth(m_scale);
    int y = top;
    // The newest period comes first and is drawn at the top; while there are fewer than 48 rows,
    // the lower part stays panel-coloured.
    for (const std::vector<int16_t> &row : m_history.waterfall()) {
        for (int j = 0; j < g.W; ++j) {
            // Cells start at the same x as the bars above them, so a hit lines up with its bar.
            if (const int16_t h = row[std::size_t(j)]; h > 0)
                p.fillRect(QRect(g.L + j + 1, y, std::min(w, g.R() - (g.L + j + 1)), HistoryRowPx), heat(h, g.H));
        }
        y += HistoryRowPx;
    }
}

void TSpectrumWnd::updatePlot()
{
    // Bars may reach a bar's width past R; the read-out row below stays as it is.
    const SpectrumGeometry &g = m_geometry;
    update(QRect(g.L - 1, plotOrigin() + g.T - 1, g.W + BarWidth(m_scale) + 2, g.H + 2));
}

void TSpectrumWnd::updateColumn(int j)
{
    // A hit changes one column: its bar, old and new, and its peak mark (2 px thick,
    // so one pixel above the plot too). Repainting the whole plot for each hit cost
    // more than the rest of the hit.
    const SpectrumGeometry &g = m_geometry;
    update(QRect(g.L + j + 1, plotOrigin() + g.T - 2, BarWidth(m_scale) + 1, g.H + 3));
}

void TSpectrumWnd::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.translate(0, plotOrigin());
    paint(painter, false, event->rect().translated(0, -plotOrigin()));
}

void TSpectrumWnd::paint(QPainter &p, bool printing, const QRect &area) const
{
    const SpectrumGeometry &g = m_geometry;
    const int L = g.L, T = g.T, R = g.R(), B = g.B(), W = g.W, H = g.H;
    const QPen framePen = printing ? pen(Green, 1, Qt::DashLine) : pen(Green, 1);
    const QPen gridPen = pen(White, 1, Qt::DashLine);
    p.setRenderHint(QPainter::Antialiasing, false);

    if (!printing) {
        solidRectangle(p, L - 5, T - 5, R + 5, B + 7, Black, Panel);
        solidRectangle(p, L - 1, T - 1, R + 1, B + 1, Green, Panel);
    } else {
        p.setPen(framePen);
        p.setBrush(White);
        rectangle(p, L - 1, T - 1, R + 1, B + 1);
    }
    p.setPen(framePen);

    // Lines wholly outside the part being repainted are left out (they would draw nothing).
    const QRect reach = area.isEmpty() ? QRect() : area.adjusted(-1, -1, 1, 1);
    const auto line = [&p, &reach](int x1, int y1, int x2, int y2) {
        if (reach.isNull() || reach.intersects(QRect(QPoint(x1, y1), QPoint(x2, y2))))
            p.drawLine(x1, y1, x2, y2);
    };
    for (int k = 0; k <= H; k += 24)
        line(L - 4, T + k, L, T + k);
    for (int k = 0; k <= W; k += std::max(1, W / 2))
        line(L + k, B, L + k, B + 4);

    p.setPen(printing ? framePen : gridPen);
    // The dashes of a horizontal line start at its left end: those are drawn whole.
    for (int k = 24; k < H; k += 24)
        p.drawLine(L, T + k, R, T + k);
    for (int k = 25; k < W; k += 25)
        line(L + k, T, L + k, B);

    const int w = BarWidth(m_scale);
    // A new bar repaints a strip of the plot: only the columns in it are drawn, and
    // none of the captions around the plot (their text cost more than the bars).
    const bool plotOnly = !printing && !area.isEmpty() && QRect(L - 1, T - 3, W + w + 3, H + 5).contains(area);
    int first = 0, last = W;
    if (plotOnly) {
        first = std::clamp(area.left() - L - w - 1, 0, W);
        last = std::clamp(area.right() - L + 1, first, W);
    }
    if (m_scale.PointsPerColumn > 0.0) {
        p.setPen(pen(Red, 1));
        p.setBrush(Red);
        for (int j = first; j < last; ++j) {
            const int16_t h = m_columnLevels[std::size_t(j)];
            if (h <= 0)
                continue;
            if (printing)
                rectangle(p, L + j + 1, B, L + j + w + 1, B - h);
            else
                solidRectangle(p, L + j + 1, B, L + j + w + 1, B - h, Red, Red);
        }
    }
    if (m_peakHold && m_scale.PointsPerColumn > 0.0) {
        p.setPen(pen(PeakMark, 2));
        const std::vector<int16_t> &peaks = m_history.peaks();
        for (int j = first; j < last; ++j) {
            if (const int16_t h = peaks[std::size_t(j)]; h > 0)
                p.drawLine(L + j + 1, B - h, L + j + w + 1, B - h);
        }
    }
    if (m_historyShown && !printing && !plotOnly)
        paintHistory(p);
    if (plotOnly)
        return;

    p.setFont(captionFont());
    p.setBackgroundMode(Qt::OpaqueMode);
    p.setBackground(White);
    p.setPen(gridPen);
    p.setBrush(White);
    rectangle(p, L, 5, R, 10);
    rectangle(p, R - 120, B + 30, R + 10, B + 45);
    rectangle(p, L - 10, B + 10, R + 10, B + 20);

    p.setPen(Black);
    text(p, L + (W - estimatedWidth(m_title)) / 2, 3, m_title);
    text(p, R - 120, B + 30, m_modeStep);
    const std::string lower = ShortNumber(m_scale.lower);
    const std::string upper = ShortNumber(m_scale.upper);
    text(p, L - 5, B + 10, lower);
    text(p, L + (W - 15) / 2, B + 10, "MHz");
    text(p, R - estimatedWidth(upper), B + 10, upper);

    if (printing || !m_sweepReady || !m_readOut.inside)
        return;
    text(p, L, B + 30, m_readOut.levelText);
    text(p, L + 60, B + 30, m_readOut.freqText);
    if (!m_readOut.service.empty()) {
        // Between the frequency and the mode and step box; cut to fit, never over it.
        const int from = L + 175, to = R - 125;
        const QString service = p.fontMetrics().elidedText(Latin1Text(m_readOut.service), Qt::ElideRight, to - from);
        p.drawText(QRect(from, B + 30, to - from, 14), Qt::AlignLeft | Qt::AlignTop, service);
    }
    if (!m_readOut.markers)
        return;
    const int x = m_readOut.markerX;
    const int py = m_pointerY;
    p.setPen(pen(White, 2));
    p.drawLine(L, T - 7, R, T - 7);
    p.drawLine(L, B + 9, R, B + 9);
    p.setPen(pen(Red, 2));
    p.drawLine(L + x - w / 2, T - 7, L + x + w / 2, T - 7);
    p.drawLine(L + x - w / 2, B + 9, L + x + w / 2, B + 9);
    p.drawLine(L - 7, py - 6, L - 7, py + 6);
    p.drawLine(R + 7, py - 6, R + 7, py + 6);
}

void TSpectrumWnd::mouseMoveEvent(QMouseEvent *event)
{
    QWidget::mouseMoveEvent(event);
    if (!m_sweepReady)
        return;
    const QPoint at = event->position().toPoint() - QPoint(0, plotOrigin());
    const PointerReadOut readOut = ReadOutAt(m_geometry, m_scale, m_fullScale, at.x(), at.y(), m_region);
    // Leaving the plot keeps the last read-out on display.
    if (!readOut.inside)
        return;
    m_readOut = readOut;
    m_pointerY = at.y();
    // The whole widget is repainted, because the texts and markers lie outside the area that
    // updatePlot covers.
    update();
}

void TSpectrumWnd::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
    if (event->button() != Qt::LeftButton || !m_sweepReady)
        return;
    const QPoint at = event->position().toPoint() - QPoint(0, plotOrigin());
    // No region is passed, since a click needs just the inside test and not the name of a service.
    if (!ReadOutAt(m_geometry, m_scale, m_fullScale, at.x(), at.y()).inside)
        return;
    // Bars are BarWidth wide from their column on: the clicked bar is the nearest
    // column at or left of the pointer whose bar reaches it. A click on the empty plot
    // does nothing.
    const int last = at.x() - m_geometry.L - 1;
    // With bars 3 px wide, a click at L + 250 gives last = 249 and first = 247, the columns whose
    // bars cover that pixel. Left of the first bar, last is -1 and the loop does not run.
    const int first = std::max(0, last - BarWidth(m_scale) + 1);
    for (int j = std::min(last, m_geometry.W - 1); j >= first; --j) {
        const auto c = std::size_t(j);
        // The column's own hit, not its lower edge: a column may span several steps.
        if (m_columnHits[c] > 0.0 && (m_columnLevels[c] > 0 || (m_peakHold && m_history.peaks()[c] > 0))) {
            Q_EMIT tuneRequested(m_columnHits[c]);
            // One click sends at most one request, even where bars overlap.
            return;
        }
    }
}

void TSpectrumWnd::Print()
{
    m_printer->setDocName(QStringLiteral("Spectrum Display"));
    // The display fits on one page, so the page range is set to 0, Qt's value for the whole
    // document, and its choice is disabled. The printer is a member, so settings made in the
    // dialog carry over to the next print.
    m_printer->setFromTo(0, 0);
    QPrintDialog dialog(m_printer.get(), this);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setMinMax(0, 0);
    if (ui::RunModal(dialog) != ui::idOk)
        return;

    QPainter painter;
    if (!painter.begin(m_printer.get())) {
        ui::MessageBox(this, "The printer could not be started.", "Print", ui::mbOk, ui::iconStop);
        return;
    }
    // The client area onto the printable page, the same scale both ways.
    const SpectrumGeometry &g = m_geometry;
    const QRect page = painter.viewport();
    // The smaller ratio makes both sides fit: a page of 4800 x 6600 pixels gives min(4800 / 520,
    // 6600 / 267) = 9.2.
    const double scale = std::min(double(page.width()) / g.clientWidth(), double(page.height()) / g.clientHeight());
    painter.scale(scale, scale);
    // Clips to the area without the waterfall, which paint omits when printing.
    painter.setClipRect(QRect(0, 0, g.clientWidth(), g.clientHeight()));
    paint(painter, true);
    painter.end();
}
