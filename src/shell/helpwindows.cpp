#include "helpwindows.h"

#include "helplibrary.h"
#include "helpviewer.h"

#include <QApplication>
#include <QWindow>

THelpWindows::THelpWindows(std::string helpDir, QObject *parent)
    : QObject(parent)
    , m_dir(std::move(helpDir))
{
}

THelpWindows::~THelpWindows()
{
    uninstall();
    for (auto &[folder, viewer] : m_viewers)
        delete viewer.data();
}

void THelpWindows::install()
{
    if (m_installed)
        return;
    m_previous = ui::setHelpHandler([this](const ui::HelpRequest &request) { return open(request); });
    m_installed = true;
}

void THelpWindows::uninstall()
{
    if (!m_installed)
        return;
    ui::setHelpHandler(std::move(m_previous));
    m_installed = false;
}

bool THelpWindows::open(const ui::HelpRequest &request)
{
    const std::string folder = HelpSetFolder(request.file);
    const std::string page = HelpPagePath(m_dir, request.file, request.context);
    if (folder.empty() || page.empty())
        return false;
    const QString contents = QString::fromStdString(HelpPagePath(m_dir, request.file, 0));

    QPointer<THelpViewer> &viewer = m_viewers[folder];
    if (!viewer)
        viewer = new THelpViewer(contents);
    viewer->showPage(QString::fromStdString(page));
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

void THelpWindows::closeFile(const std::string &file)
{
    auto it = m_viewers.find(HelpSetFolder(file));
    if (it != m_viewers.end() && it->second)
        it->second->close();
}

THelpViewer *THelpWindows::viewer(const std::string &folder) const
{
    auto it = m_viewers.find(folder);
    return it != m_viewers.end() ? it->second.data() : nullptr;
}
