#include "textinputdialog.h"

#include "dialogparts.h"
#include "ids.h"
#include "inputdialog.h"
#include "interaction.h"
#include "latin1text.h"
#include "settingscommands.h"

#include <QLineEdit>
#include <QLayout>

namespace {

constexpr int EditLimit = 255;

// Overwrites the characters of a QString before it is released.
void wipe(QString &text)
{
    text.fill(QChar(0));
    text.clear();
}

void wipe(QByteArray &bytes)
{
    bytes.fill('\0');
    bytes.clear();
}

} // namespace

TextInputDlg::TextInputDlg(QWidget *parent, int rule, const std::string &caption, const std::string &prompt,
                           std::string &value)
    : QDialog(parent)
    , m_rule(rule)
    , m_value(value)
{
    m_edit = AddPromptedEdit(this, caption, prompt, EditLimit, 30);
    if (rule == PasswordRule)
        m_edit->setEchoMode(QLineEdit::Password);
    QString initial = Latin1Text(std::string_view(value).substr(0, EditLimit));
    m_edit->setText(initial);
    wipe(initial);

    const int help = rule == PasswordRule ? ids::help::Password : ids::dlg::Input;
    layout()->addWidget(DialogButtonRow(this, help, {"&OK", "&Cancel", "&Help"}));
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

TextInputDlg::~TextInputDlg()
{
    m_edit->setText(QString());
}

void TextInputDlg::accept()
{
    QString typed = m_edit->text();
    QByteArray bytes = typed.toLatin1();
    wipe(typed);
    std::string text(bytes.constData(), std::size_t(bytes.size()));
    wipe(bytes);

    if (m_rule == PasswordRule && !PasswordValid(text)) {
        WipeSecret(text);
        ui::MessageBox(this, "Invalid - type 4 digits\n 0000 - 9999", "ERROR: Password");
        return;
    }
    if (m_rule == PasswordRule)
        WipeSecret(m_value);
    m_value = text;
    WipeSecret(text);
    QDialog::accept();
}

void TextInputDlg::done(int result)
{
    // The field holds a copy of the text for no longer than the dialog is open. setText
    // also drops the edit history, which clear() would fill with the characters.
    if (m_rule == PasswordRule)
        m_edit->setText(QString());
    QDialog::done(result);
}
