// The recorder on its own: the command texts it understands, the names it gives its
// files, and the program recording a generated tone through ALSA's file plugin, with
// the commands arriving over its own session bus.
#include "commandtext.h"
#include "recorderservice.h"
#include "recorderwindow.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QListWidget>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <sndfile.h>

#include <cmath>
#include <vector>

namespace {

// Used both for making the tone and as the recorder's --rate, so a recording of n seconds is
// expected to hold n times 8000 frames.
constexpr int Rate = 8000;

// A 440 Hz sine with a peak of 12000, well inside the range of a short. Asking for `Rate` frames
// gives one second of it.
std::vector<short> Tone(int frames)
{
    std::vector<short> samples(std::size_t(frames), 0);
    for (int i = 0; i < frames; ++i)
        samples[std::size_t(i)] = short(12000 * std::sin(2 * M_PI * 440 * i / Rate));
    return samples;
}

struct Wave {
    // Stays at -1 when the file cannot be opened, which keeps a missing file apart from a
    // recording with no frames.
    sf_count_t frames = -1;
    int rate = 0;
    std::vector<short> first;
};

// With `keep` at 0 only the length and rate are read, which is enough for polling a file that is
// still being written.
Wave ReadWave(const QString &path, int keep)
{
    Wave wave;
    SF_INFO info{};
    SNDFILE *file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (!file)
        return wave;
    wave.frames = info.frames;
    wave.rate = info.samplerate;
    wave.first.resize(std::size_t(keep));
    // The first resize makes room for the read, and this one cuts the vector to the frames really
    // read. One short is allowed per frame, so a nonzero `keep` requires a mono file.
    wave.first.resize(std::size_t(sf_readf_short(file, wave.first.data(), keep)));
    sf_close(file);
    return wave;
}

} // namespace

