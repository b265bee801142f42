// A notice shown while something runs that cannot be cancelled (dialog 21000): one line
// of text in a bordered window without caption or buttons. Modeless; its owner creates
// it before the work and destroys it afterwards.
#pragma once

#include <QDialog>

#include <string>

class TSimpleDlg final : public QDialog
{
    Q_OBJECT
public:
    TSimpleDlg(QWidget *parent, const std::string &text);

    // Shows the window at once and lets it paint before the work starts.
    void Create();
    const std::string &text() const { return m_text; }

    void reject() override {}  // the user can neither close nor cancel it

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    std::string m_text;  // at most 79 characters
};
