/*
 * Builds a one-field dialog on a record owned by the caller and writes the typed frequency back on
 * OK. The constructor fills the field from the record without the surrounding blanks; accept reads
 * it, tests it against the limits of the receiver's model and changes the record only when it
 * passes. The record and the receiver are held by reference, so both must outlive the dialog.
 */
#include "passeditdialog.h"

#include "channeledit.h"
#include "editformparts.h"
#include "ids.h"
#include "interaction.h"
#include "latin1text.h"
#include "receiver.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>

namespace {
constexpr int FrequencyLimit = 11;
constexpr std::size_t FieldRead = 19;
const char *const RangeCaption = "ERROR: Modify Channel";
} // namespace

TPassEditDialog::TPassEditDialog(QWidget *parent, const std::string &title, PassRecord &record, const Receiver &rx)
    : QDialog(parent)
    , m_record(record)
    , m_rx(rx)
{
    setWindowTitle(Latin1Text(title.empty() ? std::string("Pass Frequency") : title));
    m_frequency = editform::FrequencyEdit(this, ids::ctl::passedit::Frequency, FrequencyLimit);
    auto *form = new QGridLayout;
    editform::AddRow(form, 0, QStringLiteral("&Frequency:"), m_frequency, QStringLiteral("MHz"));
    form->setRowStretch(1, 1);

    auto *buttons = editform::Buttons(this, ids::dlg::PassEdit);

    auto *layout = new QHBoxLayout(this);
    layout->addLayout(form, 1);
    layout->addSpacing(12);
    layout->addLayout(buttons);

    m_frequency->setText(Latin1Text(editform::Trimmed(m_record.frequency)));
}

void TPassEditDialog::accept()
{
    const std::string text = editform::Bytes(m_frequency->text()).substr(0, FieldRead);
    const ModelLimits limits = FormatOf(m_rx).limits;
    if (!FrequencyInRange(text, limits)) {
        // Returning without QDialog::accept keeps the dialog open, with the text as typed and the
        // record untouched.
        ui::MessageBox(this, RangeMessage("Frequency", limits), RangeCaption, ui::mbOk, ui::iconStop);
        m_frequency->setFocus();
        return;
    }
    m_record.frequency = text.substr(0, FrequencyLimit);
    QDialog::accept();
}
