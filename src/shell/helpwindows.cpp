#include "helpwindows.h"

#include "helplibrary.h"
#include "helpviewer.h"
#include "windowfit.h"

#include <QApplication>
#include <QUrl>
#include <QWindow>

namespace {

// The viewer takes a path, or a file: URL for a place inside a file.
QString pageText(const HelpTarget &target)
{
    const QString path = QString::fromStdString(target.path);
    if (target.fragment.empty())
        return path;
    QUrl url = QUrl::fromLocalFile(path);
    url.setFragment(QString::fromStdString(target.fragment));
    return url.toString();
}

} // namespace

HelpWindows::HelpWindows(std::string helpDir, QObject *parent)
    : QObject(parent)
    , m_dir(std::move(helpDir))
{
}

HelpWindows::~HelpWindows()
{
    uninstall();
    for (auto &[folder, viewer] : m_viewers)
        delete viewer.data();
}

void HelpWindows::install()
{
    if (m_installed)
        return;
    m_previous = ui::setHelpHandler([this](const ui::HelpRequest &request) { return open(request); });
    m_installed = true;
}

void HelpWindows::uninstall()
{
    if (!m_installed)
        return;
    ui::setHelpHandler(std::move(m_previous));
    m_installed = false;
}

bool HelpWindows::open(const ui::HelpRequest &request)
{
    // Without the folders (an installed program) the single files beside the program answer.
    const std::string programDir = QCoreApplication::applicationDirPath().toStdString();
    const std::string folder = HelpSetFolder(request.file);
    const HelpTarget page = FindHelpTarget(m_dir, programDir, request.file, request.context);
    if (folder.empty() || page.path.empty())
        return false;
    const HelpTarget contents = FindHelpTarget(m_dir, programDir, request.file, 0);

    QPointer<HelpViewer> &viewer = m_viewers[folder];
    if (!viewer) {
        viewer = new HelpViewer(pageText(contents));
        const QWidget *near = request.owner ? request.owner->window() : QApplication::activeWindow();
        PlaceOnScreen(viewer, near);
    }
    viewer->showPage(pageText(page));
    viewer->show();
    // A modal dialog that asks for help would block the window; as the dialog's
    // transient it stays usable beside it.
    if (QWindow *window = viewer->windowHandle()) {
        QWidget *modal = QApplication::activeModalWidget();
        window->setTransientParent(modal && modal != viewer ? modal->windowHandle() : nullptr);
    }
    viewer->raise();
    viewer->activateWindow();
    return true;
}

void HelpWindows::closeFile(const std::string &file)
{
    auto it = m_viewers.find(HelpSetFolder(file));
    if (it != m_viewers.end() && it->second)
        it->second->close();
}

HelpViewer *HelpWindows::viewer(const std::string &folder) const
{
    auto it = m_viewers.find(folder);
    return it != m_viewers.end() ? it->second.data() : nullptr;
}
