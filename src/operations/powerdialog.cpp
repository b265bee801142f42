#include "powerdialog.h"

#include "dialogparts.h"
#include "ids.h"
#include "interaction.h"
#include "settingranges.h"
#include "valuetexts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QScrollBar>

TPowerDialog::TPowerDialog(QWidget *parent, const std::string &caption, PowerSaveOptions &options)
    : QDialog(parent)
    , m_options(options)
{
    using namespace ids::ctl::power;
    QGridLayout *grid = BeginScrollDialog(this, caption, "Power Save Options");
    // The bar stops at 90 although its label reads 99s: the receiver's range.
    m_delay = AddScrollRow(grid, 0, "&Delay:", "1", "99s", DelayBar, DelayText, ranges::PowerDelay, 1, 10,
                           QStringLiteral("99s"));
    m_cycle = AddScrollRow(grid, 1, "&Cycle:", "1", "9s", CycleBar, CycleText, ranges::PowerCycle, 1, 1,
                           QStringLiteral("99s"));
    m_saveOff = new QCheckBox(QStringLiteral("&Save off"), this);
    ui::SetControlId(m_saveOff, SaveOff);
    grid->addWidget(m_saveOff, 0, 5);
    FinishScrollDialog(this, ids::dlg::Power);

    m_saveOff->setChecked(options.delay == 0);
    m_delay.bar->setEnabled(options.delay != 0);
    SetPosition(m_delay.bar, options.delay);
    SetPosition(m_cycle.bar, options.cycle);
    showScrollTexts();

    for (QScrollBar *bar : {m_delay.bar, m_cycle.bar})
        connect(bar, &QScrollBar::valueChanged, this, &TPowerDialog::showScrollTexts);
    connect(m_saveOff, &QCheckBox::toggled, this, [this](bool checked) {
        m_delay.bar->setEnabled(!checked);
        m_delay.value->setText(checked ? QStringLiteral("1s") : SecondsText(m_delay.bar->value()));
    });
}

void TPowerDialog::showScrollTexts()
{
    m_delay.value->setText(SecondsText(m_delay.bar->value()));
    m_cycle.value->setText(SecondsText(m_cycle.bar->value()));
}

void TPowerDialog::accept()
{
    m_options.delay = m_saveOff->isChecked() ? 0 : int16_t(m_delay.bar->value());
    m_options.cycle = int16_t(m_cycle.bar->value());
    QDialog::accept();
}