class TestRecorder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("argument");
        QTest::addRow("new") << "NEW:" << int(RecorderCommand::New) << "";
        QTest::addRow("bring to top") << "BRINGTOTOP:" << int(RecorderCommand::BringToTop) << "";
        // The argument loses its outer blanks but keeps those inside.
        QTest::addRow("search hit") << "RECORD:  145.500000, S15 " << int(RecorderCommand::Record) << "145.500000, S15";
        QTest::addRow("length") << "LENGTH: 99" << int(RecorderCommand::Length) << "99";
        QTest::addRow("stop") << "STOP:" << int(RecorderCommand::Stop) << "";
        QTest::addRow("close") << "CLOSE:" << int(RecorderCommand::Close) << "";
        // Commands are case-sensitive and have to stand at the very start. An unknown text comes
        // back whole as the argument.
        QTest::addRow("lower case") << "stop:" << int(RecorderCommand::Unknown) << "stop:";
        QTest::addRow("garbage") << "\x01\x02RECORD:" << int(RecorderCommand::Unknown) << "\x01\x02RECORD:";
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(int, kind);
        QFETCH(QString, argument);
        const RecorderCommand command = ParseCommand(text);
        QCOMPARE(int(command.kind), kind);
        QCOMPARE(command.argument, argument);
    }

    void fileName_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("name");
        QTest::addRow("search hit") << " 145.500000, S15 " << "20261222-190855_145.500000MHz_S15.wav";
        QTest::addRow("scan hit") << "1296.012500, S0" << "20261222-190855_1296.012500MHz_S0.wav";
        QTest::addRow("no level") << "145.5" << "20261222-190855_145.5MHz.wav";
        QTest::addRow("no label") << "" << "20261222-190855_unlabelled.wav";
        // The label arrives from outside the program, so the slashes and dots of a path must not
        // reach the file name: only the number and the level are left of it.
        QTest::addRow("path in the label") << "../../etc/passwd 1, S2" << "20261222-190855_1MHz_S2.wav";
    }
    void fileName()
    {
        QFETCH(QString, label);
        QFETCH(QString, name);
        // A fixed moment makes the name predictable; it becomes the prefix 20261222-190855.
        const QDateTime when(QDate(2026, 12, 22), QTime(19, 8, 55));
        QCOMPARE(RecordingFileName(when, label), name);
    }

    void logLine_keepsOneCommandOnOneLine()
    {
        const QDateTime when(QDate(2026, 12, 22), QTime(19, 8, 55, 120));
        QCOMPARE(LogLine(when, QStringLiteral("RECORD:  145.500000, S15 ")),
                 QStringLiteral("2026-12-22 19:08:55.120  RECORD:  145.500000, S15 "));
        // A line break inside a text is written as the four characters \x0a, so one command cannot
        // pass for two in the log.
        QCOMPARE(LogLine(when, QStringLiteral("STOP:\nNEW:")), QStringLiteral("2026-12-22 19:08:55.120  STOP:\\x0aNEW:"));
    }

    void window_listsRecordingsNewestFirst()
    {
        QTemporaryDir dir;
        RecorderOptions options;
        // ALSA's null device needs no sound hardware, so recordings can run to their full length
        // on a machine without any.
        options.format.device = QStringLiteral("null");
        options.format.rate = Rate;
        options.directory = dir.path();
        RecorderService service(options);
        QString error;
        QVERIFY(service.openLog(&error));
        RecorderWindow window(service, false);
        auto *list = window.findChild<QListWidget *>();
        QVERIFY(list);

        service.Execute(QStringLiteral("RECORD:  145.500000, S15 "));
        service.Execute(QStringLiteral("LENGTH: 2"));
        // The row ends with the label, two blanks and the length. Recording goes on in the event
        // loop, so the test waits until the full 2.0 s are shown.
        QTRY_VERIFY(list->count() == 1 && list->item(0)->text().endsWith(QLatin1String("145.500000, S15  2.0 s")));
        // A device that does not open: the recording is listed with the reason.
        RecorderOptions broken = options;
        broken.format.device = QStringLiteral("no-such-device");
        RecorderService failing(broken);
        RecorderWindow failed(failing, false);
        // The failure is known by the time Execute returns: the row is checked right after it,
        // without waiting.
        failing.Execute(QStringLiteral("RECORD: 88.100000, S9"));
        auto *failedList = failed.findChild<QListWidget *>();
        QCOMPARE(failedList->count(), 1);
        QVERIFY2(failedList->item(0)->text().contains(QLatin1String("Sound device no-such-device")),
                 qPrintable(failedList->item(0)->text()));
        QCOMPARE(failing.recordings().front().running, false);

        service.Execute(QStringLiteral("RECORD: 430.025000, S3"));
        service.Execute(QStringLiteral("LENGTH: 1"));
        QTRY_VERIFY(list->count() == 2 && list->item(0)->text().endsWith(QLatin1String("430.025000, S3  1.0 s")));
        // The newer recording has taken row 0 and pushed the earlier one down to row 1.
        QVERIFY(list->item(1)->text().contains(QLatin1String("145.500000")));
    }

    void window_comesToTheTopWhenAsked()
    {
        QTemporaryDir dir;
        RecorderOptions options;
        options.format.device = QStringLiteral("null");
        options.format.rate = Rate;
        options.directory = dir.path();
        RecorderService service(options);
        QString error;
        QVERIFY(service.openLog(&error));
        RecorderWindow window(service, false);
        // Its frame on the screen whole.
        const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY(room.contains(QRect(window.pos(), window.size())));
        QWidget other;
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        window.showMinimized();
        other.activateWindow();
        QTRY_COMPARE(QGuiApplication::focusWindow(), other.windowHandle());
        service.Execute(QStringLiteral("BRINGTOTOP:"));
        QVERIFY(window.isVisible());
        QVERIFY(!window.isMinimized());
        QTRY_COMPARE(QGuiApplication::focusWindow(), window.windowHandle());
    }

    void program_recordsOneWavePerRecord()
    {
        QVERIFY2(QDBusConnection::sessionBus().isConnected(), "run under dbus-run-session");
        QTemporaryDir home;
        const QString tone = home.filePath(QStringLiteral("tone.raw"));
        const std::vector<short> samples = Tone(Rate);
        {
            // The file is closed at the end of this block, which flushes the tone to disk before
            // the recorder reads it.
            QFile file(tone);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(reinterpret_cast<const char *>(samples.data()), qint64(samples.size() * sizeof(short)));
        }
        // The default capture device reads the tone, then silence, as fast as it is asked.
        QFile asoundrc(home.filePath(QStringLiteral(".asoundrc")));
        QVERIFY(asoundrc.open(QIODevice::WriteOnly));
        asoundrc.write("pcm.!default {\n type file\n slave.pcm \"null\"\n file \"/dev/null\"\n infile \"" + tone.toUtf8()
                       + "\"\n format \"raw\"\n}\n");
        // Closed explicitly because the object lives to the end of the test, and unwritten text
        // would leave the recorder with an incomplete configuration.
        asoundrc.close();

        const QString recordings = home.filePath(QStringLiteral("recordings"));
        QProcess recorder;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Pointing HOME at the temporary directory makes ALSA in the recorder's process read the
        // .asoundrc written above and leaves the user's own alone.
        environment.insert(QStringLiteral("HOME"), home.path());
        recorder.setProcessEnvironment(environment);
        recorder.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        recorder.start(QStringLiteral(QUORLIN_RECORDER),
                       {QStringLiteral("--headless"), QStringLiteral("--dir"), recordings, QStringLiteral("--rate"),
                        QString::number(Rate), QStringLiteral("--max-seconds"), QStringLiteral("3")});
        QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
        // A call made before the name is on the bus would fail, so nothing is sent until the
        // recorder has registered it.
        QTRY_VERIFY(bus->isServiceRegistered(QStringLiteral("TRENK.Sonvira")).value());

        // Blocks for up to a second and tells whether a normal reply came. That means the command
        // was taken, not that the recording it began is finished.
        const auto execute = [](const char *text) {
            QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("TRENK.Sonvira"), QStringLiteral("/Waveaudio"),
                                                               QStringLiteral("TRENK.Sonvira"), QStringLiteral("Execute"));
            call << QString::fromLatin1(text);
            return QDBusConnection::sessionBus().call(call, QDBus::Block, 1000).type() == QDBusMessage::ReplyMessage;
        };
        const auto waves = [&] {
            QStringList names = QDir(recordings).entryList({QStringLiteral("*.wav")}, QDir::Files, QDir::Name);
            return names;
        };
        QVERIFY(execute("NEW:"));
        QVERIFY(execute("RECORD:  145.500000, S15 "));
        QVERIFY(execute("LENGTH: 2"));
        // While there is no file yet, `value(0)` is empty, the open fails and the length reads as
        // -1, so the check simply repeats. It ends at 16000 frames, before the second recording is
        // asked for.
        QTRY_COMPARE(ReadWave(QDir(recordings).filePath(waves().value(0)), 0).frames, sf_count_t(2 * Rate));
        QVERIFY(execute("RECORD: 430.025000, S3"));
        QVERIFY(execute("LENGTH: 1"));
        // Picks the file by its frequency, because by now the first recording is in the directory
        // too.
        const auto secondFrames = [&] {
            const QStringList names = waves().filter(QStringLiteral("430.025000"));
            return names.isEmpty() ? sf_count_t(-1) : ReadWave(QDir(recordings).filePath(names.first()), 0).frames;
        };
        QTRY_COMPARE(secondFrames(), sf_count_t(Rate));
        // Without LENGTH: a recording ends at STOP: (or, unpaced as this source is, at
        // the longest a recording may be).
        QVERIFY(execute("RECORD: 88.100000, S9"));
        QVERIFY(execute("STOP:"));
        QVERIFY(execute("CLOSE:"));
        // CLOSE: has to end the program by itself; the exit code then shows that it ended
        // normally.
        QVERIFY(recorder.waitForFinished(5000));
        QCOMPARE(recorder.exitCode(), 0);

        const QStringList names = waves();
        QCOMPARE(names.size(), 3);
        const QRegularExpression stamp(QStringLiteral("^\\d{8}-\\d{6}_"));
        for (const QString &name : names)
            QVERIFY2(stamp.match(name).hasMatch(), qPrintable(name));
        QString first, second, third;
        // The conditional yields a reference to one of the three strings, which then takes the
        // name. Whatever matches neither frequency lands in `third`, so that one is checked
        // separately.
        for (const QString &name : names) {
            (name.contains(QLatin1String("145.500000MHz_S15")) ? first
             : name.contains(QLatin1String("430.025000MHz_S3")) ? second
                                                                : third) = name;
        }
        QVERIFY(third.endsWith(QLatin1String("_88.100000MHz_S9.wav")));

        const Wave hit = ReadWave(QDir(recordings).filePath(first), 100);
        QCOMPARE(hit.frames, sf_count_t(2 * Rate));
        QCOMPARE(hit.rate, Rate);
        // What the device delivered, the tone, is what the file holds.
        QCOMPARE(hit.first, std::vector<short>(samples.begin(), samples.begin() + 100));
        QCOMPARE(ReadWave(QDir(recordings).filePath(second), 0).frames, sf_count_t(Rate));
        const sf_count_t stopped = ReadWave(QDir(recordings).filePath(third), 0).frames;
        // The length depends on how much was read before STOP: arrived, so only the limits are
        // checked: 0 and the 24000 frames that --max-seconds allows.
        QVERIFY(stopped >= 0 && stopped <= 3 * Rate);

        QFile log(recordings + QStringLiteral("/sonvira.log"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = log.readAll().trimmed().split('\n');
        // One line per command sent: NEW:, three RECORD:, two LENGTH:, STOP: and CLOSE:. The trim
        // removes the last line break, which would otherwise count as a ninth, empty line.
        QCOMPARE(lines.size(), 8);
        // The time stamp takes 23 characters and two blanks follow it, so the command begins at
        // position 25.
        QCOMPARE(lines.first().mid(25), QByteArray("NEW:"));
        QCOMPARE(lines.last().mid(25), QByteArray("CLOSE:"));
    }
};

QTEST_MAIN(TestRecorder)
#include "tst_recorder.moc"
