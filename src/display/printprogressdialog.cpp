#include "printprogressdialog.h"

#include "ids.h"
#include "interaction.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QLabel *label(QWidget *parent, const QString &text, int id)
{
    auto *control = new QLabel(text, parent);
    control->setTextFormat(Qt::PlainText);
    control->setAlignment(Qt::AlignHCenter);
    if (id >= 0)
        ui::SetControlId(control, id);
    return control;
}
} // namespace

PrintProgressDialog::PrintProgressDialog(QWidget *parent, const QString &job, const QString &printer, const QString &port)
    : QDialog(parent)
{
    namespace ctl = ids::ctl;
    setWindowTitle(QStringLiteral("Printing"));
    ui::SetControlId(this, ids::dlg::PrintProgress);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label(this, QStringLiteral("Now printing"), -1));
    layout->addWidget(label(this, QStringLiteral("'%1' on the").arg(job), ctl::printing::JobName));
    layout->addWidget(label(this, QStringLiteral("%1 on %2").arg(printer, port), ctl::printing::Printer));
    // Page numbers are not shown, as on a printer that needs no bands.
    QLabel *page = label(this, QStringLiteral("Now printing Page %d of"), ctl::printing::PageText);
    QLabel *count = label(this, QString(), ctl::printing::PageCount);
    page->hide();
    count->hide();
    layout->addWidget(page);
    layout->addWidget(count);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    ui::SetControlId(cancel, ctl::Cancel);
    connect(cancel, &QPushButton::clicked, this, &PrintProgressDialog::reject);
    layout->addWidget(cancel, 0, Qt::AlignHCenter);
    // Nothing else takes input while the pages go out (the window being printed
    // must not close under the job).
    setWindowModality(Qt::ApplicationModal);
}

void PrintProgressDialog::reject()
{
    m_canceled = true;
}
