#include "app.h"

#include "aboutdlg.h"
#include "docmanager.h"
#include "frame.h"
#include "helplibrary.h"
#include "helpwindows.h"
#include "ids.h"
#include "interaction.h"
#include "mdiclient.h"
#include "toolbarlayout.h"

#include <QCoreApplication>
#include <QFile>

tarvexApp::tarvexApp(std::string settingsPath, std::string helpDir)
    : m_settingsPath(std::move(settingsPath))
{
    m_rx.SettingsLines = ReadLineArray(m_settingsPath);
    if (helpDir.empty())
        helpDir = FindHelpDir(QCoreApplication::applicationDirPath().toStdString());
    m_help = std::make_unique<THelpWindows>(helpDir);
    m_help->install();
    addCommands();
}

tarvexApp::~tarvexApp()
{
    delete m_frame.data();
}

bool tarvexApp::settingsFileExists() const
{
    QFile file(QString::fromStdString(m_settingsPath));
    return file.open(QIODevice::ReadOnly);
}

void tarvexApp::readComments()
{
    std::string path;
    if (FindValue(m_rx.SettingsLines, "[Full Comments]", "file", path) < 0) {
        ui::MessageBox(nullptr, "Could not find [Full Comments] value", "ERROR: Initial Values File");
        return;
    }
    m_rx.CommentLines = ReadLineArray(path);
}

void tarvexApp::chooseModel(const std::vector<std::string> &arguments)
{
    m_rx.setModel(arguments.size() == 1 ? arguments.front() : std::string("ZELKAN"));
}

std::string tarvexApp::title() const
{
    return "Kelvad " + m_rx.ModelName + " QUORLIN";
}

tarvexFrame *tarvexApp::createMainWindow()
{
    m_client = new tarvexMDIClient(m_rx);
    m_frame = new tarvexFrame(QString::fromStdString(title()), m_rx, m_client, &m_commands);
    m_frame->setCloseQuery([this] { return queryClose(); });
    m_frame->setDropHandler([this](const std::vector<TFileDrop> &files) { openDropped(files); });

    m_docs = new DocManager(m_client, m_rx, m_frame);
    m_frame->setDocumentCommands(&m_docs->commandTable());
    connect(m_docs, &DocManager::documentsChanged, m_frame, &tarvexFrame::updateCommandStates);
    canClose = [this] { return m_docs->canClose(); };
    for (const QString &pattern : DocManager::patterns())
        m_drops.add(pattern.toStdString(), [this](const std::string &path) { m_docs->openFile(QString::fromStdString(path)); });
    return m_frame;
}

void tarvexApp::setUpClient()
{
    m_client->setUp();
    m_frame->updateCommandStates();
}

bool tarvexApp::queryClose()
{
    // A long conversation (a transfer, erasing all banks) owns the link: ending now
    // would send the rest of its commands without their waits.
    if (m_rx.LinkBusy) {
        // Said, not refused in silence; a transfer stops at its next item.
        const int answer = ui::MessageBox(m_frame, "A transfer with the receiver is running.\n"
                                                   "Stop it now? Exit again once it has stopped.",
                                          "File|Exit", ui::mbYesNo, ui::iconQuestion);
        if (answer == ui::idYes)
            m_rx.AbortRequested = 1;
    }
    const bool allowed = !m_rx.LinkBusy && (!canClose || canClose());
    if (allowed && HelpUsed)
        m_help->closeFile("quorlin.hlp");
    // Written whether or not the window may close.
    if (writeDesktop)
        writeDesktop();
    return allowed;
}

bool tarvexApp::shutdown()
{
    delete m_frame.data();
    m_client = nullptr;
    m_docs = nullptr;
    std::string error;
    if (!WriteLineArray(m_settingsPath, m_rx.SettingsLines, &error)) {
        ui::MessageBox(nullptr, "Could not write " + m_settingsPath, "ERROR: Initial Values File", ui::mbOk,
                       ui::iconStop, error);
        return false;
    }
    return true;
}

void tarvexApp::openDropped(const std::vector<TFileDrop> &files)
{
    m_drops.open(files);
}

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
}

void tarvexApp::about()
{
    tarvexAboutDlg dialog(m_frame, m_rx.ModelName);
    ui::RunModal(dialog);
}
