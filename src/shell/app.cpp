#include "app.h"

#include "aboutdialog.h"
#include "appprinter.h"
#include "desktop.h"
#include "documentmanager.h"
#include "documentservice.h"
#include "mainwindow.h"
#include "helplibrary.h"
#include "helpwindows.h"
#include "hitcommand.h"
#include "ids.h"
#include "interaction.h"
#include "logbookservice.h"
#include "mdiclient.h"
#include "listview.h"
#include "printcommands.h"
#include "receiverprofile.h"
#include "rigctlserver.h"
#include "selectscandialog.h"
#include "sonviralink.h"
#include "soundprobe.h"
#include "toolbarlayout.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QFile>
#include <QFileInfo>
#include <QStatusBar>

namespace {

bool namesReceiver(const std::string &argument)
{
    return ModelFromName(argument) != rmNone;
}

} // namespace

std::string ModelArgument(const std::vector<std::string> &arguments)
{
    if (arguments.size() == 1 || (!arguments.empty() && namesReceiver(arguments.front())))
        return arguments.front();
    return std::string(ProfileOrDefault(rmNone).name);
}

std::vector<std::string> FileArguments(const std::vector<std::string> &arguments)
{
    if (arguments.empty())
        return {};
    if (namesReceiver(arguments.front()))
        return {arguments.begin() + 1, arguments.end()};
    if (arguments.size() == 1)
        return {};
    return arguments;
}

tarvexApp::tarvexApp(std::string settingsPath, std::string helpDir)
    : m_settingsPath(std::move(settingsPath))
{
    m_rx.SettingsLines = ReadLineArray(m_settingsPath);
    if (helpDir.empty())
        helpDir = FindHelpDir(QCoreApplication::applicationDirPath().toStdString());
    m_help = std::make_unique<HelpWindows>(helpDir);
    m_help->install();
    startBusServices();
    addCommands();
}

tarvexApp::~tarvexApp()
{
    m_documentService.reset();
    m_desktop.reset();
    delete m_frame.data();
}

void tarvexApp::startBusServices()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    m_logbook = std::make_unique<LogbookService>(m_rx, bus);
    switch (m_logbook->start()) {
    case LogbookService::Started:
        break;
    case LogbookService::NoBus:
        ui::MessageBox(ui::NoWindow, NoBusText, ApplicationName, ui::mbOk, ui::iconStop);
        break;
    case LogbookService::NameTaken:
        ui::MessageBox(ui::NoWindow, "DDE registration failed.", ApplicationName, ui::mbOk, ui::iconStop);
        break;
    }
    std::string program;
    FindValue(m_rx.SettingsLines, "[Sonvira]", "program", program);
    m_sonvira = std::make_unique<SonviraLink>(
        m_rx, bus, SonviraProgram(QString::fromStdString(program), QCoreApplication::applicationDirPath()));
    // Without a session bus the link can never open.
    SonviraAvailable = bus.isConnected() && SonviraAvailability(m_rx.SettingsLines) ? 1 : 0;
}

// Opens the file instead of asking whether it exists, so a file that cannot be read counts as
// missing too.
bool tarvexApp::settingsFileExists() const
{
    QFile file(QString::fromStdString(m_settingsPath));
    return file.open(QIODevice::ReadOnly);
}

void tarvexApp::readComments()
{
    std::string path;
    if (FindValue(m_rx.SettingsLines, "[Full Comments]", "file", path) < 0) {
        ui::MessageBox(ui::NoWindow, "Could not find [Full Comments] value", "ERROR: Initial Values File");
        return;
    }
    m_rx.CommentLines = ReadLineArray(path);
}

void tarvexApp::chooseModel(const std::vector<std::string> &arguments)
{
    m_rx.setModel(ModelArgument(arguments));
}

std::string tarvexApp::title() const
{
    return "Kelvad " + m_rx.ModelName + " QUORLIN";
}

MainWindow *tarvexApp::createMainWindow()
{
    m_client = new tarvexMDIClient(m_rx);
    // Without sound hardware that can record there is no recorder for the operations:
    // their "Sonvira..." buttons stay disabled, as command 204 does.
    m_client->setRecorder(SonviraAvailable ? m_sonvira.get() : nullptr);
    m_frame = new MainWindow(QString::fromStdString(title()), m_rx, m_client, &m_commands);
    m_sonvira->setMessageOwner(m_frame);
    m_frame->setCloseQuery([this] { return queryClose(); });
    m_frame->setDropHandler([this](const std::vector<TFileDrop> &files) { openDropped(files); });

    m_docs = new DocumentManager(m_client, m_rx, m_frame);
    m_client->setDocuments(m_docs);
    m_frame->setDocumentCommands(&m_docs->commandTable());
    m_docs->setSelectScanHandler([](ListView &view, const std::vector<int> &positions) {
        OpenSelectScan(&view, view.rx(), view.lines(), positions);
    });
    m_docs->setSendSafeguards(true);
    connect(m_docs, &DocumentManager::note, m_frame, [this](const QString &text) {
        m_frame->statusBar()->showMessage(text, 8000);
    });
    m_hitCommand = std::make_unique<HitCommand>(ReadHitCommandSettings(m_rx.SettingsLines));
    m_hitCommand->listenTo(m_rx);
    connect(m_hitCommand.get(), &HitCommand::notice, m_frame, [this](const QString &text) {
        m_frame->statusBar()->showMessage(text, 8000);
    });
    m_printer = std::make_unique<AppPrinter>();
    AddPrintCommands(m_docs->commandTable(), *m_docs, *m_printer, m_client);
    m_desktop = std::make_unique<Desktop>(*m_frame, *m_docs, m_rx);
    m_desktop->addCommands(m_commands);
    m_docs->registerDropKinds(
        [this](std::string pattern, DocumentManager::Opener open) { m_drops.add(std::move(pattern), std::move(open)); });
    return m_frame;
}

