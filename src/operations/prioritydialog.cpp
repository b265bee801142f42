/*
 * Edits one interval with a scroll bar whose label follows each move. The caller's variable is
 * bound by reference and written in accept() alone, so it must outlive the dialog and keeps its
 * old value when the dialog is left another way.
 */
#include "prioritydialog.h"

#include "dialogparts.h"
#include "ids.h"
#include "latin1text.h"
#include "settingranges.h"
#include "valuetexts.h"

#include <QGridLayout>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>

TPriorityDialog::TPriorityDialog(QWidget *parent, const std::string &caption, int16_t &interval)
    : QDialog(parent)
    , m_interval(interval)
{
    using namespace ids::ctl::priority;
    setWindowTitle(caption.empty() ? QStringLiteral("Priority Scan Interval")
                                   : Latin1Text(caption));
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    layout->addLayout(grid);
    grid->setColumnStretch(2, 1);
    grid->setHorizontalSpacing(8);
    const ScrollRow row =
        AddScrollRow(grid, 0, "&Interval:", "1s", "19s", Bar, Text, ranges::Priority, 1, 1, QStringLiteral("19"));
    m_bar = row.bar;
    m_text = row.value;
    layout->addSpacing(6);
    layout->addWidget(DialogButtonRow(this, ids::dlg::Priority));
    layout->setSizeConstraint(QLayout::SetFixedSize);

    SetPosition(m_bar, interval);
    // Read back from the bar, not from `interval`, so the label shows the position actually taken.
    // The connection comes later and would miss this first value.
    m_text->setText(NumberText(m_bar->value()));
    connect(m_bar, &QScrollBar::valueChanged, this, [this](int position) { m_text->setText(NumberText(position)); });
}

void TPriorityDialog::accept()
{
    m_interval = int16_t(m_bar->value());
    QDialog::accept();
}
