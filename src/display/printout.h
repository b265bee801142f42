// The printout of one document window: on every page the window's caption, then its
// printable lines, L to a page. The page is laid out in screen pixels and scaled onto
// the printable page, x and y separately, so the listing keeps the window's proportions.
#pragma once

#include "printlayout.h"

#include <QFont>
#include <QString>

#include <optional>
#include <string>
#include <vector>

class LineStore;
class QPagedPaintDevice;
class QPainter;

class APXPrintOut
{
public:
    // `viewFont`: the view's own font; without one, Courier 12 units high.
    APXPrintOut(const QString &caption, const LineStore &lines, std::optional<QFont> viewFont = std::nullopt);

    // The job's name: the window's caption.
    const QString &title() const { return m_caption; }

    // Before the first page: takes the lines as they stand now, so the pages do not
    // change under a running job and every job starts again from the first line;
    // measures the font and the device's printable page.
    void beginPrinting(const QPaintDevice &device, int screenDpiX, int screenDpiY);
    // The same with the primary screen's resolution.
    void beginPrinting(const QPaintDevice &device);

    bool hasPage(int page) const { return page >= 1 && page <= m_pages; }
    int pageCount() const { return m_pages; }
    int linesPerPage() const { return m_linesPerPage; }
    int lineHeight() const { return m_lineHeight; }
    PageArea area() const { return m_area; }

    // Draws page `page` (from 1) on a painter that is open on the device given to
    // beginPrinting; the painter's mapping is restored afterwards.
    void printPage(QPainter &painter, int page) const;

private:
    QString m_caption;
    const LineStore &m_lines;
    std::optional<QFont> m_viewFont;

    QFont m_font;
    std::vector<std::string> m_printable;
    PageArea m_area;
    int m_deviceWidth = 0;
    int m_deviceHeight = 0;
    int m_lineHeight = 10;
    int m_linesPerPage = 0;
    int m_pages = 1;
    qreal m_tabStop = 64;
};