void tarvexApp::setUpClient()
{
    m_client->setUp();
    // Network clients come after the receiver's start-up; the frame owns the port.
    RigctlServer::startFromSettings(m_rx, m_frame, m_frame->questions());
    m_frame->updateCommandStates();
}

void tarvexApp::startDocumentService()
{
    m_documentService = std::make_unique<DocumentService>(m_rx.model, QDBusConnection::sessionBus());
    if (!m_documentService->start()) {
        // Another QUORLIN of the model holds the name, or there is no bus: files
        // given to later starts go to that one, or to a program of their own.
        m_documentService.reset();
        return;
    }
    connect(m_documentService.get(), &DocumentService::openRequested, this, [this](const QStringList &paths) {
        if (m_frame) {
            if (m_frame->isMinimized())
                m_frame->showNormal();
            m_frame->raise();
            m_frame->activateWindow();
        }
        openFiles(paths);
    });
}

void tarvexApp::openFiles(const QStringList &paths)
{
    if (!m_docs || !m_desktop)
        return;
    for (const QString &path : paths) {
        if (FileNameMatches("*.dsk", path.toStdString())) {
            // As Load Desktop: it closes every document window, the one a transfer
            // writes to included.
            if (m_rx.LinkBusy()) {
                ui::MessageBox(m_frame, "The desktop " + QFileInfo(path).fileName().toStdString()
                                            + " was not loaded: a transfer with the receiver is running.",
                               "Load Desktop", ui::mbOk, ui::iconExclamation);
                continue;
            }
            m_desktop->setFileName(path);
            m_desktop->loadFrom(path);
            continue;
        }
        m_docs->openFile(path);
    }
}

bool tarvexApp::queryClose()
{
    // A long conversation (a transfer, erasing all banks) owns the link: ending now
    // would send the rest of its commands without their waits.
    if (m_rx.LinkBusy()) {
        // Said, not refused in silence; a transfer stops at its next item.
        const int answer = ui::MessageBox(m_frame, "A transfer with the receiver is running.\n"
                                                   "Stop it now? Exit again once it has stopped.",
                                          "File|Exit", ui::mbYesNo, ui::iconQuestion);
        if (answer == ui::idYes) {
            m_rx.operation().requestAbort();
            m_rx.session.cancel();
        }
    }
    const bool allowed = !m_rx.LinkBusy() && (!m_docs || m_docs->canClose());
    if (allowed && HelpUsed)
        m_help->closeFile("quorlin.hlp");
    // Written whether or not the window may close.
    if (m_desktop)
        m_desktop->write();
    return allowed;
}

bool tarvexApp::shutdown()
{
    m_documentService.reset();
    m_desktop.reset();
    delete m_frame.data();
    m_sonvira->disconnectLink();
    m_client = nullptr;
    m_docs = nullptr;
    std::string error;
    if (!WriteLineArray(m_settingsPath, m_rx.SettingsLines, &error)) {
        ui::MessageBox(ui::NoWindow, "Could not write " + m_settingsPath, "ERROR: Initial Values File", ui::mbOk,
                       ui::iconStop, error);
        return false;
    }
    return true;
}

void tarvexApp::openDropped(const std::vector<TFileDrop> &files)
{
    m_drops.open(files);
}

// Runs in the constructor, before there is a frame; the functions read m_frame when the command
// runs, not now.
void tarvexApp::addCommands()
{
    using namespace ids::cmd;
    m_commands.add(ToolbarPosition, [this] {
        if (m_frame)
            m_frame->setToolBarPosition(NextToolBarPosition(m_frame->toolBarPosition()));
    });
    m_commands.add(HelpContents, [this] { HelpUsed = ui::OpenHelpFile({m_frame, "quorlin.hlp", 0}) ? 1 : 0; });
    m_commands.add(HelpUsing, [this] { HelpUsed = ui::OpenHelpFile({m_frame, "", 0}) ? 1 : 0; });
    m_commands.add(HelpBrindal, [this] { HelpUsed = ui::OpenHelpFile({m_frame, "BRINDAL.HLP", 0}) ? 1 : 0; });
    m_commands.add(About, [this] { about(); });
    m_commands.add(Sonvira, [this] { m_sonvira->toggle(); }, [this] { return SonviraAvailable == 1; });
}

void tarvexApp::about()
{
    tarvexAboutDlg dialog(m_frame, m_rx.ModelName);
    ui::RunModal(dialog);
}
