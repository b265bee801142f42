#include "mdiclient.h"

#include "hitlog.h"
#include "hitlogwindow.h"
#include "ids.h"
#include "interaction.h"
#include "receiver.h"
#include "receivercontrol.h"
#include "searchdialog.h"
#include "scandialog.h"
#include "settingscommandtable.h"
#include "tunedialog.h"
#include "verifiedwrite.h"
#include "voicemodule.h"
#include "windowfit.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QTableView>
#include <QTimer>
#include <QTimerEvent>
#include <QUrl>

// Null data or data without URLs gives an empty list. URLs that are not local, such as a web
// address, are left out, and all files of one drop carry the same point.
std::vector<TFileDrop> DroppedFiles(const QMimeData *data, QPoint point, bool inClientArea)
{
    std::vector<TFileDrop> files;
    if (!data || !data->hasUrls())
        return files;
    const QList<QUrl> urls = data->urls();
    for (const QUrl &url : urls) {
        if (url.isLocalFile())
            files.push_back({url.toLocalFile().toStdString(), point.x(), point.y(), inClientArea});
    }
    return files;
}

tarvexMDIClient::tarvexMDIClient(Receiver &rx, QWidget *parent)
    : QMdiArea(parent)
    , m_rx(rx)
    , m_hitLog(std::make_unique<HitLog>())
{
    m_hitLog->listen(m_rx);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The link reports; the client shows.
    connect(&m_rx, &Receiver::failed, this,
            [this](const LinkMessage &message) { ui::ShowLinkMessage(&m_questions, message); });
    // From the event loop, not from inside the send that met the hold.
    connect(&m_rx.channel, &CommandChannel::lineHeldTooLong, this, [this] {
        if (m_rx.transferReportsHeldLine())
            return;
        QTimer::singleShot(0, this, [this] { ui::ShowLinkMessage(&m_questions, HeldLineMessage()); });
    });
    addCommands();
}

tarvexMDIClient::~tarvexMDIClient()
{
    m_poll.stop();
    m_rx.channel.SendCommand("EX");
    if (m_rx.messageQuestions() == &m_questions)
        m_rx.setMessageQuestions(nullptr);
}

void tarvexMDIClient::setUp()
{
    setAcceptDrops(true);
    m_rx.setMessageQuestions(&m_questions);
    RegisterSettingsCommands(m_commands, m_rx, this);
    if (m_rx.profile().voiceModule)
        RegisterVoiceCommands(m_commands, m_rx);
    ReceiverStartUp(m_rx);
}

void tarvexMDIClient::addCommands()
{
    namespace cmd = ids::cmd;
    m_commands.add(cmd::Tune, [this] { tune(); });
    m_commands.add(cmd::StepUp, [this] { StepUp(m_rx); });
    m_commands.add(cmd::StepDown, [this] { StepDown(m_rx); });
    m_commands.add(cmd::Attenuator, [this] { ToggleAttenuator(m_rx); }, [this] { return !m_rx.LinkBusy(); });
    m_commands.add(cmd::Monitor, [this] { ToggleMonitor(m_rx); });
    m_commands.add(cmd::AutoMode, [this] { ToggleAutoMode(m_rx); });
    m_commands.add(cmd::SearchOperation, [this] { searchOperation(); });
    m_commands.add(cmd::ScanOperation, [this] { scan(); });
    m_commands.add(cmd::HitLog, [this] { showHitLog(); });
    m_commands.add(cmd::VerifyAsItGoes, [this] { AskVerifyAsItGoes(m_rx, &m_questions); },
                   [this] { return !m_rx.LinkBusy(); });

    m_commands.add(cmd::Cascade, [this] { cascadeSubWindows(); });
    m_commands.add(cmd::Tile, [this] { tileSubWindows(); });
    m_commands.add(cmd::ArrangeIcons, [this] { arrangeIcons(); });
    m_commands.add(cmd::CloseAll, [this] { closeAllSubWindows(); });
}

void tarvexMDIClient::tune()
{
    const auto editor = [this](TuneSettings &settings) {
        tarvexTuneDlg dialog(this, settings, m_rx);
        return ui::RunModal(dialog) == ui::idOk;
    };
    Tune(m_rx, editor, this);
}

void tarvexMDIClient::searchOperation()
{
    if (m_rx.LinkBusy())
        return;
    TSearchDialog dialog(this, m_rx, *this, m_recorder);
    dialog.setHitLog(m_hitLog.get());
    dialog.setHitLogOpener([this, &dialog] { showHitLog(&dialog); });
    dialog.SetupWindow();
    runOperationDialog(dialog);
}

void tarvexMDIClient::scan()
{
    if (m_rx.LinkBusy())
        return;
    TScanDialog dialog(this, m_rx, m_recorder, *this);
    dialog.setHitLogOpener([this, &dialog] { showHitLog(&dialog); });
    runOperationDialog(dialog);
}

void tarvexMDIClient::runOperationDialog(QDialog &dialog)
{
    // The modal dialog would lock out a hit log opened before it from the menu.
    if (m_hitLogWindow && m_hitLogWindow->isVisible())
        KeepAbove(m_hitLogWindow, &dialog);
    ui::RunModal(dialog);
    if (m_hitLogWindow)
        KeepAbove(m_hitLogWindow, this);
}

void tarvexMDIClient::showHitLog(QWidget *over)
{
    const bool first = !m_hitLogWindow;
    if (first)
        m_hitLogWindow = new HitLogWindow(*m_hitLog, m_rx, m_docs, this);
    QWidget *owner = over ? over : this;
    KeepAbove(m_hitLogWindow, owner);
    if (first || !m_hitLogWindow->isVisible()) {
        // Its full height off the foot of a small screen otherwise.
        if (over)
            PlaceBeside(m_hitLogWindow, over);
        else
            PlaceOnScreen(m_hitLogWindow, window());
    }
    m_hitLogWindow->show();
    m_hitLogWindow->raise();
    ActivateWhenShown(m_hitLogWindow, m_hitLogWindow->table());
}

void tarvexMDIClient::startPollTimer()
{
    m_poll.start(ids::timer::PollIntervalMs, this);
}

void tarvexMDIClient::killPollTimer()
{
    m_poll.stop();
}

void tarvexMDIClient::timerEvent(QTimerEvent *event)
{
    // QMdiArea has timers of its own, so other ids must reach the base class.
    if (event->timerId() == m_poll.timerId()) {
        PollStep(m_rx);
        return;
    }
    QMdiArea::timerEvent(event);
}

void tarvexMDIClient::arrangeIcons()
{
    int x = 0;
    const int bottom = viewport()->height();
    const QList<QMdiSubWindow *> windows = subWindowList(QMdiArea::CreationOrder);
    for (QMdiSubWindow *window : windows) {
        if (!window->isMinimized())
            continue;
        // In a viewport 600 high, two minimised windows of 160 by 30 go to (0, 570) and (160,
        // 570), in the order they were created.
        window->move(x, bottom - window->height());
        x += window->width();
    }
}

void tarvexMDIClient::dragEnterEvent(QDragEnterEvent *event)
{
    if (acceptDrops() && event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void tarvexMDIClient::dragMoveEvent(QDragMoveEvent *event)
{
    if (acceptDrops() && event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void tarvexMDIClient::dropEvent(QDropEvent *event)
{
    const std::vector<TFileDrop> files = DroppedFiles(event->mimeData(), event->position().toPoint(), true);
    event->acceptProposedAction();
    // The drag handlers accept any URL, so a drop of web links alone arrives here as an empty list
    // and is not passed on.
    if (m_dropHandler && !files.empty())
        m_dropHandler(files);
}
