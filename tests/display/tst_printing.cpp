// Printing of document listings: the page layout as plain numbers, and whole jobs
// written as PDF files and read back with poppler-utils: pages, lines, their places on
// the page, the dialogs, the progress window's Cancel and the error box.
#include "appprinter.h"
#include "windowboxrecorder.h"
#include "documentlines.h"
#include "modaldriver.h"
#include "ids.h"
#include "interaction.h"
#include "linestore.h"
#include "listbox.h"
#include "pdftext.h"
#include "printlayout.h"
#include "printout.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <set>

// Checks the page arithmetic with plain numbers, then prints listings to PDF files and reads them
// back. A printing test takes a Job, wraps a line store in an APXPrintOut and hands it to the
// Job's AppPrinter; passing false as the last argument of print leaves out the print dialog. Where
// dialogs or boxes are expected, the ModalDriver or BoxRecorder has to exist before print is
// called, because print returns only when the job is over. Each Job has its own folder, so tests
// share no output. The declaration here lets PrintFailure be the type of a test data column.
Q_DECLARE_METATYPE(PrintFailure)

namespace {

const QString Caption = QStringLiteral("Memory file: bands.mem");

// A printer writing A4 PDF files with 15 mm margins, whatever the locale's paper.
struct Job {
    Job()
    {
        pdf = dir.filePath(QStringLiteral("job.pdf"));
        QPrinter &target = printer.printer();
        target.setOutputFormat(QPrinter::PdfFormat);
        target.setOutputFileName(pdf);
        target.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                                         QPageLayout::Millimeter));
    }
    // Lines per page for the list font on this printer.
    int linesPerPage()
    {
        DocumentLines none;
        APXPrintOut probe(Caption, none, TODListBox::listFont());
        probe.beginPrinting(printer.printer());
        return probe.linesPerPage();
    }
    double printableBottom() { return printer.printer().pageLayout().paintRect(QPageLayout::Point).bottom(); }

    // Declared before the printer and therefore destroyed after it, so the folder outlives the
    // printer that writes into it.
    QTemporaryDir dir;
    QString pdf;
    AppPrinter printer;
};

// Memory lines with a distinct comment each, an empty channel after every second one.
DocumentLines listing(int printable, QStringList *expected = nullptr)
{
    DocumentLines store;
    for (int i = 0; i < printable; ++i) {
        const QString line = QStringLiteral("A%1  145.%2  12.50 NFM     line%3")
                                 .arg(i % 50, 2, 10, QLatin1Char('0'))
                                 .arg(i, 6, 10, QLatin1Char('0'))
                                 .arg(i, 4, 10, QLatin1Char('0'));
        store.append(line.toStdString());
        if (expected)
            *expected << line.simplified();
        if (i % 2)
            store.append("B07 ");
    }
    return store;
}

// Finds the window by its control id among the top-level windows. A hidden one does not count, so
// a window that is closed but not yet deleted reads as gone; without a match the result is null.
QWidget *progressWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && ui::ControlId(widget) == ids::dlg::PrintProgress)
            return widget;
    }
    return nullptr;
}

} // namespace

