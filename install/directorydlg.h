// Dialog 101: asks for the installation directory and keeps itself open until the text
// will do.
#pragma once

#include <QDialog>

#include <string>

class QLineEdit;

class TdirectoryDlg final : public QDialog {
    Q_OBJECT
public:
    TdirectoryDlg(QWidget *parent, const std::string &directory);

    std::string Directory() const;

    void accept() override;

private:
    QLineEdit *m_edit;
};
