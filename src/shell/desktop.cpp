#include "desktop.h"

#include "commandtable.h"
#include "documentmanager.h"
#include "mainwindow.h"
#include "ids.h"
#include "interaction.h"
#include "listview.h"
#include "mdichild.h"
#include "mdiclient.h"
#include "listbox.h"
#include "receiver.h"
#include "safefile.h"

#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLayout>
#include <QMdiSubWindow>
#include <QScreen>
#include <QScrollBar>

namespace {

const QString Filter = QStringLiteral("Desktop Files (*.dsk)");

void prepare(QFileDialog &dialog)
{
    dialog.setNameFilter(Filter);
    dialog.setDefaultSuffix(QStringLiteral("dsk"));
}

// The screen under the middle of the rectangle, else the window's own, else the primary one; a
// null rectangle when there is none, which BringInside() takes as no limit.
QRect screenArea(const QWidget &window, const QRect &rect)
{
    const QScreen *screen = QGuiApplication::screenAt(rect.center());
    if (!screen)
        screen = window.screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

} // namespace

Desktop::Desktop(MainWindow &frame, DocumentManager &docs, Receiver &rx)
    : m_frame(frame)
    , m_docs(docs)
    , m_rx(rx)
{
}

void Desktop::addCommands(CommandTable &table)
{
    using namespace ids::cmd;
    table.add(SaveDesktop, [this] { write(); });
    table.add(SaveDesktopAs, [this] { saveAs(); });
    // Loading closes every document window, the one a transfer writes to included.
    table.add(LoadDesktop, [this] { load(); }, [this] { return !m_rx.LinkBusy(); });
}

bool Desktop::write()
{
    std::string reason;
    if (m_fileName.isEmpty() || !WriteFileReplacing(m_fileName.toStdString(), EncodeDesktop(capture()).toStdString(), &reason)) {
        ui::MessageBox(&m_frame, "Unable to write desktop file.", "File error", ui::mbOk, ui::iconExclamation, reason);
        return false;
    }
    return true;
}

bool Desktop::saveAs()
{
    QFileDialog dialog(&m_frame, QStringLiteral("Save Desktop As"));
    prepare(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!m_fileName.isEmpty())
        dialog.selectFile(m_fileName);
    if (ui::RunModal(dialog) != ui::idOk || dialog.selectedFiles().isEmpty())
        return false;
    m_fileName = dialog.selectedFiles().constFirst();
    return write();
}

bool Desktop::load()
{
    if (m_rx.LinkBusy())
        return false;
    m_fileName.clear();
    QFileDialog dialog(&m_frame, QStringLiteral("Load Desktop"));
    prepare(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (ui::RunModal(dialog) != ui::idOk || dialog.selectedFiles().isEmpty())
        return false;
    m_fileName = dialog.selectedFiles().constFirst();
    return loadFrom(m_fileName);
}

bool Desktop::loadFrom(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ui::MessageBox(&m_frame, "Unable to open desktop file.", "Error", ui::mbOk, ui::iconExclamation);
        return false;
    }
    // Read whole and checked before anything closes: a damaged file leaves the
    // documents as they are.
    const std::optional<DesktopData> data = DecodeDesktop(file.readAll());
    if (!data || file.error() != QFileDevice::NoError) {
        ui::MessageBox(&m_frame, "Error reading desktop file.", "Error", ui::mbOk, ui::iconExclamation);
        return false;
    }
    // A transfer may have started while the dialog was open.
    if (m_rx.LinkBusy() || !m_docs.canClose() || !m_docs.closeAll())
        return false;
    restore(*data);
    return true;
}

DesktopData Desktop::capture() const
{
    DesktopData data;
    data.frameMaximized = m_frame.isMaximized();
    data.frame = data.frameMaximized ? m_frame.normalGeometry() : m_frame.geometry();
    data.toolBarPosition = int16_t(m_frame.toolBarPosition());

    tarvexMDIClient *client = m_frame.client();
    const QMdiSubWindow *current = client->currentSubWindow();
    for (QMdiSubWindow *child : client->subWindowList(QMdiArea::StackingOrder)) {
        auto *view = qobject_cast<ListView *>(child->widget());
        if (!view)
            continue;
        DesktopWindow window;
        window.rect = child->geometry();
        window.show = child->isMinimized() ? WindowShow::Minimized
                      : child->isMaximized() ? WindowShow::Maximized
                                             : WindowShow::Normal;
        window.active = child == current;
        data.windows.push_back(window);
        DesktopDocument document;
        document.kind = view->kind();
        document.path = view->filePath();
        document.focus = view->lines().focus();
        document.topLine = view->list().verticalScrollBar()->value();
        data.documents.push_back(document);
    }
    return data;
}

void Desktop::restore(const DesktopData &data)
{
    // The main window first, so that the document windows are brought inside the
    // client it ends up with.
    if (m_frame.isMaximized() || m_frame.isMinimized())
        m_frame.showNormal();
    const QMargins decoration(m_frame.geometry().left() - m_frame.frameGeometry().left(),
                              m_frame.geometry().top() - m_frame.frameGeometry().top(),
                              m_frame.frameGeometry().right() - m_frame.geometry().right(),
                              m_frame.frameGeometry().bottom() - m_frame.geometry().bottom());
    const QRect outer = BringInside(data.frame.marginsAdded(decoration), screenArea(m_frame, data.frame));
    m_frame.setGeometry(outer.marginsRemoved(decoration));
    if (data.frameMaximized)
        m_frame.showMaximized();
    m_frame.setToolBarPosition(data.toolBarPosition);
    if (QLayout *layout = m_frame.layout())
        layout->activate();

    tarvexMDIClient *client = m_frame.client();
    const QRect area(QPoint(0, 0), client->viewport()->size());
    tarvexMDIChild *active = nullptr;
    for (std::size_t i = 0; i < data.windows.size() && i < data.documents.size(); ++i) {
        const DesktopDocument &document = data.documents[i];
        // A file that has gone is reported by the document manager; the rest still opens.
        ListView *view = document.path.isEmpty() ? m_docs.newDocument(document.kind)
                                                  : m_docs.openFile(document.path, document.kind);
        if (!view)
            continue;
        tarvexMDIChild *child = m_docs.windowOf(view);
        if (!child)
            continue;
        const DesktopWindow &window = data.windows[i];
        child->showNormal();
        child->setGeometry(BringInside(window.rect, area));
        if (window.show == WindowShow::Minimized)
            child->showMinimized();
        else if (window.show == WindowShow::Maximized)
            child->showMaximized();

        DocumentLines &lines = view->lines();
        lines.clearSelection();
        if (document.focus >= 0 && document.focus < lines.count())
            lines.select(document.focus);
        view->list().verticalScrollBar()->setValue(document.topLine);
        if (window.active)
            active = child;
    }
    if (active)
        client->setActiveSubWindow(active);
}
