/*
 * Lays out a document's caption and lines in screen pixels and draws them page by page through a
 * painter mapping onto the device. beginPrinting takes a copy of the printable lines and derives
 * the area, font, line height, lines per page and page count in that order, since each later value
 * needs the earlier ones. printPage then reads this state without changing it, so pages can be
 * drawn in any order or repeated.
 */
#include "printout.h"

#include "latin1text.h"
#include "linestore.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QPainter>
#include <QScreen>
#include <QStringList>

#include <cmath>

// The line store is held by reference and read at beginPrinting, so it must outlive this object.
APXPrintOut::APXPrintOut(const QString &caption, const LineStore &lines, std::optional<QFont> viewFont)
    : m_caption(caption.left(PageCaptionLength))
    , m_lines(lines)
    , m_viewFont(std::move(viewFont))
{
}

void APXPrintOut::beginPrinting(const QPaintDevice &device)
{
    // Without a screen the layout falls back to 96 dpi.
    int dpiX = 96;
    int dpiY = 96;
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        dpiX = qRound(screen->logicalDotsPerInchX());
        dpiY = qRound(screen->logicalDotsPerInchY());
    }
    beginPrinting(device, dpiX, dpiY);
}

void APXPrintOut::beginPrinting(const QPaintDevice &device, int screenDpiX, int screenDpiY)
{
    m_printable = PrintableLines(m_lines);
    m_deviceWidth = device.width();
    m_deviceHeight = device.height();
    m_area = DrawingArea(m_deviceWidth, m_deviceHeight, screenDpiX, screenDpiY, device.logicalDpiX(),
                         device.logicalDpiY());

    // Drawing units are screen pixels: the font keeps the size it has on the screen.
    if (m_viewFont) {
        m_font = *m_viewFont;
        // A font set in points has no pixel size of its own, so QFontInfo supplies the one in use.
        // Fixed in pixels, the font no longer depends on the printer's resolution.
        m_font.setPixelSize(QFontInfo(*m_viewFont).pixelSize());
    } else {
        m_font = QFont(QStringLiteral("Courier"));
        m_font.setStyleHint(QFont::TypeWriter);
        m_font.setPixelSize(12);
        m_font.setWeight(QFont::Normal);
    }
    const QFontMetrics metrics(m_font);
    m_lineHeight = PrintLineHeight(metrics.height(), metrics.leading());
    m_linesPerPage = LinesPerPage(m_area.height, m_lineHeight);
    m_pages = PageCount(int(m_printable.size()), m_linesPerPage);
    // Default tab stops: every eight average character widths.
    const qreal average = QFontMetricsF(m_font).averageCharWidth();
    // The fallback of 64 keeps printPage from dividing by zero.
    m_tabStop = average > 0 ? 8 * average : 64;
}

void APXPrintOut::printPage(QPainter &painter, int page) const
{
    // Before beginPrinting the area is empty, so page 1 draws nothing although hasPage accepts it.
    if (!hasPage(page) || m_area.width <= 0 || m_area.height <= 0)
        return;
    painter.save();
    painter.setWindow(0, 0, m_area.width, m_area.height);
    painter.setViewport(0, 0, m_deviceWidth, m_deviceHeight);
    painter.setFont(m_font);
    painter.setPen(Qt::black);

    const QFontMetricsF metrics(m_font);
    // Top of row `index`; the caption is row 0. Tabs move on to the next stop.
    const auto drawRow = [&](int index, const QString &text) {
        // drawText takes a baseline, so the ascent is added to the row's top.
        const qreal baseline = qreal(index) * m_lineHeight + metrics.ascent();
        qreal x = 0;
        const QStringList parts = text.split(QLatin1Char('\t'));
        for (qsizetype i = 0; i < parts.size(); ++i) {
            // With stops 56 apart, x = 60 moves to 112, and so does x = 56. The small term counts
            // a position just short of a stop through rounding as being on it.
            if (i > 0)
                x = (std::floor(x / m_tabStop + 1e-6) + 1) * m_tabStop;
            painter.drawText(QPointF(x, baseline), parts[i]);
            x += metrics.horizontalAdvance(parts[i]);
        }
    };
    drawRow(0, m_caption);
    if (m_linesPerPage > 0) {
        const PageLines lines = LinesOfPage(page, int(m_printable.size()), m_linesPerPage);
        for (int k = 0; k < lines.count; ++k) {
            const std::string &text = m_printable[std::size_t(lines.first + k)];
            drawRow(k + 1, Latin1Text(text));
        }
    }
    painter.restore();
}
