/*
 * Asks for one line of text and writes it back to the caller's string in accept, so Cancel leaves
 * that string as it was. The dialog keeps a reference, so the string must outlive it.
 */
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

TInputDialog::TInputDialog(QWidget *parent, const std::string &caption, const std::string &prompt,
                           std::string &buffer, int bufferSize)
    : QDialog(parent)
    , m_buffer(buffer)
    , m_bufferSize(std::max(1, bufferSize))
{
    setWindowTitle(Latin1Text(caption));
    auto *layout = new QVBoxLayout(this);

    auto *label = new QLabel(Latin1Text(prompt), this);
    ui::SetControlId(label, ids::ctl::input::Prompt);
    layout->addWidget(label);

    m_edit = new QLineEdit(this);
    ui::SetControlId(m_edit, ids::ctl::input::Edit);
    // With a bufferSize of 80 the edit takes 79 characters. The lower bound of 1 on m_bufferSize
    // keeps this limit from going negative.
    m_edit->setMaxLength(m_bufferSize - 1);
    m_edit->setText(Latin1Text(std::string_view(buffer).substr(0, std::size_t(m_bufferSize - 1))));
    m_edit->setMinimumWidth(m_edit->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 40);
    label->setBuddy(m_edit);
    layout->addWidget(m_edit);

    layout->addWidget(DialogButtonRow(this, ids::dlg::Input, {"&OK", "&Cancel", "&Help"}));
}

void TInputDialog::accept()
{
    // Latin-1 uses one byte per character, so the limit holds in bytes too.
    m_buffer = m_edit->text().left(m_bufferSize - 1).toLatin1().toStdString();
    QDialog::accept();
}
