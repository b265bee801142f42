#include "progressdialogs.h"

#include "canceldlg.h"
#include "simpledlg.h"

TProgressDialogs::TProgressDialogs(QWidget *owner, Receiver &rx)
    : m_owner(owner)
    , m_rx(rx)
{
}

TProgressDialogs::~TProgressDialogs()
{
    closeCancel();
    closeNotice();
}

void TProgressDialogs::showCancel(const std::string &text)
{
    closeCancel();
    m_cancel = new TCancelDlg(m_owner, text, m_rx);
    m_cancel->Create();
}

void TProgressDialogs::closeCancel()
{
    delete m_cancel.data();
}

void TProgressDialogs::showNotice(const std::string &text)
{
    closeNotice();
    m_notice = new TSimpleDlg(m_owner, text);
    m_notice->Create();
}

void TProgressDialogs::closeNotice()
{
    delete m_notice.data();
}
