// One-line text input (dialog 32514): a prompt, an edit limited to the caller's
// buffer size minus one, OK, Cancel and Help.
#pragma once

#include <QDialog>

#include <string>

class QLineEdit;

// The body of a one-line input (dialog 32514): the caption, then in a column the prompt
// over an edit of at most maxLength characters and `widthDigits` digits wide, the two
// carrying the dialog's control ids. The buttons go below, into dialog->layout().
QLineEdit *AddPromptedEdit(QDialog *dialog, const std::string &caption, const std::string &prompt, int maxLength,
                           int widthDigits);

class TInputDialog final : public QDialog
{
    Q_OBJECT
public:
    // `buffer` is the caller's text; it is replaced only on OK, by at most
    // bufferSize - 1 characters. Run it with ui::RunModal.
    TInputDialog(QWidget *parent, const std::string &caption, const std::string &prompt,
                 std::string &buffer, int bufferSize);

    void accept() override;

private:
    std::string &m_buffer;
    int m_bufferSize;
    QLineEdit *m_edit = nullptr;
};
