// One line of text checked by a rule before OK closes (dialog 32514). With the password
// rule the field is masked and the text must be four decimal digits. The caller's
// buffer changes only on OK.
#pragma once

#include <QDialog>

#include <string>

class QLineEdit;

class TextInputDlg final : public QDialog
{
    Q_OBJECT
public:
    enum Rule { NoRule = 0, PasswordRule = 1 };

    TextInputDlg(QWidget *parent, int rule, const std::string &caption, const std::string &prompt,
                 std::string &value);
    ~TextInputDlg() override;

    void accept() override;
    void done(int result) override;

private:
    int m_rule;
    std::string &m_value;
    QLineEdit *m_edit = nullptr;
};
