/*
 * Shows the delay and pause time on two scroll bars and writes them back on OK. A stored 0 means
 * off and has no bar position, so that state lives in the delay bar's enabled flag and in the
 * Pause Off box. The constructor loads the options before it connects signals; accept() reads the
 * widgets back into the caller's record, which must outlive the dialog.
 */
#include "expertmorviddialog.h"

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

TExpertMORVIDDialog::TExpertMORVIDDialog(QWidget *parent, const std::string &caption, ExpertOptions &options)
    : QDialog(parent)
    , m_options(options)
{
    namespace ex = ids::ctl::expert;
    setWindowTitle(caption.empty() ? QStringLiteral("Expert Options")
                                   : Latin1Text(caption));

    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    // The grid joins the layout before any row is added, because AddScrollRow takes the parent
    // widget from it.
    layout->addLayout(grid);
    grid->setColumnStretch(2, 1);
    grid->setHorizontalSpacing(8);

    const ScrollRow delay = AddScrollRow(grid, 0, "&Delay Time:", "0.1s", "9.9s", ex::DelayBar, ex::DelayText,
                                         ranges::Delay, 1, 10, QStringLiteral("9.9s"));
    const ScrollRow pause = AddScrollRow(grid, 1, "&Pause Time:", "1s", "99s", ex::FreeBar, ex::FreeText,
                                         ranges::FreeTime, 1, 10, QStringLiteral("99s"));
    m_delayBar = delay.bar;
    m_delayText = delay.value;
    m_pauseBar = pause.bar;
    m_pauseText = pause.value;
    m_pauseOff = new QCheckBox(QStringLiteral("Pause &Off"), this);
    ui::SetControlId(m_pauseOff, ex::FreeOff);
    grid->addWidget(m_pauseOff, 1, 5);

    layout->addSpacing(6);
    layout->addWidget(DialogButtonRow(this, ids::dlg::ExpertMorvid));
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // There is no check box for the delay: a delay that is off shows a disabled bar,
    // and stays off on OK.
    m_delayBar->setEnabled(options.delay != 0);
    // A delay of 0 is clamped to the bar's low end; accept() tells it from a real minimum by the
    // disabled bar.
    SetPosition(m_delayBar, options.delay);
    m_pauseOff->setChecked(options.freeTime == 0);
    m_pauseBar->setEnabled(options.freeTime != 0);
    SetPosition(m_pauseBar, options.freeTime);
    // Called directly because the bars are not connected yet and their earlier moves updated no
    // text.
    showScrollTexts();

    for (QScrollBar *bar : {m_delayBar, m_pauseBar})
        connect(bar, &QScrollBar::valueChanged, this, &TExpertMORVIDDialog::showScrollTexts);
    // Ticking the box leaves the bar where it is, so unticking brings the previous pause time
    // back.
    connect(m_pauseOff, &QCheckBox::toggled, this, [this](bool checked) {
        m_pauseBar->setEnabled(!checked);
        m_pauseText->setText(checked ? QStringLiteral("0s") : SecondsText(m_pauseBar->value()));
    });
}

void TExpertMORVIDDialog::showScrollTexts()
{
    m_delayText->setText(TenthsText(m_delayBar->value()));
    m_pauseText->setText(NumberText(m_pauseBar->value()));
}

void TExpertMORVIDDialog::accept()
{
    // With the bar disabled the stored delay is 0 again, whatever position the bar shows.
    m_options.delay = m_delayBar->isEnabled() ? int16_t(m_delayBar->value()) : int16_t(0);
    // The box decides, not the bar: at position 20 with Pause Off ticked, 0 is stored.
    m_options.freeTime = m_pauseOff->isChecked() ? 0 : int16_t(m_pauseBar->value());
    QDialog::accept();
}
