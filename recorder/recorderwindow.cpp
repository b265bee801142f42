/*
 * Shows the service's recordings and its command log and changes nothing in them. The service's
 * signals drive it: logged appends a line, recordingsChanged rebuilds the list from recordings(),
 * and raiseRequested brings the window forward. Each list item carries its file's path, which a
 * double-click hands to the desktop's default program.
 */
#include "recorderwindow.h"

#include "recorderservice.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QUrl>
#include <QVBoxLayout>

RecorderWindow::RecorderWindow(RecorderService &service, bool topmost)
    : m_service(service)
    , m_recordings(new QListWidget(this))
    , m_log(new QPlainTextEdit(this))
{
    setWindowTitle(QStringLiteral("Sonvira"));
    // Set before the window is shown, since changing a window flag hides a visible widget.
    if (topmost)
        setWindowFlag(Qt::WindowStaysOnTopHint);
    m_log->setReadOnly(true);
    // Past 2000 lines the view drops its oldest ones; the log file does not.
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

    connect(&service, &RecorderService::recordingsChanged, this, &RecorderWindow::showRecordings);
    connect(&service, &RecorderService::logged, m_log, &QPlainTextEdit::appendPlainText);
    connect(&service, &RecorderService::raiseRequested, this, [this] {
        showNormal();
        raise();
        activateWindow();
    });
    connect(m_recordings, &QListWidget::itemDoubleClicked, this, [](QListWidgetItem *item) {
        const QString path = item->data(Qt::UserRole).toString();
        // The file can be missing, for example when it has been moved since.
        if (QFileInfo::exists(path))
            QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    });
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
