// The application's printer: the settings the print and print setup dialogs chose,
// kept for the following jobs, and the job itself with its progress window and its
// error texts. Without an installed printer it writes PDF files.
//
//   APXPrintOut printout(caption, view.lines(), view.list().font());
//   printer.print(owner, printout);  // print dialog (with Preview), then the pages
#pragma once

#include <QObject>
#include <QString>

#include <memory>

class APXPrintOut;
class QPrinter;
class QWidget;

class AppPrinter final : public QObject
{
    Q_OBJECT
public:
    AppPrinter();
    ~AppPrinter() override;

    // Made on first use with the system's default printer (asking the print system
    // takes a moment that start-up need not pay).
    QPrinter &printer();

    // Set while a job draws its pages.
    bool PrintInProgress = false;

    // Print: the print dialog first when `showDialog`, then every page. The dialog's
    // Preview button shows the pages instead. False when nothing was printed: Cancel
    // in a dialog, or a failed job (which the "Print Error" box has reported).
    bool print(QWidget *parent, APXPrintOut &printout, bool showDialog = true);
    // The pages in the preview window, which can print them too.
    void preview(QWidget *parent, APXPrintOut &printout);
    // Print Setup: paper and orientation for later jobs.
    void setup(QWidget *parent);

Q_SIGNALS:
    // After each page of a job (the progress window's Cancel is seen after it).
    void pagePrinted(int page);

private:
    bool runJob(QWidget *parent, APXPrintOut &printout);
    void drawPreview(QPrinter &target, APXPrintOut &printout);

    std::unique_ptr<QPrinter> m_printer;
};
