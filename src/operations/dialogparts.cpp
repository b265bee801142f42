#include "dialogparts.h"

#include "ids.h"
#include "interaction.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>

ScrollRow AddScrollRow(QGridLayout *grid, int row, const char *caption, const char *lowText, const char *highText,
                       int barId, int valueId, SettingRange range, int singleStep, int pageStep,
                       const QString &widestValue)
{
    QWidget *parent = grid->parentWidget();
    ScrollRow parts;
    grid->addWidget(new QLabel(QString::fromLatin1(caption), parent), row, 0);
    auto *low = new QLabel(QString::fromLatin1(lowText), parent);
    low->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(low, row, 1);

    parts.bar = new QScrollBar(Qt::Horizontal, parent);
    ui::SetControlId(parts.bar, barId);
    parts.bar->setRange(range.low, range.high);
    parts.bar->setSingleStep(singleStep);
    parts.bar->setPageStep(pageStep);
    parts.bar->setMinimumWidth(160);
    grid->addWidget(parts.bar, row, 2);

    grid->addWidget(new QLabel(QString::fromLatin1(highText), parent), row, 3);

    parts.value = new QLabel(parent);
    ui::SetControlId(parts.value, valueId);
    parts.value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    parts.value->setFrameShape(QFrame::Panel);
    parts.value->setFrameShadow(QFrame::Sunken);
    parts.value->setMinimumWidth(parts.value->fontMetrics().horizontalAdvance(widestValue) + 12);
    grid->addWidget(parts.value, row, 4);
    return parts;
}

QWidget *AddDialogButtons(QDialog *dialog, int helpContext, const char *okText, const char *cancelText,
                          const char *helpText)
{
    auto *buttons = new QDialogButtonBox(dialog);
    auto *ok = buttons->addButton(QString::fromLatin1(okText), QDialogButtonBox::AcceptRole);
    auto *cancel = buttons->addButton(QString::fromLatin1(cancelText), QDialogButtonBox::RejectRole);
    auto *help = buttons->addButton(QString::fromLatin1(helpText), QDialogButtonBox::HelpRole);
    ok->setDefault(true);
    ui::SetControlId(ok, ids::ctl::Ok);
    ui::SetControlId(cancel, ids::ctl::Cancel);
    ui::SetControlId(help, ids::ctl::Help);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    QObject::connect(help, &QPushButton::clicked, dialog, [dialog, helpContext] { ui::OpenHelp(dialog, helpContext); });
    return buttons;
}

void SetPosition(QScrollBar *bar, int position)
{
    // QScrollBar clamps as well; done here so that the rule does not hang on it.
    bar->setValue(std::clamp(position, bar->minimum(), bar->maximum()));
}

QPushButton *AddOperationButton(QWidget *dialog, const char *text, int id)
{
    auto *button = new QPushButton(QString::fromLatin1(text), dialog);
    button->setAutoDefault(false);
    ui::SetControlId(button, id);
    return button;
}
