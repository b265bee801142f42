#include "tunedialog.h"

#include "bandplan.h"
#include "dialogbuttons.h"
#include "ids.h"
#include "interaction.h"
#include "latin1text.h"
#include "receiver.h"
#include "tunechecks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Room for most services on one line; longer ones are cut, the tool tip has them whole.
constexpr int ServiceChars = 34;

} // namespace

tarvexTuneDlg::tarvexTuneDlg(QWidget *parent, TuneSettings &settings, const Receiver &rx)
    : QDialog(parent)
    , m_settings(settings)
    , m_rx(rx)
    , m_frequency(new QLineEdit(this))
    , m_service(new QLabel(this))
    , m_step(new QComboBox(this))
    , m_mode(new QComboBox(this))
    , m_attenuator(new QCheckBox(QStringLiteral("A&ttenuator"), this))
    , m_autoMode(new QCheckBox(QStringLiteral("A&uto Mode"), this))
{
    setWindowTitle(QStringLiteral("Tune"));
    ui::SetControlId(this, ids::dlg::Tune);
    ui::SetControlId(m_frequency, ids::ctl::tune::Frequency);
    ui::SetControlId(m_service, ids::ctl::tune::Service);
    ui::SetControlId(m_step, ids::ctl::tune::Step);
    ui::SetControlId(m_mode, ids::ctl::tune::Mode);
    ui::SetControlId(m_attenuator, ids::ctl::tune::Attenuator);
    ui::SetControlId(m_autoMode, ids::ctl::tune::AutoMode);

    m_frequency->setMaxLength(11);
    m_frequency->setText(Latin1Text(TuneFrequencyText(settings.frequencyHz).substr(0, 11)));
    m_frequency->setMinimumWidth(m_frequency->fontMetrics().horizontalAdvance(QStringLiteral("0000.000000")) + 16);
    m_service->setFixedWidth(m_service->fontMetrics().averageCharWidth() * ServiceChars);
    m_service->setForegroundRole(QPalette::PlaceholderText);
    showService();
    connect(m_frequency, &QLineEdit::textChanged, this, &tarvexTuneDlg::showService);

    const TuneLists lists = LoadTuneLists(rx.SettingsLines, rx.SectionName, settings);
    for (const std::string &error : lists.errors)
        ui::MessageBox(parent, error, InitialValuesCaption);
    for (const std::string &step : lists.steps)
        m_step->addItem(Latin1Text(step));
    for (const std::string &mode : lists.modes)
        m_mode->addItem(Latin1Text(mode));
    m_step->setCurrentIndex(-1);
    m_mode->setCurrentIndex(-1);
    if (lists.select) {
        if (lists.stepIndex < m_step->count())
            m_step->setCurrentIndex(lists.stepIndex);
        if (lists.modeIndex < m_mode->count())
            m_mode->setCurrentIndex(lists.modeIndex);
    }

    m_attenuator->setChecked(settings.attenuator);
    m_autoMode->setChecked(settings.autoMode);
    autoModeToggled(settings.autoMode);
    connect(m_autoMode, &QCheckBox::toggled, this, &tarvexTuneDlg::autoModeToggled);

    auto *form = new QFormLayout;
    auto *frequencyRow = new QHBoxLayout;
    frequencyRow->addWidget(m_frequency);
    frequencyRow->addWidget(m_service);
    form->addRow(QStringLiteral("&Frequency:"), frequencyRow);
    // A row that is a layout gets no buddy by itself: the access key reaches the edit.
    if (auto *label = qobject_cast<QLabel *>(form->labelForField(frequencyRow)))
        label->setBuddy(m_frequency);
    form->addRow(QStringLiteral("&Step Size:"), m_step);
    form->addRow(QStringLiteral("M&ode:"), m_mode);
    auto *checks = new QHBoxLayout;
    checks->addWidget(m_attenuator);
    checks->addWidget(m_autoMode);
    checks->addStretch();
    form->addRow(QString(), checks);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addSpacing(6);
    layout->addWidget(DialogButtonRow(this, ids::dlg::Tune));
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// The lists are disabled but keep their selection, so switching auto mode off again brings back
// the earlier choice. TuneLine leaves step and mode out while auto mode is on.
void tarvexTuneDlg::autoModeToggled(bool on)
{
    m_step->setEnabled(!on);
    m_mode->setEnabled(!on);
}

void tarvexTuneDlg::showService()
{
    // Runs on every change of the frequency text, also half typed or empty, and reads the region
    // from the settings lines again each time.
    const QString service = Latin1Text(
        ServiceOfText(m_frequency->text().toLatin1().toStdString(), RegionSetting(m_rx.SettingsLines)));
    m_service->setText(m_service->fontMetrics().elidedText(service, Qt::ElideRight, m_service->width()));
    m_service->setToolTip(service);
}

void tarvexTuneDlg::accept()
{
    const std::string typed = m_frequency->text().left(19).toLatin1().toStdString();
    if (const auto message = CheckTuneFrequency(typed, m_rx.limits)) {
        ui::MessageBox(this, *message, TuneErrorCaption, ui::mbOk, ui::iconStop);
        return;
    }
    // The field keeps eleven characters, as its text has always been taken.
    m_settings.frequencyHz = TuneFrequencyHz(typed.substr(0, 11));
    if (m_step->currentIndex() >= 0)
        m_settings.stepHz = TuneStepEntryHz(m_step->currentText().toLatin1().toStdString()).value_or(0);
    if (m_mode->currentIndex() >= 0)
        m_settings.mode = TuneModeEntryDigit(m_mode->currentText().toLatin1().toStdString());
    m_settings.attenuator = m_attenuator->isChecked();
    m_settings.autoMode = m_autoMode->isChecked();
    QDialog::accept();
}
