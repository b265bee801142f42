// The transfer logic's windows on screen: TCancelDlg for the abort window, TSimpleDlg
// for the notice, both owned by the window that runs the work.
#pragma once

#include "canceldlg.h"
#include "progresswindows.h"
#include "simpledlg.h"

#include <QPointer>

class QWidget;
class Receiver;

class TProgressDialogs final : public ProgressWindows
{
public:
    TProgressDialogs(QWidget *owner, Receiver &rx);
    ~TProgressDialogs() override;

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
