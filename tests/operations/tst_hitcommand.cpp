// The hit command: the user's program started for every hit the poll collects from the
// simulator, with the hit in its environment; one that hangs is killed, one that fails
// is reported, a flood of hits runs it once for the newest, and the poll never waits.
#include "hitcommand.h"
#include "ids.h"
#include "receivercontrol.h"
#include "simrig.h"

#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// A shell script in the folder, executable.
QString script(const QTemporaryDir &dir, const QString &name, const QByteArray &body)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write("#!/bin/sh\n" + body);
    // Closing writes out the buffered text and ends the write access; a system may refuse to run a
    // program that is still open for writing.
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// Lines "NAME=value" of the QUORLIN_ variables a run wrote, sorted.
QStringList variables(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromLocal8Bit(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The order in which env prints is not fixed. Sorting makes it match the expected lists, which
    // are in alphabetical order.
    lines.sort();
    return lines;
}

// The client's poll: the real 150 ms timer on the rig's receiver, listening as a scan does.
struct Listening {
    explicit Listening(Receiver &rx)
    {
        rx.operation().setMode(OperationMode::Scan);
        rx.operation().setPollState(PollState::Listen);
        timer.setInterval(ids::timer::PollIntervalMs);
        QObject::connect(&timer, &QTimer::timeout, [&rx] { PollStep(rx); });
        timer.start();
    }
    QTimer timer;
};

HitCommandSettings command(QStringList words, int timeoutMs = 5000)
{
    return {std::move(words), timeoutMs};
}

} // namespace

// A hit put into the simulator is fetched by the poll timer, announced by Receiver::hitReceived
// and passed to HitCommand, which starts the program. The end of a run comes back as the finished
// signal with an exit code, and trouble as a notice with a text. All of this needs the event loop,
// which runs only inside the waits of the tests. HitCommand must be connected with listenTo before
// the poll starts, so that no hit is missed.
class TestHitCommand : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void environment_ofEachKindOfHit_data();
    void environment_ofEachKindOfHit();
    void settings_programSplitWithoutShell_data();
    void settings_programSplitWithoutShell();
    void run_hangingProgramIsKilledAndThePollGoesOn();
    void run_failuresAreReported_data();
    void run_failuresAreReported();
    void run_floodRunsOnceMoreForTheNewest();
};

void TestHitCommand::environment_ofEachKindOfHit_data()
{
    QTest::addColumn<QByteArray>("hit");
    QTest::addColumn<QStringList>("expected");
    // Only a placeholder for the eighth variable, because the time differs in every run. The test
    // takes it off both lists and checks its form separately.
    const QString time = QStringLiteral("QUORLIN_TIME=");
    // The level is hexadecimal: LC3F gives 63, and S is 15. In the next row LC08 gives 8 and 2, so
    // both fit the level divided by 4 without the remainder. The frequency loses its leading zero.
    QTest::addRow("search hit") << QByteArray("LC3F RF0145500000 MD1 BKA\r")
        << QStringList{QStringLiteral("QUORLIN_BANK=A"), QStringLiteral("QUORLIN_CHANNEL="), QStringLiteral("QUORLIN_DROPPED=0"),
                       QStringLiteral("QUORLIN_FREQUENCY_HZ=145500000"), QStringLiteral("QUORLIN_LEVEL=63"),
                       QStringLiteral("QUORLIN_MODE=NFM"), QStringLiteral("QUORLIN_S=15"), time};
    QTest::addRow("scan hit, AM, lower-case bank") << QByteArray("LC08 RF0118100000 MD2 CHj49\r")
        << QStringList{QStringLiteral("QUORLIN_BANK="), QStringLiteral("QUORLIN_CHANNEL=j49"), QStringLiteral("QUORLIN_DROPPED=0"),
                       QStringLiteral("QUORLIN_FREQUENCY_HZ=118100000"), QStringLiteral("QUORLIN_LEVEL=8"),
                       QStringLiteral("QUORLIN_MODE=AM"), QStringLiteral("QUORLIN_S=2"), time};
    // The variables are still set, but empty, so a program can tell an unknown value from a real
    // 0. Only the dropped count has a number, as it does not come from the hit's text.
    QTest::addRow("tags missing: empty, not made up") << QByteArray("XX12345678901234567890\r")
        << QStringList{QStringLiteral("QUORLIN_BANK="), QStringLiteral("QUORLIN_CHANNEL="), QStringLiteral("QUORLIN_DROPPED=0"),
                       QStringLiteral("QUORLIN_FREQUENCY_HZ="), QStringLiteral("QUORLIN_LEVEL="),
                       QStringLiteral("QUORLIN_MODE="), QStringLiteral("QUORLIN_S="), time};
}

