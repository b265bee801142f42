#include "canceldialog.h"

#include "ids.h"
#include "interaction.h"
#include "latin1text.h"
#include "receiver.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>

namespace {
constexpr std::size_t TextMax = 79;

// The progress line changes with every report. A plain label lays out its text and
// asks its parent's layout again each time; this one keeps its size and draws the
// text in it, so a report costs one small paint.
class ProgressLine final : public QLabel
{
public:
    using QLabel::QLabel;
    QSize sizeHint() const override { return minimumSize(); }
    QSize minimumSizeHint() const override { return minimumSize(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(QPen(palette().brush(foregroundRole()), painter.pen().widthF()));
        painter.drawText(contentsRect(), int(alignment()) | Qt::TextForceLeftToRight, text());
    }
};
} // namespace

TCancelDlg::TCancelDlg(QWidget *parent, const std::string &text, Receiver &rx)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_text(text.substr(0, TextMax))
    , m_rx(rx)
{
    setModal(false);
    setWindowTitle(QStringLiteral("Abort"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 12);
    layout->setSpacing(14);
    auto *label = new QLabel(Latin1Text(m_text), this);
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 36);
    ui::SetControlId(label, ids::ctl::cancel::Text);
    layout->addWidget(label);

    // Hidden until the work reports how far it is.
    m_progressText = new ProgressLine(this);
    m_progressText->setTextFormat(Qt::PlainText);
    m_progressText->setAlignment(Qt::AlignCenter);
    ui::SetControlId(m_progressText, ids::ctl::cancel::Progress);
    m_progressBar = new QProgressBar(this);
    m_progressBar->setTextVisible(false);
    // Their room is kept from the start: a window that grew at the first report would
    // reach under whatever was placed below it.
    const QFontMetrics metrics = m_progressText->fontMetrics();
    m_progressText->setMinimumHeight(metrics.height());
    m_progressMinWidth = metrics.horizontalAdvance(QLatin1Char('x')) * 36;
    int narrowest = metrics.horizontalAdvance(QLatin1Char('0'));
    int widest = narrowest;
    for (char digit = '1'; digit <= '9'; ++digit) {
        narrowest = std::min(narrowest, metrics.horizontalAdvance(QLatin1Char(digit)));
        widest = std::max(widest, metrics.horizontalAdvance(QLatin1Char(digit)));
    }
    m_digitSpread = widest - narrowest;
    for (QWidget *part : {static_cast<QWidget *>(m_progressText), static_cast<QWidget *>(m_progressBar)}) {
        QSizePolicy policy = part->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        part->setSizePolicy(policy);
        part->hide();
    }
    layout->addWidget(m_progressText, 0, Qt::AlignHCenter);
    layout->addWidget(m_progressBar);

    auto *buttons = new QDialogButtonBox(this);
    auto *cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    auto *help = buttons->addButton(QStringLiteral("Help"), QDialogButtonBox::HelpRole);
    ui::SetControlId(cancel, ids::ctl::Cancel);
    ui::SetControlId(help, ids::ctl::Help);
    buttons->setCenterButtons(true);
    connect(cancel, &QPushButton::clicked, this, [this] { m_rx.operation().requestAbort(); });
    connect(help, &QPushButton::clicked, this, [this] { ui::OpenHelp(this, ids::dlg::Cancel); });
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_progressLater.setSingleShot(true);
    connect(&m_progressLater, &QTimer::timeout, this, &TCancelDlg::showProgress);
}

void TCancelDlg::Create()
{
    show();
    raise();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TCancelDlg::setProgress(const std::string &text, int done, int total)
{
    // A fast line reports hundreds of items a second; painting each report cost more
    // than the exchange it reports.
    m_pendingText = QString::fromStdString(text);
    m_pendingDone = done;
    m_pendingTotal = total;
    // The last item may be over before the interval is: its report would never show.
    const bool last = total > 0 && done + 1 >= total;
    // At 9600 baud a channel takes about 60 ms: one repaint every few of them reads as
    // well as one per channel and costs a fraction.
    const qint64 since = m_progressShown.isValid() ? m_progressShown.elapsed() : -1;
    const bool due = since >= ProgressIntervalMs && (std::abs(done - m_shownDone) >= ProgressItems || since >= ProgressLatestMs);
    if (last || since < 0 || due)
        showProgress();
    else if (!m_progressLater.isActive())
        // Normally the next report, once the interval is over, shows this one's successor
        // without a wake-up of its own; the timer is there for work that stalls.
        m_progressLater.start(int(std::max<qint64>(0, ProgressLatestMs - m_progressShown.elapsed())));
}

namespace {

// Whether two texts differ only in their digits; `digits` counts them.
bool sameButDigits(const QString &a, const QString &b, int &digits)
{
    if (a.size() != b.size())
        return false;
    digits = 0;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const bool digit = a[i].isDigit() && b[i].isDigit();
        if (a[i] != b[i] && !digit)
            return false;
        digits += digit ? 1 : 0;
    }
    return true;
}

} // namespace

int TCancelDlg::progressWidth(const QString &text)
{
    // Shaping the text is most of what a report costs. A report that differs from the
    // last one measured only in its numbers is at most as wide as that one plus what
    // digits of other widths can add.
    int digits = 0;
    if (m_measuredWidth >= 0 && sameButDigits(text, m_measuredText, digits))
        return m_measuredWidth + digits * m_digitSpread;
    m_measuredText = text;
    m_measuredWidth = m_progressText->fontMetrics().horizontalAdvance(text);
    return m_measuredWidth;
}

void TCancelDlg::showProgress()
{
    m_progressLater.stop();
    m_progressShown.start();
    m_shownDone = m_pendingDone;
    // A label of fixed size takes new text without laying out the window again; it
    // grows only for a longer text.
    const QSize needed(std::max(m_progressMinWidth, progressWidth(m_pendingText)), m_progressText->minimumHeight());
    if (m_progressText->isHidden() || needed.width() > m_progressText->width())
        m_progressText->setFixedSize(needed);
    m_progressBar->setRange(0, m_pendingTotal);
    m_progressBar->setValue(m_pendingDone);
    m_progressText->setText(m_pendingText);
    if (m_progressText->isHidden()) {
        m_progressText->show();
        m_progressBar->show();
    }
}

void TCancelDlg::reject()
{
    m_rx.operation().requestAbort();
}

void TCancelDlg::closeEvent(QCloseEvent *event)
{
    m_rx.operation().requestAbort();
    event->ignore();
}