class TestPrinting : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the tests. A failure here stops them all, including the layout tests that
    // need no PDF tools.
    void initTestCase()
    {
        for (const char *tool : {"pdfinfo", "pdftotext", "pdftoppm"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                QFAIL("poppler-utils are missing: run scripts/install-deps.sh");
        }
    }

    // The caption takes one row of each page, so the result is the number of whole rows less one:
    // 200 / 20 gives 10 rows and 9 lines, while 199 / 20 gives 9 rows and 8 lines.
    void layout_linesPerPageEndOnThePage_data()
    {
        QTest::addColumn<int>("areaHeight");
        QTest::addColumn<int>("lineHeight");
        QTest::addColumn<int>("lines");
        QTest::addRow("ten rows: caption and nine") << 200 << 20 << 9;
        QTest::addRow("a pixel short of ten rows") << 199 << 20 << 8;
        QTest::addRow("room for two rows") << 40 << 20 << 1;
        QTest::addRow("room for the caption only") << 39 << 20 << 0;
        // No whole row fits, and taking off the caption must not turn that into -1.
        QTest::addRow("less than a row") << 10 << 20 << 0;
        // A line height of zero must give zero lines instead of a division by zero.
        QTest::addRow("no line height") << 200 << 0 << 0;
    }
    void layout_linesPerPageEndOnThePage()
    {
        QFETCH(int, areaHeight);
        QFETCH(int, lineHeight);
        QFETCH(int, lines);
        QCOMPARE(LinesPerPage(areaHeight, lineHeight), lines);
    }

    void layout_pagesHoldEveryLineOnce_data()
    {
        QTest::addColumn<int>("printable");
        QTest::addColumn<int>("linesPerPage");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QList<int>>("firstLines");
        QTest::addColumn<QList<int>>("counts");
        // An empty listing still makes one page, which carries the caption.
        QTest::addRow("no line: the caption") << 0 << 40 << 1 << QList<int>{0} << QList<int>{0};
        QTest::addRow("one line") << 1 << 40 << 1 << QList<int>{0} << QList<int>{1};
        QTest::addRow("exactly L") << 40 << 40 << 1 << QList<int>{0} << QList<int>{40};
        QTest::addRow("L + 1") << 41 << 40 << 2 << QList<int>{0, 40} << QList<int>{40, 1};
        QTest::addRow("2L + 1") << 81 << 40 << 3 << QList<int>{0, 40, 80} << QList<int>{40, 40, 1};
        // Zero lines per page must neither divide by zero nor ask for endless pages; one page
        // without lines comes out.
        QTest::addRow("no line fits") << 5 << 0 << 1 << QList<int>{0} << QList<int>{0};
    }
    void layout_pagesHoldEveryLineOnce()
    {
        QFETCH(int, printable);
        QFETCH(int, linesPerPage);
        QFETCH(int, pages);
        QFETCH(QList<int>, firstLines);
        QFETCH(QList<int>, counts);
        QCOMPARE(PageCount(printable, linesPerPage), pages);
        for (int page = 1; page <= pages; ++page) {
            const PageLines lines = LinesOfPage(page, printable, linesPerPage);
            QCOMPARE(lines.count, counts.at(page - 1));
            // The first line of an empty page has no meaning, so it is left unchecked.
            if (lines.count)
                QCOMPARE(lines.first, firstLines.at(page - 1));
        }
        // A page past the last one has to come back empty rather than repeat lines.
        QCOMPARE(LinesOfPage(pages + 1, printable, linesPerPage).count, 0);
    }

    // Printer pixels become screen pixels by multiplying with the screen's resolution and dividing
    // by the printer's, with any fraction dropped.
    void layout_drawingAreaInScreenPixels_data()
    {
        QTest::addColumn<QList<int>>("page");  // width, height, screen x, y dpi, printer x, y dpi
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        // 9583 * 96 / 1200 is 766.64 and gives 766; 13699 * 96 / 1200 is 1095.92 and gives 1095.
        QTest::addRow("A4 at 1200 dpi") << QList<int>{9583, 13699, 96, 96, 1200, 1200} << 766 << 1095;
        // Each direction uses its own resolution: 4800 * 96 / 600 is 768, and 3000 * 96 / 300 is
        // 960.
        QTest::addRow("600 by 300 dpi") << QList<int>{4800, 3000, 96, 96, 600, 300} << 768 << 960;
        QTest::addRow("printer without resolution") << QList<int>{4800, 3000, 96, 96, 0, 0} << 0 << 0;
    }
    void layout_drawingAreaInScreenPixels()
    {
        QFETCH(QList<int>, page);
        QFETCH(int, width);
        QFETCH(int, height);
        const PageArea area = DrawingArea(page[0], page[1], page[2], page[3], page[4], page[5]);
        QCOMPARE(area.width, width);
        QCOMPARE(area.height, height);
    }

    // Leading is added when positive and left out when negative, so rows do not move closer than
    // the font's height. A font height of zero comes out as 10 rather than as the bare leading of
    // 3.
    void layout_lineHeightIsHeightAndLeading()
    {
        QCOMPARE(PrintLineHeight(14, 2), 16);
        QCOMPARE(PrintLineHeight(14, -1), 14);
        QCOMPARE(PrintLineHeight(0, 3), 10);
    }

    void layout_onlyLinesLongerThanFiveCharactersPrint()
    {
        DocumentLines store;
        for (const char *line : {"", "A00", "A00 ", "A0012", "A00 x1", "a49  145.500000"})
            store.append(line);
        QCOMPARE(PrintableLines(store), (std::vector<std::string>{"A00 x1", "a49  145.500000"}));
    }

    void layout_errorTexts_data()
    {
        QTest::addColumn<PrintFailure>("failure");
        QTest::addColumn<QString>("text");
        QTest::addRow("memory") << PrintFailure::OutOfMemory << QStringLiteral("'bands' not printed. Out of memory.");
        QTest::addRow("disk") << PrintFailure::OutOfDisk << QStringLiteral("'bands' not printed. Out of disk space.");
        QTest::addRow("cancel") << PrintFailure::Canceled << QStringLiteral("'bands' not printed. Printing canceled.");
        QTest::addRow("print manager") << PrintFailure::Aborted
                                       << QStringLiteral("'bands' not printed. Printing aborted in Print Manager.");
        QTest::addRow("other") << PrintFailure::Error
                               << QStringLiteral("'bands' not printed. Error encountered during print.");
    }
    void layout_errorTexts()
    {
        QFETCH(PrintFailure, failure);
        QFETCH(QString, text);
        QCOMPARE(QString::fromStdString(PrintErrorMessage("bands", failure)), text);
    }

    void pdf_threeChannelsOfAThousandOnOnePage()
    {
        Job job;
        DocumentLines store;
        QStringList expected;
        for (int i = 0; i < 1000; ++i) {
            const QString id = QStringLiteral("%1%2").arg(QChar(i < 500 ? 'A' + i / 50 : 'a' + (i - 500) / 50)).arg(i % 50, 2, 10, QLatin1Char('0'));
            QString line = id + QLatin1Char(' ');
            if (i == 5 || i == 260 || i == 999)
                expected << (line += QStringLiteral(" 145.500000  12.50 NFM     channel %1").arg(i)).simplified();
            store.append(line.toStdString());
        }
        APXPrintOut printout(Caption, store, TODListBox::listFont());
        QVERIFY(job.printer.print(nullptr, printout, false));
        QCOMPARE(PdfPageCount(job.pdf), 1);
        QCOMPARE(PdfPageLines(job.pdf, 1), QStringList{Caption} + expected);
    }

    // Every line once, in order, L to a page, each ending above the page's bottom margin.
    void pdf_pagesHoldLLinesEachWhole_data()
    {
        QTest::addColumn<int>("timesL");
        QTest::addColumn<int>("plus");
        QTest::addColumn<int>("pages");
        QTest::addRow("no line: caption only") << 0 << 0 << 1;
        QTest::addRow("exactly L: one page") << 1 << 0 << 1;
        QTest::addRow("L + 1: two pages") << 1 << 1 << 2;
        QTest::addRow("2L + 1: L, L and 1") << 2 << 1 << 3;
    }
    void pdf_pagesHoldLLinesEachWhole()
    {
        QFETCH(int, timesL);
        QFETCH(int, plus);
        QFETCH(int, pages);
        Job job;
        const int L = job.linesPerPage();
        // A4 less its margins holds dozens of lines of the list font.
        QVERIFY2(L > 30, qPrintable(QString::number(L)));
        QStringList expected;
        const DocumentLines store = listing(timesL * L + plus, &expected);
        APXPrintOut printout(Caption, store, TODListBox::listFont());
        QVERIFY(job.printer.print(nullptr, printout, false));
        QCOMPARE(printout.linesPerPage(), L);
        QCOMPARE(PdfPageCount(job.pdf), pages);

        QStringList printed;
        for (int page = 1; page <= pages; ++page) {
            const QStringList lines = PdfPageLines(job.pdf, page);
            QVERIFY(!lines.isEmpty());
            QCOMPARE(lines.constFirst(), Caption);
            QCOMPARE(lines.size() - 1, std::min(L, int(expected.size()) - (page - 1) * L));
            printed << lines.mid(1);
            const PdfPage words = PdfWords(job.pdf, page);
            for (const PdfWord &word : words.words)
                QVERIFY2(word.yMax <= job.printableBottom() + 0.5,
                         qPrintable(QStringLiteral("%1 ends at %2 pt, below %3 pt").arg(word.text).arg(word.yMax).arg(job.printableBottom())));
        }
        QCOMPARE(printed, expected);
    }

    void pdf_printingTwiceGivesTheSamePages()
    {
        Job job;
        const DocumentLines store = listing(2 * job.linesPerPage() + 1);
        APXPrintOut printout(Caption, store, TODListBox::listFont());
        const QString first = job.dir.filePath(QStringLiteral("first.pdf"));
        job.printer.printer().setOutputFileName(first);
        QVERIFY(job.printer.print(nullptr, printout, false));
        job.printer.printer().setOutputFileName(job.pdf);
        QVERIFY(job.printer.print(nullptr, printout, false));
        QCOMPARE(PdfPageCount(job.pdf), 3);
        QCOMPARE(PdfPageCount(first), 3);
        for (int page = 1; page <= 3; ++page) {
            QCOMPARE(PdfPageLines(job.pdf, page), PdfPageLines(first, page));
            const QByteArray image = PdfPageImage(job.pdf, page);
            QVERIFY(!image.isEmpty());
            QVERIFY(image == PdfPageImage(first, page));
        }
    }

    void pdf_tabsStopEveryEightCharacters()
    {
        Job job;
        DocumentLines store;
        store.append("A05\tTABBED");
        store.append("A06     SPACED");
        store.append("A07 x\tSECOND");
        APXPrintOut printout(Caption, store, TODListBox::listFont());
        QVERIFY(job.printer.print(nullptr, printout, false));
        double tabbed = -1, spaced = -1, second = -1;
        for (const PdfWord &word : PdfWords(job.pdf, 1).words) {
            if (word.text == QLatin1String("TABBED"))
                tabbed = word.xMin;
            else if (word.text == QLatin1String("SPACED"))
                spaced = word.xMin;
            else if (word.text == QLatin1String("SECOND"))
                second = word.xMin;
        }
        QVERIFY(spaced > 0);
        QVERIFY2(std::abs(tabbed - spaced) < 0.5, qPrintable(QStringLiteral("%1 %2").arg(tabbed).arg(spaced)));
        QVERIFY2(std::abs(second - spaced) < 0.5, qPrintable(QStringLiteral("%1 %2").arg(second).arg(spaced)));
    }

    void pdf_withoutViewFontPrintsInCourier()
    {
        Job job;
        QStringList expected;
        const DocumentLines store = listing(3, &expected);
        APXPrintOut printout(Caption, store);
        QVERIFY(job.printer.print(nullptr, printout, false));
        QCOMPARE(PdfPageLines(job.pdf, 1), QStringList{Caption} + expected);
        // 12 units high in screen pixels: more lines fit than of the larger list font.
        QVERIFY(printout.lineHeight() >= 12);
    }

    void dialog_cancelPrintsNothing()
    {
        Job job;
        WindowBoxRecorder boxes;
        const DocumentLines store = listing(3);
        APXPrintOut printout(Caption, store, TODListBox::listFont());
        QSignalSpy pages(&job.printer, &AppPrinter::pagePrinted);
        bool offeredRange = true;
        ModalDriver driver([&](QDialog &dialog) {
            if (auto *print = qobject_cast<QPrintDialog *>(&dialog))
                offeredRange = print->testOption(QAbstractPrintDialog::PrintPageRange);
            return int(ui::idCancel);
        });
        QVERIFY(!job.printer.print(nullptr, printout));
        QVERIFY(!offeredRange);
        QCOMPARE(pages.count(), 0);
        QVERIFY(boxes.boxes().empty());
        QVERIFY(!QFile::exists(job.pdf));
    }

    void dialog_okPrintsToTheFileChosen()
    {
        Job job;
        const QString chosen = job.dir.filePath(QStringLiteral("chosen.pdf"));
        const DocumentLines store = listing(3);
        APXPrintOut printout(Caption, store, TODListBox::listFont());
        ModalDriver driver([&](QDialog &dialog) {
            auto *print = qobject_cast<QPrintDialog *>(&dialog);
            if (!print)
                return int(ui::idCancel);
            print->printer()->setOutputFileName(chosen);
            return int(ui::idOk);
        });
        QVERIFY(job.printer.print(nullptr, printout));
        QCOMPARE(PdfPageCount(chosen), 1);
        QVERIFY(!QFile::exists(job.pdf));
    }

    void dialog_previewShowsThePagesAndPrintsNothing()
    {
        Job job;
        const DocumentLines store = listing(2 * job.linesPerPage() + 1);
        APXPrintOut printout(Caption, store, TODListBox::listFont());
        int previewPages = -1;
        ModalDriver driver([&](QDialog &dialog) {
            if (qobject_cast<QPrintDialog *>(&dialog)) {
                auto *preview = dialog.findChild<QPushButton *>(QStringLiteral("preview"));
                if (!preview)
                    return int(ui::idCancel);
                preview->click();
                return dialog.result() == QDialog::Accepted ? int(ui::idOk) : int(ui::idCancel);
            }
            if (auto *widget = dialog.findChild<QPrintPreviewWidget *>()) {
                widget->updatePreview();
                previewPages = widget->pageCount();
            }
            return int(ui::idCancel);
        });
        QVERIFY(!job.printer.print(nullptr, printout));
        QCOMPARE(previewPages, 3);
        QVERIFY(!QFile::exists(job.pdf));
        QVERIFY(!job.printer.PrintInProgress);
    }

    void progress_showsJobAndCancelStopsIt()
    {
        Job job;
        WindowBoxRecorder boxes;
        const DocumentLines store = listing(3 * job.linesPerPage());
        APXPrintOut printout(Caption, store, TODListBox::listFont());
        QList<int> pages;
        QString title, jobText, printerText;
        bool inProgress = false;
        connect(&job.printer, &AppPrinter::pagePrinted, this, [&](int page) {
            pages << page;
            inProgress = job.printer.PrintInProgress;
            QWidget *window = progressWindow();
            if (!window)
                return;
            title = window->windowTitle();
            jobText = ui::FindControl<QLabel>(window, ids::ctl::printing::JobName)->text();
            printerText = ui::FindControl<QLabel>(window, ids::ctl::printing::Printer)->text();
            ui::FindControl<QPushButton>(window, ids::ctl::Cancel)->click();
        });
        QVERIFY(!job.printer.print(nullptr, printout, false));
        QCOMPARE(pages, QList<int>{1});
        QVERIFY(inProgress);
        QVERIFY(!job.printer.PrintInProgress);
        QCOMPARE(title, QStringLiteral("Printing"));
        QCOMPARE(jobText, QStringLiteral("'%1' on the").arg(Caption));
        QCOMPARE(printerText, QStringLiteral("PDF file on %1").arg(job.pdf));
        QCOMPARE(boxes.boxes().size(), std::size_t(1));
        QCOMPARE(boxes.boxes().front().caption, std::string("Print Error"));
        QCOMPARE(QString::fromStdString(boxes.boxes().front().text),
                 QStringLiteral("'%1' not printed. Printing canceled.").arg(Caption));
        // No half a listing under the name asked for.
        QVERIFY(!QFile::exists(job.pdf));
        QVERIFY(!progressWindow());
    }

    void failure_unwritableFileIsReported()
    {
        Job job;
        WindowBoxRecorder boxes;
        job.printer.printer().setOutputFileName(job.dir.filePath(QStringLiteral("missing/folder/job.pdf")));
        const DocumentLines store = listing(3);
        APXPrintOut printout(Caption, store, TODListBox::listFont());
        QVERIFY(!job.printer.print(nullptr, printout, false));
        QCOMPARE(boxes.texts(), (std::vector<std::string>{
                                    QStringLiteral("'%1' not printed. Error encountered during print.").arg(Caption).toStdString()}));
        QVERIFY(!job.printer.PrintInProgress);
    }
};

// Widgets, dialogs and fonts need a full application object, so the guiless main will not do here.
QTEST_MAIN(TestPrinting)
#include "tst_printing.moc"
