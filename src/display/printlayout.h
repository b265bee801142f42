// What a printed document listing puts on its pages, as plain numbers: the drawing
// area of a page in screen pixels, how many lines fit below the caption, which lines a
// page shows, and the texts of a failed job.
#pragma once

#include <string>
#include <vector>

class LineStore;

struct PageArea {
    int width = 0;
    int height = 0;
};

// The printable page of pageWidth × pageHeight printer pixels, in screen pixels: the
// listing is laid out as the window would show it and scaled onto the page.
PageArea DrawingArea(int pageWidth, int pageHeight, int screenDpiX, int screenDpiY, int printerDpiX,
                     int printerDpiY);

// Line height in drawing units: the font's height plus its external leading; 10 when
// the font gave no height.
int PrintLineHeight(int fontHeight, int leading);

// Listing lines per page. The caption takes the first row, and every listing row must
// end on the page: rows 1..L of height h fit when (L + 1) × h <= the area's height.
// 0 when not even one line fits below the caption.
int LinesPerPage(int areaHeight, int lineHeight);

// The lines worth printing: longer than 5 characters. Shorter ones (empty channels,
// little more than their identifier) are neither printed nor counted.
std::vector<std::string> PrintableLines(const LineStore &lines);

// ceil(printable / linesPerPage), and at least one page: a listing with no line still
// prints its caption. One page when no line fits.
int PageCount(int printable, int linesPerPage);

// The lines of page `page` (from 1): `first` indexes the printable lines.
struct PageLines {
    int first = 0;
    int count = 0;
};
PageLines LinesOfPage(int page, int printable, int linesPerPage);

// The caption printed at the top of each page keeps at most this many characters.
inline constexpr int PageCaptionLength = 255;

// Why a job failed, with the texts of the "Print Error" box.
enum class PrintFailure { OutOfMemory, OutOfDisk, Canceled, Aborted, Error };
const char *PrintFailureText(PrintFailure failure);
// "'<job>' not printed. <reason>."
std::string PrintErrorMessage(const std::string &job, PrintFailure failure);
