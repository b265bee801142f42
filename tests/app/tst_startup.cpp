// The program itself started in a folder with a damaged settings file: it reports what
// it cannot find, keeps running, and ends cleanly. Message boxes are written to a file
// (QUORLIN_MESSAGEBOX_LOG) and answered, so nothing waits for a user.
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
                                        << (QStringList{QStringLiteral("Kelvad QUORLIN\tDDE Initialization failed")}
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
