// The program killed (SIGKILL) while it writes its settings: at the exit's write-back of
// quorlin.ini, and during the first start's copy of the installed quorlin.ini and
// comments file. Afterwards each file is the old one or the new one, whole, the next
// start reads it, and nothing left behind gets in the way of the next save.
#include "files.h"
#include "settingsfile.h"
#include "settingslocation.h"
#include "simrig.h"

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {

// A settings file with a long notes section, so that a write is more than one page.
QByteArray bigSettings()
{
    SettingsTextOptions options;
    options.port = 0;
    options.zelkan.lists = stepAndModeLines({"12.5"}, {"NFM"});
    options.withMorvid = false;
    options.more = "[Sonvira]\navailable=off\n";
    QByteArray text = QByteArray::fromStdString(settingsText(options)) + "[Notes]\n";
    for (int i = 0; i < 20000; ++i)
        text += "note" + QByteArray::number(i) + "=a line the program keeps as it stands\n";
    return text;
}

QByteArray bigComments()
{
    QByteArray text = "[Full Comments]\n";
    for (int i = 0; text.size() < 4 << 20; ++i)
        text += "C" + QByteArray::number(i) + "=Comment number " + QByteArray::number(i) + " of the receiver's list\n";
    return text;
}

// Starts the saver and waits for its "ready".
bool startSaver(QProcess &saver, const QString &mode, const QString &folder)
{
    saver.setProgram(QStringLiteral(SETTINGS_SAVER));
    saver.setArguments({mode, folder});
    saver.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    saver.start();
    return saver.waitForStarted() && saver.waitForReadyRead(60000) && saver.readLine().trimmed() == "ready";
}

void killAtRandom(QProcess &saver, int fromMs, int toMs)
{
    QTest::qSleep(int(QRandomGenerator::global()->bounded(fromMs, toMs)));
    ::kill(pid_t(saver.processId()), SIGKILL);
    QVERIFY(saver.waitForFinished(5000));
    QCOMPARE(saver.exitStatus(), QProcess::CrashExit);
}

// Files in the folder other than the expected ones: what a killed write left behind.
// A kill between the two steps of a replacing write (the finished temporary file given
// a name, then renamed over the file) leaves that whole copy under its own name,
// "quorlin.ini.XXXXXX", which nothing reads; those are allowed.
QStringList leftOver(const QString &folder, const QStringList &expected)
{
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : expected)
        names.removeAll(name);
    static const QRegularExpression namedCopy(QStringLiteral("^quorlin\\.ini\\.[A-Za-z0-9]{6}$"));
    names.removeIf([](const QString &name) { return namedCopy.match(name).hasMatch(); });
    return names;
}

} // namespace

class TestSettingsSave : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void exit_killedWhileWriting_leavesOldOrNewSettingsWhole_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("latestMs");  // the kill comes 5 ms to this late
        QTest::addRow("whole runs to their exit") << "exit" << 400;
        QTest::addRow("write-backs one after another") << "writeback" << 150;
    }
    void exit_killedWhileWriting_leavesOldOrNewSettingsWhole()
    {
        QFETCH(QString, mode);
        QFETCH(int, latestMs);
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("quorlin.ini"));
        QVERIFY(writeFile(ini, bigSettings()));
        // The two versions the runs write: Setup, Communications at 4800 and at 9600 baud.
        {
            QProcess saver;
            QVERIFY(startSaver(saver, QStringLiteral("exit"), dir.path()));
            killAtRandom(saver, 0, 1);
        }
        const QByteArray versionA = readFile(ini + QStringLiteral(".A"));
        const QByteArray versionB = readFile(ini + QStringLiteral(".B"));
        QVERIFY(versionA.contains("baud=4800\n") && versionB.contains("baud=9600\n"));
        QCOMPARE(versionA.size(), versionB.size());
        for (int round = 0; round < 16; ++round) {
            QProcess saver;
            QVERIFY(startSaver(saver, mode, dir.path()));
            killAtRandom(saver, 5, latestMs);
            const QByteArray now = readFile(ini);
            QVERIFY2(now == versionA || now == versionB,
                     qPrintable(QStringLiteral("round %1: %2 bytes").arg(round).arg(now.size())));
            // The next start reads it as it was written.
            const LineArray lines = ReadLineArray(ini.toStdString());
            int16_t baud = 0;
            QCOMPARE(FindValue(lines, "[ZELKAN]", "baud", baud), 0);
            QVERIFY(baud == 4800 || baud == 9600);
        }
        const QStringList expected{QStringLiteral("quorlin.ini"), QStringLiteral("quorlin.ini.A"),
                                   QStringLiteral("quorlin.ini.B"), QStringLiteral("quorlin.dsk")};
        QCOMPARE(leftOver(dir.path(), expected), QStringList());
        // And the next save works.
        QVERIFY(WriteLineArray(ini.toStdString(), ReadLineArray(ini.toStdString())));
    }

    void firstStart_killedWhileCopying_nextStartHasWholeFiles()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("defaults")));
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("elsewhere")));
        const QByteArray installedIni = bigSettings();
        const QByteArray installedComments = bigComments();
        QVERIFY(writeFile(dir.filePath(QStringLiteral("defaults/quorlin.ini")), installedIni));
        QVERIFY(writeFile(dir.filePath(QStringLiteral("defaults/COMMENTS.TXT")), installedComments));
        const QString user = dir.filePath(QStringLiteral("user"));
        const SettingsPlaces places{dir.filePath(QStringLiteral("elsewhere")).toStdString(), user.toStdString(),
                                    dir.filePath(QStringLiteral("defaults")).toStdString()};
        for (int round = 0; round < 24; ++round) {
            QProcess saver;
            QVERIFY(startSaver(saver, QStringLiteral("firststart"), dir.path()));
            killAtRandom(saver, 5, 200);
            // Whatever the copy left, each file is absent or whole ...
            for (const auto &[name, installed] :
                 {std::pair{QStringLiteral("quorlin.ini"), installedIni}, std::pair{QStringLiteral("COMMENTS.TXT"), installedComments}}) {
                const QString path = user + u'/' + name;
                if (QFile::exists(path))
                    QVERIFY2(readFile(path) == installed, qPrintable(QStringLiteral("round %1: %2 cut").arg(round).arg(name)));
            }
            // ... and the next start finishes the copy.
            std::string error;
            QCOMPARE(ChooseSettingsFolder(places, &error), places.userDir);
            QVERIFY2(readFile(user + QStringLiteral("/quorlin.ini")) == installedIni, qPrintable(QString::number(round)));
            QVERIFY2(readFile(user + QStringLiteral("/COMMENTS.TXT")) == installedComments, qPrintable(QString::number(round)));
            QCOMPARE(leftOver(user, {QStringLiteral("quorlin.ini"), QStringLiteral("COMMENTS.TXT")}), QStringList());
        }
    }
};

QTEST_GUILESS_MAIN(TestSettingsSave)
#include "tst_settingssave.moc"
