#include "progressdialogs.h"

#include "canceldialog.h"
#include "noticedialog.h"
#include "windowfit.h"

#include <QScreen>

namespace {
constexpr int gap = 8;  // pixels between the two windows
}

ProgressDialogs::ProgressDialogs(QWidget *owner, Receiver &rx)
    : m_owner(owner)
    , m_rx(rx)
{
}

ProgressDialogs::~ProgressDialogs()
{
    closeCancel();
    closeNotice();
}

void ProgressDialogs::showCancel(const std::string &text)
{
    closeCancel();
    m_cancel = new TCancelDlg(m_owner, text, m_rx);
    m_cancel->Create();
}

void ProgressDialogs::closeCancel()
{
    delete m_cancel.data();
}

void ProgressDialogs::showNotice(const std::string &text)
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

void ProgressDialogs::closeNotice()
{
    delete m_notice.data();
}

void ProgressDialogs::showProgress(const std::string &text, int done, int total)
{
    if (m_cancel)
        m_cancel->setProgress(text, done, total);
}
