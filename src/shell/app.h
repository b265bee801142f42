// The application object: owns the receiver-link state with the settings lines, the
// main window, the document manager, the help viewer and the registry of dropped-file
// kinds; carries the application's commands (tool bar position, help, About); runs the
// start-up and shutdown steps in their fixed order.
#pragma once

#include "commandtable.h"
#include "dropregistry.h"
#include "receiver.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <memory>
#include <string>
#include <vector>

class AppPrinter;
class Desktop;
class DocumentService;
class DocumentManager;
class HitCommand;
class LogbookService;
class SonviraLink;
class HelpWindows;
class MainWindow;
class tarvexMDIClient;

inline constexpr const char *ApplicationName = "Kelvad QUORLIN";
// The recorder link and the logbook service both live on the session bus.
inline constexpr const char *NoBusText = "DDE Initialization failed\n"
                                         "No D-Bus session bus was found, so the recorder link (Sonvira) and "
                                         "the logbook service are off.";

// The model's name from the arguments after the program name: the first when it stands
// alone or names a receiver ("ZELKAN", "MORVID"), otherwise "ZELKAN".
std::string ModelArgument(const std::vector<std::string> &arguments);
// The files to open: the arguments after a receiver's name; with two or more arguments
// and no receiver named first, all of them.
std::vector<std::string> FileArguments(const std::vector<std::string> &arguments);

class tarvexApp final : public QObject, public CommandTarget
{
    Q_OBJECT
public:
    // Reads the settings file (the "Initial Values File") into the settings lines.
    // `helpDir` holds the help sets; empty: found beside the program.
    explicit tarvexApp(std::string settingsPath = "quorlin.ini", std::string helpDir = {});
    ~tarvexApp() override;

    // Program entry, in this order.
    bool settingsFileExists() const;
    // The full comments file named in [Full Comments]; a missing key is reported.
    void readComments();
    // The model from the arguments after the program name (ModelArgument).
    void chooseModel(const std::vector<std::string> &arguments);
    std::string title() const;  // "Kelvad ZELKAN QUORLIN"
    // Builds the frame with the client, the document manager and the help viewer.
    MainWindow *createMainWindow();
    // The client's window set-up (receiver start-up); run once the frame is shown.
    void setUpClient();
    // Takes the model's name on the session bus, through which a later start hands
    // this program its files; from createMainWindow() on.
    void startDocumentService();
    // Opens documents by absolute path, a desktop file (*.dsk) as Load Desktop does.
    void openFiles(const QStringList &paths);
    // After the run: the windows go (the client sends "EX"), the settings are written.
    bool shutdown();

    CommandTable &commandTable() override { return m_commands; }
    Receiver &rx() { return m_rx; }
    MainWindow *frame() const { return m_frame; }
    tarvexMDIClient *client() const { return m_client; }
    DocumentManager *documents() const { return m_docs; }
    HelpWindows &help() { return *m_help; }
    DropRegistry &dropRegistry() { return m_drops; }
    // Both exist from createMainWindow() until shutdown().
    Desktop &desktop() { return *m_desktop; }
    AppPrinter &printer() { return *m_printer; }

    // Result of the last help request from the Help menu.
    int16_t HelpUsed = 0;
    // The sound hardware can record (or the settings say so): the Sonvira link is offered.
    int16_t SonviraAvailable = 0;
    SonviraLink &sonvira() { return *m_sonvira; }
    LogbookService &logbook() { return *m_logbook; }
    // The program of quorlin.ini's hit command, run for every hit; from createMainWindow().
    HitCommand &hitCommand() { return *m_hitCommand; }

    // The frame asks this when it is about to close: the documents may veto; the
    // desktop file is written either way.
    bool queryClose();
    void openDropped(const std::vector<TFileDrop> &files);

private:
    void addCommands();
    void about();
    void startBusServices();

    std::string m_settingsPath;
    Receiver m_rx;
    CommandTable m_commands;
    DropRegistry m_drops;
    std::unique_ptr<HelpWindows> m_help;
    std::unique_ptr<AppPrinter> m_printer;
    std::unique_ptr<Desktop> m_desktop;
    std::unique_ptr<LogbookService> m_logbook;
    std::unique_ptr<SonviraLink> m_sonvira;
    std::unique_ptr<HitCommand> m_hitCommand;
    std::unique_ptr<DocumentService> m_documentService;
    QPointer<MainWindow> m_frame;
    tarvexMDIClient *m_client = nullptr;
    DocumentManager *m_docs = nullptr;
};
