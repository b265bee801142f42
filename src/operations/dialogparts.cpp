#include "dialogparts.h"

#include "ids.h"
#include "interaction.h"
#include "latin1text.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

QGridLayout *BeginScrollDialog(QDialog *dialog, const std::string &caption, const char *fallback)
{
    dialog->setWindowTitle(caption.empty() ? QString::fromLatin1(fallback) : Latin1Text(caption));
    auto *layout = new QVBoxLayout(dialog);
    auto *grid = new QGridLayout;
    layout->addLayout(grid);
    grid->setColumnStretch(2, 1);
    grid->setHorizontalSpacing(8);
    return grid;
}

void FinishScrollDialog(QDialog *dialog, int helpContext)
{
    auto *layout = qobject_cast<QVBoxLayout *>(dialog->layout());
    Q_ASSERT(layout);
    layout->addSpacing(6);
    layout->addWidget(DialogButtonRow(dialog, helpContext));
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

ScrollRow AddScrollRow(QGridLayout *grid, int row, const char *caption, const char *lowText, const char *highText,
                       int barId, int valueId, SettingRange range, int singleStep, int pageStep,
                       const QString &widestValue)
{
    // The grid must already belong to a dialog's layout; before that parentWidget() is null and
    // the widgets would have no parent.
    QWidget *parent = grid->parentWidget();
    ScrollRow parts;
    auto *label = new QLabel(QString::fromLatin1(caption), parent);
    grid->addWidget(label, row, 0);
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
    // The caption's access key moves to the bar, as a field's label does.
    label->setBuddy(parts.bar);

    grid->addWidget(new QLabel(QString::fromLatin1(highText), parent), row, 3);

    parts.value = new QLabel(parent);
    ui::SetControlId(parts.value, valueId);
    parts.value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    parts.value->setFrameShape(QFrame::Panel);
    parts.value->setFrameShadow(QFrame::Sunken);
    // Reserves room for the longest text, so the columns do not shift while the bar moves.
    parts.value->setMinimumWidth(parts.value->fontMetrics().horizontalAdvance(widestValue) + 12);
    grid->addWidget(parts.value, row, 4);
    return parts;
}

void SetPosition(QScrollBar *bar, int position)
{
    // QScrollBar clamps as well; done here so that the rule does not hang on it.
    bar->setValue(std::clamp(position, bar->minimum(), bar->maximum()));
}

QPushButton *AddOperationButton(QWidget *dialog, const char *text, int id)
{
    auto *button = new QPushButton(QString::fromLatin1(text), dialog);
    // Qt makes push buttons inside a QDialog auto-default unless told otherwise.
    button->setAutoDefault(false);
    ui::SetControlId(button, id);
    return button;
}
