#include "chirpreport.h"

#include "ids.h"
#include "interaction.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

ChirpReport::ChirpReport(QWidget *parent, const std::string &summary, const std::string &details, bool canWrite)
    : QDialog(parent)
    , m_summary(QString::fromStdString(summary))
    , m_canWrite(canWrite)
{
    setWindowTitle(QStringLiteral("Import CHIRP CSV"));
    auto *layout = new QVBoxLayout(this);
    m_label = new QLabel(m_summary, this);
    m_label->setWordWrap(true);
    layout->addWidget(m_label);
    m_empty = new QRadioButton(QStringLiteral("Into the document's empty channels"), this);
    m_locations = new QRadioButton(QStringLiteral("At the file's Locations, replacing what is there"), this);
    ui::SetControlId(m_empty, ids::ctl::chirp::IntoEmpty);
    ui::SetControlId(m_locations, ids::ctl::chirp::AtLocations);
    m_empty->setChecked(true);
    m_empty->hide();
    m_locations->hide();
    layout->addWidget(m_empty);
    layout->addWidget(m_locations);
    connect(m_empty, &QRadioButton::toggled, this, &ChirpReport::showSummary);
    if (!details.empty()) {
        m_details = new QPlainTextEdit(this);
        m_details->setReadOnly(true);
        m_details->setLineWrapMode(QPlainTextEdit::NoWrap);
        QFont font(QStringLiteral("DejaVu Sans Mono"));
        font.setStyleHint(QFont::TypeWriter);
        if (!QFontDatabase::hasFamily(font.family()))
            font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        m_details->setFont(font);
        m_details->setPlainText(QString::fromStdString(details));
        m_details->setMinimumSize(560, 200);
        layout->addWidget(m_details, 1);
    }
    auto *buttons = new QDialogButtonBox(canWrite ? QDialogButtonBox::Ok | QDialogButtonBox::Cancel
                                                  : QDialogButtonBox::Close,
                                         this);
    if (canWrite) {
        ui::SetControlId(buttons->button(QDialogButtonBox::Ok), ids::ctl::Ok);
        ui::SetControlId(buttons->button(QDialogButtonBox::Cancel), ids::ctl::Cancel);
        // Writing is the step that changes the document: not the default for Return.
        buttons->button(QDialogButtonBox::Cancel)->setDefault(true);
    } else {
        ui::SetControlId(buttons->button(QDialogButtonBox::Close), ids::ctl::Cancel);
    }
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void ChirpReport::offerPlacements(const std::string &intoEmpty, const std::string &atLocations)
{
    m_intoEmpty = QString::fromStdString(intoEmpty);
    m_atLocations = QString::fromStdString(atLocations);
    m_empty->show();
    m_locations->show();
    showSummary();
}

bool ChirpReport::intoEmptyChannels() const
{
    return m_empty->isChecked();
}

void ChirpReport::showSummary()
{
    if (m_intoEmpty.isEmpty())
        return;
    m_summary = m_empty->isChecked() ? m_intoEmpty : m_atLocations;
    m_label->setText(m_summary);
}

QString ChirpReport::summary() const
{
    return m_summary;
}

QString ChirpReport::details() const
{
    return m_details ? m_details->toPlainText() : QString();
}
