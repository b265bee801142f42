/*
 * Edits squelch level, audio squelch, delay and free time, with check boxes for the states a bar
 * cannot express. load() sets the widgets from the caller's record before the signals are
 * connected; from then on the handlers keep bars, boxes and texts in step, and accept() turns the
 * result back into option values. Delay Off and Delay Hold exclude each other, and accept() relies
 * on a bar's value only when no box overrides it. The record is held by reference and must outlive
 * the dialog.
 */
#include "expertzelkandialog.h"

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
#include <QSignalBlocker>
#include <QVBoxLayout>

TExpertZELKANDialog::TExpertZELKANDialog(QWidget *parent, const std::string &caption, ExpertOptions &options)
    : QDialog(parent)
    , m_options(options)
{
    namespace ex = ids::ctl::expert;
    setWindowTitle(caption.empty() ? QStringLiteral("Expert Options")
                                   : Latin1Text(caption));

    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    // Must precede the AddScrollRow calls, which get their parent widget through the grid.
    layout->addLayout(grid);
    grid->setColumnStretch(2, 1);
    grid->setHorizontalSpacing(8);

    const ScrollRow level = AddScrollRow(grid, 0, "Squelch &Level:", "1", "7", ex::LevelBar, ex::LevelText,
                                         ranges::Level, 1, 1, QStringLiteral("0"));
    // Grid row 1 is left out here because it holds the audio squelch box, which has no bar.
    const ScrollRow delay = AddScrollRow(grid, 2, "&Delay Time:", "0.1s", "9.9s", ex::DelayBar, ex::DelayText,
                                         ranges::Delay, 1, 10, QStringLiteral("9.9s"));
    const ScrollRow free = AddScrollRow(grid, 3, "&Free Time:", "1s", "99s", ex::FreeBar, ex::FreeText,
                                        ranges::FreeTime, 1, 10, QStringLiteral("99s"));
    m_levelBar = level.bar;
    m_levelText = level.value;
    m_delayBar = delay.bar;
    m_delayText = delay.value;
    m_freeBar = free.bar;
    m_freeText = free.value;

    const auto checkBox = [this](const char *text, int id) {
        auto *box = new QCheckBox(QString::fromLatin1(text), this);
        ui::SetControlId(box, id);
        return box;
    };
    m_levelOff = checkBox("Level &Off", ex::LevelOff);
    m_audioSquelch = checkBox("&Audio Squelch", ex::AudioSquelch);
    m_delayOff = checkBox("Dela&y Off", ex::DelayOff);
    // ex::DelayHold is a control id; the DelayHold used in load() and accept() is the option value
    // 255.
    m_delayHold = checkBox("Delay &Hold", ex::DelayHold);
    m_freeOff = checkBox("Free &Time Off", ex::FreeOff);
    grid->addWidget(m_levelOff, 0, 5);
    grid->addWidget(m_audioSquelch, 1, 5);
    grid->addWidget(m_delayOff, 2, 5);
    grid->addWidget(m_delayHold, 2, 6);
    grid->addWidget(m_freeOff, 3, 5);

    layout->addSpacing(6);
    layout->addWidget(DialogButtonRow(this, ids::dlg::ExpertZelkan));
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Runs before the connections below, so setting the boxes does not start their handlers while
    // the other widgets are still half loaded.
    load();

    for (QScrollBar *bar : {m_levelBar, m_delayBar, m_freeBar})
        connect(bar, &QScrollBar::valueChanged, this, &TExpertZELKANDialog::showScrollTexts);
    // The bar keeps its position while disabled, so unticking restores the earlier level.
    connect(m_levelOff, &QCheckBox::toggled, this, [this](bool checked) {
        m_levelBar->setEnabled(!checked);
        m_levelText->setText(checked ? QStringLiteral("0") : NumberText(m_levelBar->value()));
    });
    connect(m_delayOff, &QCheckBox::toggled, this, [this](bool checked) {
        if (checked) {
            // Without the blocker, clearing Hold would run its handler, which enables the bar and
            // shows a time. Ticking Off while Hold is on thus gives a single result: Hold cleared,
            // bar disabled, text "0s".
            const QSignalBlocker quiet(m_delayHold);
            m_delayHold->setChecked(false);
        }
        // Unticking can enable the bar without looking at Hold, since Hold was cleared when Off
        // was ticked.
        m_delayBar->setEnabled(!checked);
        m_delayText->setText(checked ? QStringLiteral("0s") : TenthsText(m_delayBar->value()));
    });
    connect(m_delayHold, &QCheckBox::toggled, this, [this](bool checked) {
        if (checked) {
            // The mirror case: Off is cleared silently, so its handler does not enable the bar
            // again behind Hold.
            const QSignalBlocker quiet(m_delayOff);
            m_delayOff->setChecked(false);
        }
        m_delayBar->setEnabled(!checked);
        // Hold has no duration, so the value text is left empty.
        m_delayText->setText(checked ? QString() : TenthsText(m_delayBar->value()));
    });
    connect(m_freeOff, &QCheckBox::toggled, this, [this](bool checked) {
        m_freeBar->setEnabled(!checked);
        m_freeText->setText(checked ? QStringLiteral("0s") : SecondsText(m_freeBar->value()));
    });
}

void TExpertZELKANDialog::load()
{
    const ExpertOptions &o = m_options;
    m_levelOff->setChecked(o.level == 0);
    m_levelBar->setEnabled(o.level != 0);
    SetPosition(m_levelBar, o.level);

    // Any stored value other than 1 shows as unchecked and is saved as 0 on OK.
    m_audioSquelch->setChecked(o.audioSquelch == 1);

    const bool off = o.delay == 0;
    const bool hold = o.delay == DelayHold;
    m_delayOff->setChecked(off);
    m_delayHold->setChecked(hold);
    m_delayBar->setEnabled(!off && !hold);
    // Hold is 255 and would be clamped to the high end of the bar; passing 0 puts it at the low
    // end for both special states. A delay of 25 goes through unchanged and stands for 2.5
    // seconds.
    SetPosition(m_delayBar, off || hold ? 0 : o.delay);

    m_freeOff->setChecked(o.freeTime == 0);
    m_freeBar->setEnabled(o.freeTime != 0);
    SetPosition(m_freeBar, o.freeTime);

    // Needed because no signal is connected at this point to fill the texts.
    showScrollTexts();
}

void TExpertZELKANDialog::showScrollTexts()
{
    m_levelText->setText(NumberText(m_levelBar->value()));
    m_delayText->setText(TenthsText(m_delayBar->value()));
    m_freeText->setText(NumberText(m_freeBar->value()));
}

void TExpertZELKANDialog::accept()
{
    // The box overrides the bar: with the bar at 4 and Level Off ticked, 0 is stored.
    m_options.level = m_levelOff->isChecked() ? 0 : int16_t(m_levelBar->value());
    m_options.audioSquelch = m_audioSquelch->isChecked() ? 1 : 0;
    // The two boxes are asked before the bar, whose position means nothing while either is ticked.
    // At most one of them is, so the order between them does not matter.
    if (m_delayOff->isChecked())
        m_options.delay = 0;
    else if (m_delayHold->isChecked())
        m_options.delay = DelayHold;
    else
        m_options.delay = int16_t(m_delayBar->value());
    m_options.freeTime = m_freeOff->isChecked() ? 0 : int16_t(m_freeBar->value());
    QDialog::accept();
}
