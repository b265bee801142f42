#include "appprinter.h"

#include "interaction.h"
#include "printlayout.h"
#include "printout.h"
#include "printprogressdialog.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageSetupDialog>
#include <QPaintEngine>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QStorageInfo>

#include <algorithm>
#include <new>
#include <optional>

namespace {

// Either sign is enough: the PDF format, or an output file name that is set while the format is
// still the native one.
bool printsToFile(const QPrinter &printer)
{
    return printer.outputFormat() == QPrinter::PdfFormat || !printer.outputFileName().isEmpty();
}

// A file job that cannot go on on a disk with (next to) no room left.
PrintFailure fileFailure(const QPrinter &printer)
{
    if (printsToFile(printer)) {
        const QStorageInfo disk(QFileInfo(printer.outputFileName()).absolutePath());
        // The free space is looked up in the folder of the output file, and under 65536 bytes
        // counts as a full disk. An invalid QStorageInfo says nothing about space, so it falls
        // through to the general error.
        if (disk.isValid() && disk.bytesAvailable() < 64 * 1024)
            return PrintFailure::OutOfDisk;
    }
    return PrintFailure::Error;
}

} // namespace

AppPrinter::AppPrinter() = default;
// Defined here because the header only forward-declares QPrinter, and the unique_ptr needs the
// complete type to delete it.
AppPrinter::~AppPrinter() = default;

QPrinter &AppPrinter::printer()
{
    if (!m_printer) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        // No printer installed: the job becomes a PDF file, named here so that the
        // print dialog offers a place for it.
        if (m_printer->outputFormat() == QPrinter::PdfFormat && m_printer->outputFileName().isEmpty())
            m_printer->setOutputFileName(QDir::current().absoluteFilePath(QStringLiteral("quorlin.pdf")));
    }
    return *m_printer;
}

bool AppPrinter::print(QWidget *parent, APXPrintOut &printout, bool showDialog)
{
    // A job's progress window lets events through; a second job does not start inside it.
    if (PrintInProgress)
        return false;
    QPrinter &target = printer();
    if (showDialog) {
        QPrintDialog dialog(&target, parent);
        dialog.setWindowTitle(QStringLiteral("Print"));
        // The listing has no page range, selection or current page to offer.
        dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize
                          | QAbstractPrintDialog::PrintCollateCopies);
        bool previewWanted = false;
        // Without a button box in the dialog no Preview button is added, and printing works as
        // before.
        if (auto *buttons = dialog.findChild<QDialogButtonBox *>()) {
            QPushButton *preview = buttons->addButton(QStringLiteral("Pre&view..."), QDialogButtonBox::ActionRole);
            preview->setObjectName(QStringLiteral("preview"));
            // Accepting first hands the dialog's choices to the printer.
            connect(preview, &QPushButton::clicked, &dialog, [&] {
                previewWanted = true;
                dialog.accept();
            });
        }
        if (ui::RunModal(dialog) != ui::idOk)
            return false;
        // The preview opens only after the print dialog has closed, so the two modal windows never
        // stack.
        if (previewWanted) {
            preview(parent, printout);
            return false;
        }
    }
    return runJob(parent, printout);
}

void AppPrinter::preview(QWidget *parent, APXPrintOut &printout)
{
    QPrintPreviewDialog dialog(&printer(), parent);
    dialog.setWindowTitle(QStringLiteral("Print Preview - %1").arg(printout.title()));
    // The lambda may hold the local arguments by reference because RunModal returns before they go
    // out of scope. runJob takes no target: it calls printer(), the same object this dialog was
    // built on.
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [&](QPrinter *target) {
        // The preview paints on a recording engine; its Print button asks for the real job.
        if (target->paintEngine() && target->paintEngine()->type() == QPaintEngine::Picture)
            drawPreview(*target, printout);
        else
            runJob(parent, printout);
    });
    ui::RunModal(dialog);
}

void AppPrinter::setup(QWidget *parent)
{
    QPageSetupDialog dialog(&printer(), parent);
    dialog.setWindowTitle(QStringLiteral("Print Setup"));
    ui::RunModal(dialog);
}

void AppPrinter::drawPreview(QPrinter &target, APXPrintOut &printout)
{
    QPainter painter;
    if (!painter.begin(&target))
        return;
    // Set here too, so that print and runJob refuse to start while the preview pages are being
    // drawn.
    PrintInProgress = true;
    printout.beginPrinting(target);
    for (int page = 1; printout.hasPage(page); ++page) {
        // begin has already opened the first page, so newPage comes only between pages; calling it
        // for page 1 would put a blank sheet in front.
        if (page > 1)
            target.newPage();
        printout.printPage(painter, page);
    }
    painter.end();
    PrintInProgress = false;
}

bool AppPrinter::runJob(QWidget *parent, APXPrintOut &printout)
{
    if (PrintInProgress)
        return false;
    QPrinter &target = printer();
    const QString job = printout.title();
    target.setDocName(job);
    target.setCreator(QCoreApplication::applicationName());

    const bool toFile = printsToFile(target);
    QString name = target.printerName();
    QString port = QPrinterInfo(target).location();
    if (toFile) {
        name = QStringLiteral("PDF file");
        port = target.outputFileName();
    } else if (port.isEmpty()) {
        port = QStringLiteral("the print system");
    }
    PrintProgressDialog progress(parent, job, name, port);
    progress.show();

    std::optional<PrintFailure> failure;
    bool started = false;
    PrintInProgress = true;
    QPainter painter;
    try {
        if (!painter.begin(&target)) {
            failure = fileFailure(target);
        } else {
            started = true;
            printout.beginPrinting(target);
            // A PDF file carries one copy; further copies are further pages.
            const int copies = target.supportsMultipleCopies() ? 1 : std::max(1, target.copyCount());
            bool first = true;
            for (int copy = 0; !failure && copy < copies; ++copy) {
                for (int page = 1; !failure && printout.hasPage(page); ++page) {
                    if (!first && !target.newPage()) {
                        failure = fileFailure(target);
                        break;
                    }
                    first = false;
                    printout.printPage(painter, page);
                    Q_EMIT pagePrinted(page);
                    QCoreApplication::processEvents();
                    if (progress.canceled()) {
                        failure = PrintFailure::Canceled;
                        target.abort();
                    } else if (target.printerState() == QPrinter::Aborted) {
                        failure = PrintFailure::Aborted;
                    } else if (target.printerState() == QPrinter::Error) {
                        failure = fileFailure(target);
                    }
                }
            }
            if (!painter.end() && !failure)
                failure = fileFailure(target);
        }
    } catch (const std::bad_alloc &) {
        failure = PrintFailure::OutOfMemory;
        if (painter.isActive())
            painter.end();
    }
    PrintInProgress = false;
    progress.hide();

    if (!failure)
        return true;
    // A stopped file job leaves no half a listing behind under the name asked for.
    if (started && toFile)
        QFile::remove(target.outputFileName());
    ui::MessageBox(parent, PrintErrorMessage(job.toStdString(), *failure), "Print Error", ui::mbOk, ui::iconStop);
    return false;
}
