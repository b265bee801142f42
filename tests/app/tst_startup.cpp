// The program itself started in a folder with a damaged settings file: it reports what
// it cannot find, keeps running, and ends cleanly; started with files, it opens them, or
// hands them to the QUORLIN that already runs for the model. Message boxes are written
// to a file (QUORLIN_MESSAGEBOX_LOG) and answered, so nothing waits for a user.
#include "simrig.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {

const QString PortFailed = QStringLiteral(
    "ERROR: Serial Port\tFailed to open RS-232 port.\\nCheck your software configuration!\\n"
    "Are other applications using the port?");

QStringList boxesIn(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList lines = QString::fromLatin1(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    // The port box carries the system's reason after the program's text.
    for (QString &line : lines)
        if (line.startsWith(PortFailed))
            line = PortFailed;
    return lines;
}

const QString ZelkanService = QStringLiteral("com.kelvad.Quorlin.ZELKAN");

// Settings that start without a box but the port's (port 0 opens nothing).
const QByteArray QuietSettings = [] {
    SettingsTextOptions options;
    options.port = 0;
    options.zelkan.lists.clear();
    options.morvid.lists.clear();
    return QByteArray::fromStdString(settingsText(options));
}();

// A start folder without settings, and the user's configuration folder that holds them:
// the program works in the second, its files are named from the first.
struct Folders {
    QTemporaryDir dir;
    QString start = dir.filePath(QStringLiteral("start"));
    QString config = dir.filePath(QStringLiteral("config"));
    QString settings = config + QStringLiteral("/quorlin");

    Folders()
    {
        QDir().mkpath(start);
        QDir().mkpath(settings);
        QFile ini(settings + QStringLiteral("/quorlin.ini"));
        if (ini.open(QIODevice::WriteOnly))
            ini.write(QuietSettings);
    }
    QString log(const char *name) const { return dir.filePath(QLatin1String(name) + QStringLiteral(".log")); }

    void run(QProcess &program, const QStringList &arguments, const QString &boxLog) const
    {
        program.setWorkingDirectory(start);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QUORLIN_MESSAGEBOX_LOG"), boxLog);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(QUORLIN_PROGRAM), arguments);
    }
    // The desktop file the program wrote as it closed: it lists the open documents.
    QByteArray desktop() const
    {
        QFile file(settings + QStringLiteral("/quorlin.dsk"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

// A path as the desktop file stores it (UTF-16, big-endian).
QByteArray storedPath(const QString &path)
{
    QByteArray bytes;
    for (QChar c : path) {
        bytes.append(char(c.unicode() >> 8));
        bytes.append(char(c.unicode() & 0xFF));
    }
    return bytes;
}

bool endsCleanly(QProcess &program)
{
    ::kill(pid_t(program.processId()), SIGTERM);
    return program.waitForFinished(20000) && program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0;
}

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Without one the program's first box is the missing bus.
        QVERIFY2(qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"), "run under dbus-run-session (ctest does)");
    }

    void damagedSettingsStartWithTheirMessages_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<bool>("noBus");

        const QStringList nothingFound{
            QStringLiteral("ERROR: Initial Values File\tCould not find [Full Comments] value"),
            QStringLiteral("ERROR: Initial Values File\tFailed to find 'port' in section [ZELKAN]"),
            QStringLiteral("ERROR: Initial Values File\tFailed to find 'baud' in section [ZELKAN]"),
            QStringLiteral("ERROR: Initial Values File\tFailed to find 'delimiter' in section [ZELKAN]"),
            QStringLiteral("ERROR: Initial Values File\tFailed to find 'handshake' in section [ZELKAN]"),
            PortFailed};
        QByteArray binary;
        for (int i = 0; i < 4096; ++i)
            binary.append(char((i * 131) ^ (i >> 3)));
        QTest::addRow("empty") << QByteArray() << nothingFound << false;
        QTest::addRow("binary") << binary << nothingFound << false;
        QTest::addRow("truncated in the section")
            << QByteArray("[ZELKAN]\nport=0\nbaud=96") << QStringList{nothingFound[0], nothingFound[3], nothingFound[4], PortFailed} << false;
        QTest::addRow("a line far over 79 characters")
            << (QByteArray("[ZELKAN]\nport=0\nbaud=9600\ndelimiter=") + QByteArray(5000, 'C') + "\nhandshake=NONE\n")
            << QStringList{nothingFound[0], PortFailed} << false;
        // Without a session bus the recording link and the logbook service are missing,
        // said once, before anything else; the program runs on.
        QTest::addRow("no session bus") << QByteArray()
                                        << (QStringList{QStringLiteral("Kelvad QUORLIN\tDDE Initialization failed\\nNo D-Bus session bus was found, "
                                                                        "so the recorder link (Sonvira) and the logbook "
                                                                        "service are off.")}
                                            + nothingFound)
                                        << true;
    }
    void damagedSettingsStartWithTheirMessages()
    {
        QFETCH(QByteArray, settings);
        QFETCH(QStringList, boxes);
        QFETCH(bool, noBus);
        QTemporaryDir dir;
        QFile ini(dir.filePath(QStringLiteral("quorlin.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(settings);
        ini.close();
        const QString log = dir.filePath(QStringLiteral("boxes.log"));

        QProcess program;
        program.setWorkingDirectory(dir.path());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QUORLIN_MESSAGEBOX_LOG"), log);
        if (noBus)
            env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=") + dir.filePath(QStringLiteral("nobus")));
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(QUORLIN_PROGRAM), {QStringLiteral("ZELKAN")});
        QVERIFY(program.waitForStarted());
        // Start-up ends with the port: once its box is written the window is up.
        QTRY_VERIFY_WITH_TIMEOUT(boxesIn(log).contains(PortFailed), 20000);
        QCOMPARE(program.state(), QProcess::Running);
        ::kill(pid_t(program.processId()), SIGTERM);
        QVERIFY(program.waitForFinished(20000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(boxesIn(log), boxes);
    }

    // quorlin ZELKAN list.mem: the file, named from the start folder, opens in a ZELKAN
    // program (the model named stays); a missing one is reported.
    void filesOnTheCommandLineOpenForTheModelNamed()
    {
        Folders folders;
        const QString list = folders.start + QStringLiteral("/list.mem");
        QVERIFY(QFile(list).open(QIODevice::WriteOnly));
        const QString log = folders.log("boxes");
        QProcess program;
        folders.run(program, {QStringLiteral("ZELKAN"), QStringLiteral("list.mem"), QStringLiteral("gone.mem")}, log);
        QVERIFY(program.waitForStarted());
        const QString missing = QStringLiteral("ERROR: Opening file\tCannot open the file ") + folders.start
                                + QStringLiteral("/gone.mem:");
        QTRY_VERIFY_WITH_TIMEOUT(!boxesIn(log).filter(missing).isEmpty(), 20000);
        QCOMPARE(boxesIn(log).first(), PortFailed);
        QVERIFY(endsCleanly(program));
        const QByteArray desktop = folders.desktop();
        QVERIFY(desktop.contains(storedPath(list)));
        QVERIFY(!desktop.contains(storedPath(folders.start + QStringLiteral("/gone.mem"))));
        // The model is the ZELKAN's: its section was read, the MORVID's was not.
        QVERIFY(boxesIn(log).filter(QStringLiteral("[MORVID]")).isEmpty());
    }

    // A second start for the same model hands its files to the one that runs, over the
    // session bus, and ends: no second program on the same port.
    void filesGoToTheProgramThatRunsForTheModel()
    {
        Folders folders;
        const QString list = folders.start + QStringLiteral("/list.mem");
        QVERIFY(QFile(list).open(QIODevice::WriteOnly));
        const QString firstLog = folders.log("first");
        QProcess first;
        folders.run(first, {QStringLiteral("ZELKAN")}, firstLog);
        QVERIFY(first.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(boxesIn(firstLog).contains(PortFailed), 20000);
        QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
        QVERIFY(bus);
        QTRY_VERIFY(bus->isServiceRegistered(ZelkanService).value());

        // Relative names mean nothing in the running program's folder: refused.
        QDBusMessage call = QDBusMessage::createMethodCall(ZelkanService, QStringLiteral("/Documents"),
                                                           QStringLiteral("com.kelvad.Quorlin.Documents"),
                                                           QStringLiteral("Open"));
        call << QStringList{QStringLiteral("list.mem")};
        const QDBusReply<bool> relative = QDBusConnection::sessionBus().call(call);
        QVERIFY(relative.isValid());
        QVERIFY(!relative.value());

        const QString secondLog = folders.log("second");
        QProcess second;
        folders.run(second, {QStringLiteral("ZELKAN"), QStringLiteral("list.mem"), QStringLiteral("gone.mem")},
                      secondLog);
        QVERIFY(second.waitForFinished(20000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        // It opened no port and showed nothing.
        QCOMPARE(boxesIn(secondLog), QStringList());

        const QString missing = QStringLiteral("ERROR: Opening file\tCannot open the file ") + folders.start
                                + QStringLiteral("/gone.mem:");
        QTRY_VERIFY_WITH_TIMEOUT(!boxesIn(firstLog).filter(missing).isEmpty(), 20000);
        QVERIFY(endsCleanly(first));
        QVERIFY(folders.desktop().contains(storedPath(list)));
        QCOMPARE(boxesIn(firstLog).filter(QStringLiteral("DDE")), QStringList());
    }

    // Whoever sets the variable must not get the shipped program to answer its boxes
    // (Yes to erasing every bank): the log lives only in the tests' build of it.
    void shippedProgramHasNoBoxLog()
    {
        QFile shipped(QStringLiteral(QUORLIN_SHIPPED_PROGRAM));
        QVERIFY(shipped.open(QIODevice::ReadOnly));
        QVERIFY(!shipped.readAll().contains("QUORLIN_MESSAGEBOX_LOG"));
        QFile tested(QStringLiteral(QUORLIN_PROGRAM));
        QVERIFY(tested.open(QIODevice::ReadOnly));
        QVERIFY(tested.readAll().contains("QUORLIN_MESSAGEBOX_LOG"));
    }
};

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
