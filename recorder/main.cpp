// Sonvira, the recorder: SONVIRA.EXE [TOPMOST] [--headless] [--dir D] [--device PCM]
// [--log FILE] [--rate HZ] [--max-seconds N]. Serves TRENK.Sonvira on the session bus
// until CLOSE: or the window closes.
#include "recorderservice.h"
#include "recorderwindow.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QStandardPaths>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// Looked up by hand before Qt starts, because the kind of application object depends on it and
// QCommandLineParser needs that object first.
bool Headless(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--headless") == 0)
            return true;
    }
    return false;
}

void Fail(const QString &text)
{
    std::fprintf(stderr, "sonvira: %s\n", text.toLocal8Bit().constData());
}

} // namespace

// Exit codes: 2 for option values out of range, 1 when the log, the session bus, the object or the
// bus name fails, otherwise the event loop's result.
int main(int argc, char *argv[])
{
    const bool headless = Headless(argc, argv);
    // QApplication needs a display, QCoreApplication does without one. Being declared first, the
    // application object outlives the service and the window.
    std::unique_ptr<QCoreApplication> application(headless ? new QCoreApplication(argc, argv)
                                                           : new QApplication(argc, argv));
    QCoreApplication::setApplicationName(QStringLiteral("Sonvira"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Records the receiver's audio for QUORLIN"));
    parser.addHelpOption();
    const QCommandLineOption headlessOption(QStringLiteral("headless"), QStringLiteral("No window"));
    const QCommandLineOption dirOption(QStringLiteral("dir"), QStringLiteral("Folder for the recordings"),
                                       QStringLiteral("folder"));
    const QCommandLineOption deviceOption(QStringLiteral("device"), QStringLiteral("ALSA capture device"),
                                          QStringLiteral("pcm"), QStringLiteral("default"));
    const QCommandLineOption logOption(QStringLiteral("log"), QStringLiteral("Command log (default: in the folder)"),
                                       QStringLiteral("file"));
    const QCommandLineOption rateOption(QStringLiteral("rate"), QStringLiteral("Sample rate"), QStringLiteral("hz"),
                                        QStringLiteral("22050"));
    const QCommandLineOption maxOption(QStringLiteral("max-seconds"), QStringLiteral("Longest recording"),
                                       QStringLiteral("seconds"), QStringLiteral("600"));
    parser.addOptions({headlessOption, dirOption, deviceOption, logOption, rateOption, maxOption});
    parser.addPositionalArgument(QStringLiteral("TOPMOST"), QStringLiteral("Keep the window above the others"),
                                 QStringLiteral("[TOPMOST]"));
    // Ends the program itself on --help or an unknown option.
    parser.process(*application);

    RecorderOptions options;
    options.format.device = parser.value(deviceOption);
    // toUInt() and toInt() give 0 for text that is not a number, so "--rate abc" fails the range
    // check below just as a rate of 0 does.
    const unsigned rate = parser.value(rateOption).toUInt();
    const int maxSeconds = parser.value(maxOption).toInt();
    if (rate < 4000 || rate > 192000 || maxSeconds <= 0) {
        Fail(QStringLiteral("--rate takes 4000 to 192000, --max-seconds a positive number"));
        return 2;
    }
    options.format.rate = rate;
    options.maxSeconds = maxSeconds;
    options.directory = parser.isSet(dirOption)
        ? parser.value(dirOption)
        : QStandardPaths::writableLocation(QStandardPaths::MusicLocation) + QStringLiteral("/Sonvira");
    options.logPath = parser.value(logOption);
    const bool topmost = parser.positionalArguments().contains(QStringLiteral("TOPMOST"), Qt::CaseInsensitive);

    // Declared before the window, which keeps a reference to it, so that the window is destroyed
    // first. On the way out the service's destructor ends a recording that still runs.
    RecorderService service(options);
    QString error;
    // The log opens before the bus name is taken, so a recorder that cannot create its folder or
    // its log does not appear on the bus.
    if (!service.openLog(&error)) {
        Fail(error);
        return 1;
    }
    // Queued, so that quit() runs from the event loop after Execute has returned; a quit() before
    // exec() would have no effect.
    QObject::connect(&service, &RecorderService::closeRequested, application.get(), &QCoreApplication::quit,
                     Qt::QueuedConnection);

    // The object first, then the name: whoever sees the name can call at once.
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        Fail(QStringLiteral("no session bus: ") + bus.lastError().message());
        return 1;
    }
    // Only slots marked Q_SCRIPTABLE are exported, which here is Execute; the interface name comes
    // from the Q_CLASSINFO of the class.
    if (!bus.registerObject(QStringLiteral("/Waveaudio"), &service, QDBusConnection::ExportScriptableSlots)) {
        Fail(QStringLiteral("cannot export /Waveaudio"));
        return 1;
    }
    // Without queueing, a second recorder is refused at once instead of waiting for the name;
    // without replacement, the first one keeps it while it runs.
    const auto reply = bus.interface()->registerService(QStringLiteral("TRENK.Sonvira"),
                                                        QDBusConnectionInterface::DontQueueService,
                                                        QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid() || reply.value() != QDBusConnectionInterface::ServiceRegistered) {
        Fail(QStringLiteral("TRENK.Sonvira is taken: another recorder runs"));
        return 1;
    }

    std::unique_ptr<RecorderWindow> window;
    if (!headless) {
        window = std::make_unique<RecorderWindow>(service, topmost);
        window->show();
    }
    const int result = QCoreApplication::exec();
    // The name is given up before the service is destroyed, so callers no longer find the recorder
    // while a running recording is being closed.
    bus.unregisterService(QStringLiteral("TRENK.Sonvira"));
    return result;
}
