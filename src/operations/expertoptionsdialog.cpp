#include "expertoptionsdialog.h"

#include "dialogparts.h"
#include "expertmorviddialog.h"
#include "expertzelkandialog.h"
#include "ids.h"
#include "interaction.h"
#include "settingranges.h"
#include "valuetexts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QScrollBar>
#include <QSignalBlocker>

ExpertOptionsDialog::ExpertOptionsDialog(QWidget *parent, const ExpertDialogFields &fields,
                                         const std::string &caption, ExpertOptions &options)
    : QDialog(parent)
    , m_fields(fields)
    , m_options(options)
{
    namespace ex = ids::ctl::expert;
    QGridLayout *grid = BeginScrollDialog(this, caption, "Expert Options");

    const auto checkBox = [this](std::string_view text, int id) {
        auto *box = new QCheckBox(QString::fromLatin1(text.data(), qsizetype(text.size())), this);
        ui::SetControlId(box, id);
        return box;
    };

    // The bars first, then the check boxes: the order that Tab follows.
    const int levelRow = 0;
    const int delayRow = fields.levelRow ? 2 : 0;  // "Audio Squelch" has a row of its own
    const int freeRow = delayRow + 1;
    if (fields.levelRow)
        m_level = AddScrollRow(grid, levelRow, "Squelch &Level:", "1", "7", ex::LevelBar, ex::LevelText,
                               ranges::Level, 1, 1, QStringLiteral("0"));
    m_delay = AddScrollRow(grid, delayRow, "&Delay Time:", "0.1s", "9.9s", ex::DelayBar, ex::DelayText,
                           ranges::Delay, 1, 10, QStringLiteral("9.9s"));
    const std::string freeLabel(fields.freeLabel);
    m_free = AddScrollRow(grid, freeRow, freeLabel.c_str(), "1s", "99s", ex::FreeBar, ex::FreeText,
                          ranges::FreeTime, 1, 10, QStringLiteral("99s"));

    if (fields.levelRow) {
        m_levelOff = checkBox("Level &Off", ex::LevelOff);
        m_audioSquelch = checkBox("&Audio Squelch", ex::AudioSquelch);
        grid->addWidget(m_levelOff, levelRow, 5);
        grid->addWidget(m_audioSquelch, levelRow + 1, 5);
    }
    if (fields.delayChecks) {
        m_delayOff = checkBox("Dela&y Off", ex::DelayOff);
        m_delayHold = checkBox("Delay &Hold", ex::DelayHold);
        grid->addWidget(m_delayOff, delayRow, 5);
        grid->addWidget(m_delayHold, delayRow, 6);
    }
    m_freeOff = checkBox(fields.freeOffText, ex::FreeOff);
    grid->addWidget(m_freeOff, freeRow, 5);

    FinishScrollDialog(this, fields.dialogId);

    load();

    for (QScrollBar *bar : {m_level.bar, m_delay.bar, m_free.bar})
        if (bar)
            connect(bar, &QScrollBar::valueChanged, this, &ExpertOptionsDialog::showScrollTexts);
    if (m_levelOff)
        connect(m_levelOff, &QCheckBox::toggled, this, [this](bool checked) {
            m_level.bar->setEnabled(!checked);
            m_level.value->setText(checked ? QStringLiteral("0") : NumberText(m_level.bar->value()));
        });
    if (m_delayOff && m_delayHold) {
        connect(m_delayOff, &QCheckBox::toggled, this, [this](bool checked) {
            if (checked) {
                const QSignalBlocker quiet(m_delayHold);
                m_delayHold->setChecked(false);
            }
            m_delay.bar->setEnabled(!checked);
            m_delay.value->setText(checked ? QStringLiteral("0s") : TenthsText(m_delay.bar->value()));
        });
        connect(m_delayHold, &QCheckBox::toggled, this, [this](bool checked) {
            if (checked) {
                const QSignalBlocker quiet(m_delayOff);
                m_delayOff->setChecked(false);
            }
            m_delay.bar->setEnabled(!checked);
            m_delay.value->setText(checked ? QString() : TenthsText(m_delay.bar->value()));
        });
    }
    connect(m_freeOff, &QCheckBox::toggled, this, [this](bool checked) {
        m_free.bar->setEnabled(!checked);
        m_free.value->setText(checked ? QStringLiteral("0s") : SecondsText(m_free.bar->value()));
    });
}

void ExpertOptionsDialog::load()
{
    const ExpertOptions &o = m_options;
    if (m_level.bar) {
        m_levelOff->setChecked(o.level == 0);
        m_level.bar->setEnabled(o.level != 0);
        SetPosition(m_level.bar, o.level);
        m_audioSquelch->setChecked(o.audioSquelch == 1);
    }

    if (m_delayOff && m_delayHold) {
        const bool off = o.delay == 0;
        const bool hold = o.delay == DelayHold;
        m_delayOff->setChecked(off);
        m_delayHold->setChecked(hold);
        m_delay.bar->setEnabled(!off && !hold);
        SetPosition(m_delay.bar, off || hold ? 0 : o.delay);
    } else {
        // Without check boxes a delay that is off shows a disabled bar, and stays off on
        // OK; hold shows the longest delay.
        m_delay.bar->setEnabled(o.delay != 0);
        SetPosition(m_delay.bar, o.delay);
    }

    m_freeOff->setChecked(o.freeTime == 0);
    m_free.bar->setEnabled(o.freeTime != 0);
    SetPosition(m_free.bar, o.freeTime);

    showScrollTexts();
}

void ExpertOptionsDialog::showScrollTexts()
{
    if (m_level.bar)
        m_level.value->setText(NumberText(m_level.bar->value()));
    m_delay.value->setText(TenthsText(m_delay.bar->value()));
    m_free.value->setText(NumberText(m_free.bar->value()));
}

void ExpertOptionsDialog::accept()
{
    if (m_level.bar) {
        m_options.level = m_levelOff->isChecked() ? 0 : int16_t(m_level.bar->value());
        m_options.audioSquelch = m_audioSquelch->isChecked() ? 1 : 0;
    }
    if (m_delayOff && m_delayHold) {
        if (m_delayOff->isChecked())
            m_options.delay = 0;
        else if (m_delayHold->isChecked())
            m_options.delay = DelayHold;
        else
            m_options.delay = int16_t(m_delay.bar->value());
    } else {
        m_options.delay = m_delay.bar->isEnabled() ? int16_t(m_delay.bar->value()) : int16_t(0);
    }
    m_options.freeTime = m_freeOff->isChecked() ? 0 : int16_t(m_free.bar->value());
    QDialog::accept();
}

std::unique_ptr<ExpertOptionsDialog> MakeExpertDialog(QWidget *parent, const ReceiverProfile &profile,
                                                      const std::string &caption, ExpertOptions &options)
{
    switch (profile.expertDialog.dialogId) {
    case ids::dlg::ExpertZelkan: return std::make_unique<TExpertZELKANDialog>(parent, caption, options);
    case ids::dlg::ExpertMorvid: return std::make_unique<TExpertMORVIDDialog>(parent, caption, options);
    default: return std::make_unique<ExpertOptionsDialog>(parent, profile.expertDialog, caption, options);
    }
}