// The program run for a hit from the simulator writes what it was given.
void TestHitCommand::environment_ofEachKindOfHit()
{
    QFETCH(QByteArray, hit);
    QFETCH(QStringList, expected);
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("env.txt"));
    // The output path arrives as the script's first argument, which also shows that the words
    // after the program name are passed on.
    const QString program = script(dir, QStringLiteral("log.sh"), "env | grep '^QUORLIN_' > \"$1\"\n");
    SimRig rig;
    HitCommand hits(command({program, out}));
    hits.listenTo(rig.rx);
    QSignalSpy finished(&hits, &HitCommand::finished);
    Listening poll(rig.rx);
    rig.sim->inject(hit.toStdString());
    // The wait runs the event loop, and with it the poll timer that fetches the hit. The file can
    // be read afterwards because the script has ended by then.
    QVERIFY(finished.wait(5000));
    QCOMPARE(finished.takeFirst().at(0).toInt(), 0);

    QStringList got = variables(out);
    // Also guards takeLast below, which needs a list that is not empty: if the script wrote
    // nothing, the test stops here.
    QCOMPARE(got.size(), expected.size());
    const QString stamp = got.takeLast();  // QUORLIN_TIME sorts last
    QVERIFY2(QRegularExpression(QStringLiteral("^QUORLIN_TIME=\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d([+-]\\d\\d:\\d\\d|Z)$"))
                 .match(stamp).hasMatch(), qPrintable(stamp));
    expected.removeLast();
    QCOMPARE(got, expected);
}

void TestHitCommand::settings_programSplitWithoutShell_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<int>("timeoutMs");
    // Quotes keep "hit log" together as one word, while $HOME;rm stays as written, neither
    // expanded nor split at the semicolon. The time-out is given in seconds, so 3 becomes 3000 ms.
    QTest::addRow("words and quotes") << QStringLiteral("program=/bin/logger -t \"hit log\" $HOME;rm\ntimeout=3\n")
        << QStringList{QStringLiteral("/bin/logger"), QStringLiteral("-t"), QStringLiteral("hit log"), QStringLiteral("$HOME;rm")}
        << 3000;
    QTest::addRow("empty: no command") << QStringLiteral("program=\ntimeout=10\n") << QStringList() << 10000;
    // 0 is not accepted as a time-out. It gives the same 10000 ms as a missing key, not a program
    // that is killed at once.
    QTest::addRow("time-out out of range") << QStringLiteral("program=x\ntimeout=0\n") << QStringList{QStringLiteral("x")} << 10000;
    QTest::addRow("no time-out") << QStringLiteral("program=x\n") << QStringList{QStringLiteral("x")} << 10000;
}

void TestHitCommand::settings_programSplitWithoutShell()
{
    QFETCH(QString, section);
    QFETCH(QStringList, command);
    QFETCH(int, timeoutMs);
    // The section before also has a program= line and comes first, so a lookup that ignored the
    // sections would return SONVIRA.EXE.
    const HitCommandSettings settings = ReadHitCommandSettings(
        linesOf("[Sonvira]\nprogram=SONVIRA.EXE\n[Hit Command]\n" + section.toStdString() + "[Band Plan]\nregion=1\n"));
    QCOMPARE(settings.command, command);
    QCOMPARE(settings.timeoutMs, timeoutMs);
}

