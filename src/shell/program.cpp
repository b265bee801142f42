#include "program.h"

#include "app.h"
#include "documentservice.h"
#include "mainwindow.h"
#include "icons.h"
#include "ids.h"
#include "interaction.h"
#include "quitsignals.h"
#include "settingslocation.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

int RunProgram(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(ApplicationName));
    QApplication::setApplicationVersion(QStringLiteral("1.8.9"));
    QApplication::setWindowIcon(CommandIcon(ids::res::IconMain));

    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i]);
    // Named from the folder the program was started in, before it moves to its settings.
    QStringList files;
    for (const std::string &file : FileArguments(arguments))
        files << QFileInfo(QString::fromLocal8Bit(file.c_str())).absoluteFilePath();
    // A QUORLIN that already runs for the model owns the port: it opens them.
    if (!files.isEmpty() && HandFilesToRunning(ModelFromName(ModelArgument(arguments)), files))
        return 0;

    // Every relative name of the settings (the comments file, the desktop file) means
    // the settings file's folder.
    const std::string programDir = QCoreApplication::applicationDirPath().toStdString();
    std::string copyError;
    const std::string folder = ChooseSettingsFolder(
        {QDir::currentPath().toStdString(), UserSettingsDir(), InstalledDataDir(programDir)}, &copyError);
    if (!copyError.empty())
        ui::MessageBox(ui::NoWindow, copyError, "ERROR: Initialising");
    QDir::setCurrent(QString::fromStdString(folder));

    tarvexApp app;
    if (!app.settingsFileExists()) {
        ui::MessageBox(ui::NoWindow, "Initial Values file missing!", "ERROR: Initialising");
        return 0;
    }
    app.readComments();
    app.chooseModel(arguments);

    MainWindow *frame = app.createMainWindow();
    app.startDocumentService();
    QuitSignals quitSignals;
    QObject::connect(&quitSignals, &QuitSignals::quitRequested, frame, [frame] {
        // Asked as the Exit command asks: modified documents may still keep it open.
        frame->close();
    });
    frame->show();
    // The receiver start-up waits for replies; the window is on screen meanwhile.
    QTimer::singleShot(0, &app, [&app, files] {
        app.setUpClient();
        app.openFiles(files);
    });
    const int result = QApplication::exec();
    app.shutdown();
    return result;
}
