#include "prioritydialog.h"

#include "dialogparts.h"
#include "ids.h"
#include "settingranges.h"
#include "valuetexts.h"

#include <QGridLayout>
#include <QLabel>
#include <QScrollBar>

TPriorityDialog::TPriorityDialog(QWidget *parent, const std::string &caption, int16_t &interval)
    : QDialog(parent)
    , m_interval(interval)
{
    using namespace ids::ctl::priority;
    QGridLayout *grid = BeginScrollDialog(this, caption, "Priority Scan Interval");
    m_row = AddScrollRow(grid, 0, "&Interval:", "1s", "19s", Bar, Text, ranges::Priority, 1, 1, QStringLiteral("19"));
    FinishScrollDialog(this, ids::dlg::Priority);

    SetPosition(m_row.bar, interval);
    m_row.value->setText(NumberText(m_row.bar->value()));
    connect(m_row.bar, &QScrollBar::valueChanged, this,
            [this](int position) { m_row.value->setText(NumberText(position)); });
}

void TPriorityDialog::accept()
{
    m_interval = int16_t(m_row.bar->value());
    QDialog::accept();
}