void TestHitCommand::run_hangingProgramIsKilledAndThePollGoesOn()
{
    QTemporaryDir dir;
    const QString program = script(dir, QStringLiteral("hang.sh"), "exec sleep 60\n");
    SimRig rig;
    HitCommand hits(command({program}, 400));
    hits.listenTo(rig.rx);
    QSignalSpy finished(&hits, &HitCommand::finished);
    QSignalSpy notices(&hits, &HitCommand::notice);
    QSignalSpy received(&rig.rx.operation(), &OperationState::hitReceived);
    Listening poll(rig.rx);
    rig.sim->injectHit(0x20, 145500000);
    QTRY_COMPARE_WITH_TIMEOUT(received.size(), 1, 3000);
    QVERIFY(hits.isRunning());
    // While it hangs, the next hit still comes in at the poll's pace.
    rig.sim->injectHit(0x30, 145600000);
    QTRY_COMPARE_WITH_TIMEOUT(received.size(), 2, 1000);
    QVERIFY(finished.wait(5000));
    QCOMPARE(finished.takeFirst().at(0).toInt(), -1);
    QCOMPARE(notices.takeFirst().at(0).toString(), QStringLiteral("Hit command %1 killed after 0.4 s").arg(program));
    // The hit that waited runs next, and is killed the same way.
    QVERIFY(hits.isRunning());
    QVERIFY(finished.wait(5000));
    QVERIFY(!hits.isRunning());
}

void TestHitCommand::run_failuresAreReported_data()
{
    QTest::addColumn<QByteArray>("body");  // empty: a program that is not there
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("notice");
    QTest::addRow("exit code") << QByteArray("exit 3\n") << 3 << QStringLiteral("Hit command %1 failed (exit code 3)");
    // The text after the colon is the system's own reason and may differ, so the test compares
    // only the beginning of the notice.
    QTest::addRow("not there") << QByteArray() << -1 << QStringLiteral("Hit command %1 did not start: ");
    QTest::addRow("success says nothing") << QByteArray("exit 0\n") << 0 << QString();
}

void TestHitCommand::run_failuresAreReported()
{
    QFETCH(QByteArray, body);
    QFETCH(int, exitCode);
    QFETCH(QString, notice);
    QTemporaryDir dir;
    const QString program = body.isEmpty() ? dir.filePath(QStringLiteral("missing")) : script(dir, QStringLiteral("run.sh"), body);
    SimRig rig;
    HitCommand hits(command({program}));
    hits.listenTo(rig.rx);
    QSignalSpy finished(&hits, &HitCommand::finished);
    QSignalSpy notices(&hits, &HitCommand::notice);
    Listening poll(rig.rx);
    rig.sim->injectHit(0x20, 145500000);
    // finished is expected even when the program could not be started, so whoever waits for the
    // end of a run is not left waiting.
    QVERIFY(finished.wait(5000));
    QCOMPARE(finished.takeFirst().at(0).toInt(), exitCode);
    if (notice.isEmpty()) {
        QCOMPARE(notices.size(), 0);
    } else {
        QCOMPARE(notices.size(), 1);
        QVERIFY2(notices.takeFirst().at(0).toString().startsWith(notice.arg(program)), qPrintable(notice));
    }
    // A failure stops nothing: the next hit runs it again.
    rig.sim->injectHit(0x21, 145525000);
    QVERIFY(finished.wait(5000));
}

// Four hits while a slow run goes on: the run after it gets the newest, and is told
// that two were left out.
void TestHitCommand::run_floodRunsOnceMoreForTheNewest()
{
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("runs.txt"));
    const QString program = script(dir, QStringLiteral("slow.sh"),
                                   "echo \"$QUORLIN_FREQUENCY_HZ $QUORLIN_DROPPED\" >> \"$1\"\nsleep 1.5\n");
    SimRig rig;
    HitCommand hits(command({program, log}));
    hits.listenTo(rig.rx);
    QSignalSpy finished(&hits, &HitCommand::finished);
    QSignalSpy received(&rig.rx.operation(), &OperationState::hitReceived);
    Listening poll(rig.rx);
    for (int i = 0; i < 4; ++i) {
        rig.sim->injectHit(0x20 + i, 145500000 + i * 12500);
        QTRY_COMPARE_WITH_TIMEOUT(received.size(), i + 1, 1000);
    }
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 2, 8000);
    QTest::qWait(300);
    QCOMPARE(finished.size(), 2);
    QFile file(log);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("145500000 0\n145537500 2\n"));
}

QTEST_GUILESS_MAIN(TestHitCommand)
#include "tst_hitcommand.moc"
