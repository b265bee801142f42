#include "recorderwindow.h"

#include "recorderservice.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

RecorderWindow::RecorderWindow(RecorderService &service, bool topmost)
    : m_service(service)
    , m_recordings(new QListWidget(this))
    , m_log(new QPlainTextEdit(this))
{
    setWindowTitle(QStringLiteral("Sonvira"));
    if (topmost)
        setWindowFlag(Qt::WindowStaysOnTopHint);
    m_log->setReadOnly(true);
    m_log->setMaximumBlockCount(2000);
    QFont fixed(QStringLiteral("DejaVu Sans Mono"));
    fixed.setStyleHint(QFont::Monospace);
    m_log->setFont(fixed);
    m_recordings->setFont(fixed);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Recordings (double-click to play)"), this));
    layout->addWidget(m_recordings, 2);
    layout->addWidget(new QLabel(QStringLiteral("Commands received"), this));
    layout->addWidget(m_log, 1);
    auto *folder = new QLabel(QStringLiteral("Saving to ") + QDir::toNativeSeparators(service.directory()), this);
    folder->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(folder);
    resize(520, 360);
    // On the screen whole, title bar included: a window manager's own choice may run
    // off the foot of a small one.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect room = screen->availableGeometry();
        const QSize outer = size() + QSize(8, 36);
        move(room.left() + std::max(0, (room.width() - outer.width()) / 2),
             room.top() + std::max(0, (room.height() - outer.height()) / 2));
    }

    connect(&service, &RecorderService::recordingsChanged, this, &RecorderWindow::showRecordings);
    connect(&service, &RecorderService::logged, m_log, &QPlainTextEdit::appendPlainText);
    connect(&service, &RecorderService::raiseRequested, this, &RecorderWindow::bringToTop);
    connect(m_recordings, &QListWidget::itemDoubleClicked, this, [](QListWidgetItem *item) {
        const QString path = item->data(Qt::UserRole).toString();
        if (QFileInfo::exists(path))
            QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    });
}

void RecorderWindow::bringToTop()
{
    raiseNow();
    // Asked right after the start, the window manager may not have taken the window
    // yet and stacks it below the active one; asked again once it has.
    QTimer::singleShot(400, this, &RecorderWindow::raiseNow);
}

void RecorderWindow::raiseNow()
{
    showNormal();
    raise();
    activateWindow();
    if (QWindow *handle = windowHandle())
        handle->requestActivate();
}

void RecorderWindow::showRecordings()
{
    // clear() also deletes the old items, so no item pointer may be kept across a change.
    m_recordings->clear();
    const std::vector<Recording> &all = m_service.recordings();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        QString text = it->started.toString(QStringLiteral("HH:mm:ss")) + QStringLiteral("  ") + it->label;
        // An error wins over the length, so a recording that a failing device cut short shows the
        // reason and not its seconds.
        if (!it->error.isEmpty())
            text += QStringLiteral("  (") + it->error + u')';
        else if (it->running)
            text += QStringLiteral("  recording...");
        else
            text += QStringLiteral("  %1 s").arg(it->seconds, 0, 'f', 1);
        auto *item = new QListWidgetItem(text, m_recordings);
        item->setData(Qt::UserRole, it->path);
        item->setToolTip(it->path);
    }
}
