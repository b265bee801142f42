/*
 * Asks for a directory in a single edit field and returns it in the local 8-bit encoding. The
 * caller's proposal is filled in and selected, so typing replaces it at once. OK leads to
 * accept(), which closes the dialog only when CheckDirectoryText finds no problem; Cancel skips
 * that check.
 */
#include "directorydlg.h"

#include "installdata.h"
#include "installids.h"
#include "interaction.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TdirectoryDlg::TdirectoryDlg(QWidget *parent, const std::string &directory)
    : QDialog(parent)
    , m_edit(new QLineEdit(this))
{
    setWindowTitle(QStringLiteral("Installation Directory"));

    auto *prompt = new QLabel(QStringLiteral("What directory do you want to install Kelvad QUORLIN into ?"), this);
    prompt->setAlignment(Qt::AlignCenter);

    // Set before the text, so a proposal that is too long is cut as well. The limit counts QString
    // characters, not the bytes that Directory() returns.
    m_edit->setMaxLength(static_cast<int>(inst::MaxDirectoryLength));
    m_edit->setText(QString::fromLocal8Bit(directory));
    m_edit->setMinimumWidth(m_edit->fontMetrics().averageCharWidth() * 60);
    inst::SetControlId(m_edit, instids::CtlDirectoryEdit);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    QPushButton *cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    inst::SetControlId(ok, instids::CtlOk);
    inst::SetControlId(cancel, instids::CtlCancel);
    buttons->setCenterButtons(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &TdirectoryDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TdirectoryDlg::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addWidget(m_edit);
    layout->addSpacing(4);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_edit->setFocus();
    m_edit->selectAll();
}

std::string TdirectoryDlg::Directory() const
{
    return m_edit->text().toLocal8Bit().toStdString();
}

// Overrides the virtual QDialog::accept, which the OK button reaches through the connection in the
// constructor. Returning without calling the base version keeps the dialog open with the typed
// text intact.
void TdirectoryDlg::accept()
{
    if (const auto problem = inst::CheckDirectoryText(Directory())) {
        inst::MessageBox(this, *problem, inst::CaptionInstall, inst::mbOk, inst::iconStop);
        m_edit->setFocus();
        return;
    }
    QDialog::accept();
}
