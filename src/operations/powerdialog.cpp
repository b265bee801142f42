/*
 * Loads the caller's power save times into two scroll bars and a check box, keeps the second
 * labels in step with the bars, and writes the times back in accept(). The record is held by
 * reference, so it must outlive the dialog; leaving without accept() changes nothing in it.
 */
#include "powerdialog.h"

#include "dialogparts.h"
#include "ids.h"
#include "interaction.h"
#include "latin1text.h"
#include "settingranges.h"
#include "valuetexts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>

TPowerDialog::TPowerDialog(QWidget *parent, const std::string &caption, PowerSaveOptions &options)
    : QDialog(parent)
    , m_options(options)
{
    using namespace ids::ctl::power;
    setWindowTitle(caption.empty() ? QStringLiteral("Power Save Options")
                                   : Latin1Text(caption));
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    layout->addLayout(grid);
    grid->setColumnStretch(2, 1);
    grid->setHorizontalSpacing(8);
    // The bar stops at 90 although its label reads 99s: the receiver's range.
    const ScrollRow delay = AddScrollRow(grid, 0, "&Delay:", "1", "99s", DelayBar, DelayText, ranges::PowerDelay, 1,
                                         10, QStringLiteral("99s"));
    const ScrollRow cycle = AddScrollRow(grid, 1, "&Cycle:", "1", "9s", CycleBar, CycleText, ranges::PowerCycle, 1,
                                         1, QStringLiteral("99s"));
    m_delayBar = delay.bar;
    m_delayText = delay.value;
    m_cycleBar = cycle.bar;
    m_cycleText = cycle.value;
    m_saveOff = new QCheckBox(QStringLiteral("&Save off"), this);
    ui::SetControlId(m_saveOff, SaveOff);
    grid->addWidget(m_saveOff, 0, 5);

    layout->addSpacing(6);
    layout->addWidget(DialogButtonRow(this, ids::dlg::Power));
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // A delay of 0 is not a bar position but the off state, so it ticks the box and greys the bar.
    m_saveOff->setChecked(options.delay == 0);
    m_delayBar->setEnabled(options.delay != 0);
    SetPosition(m_delayBar, options.delay);
    SetPosition(m_cycleBar, options.cycle);
    // The bars are connected only below, so the labels need this first fill by hand.
    showScrollTexts();

    for (QScrollBar *bar : {m_delayBar, m_cycleBar})
        connect(bar, &QScrollBar::valueChanged, this, &TPowerDialog::showScrollTexts);
    // Ticking changes the label but not the bar, so unticking brings the old choice back: at 30
    // the label goes to "1s" and then returns to the text for 30.
    connect(m_saveOff, &QCheckBox::toggled, this, [this](bool checked) {
        m_delayBar->setEnabled(!checked);
        m_delayText->setText(checked ? QStringLiteral("1s") : SecondsText(m_delayBar->value()));
    });
}

void TPowerDialog::showScrollTexts()
{
    m_delayText->setText(SecondsText(m_delayBar->value()));
    m_cycleText->setText(SecondsText(m_cycleBar->value()));
}

void TPowerDialog::accept()
{
    // The box wins over the bar: ticked with the bar at 30, the delay stored is 0.
    m_options.delay = m_saveOff->isChecked() ? 0 : int16_t(m_delayBar->value());
    m_options.cycle = int16_t(m_cycleBar->value());
    QDialog::accept();
}
