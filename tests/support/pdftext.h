// Reads printed PDF files back through poppler-utils (pdfinfo, pdftotext, pdftoppm),
// so that print tests assert what is on the pages. scripts/install-deps.sh installs them.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

// Pages of the file; -1 when pdfinfo cannot read it.
int PdfPageCount(const QString &file);

// The page's text lines (from 1), top to bottom, blanks collapsed, empty lines dropped.
QStringList PdfPageLines(const QString &file, int page);

// Words with their boxes in points, from the top-left corner of the page.
struct PdfWord {
    QString text;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};
struct PdfPage {
    double width = 0, height = 0;
    std::vector<PdfWord> words;
};
PdfPage PdfWords(const QString &file, int page);

// The page rendered as PNG bytes.
QByteArray PdfPageImage(const QString &file, int page, int dpi = 50);
