#include "searcheditdialog.h"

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
constexpr int FrequencyLimit = 11;
const char *const RangeCaption = "ERROR: Modify Bank";
} // namespace

TSchEditDialog::TSchEditDialog(QWidget *parent, const std::string &caption, SearchBankInfo &record, Receiver &rx)
    : QDialog(parent)
    , m_record(record)
    , m_rx(rx)
    , m_lower(editform::FrequencyEdit(this, ids::ctl::schedit::Lower, FrequencyLimit))
    , m_upper(editform::FrequencyEdit(this, ids::ctl::schedit::Upper, FrequencyLimit))
    , m_lists(this, ids::ctl::schedit::Step, ids::ctl::schedit::Mode)
{
    namespace c = ids::ctl::schedit;
    setWindowTitle(Latin1Text(caption));

    m_comment = editform::CommentEdit(this, c::Comment, int(BankCommentMax));
    m_autoMode = new QCheckBox(QStringLiteral("A&uto Mode"), this);
    m_attenuator = new QCheckBox(QStringLiteral("&Attenuator"), this);
    ui::SetControlId(m_autoMode, c::AutoMode);
    ui::SetControlId(m_attenuator, c::Attenuator);

    auto *form = new QGridLayout;
    editform::AddRow(form, 0, QStringLiteral("&Lower: Frequency"), m_lower, QStringLiteral("MHz"));
    editform::AddRow(form, 1, QStringLiteral("U&pper: Frequency"), m_upper, QStringLiteral("MHz"));
    editform::AddRow(form, 2, QStringLiteral("&Step Size:"), m_lists.step(), QStringLiteral("kHz"));
    editform::AddRow(form, 3, QStringLiteral("M&ode:"), m_lists.mode());
    editform::AddRow(form, 4, QStringLiteral("&Comment:"), m_comment);
    form->addWidget(m_autoMode, 5, 1, 1, 2);
    form->addWidget(m_attenuator, 6, 1, 1, 2);

    auto *buttons = editform::Buttons(this, ids::dlg::SchEdit);
    connect(m_autoMode, &QCheckBox::toggled, this, &TSchEditDialog::autoModeChanged);

    auto *layout = new QHBoxLayout(this);
    layout->addLayout(form, 1);
    layout->addSpacing(12);
    layout->addLayout(buttons);

    m_lower->setText(editform::FrequencyText(m_record.lowerHz));
    m_upper->setText(editform::FrequencyText(m_record.upperHz));
    m_lists.fill(m_rx, this);
    // A bank shows its step only when it has a mode: an automatic bank has neither.
    if (m_record.mode) {
        m_lists.showStep(m_record.stepHz.value_or(0));
        m_lists.showMode(ModeColumnOf(m_record.mode));
    }
    m_autoMode->setChecked(m_record.autoMode);
    m_attenuator->setChecked(m_record.attenuator);
    m_comment->setText(Latin1Text(m_record.comment.substr(0, BankCommentMax)));
    autoModeChanged();
}

TSchEditDialog::~TSchEditDialog() = default;

void TSchEditDialog::autoModeChanged()
{
    const bool manual = !m_autoMode->isChecked();
    m_lists.step()->setEnabled(manual);
    m_lists.mode()->setEnabled(manual);
}

bool TSchEditDialog::checkFrequencies()
{
    // Each edge is held against the model's limits only; lower above upper is accepted.
    return FrequencyAccepted(this, m_lower, "Lower frequency", m_rx.limits, RangeCaption)
        && FrequencyAccepted(this, m_upper, "Upper frequency", m_rx.limits, RangeCaption)
        && (m_autoMode->isChecked() || m_lists.stepAccepted(this, m_record.stepHz, RangeCaption));
}

void TSchEditDialog::readControls()
{
    m_record.lowerHz = editform::FrequencyHz(m_lower->text(), FrequencyLimit);
    m_record.upperHz = editform::FrequencyHz(m_upper->text(), FrequencyLimit);
    m_lists.read(m_record.stepHz, m_record.stepKept, m_record.mode);
    m_record.autoMode = m_autoMode->isChecked();
    m_record.attenuator = m_attenuator->isChecked();
    m_record.comment = editform::Bytes(m_comment->text()).substr(0, BankCommentMax);
}

void TSchEditDialog::accept()
{
    if (!checkFrequencies())
        return;
    readControls();
    QDialog::accept();
}
