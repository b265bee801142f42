/*
 * Turns printer pixels, font heights and line counts into page contents with functions that keep
 * no state. The area's height and the line height give the lines per page, and these with the
 * number of printable lines give the page count and the slice a page shows. PageCount and
 * LinesOfPage must get the same two numbers, or pages and slices no longer match.
 */
#include "printlayout.h"

#include "linestore.h"

#include <cstdint>

// At 600 printer dpi and 96 screen dpi, 4800 pixels across become 4800 * 96 / 600 = 768 units.
PageArea DrawingArea(int pageWidth, int pageHeight, int screenDpiX, int screenDpiY, int printerDpiX,
                     int printerDpiY)
{
    if (pageWidth <= 0 || pageHeight <= 0 || printerDpiX <= 0 || printerDpiY <= 0)
        return {};
    // 64-bit products: a 1200 dpi page is some 13000 pixels high.
    return {int(int64_t(pageWidth) * screenDpiX / printerDpiX), int(int64_t(pageHeight) * screenDpiY / printerDpiY)};
}

int PrintLineHeight(int fontHeight, int leading)
{
    if (fontHeight <= 0)
        return 10;
    // A negative leading would let rows overlap.
    return fontHeight + (leading > 0 ? leading : 0);
}

int LinesPerPage(int areaHeight, int lineHeight)
{
    if (lineHeight <= 0 || areaHeight <= 0)
        return 0;
    const int rows = areaHeight / lineHeight;
    // One row goes to the caption: 1088 / 15 gives 72 rows, so 71 lines.
    return rows > 1 ? rows - 1 : 0;
}

std::vector<std::string> PrintableLines(const LineStore &lines)
{
    std::vector<std::string> out;
    for (int i = 0; i < lines.count(); ++i) {
        std::string text = lines.text(i);
        if (text.size() > 5)
            out.push_back(std::move(text));
    }
    return out;
}

int PageCount(int printable, int linesPerPage)
{
    if (linesPerPage <= 0 || printable <= 0)
        return 1;
    // Rounds up: 150 lines at 71 a page give 220 / 71 = 3 pages.
    return (printable + linesPerPage - 1) / linesPerPage;
}

PageLines LinesOfPage(int page, int printable, int linesPerPage)
{
    if (page < 1 || linesPerPage <= 0)
        return {};
    // Page 3 of those 150 lines starts at 2 * 71 = 142 and holds the remaining 8.
    const int64_t first = int64_t(page - 1) * linesPerPage;
    if (first >= printable)
        return {printable, 0};
    const int64_t count = printable - first < linesPerPage ? printable - first : linesPerPage;
    return {int(first), int(count)};
}

const char *PrintFailureText(PrintFailure failure)
{
    switch (failure) {
    case PrintFailure::OutOfMemory: return "Out of memory";
    case PrintFailure::OutOfDisk: return "Out of disk space";
    case PrintFailure::Canceled: return "Printing canceled";
    case PrintFailure::Aborted: return "Printing aborted in Print Manager";
    case PrintFailure::Error: break;
    }
    return "Error encountered during print";
}

std::string PrintErrorMessage(const std::string &job, PrintFailure failure)
{
    return "'" + job + "' not printed. " + PrintFailureText(failure) + ".";
}
