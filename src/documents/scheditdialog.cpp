#include "scheditdialog.h"

#include "channeledit.h"
#include "editformparts.h"
#include "ids.h"
#include "interaction.h"
#include "latin1text.h"
#include "receiver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace {
// Characters, used both for the edit fields and for the cut when their text is stored.
constexpr int FrequencyLimit = 11;
const char *const RangeCaption = "ERROR: Modify Bank";
} // namespace

TSchEditDialog::TSchEditDialog(QWidget *parent, const std::string &caption, SearchBankInfo &record, Receiver &rx)
    : QDialog(parent)
    , m_record(record)
    , m_rx(rx)
{
    namespace c = ids::ctl::schedit;
    setWindowTitle(Latin1Text(caption));

    m_lower = editform::FrequencyEdit(this, c::Lower, FrequencyLimit);
    m_upper = editform::FrequencyEdit(this, c::Upper, FrequencyLimit);
    m_step = editform::List(this, c::Step);
    m_mode = editform::List(this, c::Mode);
    m_comment = editform::CommentEdit(this, c::Comment, int(BankCommentMax));
    m_autoMode = new QCheckBox(QStringLiteral("A&uto Mode"), this);
    m_attenuator = new QCheckBox(QStringLiteral("&Attenuator"), this);
    ui::SetControlId(m_autoMode, c::AutoMode);
    ui::SetControlId(m_attenuator, c::Attenuator);

    auto *form = new QGridLayout;
    editform::AddRow(form, 0, QStringLiteral("&Lower: Frequency"), m_lower, QStringLiteral("MHz"));
    editform::AddRow(form, 1, QStringLiteral("U&pper: Frequency"), m_upper, QStringLiteral("MHz"));
    editform::AddRow(form, 2, QStringLiteral("&Step Size:"), m_step, QStringLiteral("kHz"));
    editform::AddRow(form, 3, QStringLiteral("M&ode:"), m_mode);
    editform::AddRow(form, 4, QStringLiteral("&Comment:"), m_comment);
    form->addWidget(m_autoMode, 5, 1, 1, 2);
    form->addWidget(m_attenuator, 6, 1, 1, 2);

    auto *buttons = editform::Buttons(this, ids::dlg::SchEdit);
    connect(m_autoMode, &QCheckBox::toggled, this, &TSchEditDialog::autoModeChanged);

    auto *layout = new QHBoxLayout(this);
    layout->addLayout(form, 1);
    layout->addSpacing(12);
    layout->addLayout(buttons);

    m_lower->setText(Latin1Text(editform::Trimmed(m_record.lower)));
    m_upper->setText(Latin1Text(editform::Trimmed(m_record.upper)));
    m_steps = SettingsList(m_rx.SettingsLines, m_rx.SectionName, "nosteps", "step", this);
    for (const std::string &entry : m_steps)
        m_step->addItem(Latin1Text(entry));
    // A bank shows its step only when it has a mode: an automatic bank has neither.
    m_step->setCurrentIndex(!m_record.mode.empty() && !m_steps.empty() ? MatchStep(m_steps, m_record.stepHz.value_or(0)) : -1);
    m_autoMode->setChecked(m_record.autoMode);
    m_modes = SettingsList(m_rx.SettingsLines, m_rx.SectionName, "nomodes", "mode", this);
    for (const std::string &entry : m_modes)
        m_mode->addItem(Latin1Text(entry));
    m_mode->setCurrentIndex(!m_record.mode.empty() && !m_modes.empty() ? MatchMode(m_modes, m_record.mode) : -1);
    m_attenuator->setChecked(m_record.attenuator);
    m_comment->setText(Latin1Text(m_record.comment.substr(0, BankCommentMax)));
    autoModeChanged();
}

TSchEditDialog::~TSchEditDialog() = default;

void TSchEditDialog::autoModeChanged()
{
    // Disabling a list keeps its selection, so switching Auto Mode on and off again brings back
    // the earlier choice.
    const bool manual = !m_autoMode->isChecked();
    m_step->setEnabled(manual);
    m_mode->setEnabled(manual);
}

bool TSchEditDialog::checkFrequencies()
{
    // Each edge is held against the model's limits only; lower above upper is accepted.
    if (!FrequencyInRange(editform::Bytes(m_lower->text()), m_rx.limits)) {
        ui::MessageBox(this, RangeMessage("Lower frequency", m_rx.limits), RangeCaption, ui::mbOk, ui::iconStop);
        m_lower->setFocus();
        return false;
    }
    if (!FrequencyInRange(editform::Bytes(m_upper->text()), m_rx.limits)) {
        ui::MessageBox(this, RangeMessage("Upper frequency", m_rx.limits), RangeCaption, ui::mbOk, ui::iconStop);
        m_upper->setFocus();
        return false;
    }
    const int step = m_step->currentIndex();
    const std::optional<int64_t> stepHz = step >= 0 ? StepEntryHz(m_steps[std::size_t(step)]) : m_record.stepHz;
    if (!m_autoMode->isChecked() && !StepAccepted(stepHz)) {
        ui::MessageBox(this, StepMessage(), RangeCaption, ui::mbOk, ui::iconStop);
        m_step->setFocus();
        return false;
    }
    return true;
}

void TSchEditDialog::readControls()
{
    m_record.lower = editform::Bytes(m_lower->text()).substr(0, FrequencyLimit);
    m_record.upper = editform::Bytes(m_upper->text()).substr(0, FrequencyLimit);
    if (const int step = m_step->currentIndex(); step >= 0) {
        m_record.stepHz = StepEntryHz(m_steps[std::size_t(step)]);
        m_record.stepKept = false;
    }
    m_record.autoMode = m_autoMode->isChecked();
    if (const int mode = m_mode->currentIndex(); mode >= 0)
        m_record.mode = m_modes[std::size_t(mode)];
    m_record.attenuator = m_attenuator->isChecked();
    m_record.comment = editform::Bytes(m_comment->text()).substr(0, BankCommentMax);
}

void TSchEditDialog::accept()
{
    if (!checkFrequencies())
        return;
    readControls();
    // Comes last, because it ends the modal run with an accepted result and the caller then uses
    // the record.
    QDialog::accept();
}
