/*
 * Builds the OK, Cancel and Help buttons as a row or a column, wired to the dialog's accept and
 * reject and to its help context. Both forms give the buttons the same ids and share connectHelp.
 */
#include "dialogbuttons.h"

#include "ids.h"
#include "interaction.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

void connectHelp(QDialog *dialog, QPushButton *help, int helpContext)
{
    // The dialog is the context object, so the connection ends with it and the captured pointer is
    // not used afterwards.
    QObject::connect(help, &QPushButton::clicked, dialog, [dialog, helpContext] { ui::OpenHelp(dialog, helpContext); });
}

} // namespace

QDialogButtonBox *DialogButtonRow(QDialog *dialog, int helpContext, DialogButtonTexts texts)
{
    auto *buttons = new QDialogButtonBox(dialog);
    auto *ok = buttons->addButton(QString::fromLatin1(texts.ok), QDialogButtonBox::AcceptRole);
    auto *cancel = buttons->addButton(QString::fromLatin1(texts.cancel), QDialogButtonBox::RejectRole);
    auto *help = buttons->addButton(QString::fromLatin1(texts.help), QDialogButtonBox::HelpRole);
    ok->setDefault(true);
    ui::SetControlId(ok, ids::ctl::Ok);
    ui::SetControlId(cancel, ids::ctl::Cancel);
    ui::SetControlId(help, ids::ctl::Help);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    connectHelp(dialog, help, helpContext);
    return buttons;
}

// The column has no parent, so the caller must add it to a layout of the dialog; the buttons
// belong to the dialog from the start.
QVBoxLayout *DialogButtonColumn(QDialog *dialog, int helpContext, bool onlyOkDefault)
{
    auto *column = new QVBoxLayout;
    auto *ok = new QPushButton(QStringLiteral("OK"), dialog);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), dialog);
    auto *help = new QPushButton(QStringLiteral("Help"), dialog);
    ok->setDefault(true);
    ui::SetControlId(ok, ids::ctl::Ok);
    ui::SetControlId(cancel, ids::ctl::Cancel);
    ui::SetControlId(help, ids::ctl::Help);
    // Push buttons in a QDialog are auto-default and would take over Return while focused;
    // switching that off leaves it to OK.
    if (onlyOkDefault) {
        cancel->setAutoDefault(false);
        help->setAutoDefault(false);
    }
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    connectHelp(dialog, help, helpContext);
    column->addWidget(ok);
    column->addWidget(cancel);
    column->addWidget(help);
    column->addStretch(1);
    return column;
}
