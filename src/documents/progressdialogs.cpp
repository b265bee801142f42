#include "progressdialogs.h"

#include "canceldlg.h"
#include "simpledlg.h"
#include "windowfit.h"

#include <QScreen>

namespace {
constexpr int gap = 8;  // pixels between the two windows
}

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
    // Both would be centred over the owner: the notice goes below the abort window (or
    // above it at the foot of the screen), so that its text, bar and Cancel stay in
    // sight and in reach.
    if (m_cancel && m_cancel->isVisible()) {
        m_notice->adjustSize();
        const QRect abort = OuterFrame(m_cancel);
        const QScreen *screen = m_cancel->screen();
        const QRect available = screen ? screen->availableGeometry() : QRect();
        QRect notice(QPoint(abort.center().x() - m_notice->width() / 2, abort.bottom() + 1 + gap), m_notice->size());
        if (!available.isEmpty() && notice.bottom() > available.bottom())
            notice.moveBottom(abort.top() - 1 - gap);
        m_notice->move(FitInside(notice, available).topLeft());
    }
    m_notice->Create();
}

void TProgressDialogs::closeNotice()
{
    delete m_notice.data();
}

void TProgressDialogs::showProgress(const std::string &text, int done, int total)
{
    if (m_cancel)
        m_cancel->setProgress(text, done, total);
}
