#include "inputdialog.h"

#include "dialogbuttons.h"
#include "ids.h"
#include "interaction.h"
#include "latin1text.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

QLineEdit *AddPromptedEdit(QDialog *dialog, const std::string &caption, const std::string &prompt, int maxLength,
                           int widthDigits)
{
    dialog->setWindowTitle(Latin1Text(caption));
    auto *layout = new QVBoxLayout(dialog);

    auto *label = new QLabel(Latin1Text(prompt), dialog);
    ui::SetControlId(label, ids::ctl::input::Prompt);
    layout->addWidget(label);

    auto *edit = new QLineEdit(dialog);
    ui::SetControlId(edit, ids::ctl::input::Edit);
    edit->setMaxLength(maxLength);
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QLatin1Char('0')) * widthDigits);
    label->setBuddy(edit);
    layout->addWidget(edit);
    return edit;
}

TInputDialog::TInputDialog(QWidget *parent, const std::string &caption, const std::string &prompt,
                           std::string &buffer, int bufferSize)
    : QDialog(parent)
    , m_buffer(buffer)
    , m_bufferSize(std::max(1, bufferSize))
{
    m_edit = AddPromptedEdit(this, caption, prompt, m_bufferSize - 1, 40);
    m_edit->setText(Latin1Text(std::string_view(buffer).substr(0, std::size_t(m_bufferSize - 1))));

    layout()->addWidget(DialogButtonRow(this, ids::dlg::Input, {"&OK", "&Cancel", "&Help"}));
}

void TInputDialog::accept()
{
    // Latin-1 uses one byte per character, so the limit holds in bytes too.
    m_buffer = m_edit->text().left(m_bufferSize - 1).toLatin1().toStdString();
    QDialog::accept();
}
