// The transfer logic's windows on screen: TCancelDlg for the abort window, TSimpleDlg
// for the notice, both owned by the window that runs the work.
#pragma once

#include "canceldialog.h"
#include "progresswindows.h"
#include "noticedialog.h"

#include <QPointer>

class QWidget;
class Receiver;

class ProgressDialogs final : public ProgressWindows
{
public:
    ProgressDialogs(QWidget *owner, Receiver &rx);
    ~ProgressDialogs() override;

    void showCancel(const std::string &text) override;
    void closeCancel() override;
    void showNotice(const std::string &text) override;
    void closeNotice() override;
    void showProgress(const std::string &text, int done, int total) override;

    TCancelDlg *cancelDialog() const { return m_cancel; }
    TSimpleDlg *noticeDialog() const { return m_notice; }

private:
    QWidget *m_owner;
    Receiver &m_rx;
    // Guarded: the owner's destruction takes its child windows with it.
    QPointer<TCancelDlg> m_cancel;
    QPointer<TSimpleDlg> m_notice;
};
