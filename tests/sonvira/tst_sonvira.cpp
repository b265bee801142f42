// The Sonvira link, the logbook service and the voice module. The link runs against the
// real recorder (headless) on the test's own session bus and reads the recorder's
// command log; the voice commands run against the simulator.
#include "app.h"
#include "windowboxrecorder.h"
#include "modaldriver.h"
#include "commandtable.h"
#include "desktop.h"
#include "mainwindow.h"
#include "ids.h"
#include "logbookservice.h"
#include "mdiclient.h"
#include "receiver.h"
#include "receivercontrol.h"
#include "simrig.h"
#include "sonviralink.h"
#include "soundprobe.h"
#include "voicemodule.h"

#include <QAction>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMutex>
#include <QPushButton>
#include <QProcess>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <sndfile.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>
#include <vector>

#include <memory>

namespace {

// The recorder's bus name. The link finds a running recorder by it, and the silent recorder below
// claims the same name to pass for a real one.
const QString Service = QStringLiteral("TRENK.Sonvira");

// Asks the bus daemon whether the name has an owner. A yes means some process holds the name, not
// that it still answers: a stopped recorder counts as running too.
bool ServiceRunning(const QString &name = Service)
{
    return QDBusConnection::sessionBus().interface()->isServiceRegistered(name).value();
}

// A file that can't be opened reads as empty, just like an empty one. The helpers below count on
// this: no log gives no commands, and no pid file gives 0.
QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces any earlier text. QVERIFY in a helper marks the running test as failed but leaves only
// the helper, so the calling test goes on without the file.
void WriteFile(const QString &path, const QByteArray &text, bool executable = false)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
    // Closing flushes the buffered text, so the script is complete before anything starts it.
    file.close();
    if (executable)
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
}

// The command texts of the recorder's log, without their times.
QStringList Commands(const QString &logPath)
{
    QStringList commands;
    const QList<QByteArray> lines = ReadAll(logPath).split('\n');
    for (const QByteArray &line : lines) {
        // The first 25 bytes of a line hold the time: a line of 29 bytes ending in NEW: gives
        // those last 4. Shorter lines drop out, and so does the empty piece that split() leaves
        // after the final newline.
        if (line.size() > 25)
            commands << QString::fromUtf8(line.mid(25));
    }
    return commands;
}

// A folder with a recorder start script that passes its own arguments on and notes them.
// `device` and `home` give the recorder another capture device and the home folder
// whose .asoundrc defines it.
struct RecorderDir {
    explicit RecorderDir(const QByteArray &device = "null", const QByteArray &home = {})
    {
        script = dir.filePath(QStringLiteral("sonvira.sh"));
        log = dir.filePath(QStringLiteral("commands.log"));
        arguments = dir.filePath(QStringLiteral("arguments"));
        pid = dir.filePath(QStringLiteral("pid"));
        // exec keeps the shell's process id: the recorder's.
        WriteFile(script,
                  "#!/bin/sh\necho \"$@\" > '" + arguments.toLocal8Bit() + "'\necho $$ > '" + pid.toLocal8Bit()
                      + "'\n" + (home.isEmpty() ? QByteArray() : "export HOME='" + home + "'\n") + "exec '"
                      + QByteArray(QUORLIN_RECORDER) + "' --headless --device " + device + " --dir '"
                      + dir.path().toLocal8Bit() + "' --log '" + log.toLocal8Bit() + "' \"$@\"\n",
                  true);
    }
    QStringList headless() const
    {
        return {QStringLiteral("--headless"), QStringLiteral("--device"), QStringLiteral("null"), QStringLiteral("--dir"),
                dir.path(), QStringLiteral("--log"), log};
    }
    // The process id of the recorder started last; 0 before one started.
    qint64 recorderPid() const { return ReadAll(pid).trimmed().toLongLong(); }
    QTemporaryDir dir;
    QString script, log, arguments, pid;
};

// A capture device at the pace of a sound card: ALSA's file plugin reads its input from
// a FIFO that a thread fills with 20 ms of sound every 20 ms. While nobody reads, what
// does not fit the FIFO's 4 KB is dropped, as a card drops what nobody takes.
class PacedSource
{
public:
    static constexpr int Rate = 22050;
    explicit PacedSource(const QString &home)
        : m_fifo(QDir(home).filePath(QStringLiteral("sound.fifo")))
    {
        const QByteArray fifo = QFile::encodeName(m_fifo);
        if (::mkfifo(fifo.constData(), 0600) != 0)
            return;
        // Read and write: neither this open nor the recorder's waits for the other end.
        m_fd = ::open(fifo.constData(), O_RDWR | O_NONBLOCK);
        if (m_fd < 0)
            return;
        ::fcntl(m_fd, F_SETPIPE_SZ, 4096);
        WriteFile(QDir(home).filePath(QStringLiteral(".asoundrc")),
                  "pcm.paced {\n type file\n slave.pcm \"null\"\n file \"/dev/null\"\n infile \"" + fifo
                      + "\"\n format \"raw\"\n}\n");
        m_thread = std::thread([this] {
            const std::vector<short> chunk(std::size_t(Rate / 50), 1000);
            auto next = std::chrono::steady_clock::now();
            while (!m_stop.load()) {
                next += std::chrono::milliseconds(20);
                std::this_thread::sleep_until(next);
                [[maybe_unused]] const ssize_t n = ::write(m_fd, chunk.data(), chunk.size() * sizeof(short));
            }
        });
    }
    ~PacedSource()
    {
        m_stop.store(true);
        if (m_thread.joinable())
            m_thread.join();
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool ready() const { return m_fd >= 0; }

private:
    QString m_fifo;
    int m_fd = -1;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// The length of a WAV file in seconds; -1 when it does not open.
double WaveSeconds(const QString &path)
{
    SF_INFO info{};
    SNDFILE *file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (!file)
        return -1;
    sf_close(file);
    return info.samplerate > 0 ? double(info.frames) / info.samplerate : -1;
}

// A recorder that takes its bus name and never answers a command.
class SilentRecorder final : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "TRENK.Sonvira")
public:
    int calls = 0;
public Q_SLOTS:
    // Has to be scriptable, as the object is exported with its scriptable slots only. Marking the
    // reply as delayed stops QtDBus from answering when the slot returns, and no reply is sent
    // later, so the caller runs into its time-out.
    Q_SCRIPTABLE void Execute(const QString &)
    {
        ++calls;
        setDelayedReply(true);
    }
};

// A recorder on a connection and thread of its own that answers each command after
// `delayMs`, except those starting with `neverAnswered`, and notes what it heard and
// whether a command came while it still owed an answer.
class ScriptedRecorder final : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "TRENK.Sonvira")
public:
    ScriptedRecorder(int delayMs, QString neverAnswered)
        : m_delayMs(delayMs)
        , m_neverAnswered(std::move(neverAnswered))
    {
    }
    ~ScriptedRecorder() override { stop(); }

    bool start()
    {
        moveToThread(&m_thread);
        m_thread.start();
        m_bus = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("scripted")));
        return m_bus->registerObject(QStringLiteral("/Waveaudio"), this, QDBusConnection::ExportScriptableSlots)
            && m_bus->registerService(Service);
    }
    void stop()
    {
        if (!m_bus)
            return;
        m_bus->unregisterService(Service);
        m_bus->unregisterObject(QStringLiteral("/Waveaudio"));
        m_bus.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("scripted"));
        m_thread.quit();
        m_thread.wait();
    }
    QStringList heard() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_heard;
    }
    int overlaps() const { return m_overlaps.load(); }

public Q_SLOTS:
    Q_SCRIPTABLE void Execute(const QString &text)
    {
        {
            const QMutexLocker lock(&m_mutex);
            m_heard << text;
        }
        if (m_owed++ > 0)
            ++m_overlaps;
        setDelayedReply(true);
        if (!m_neverAnswered.isEmpty() && text.startsWith(m_neverAnswered))
            return;
        QTimer::singleShot(m_delayMs, this, [this, reply = message().createReply(), connection = connection()] {
            --m_owed;
            connection.send(reply);
        });
    }

private:
    int m_delayMs;
    QString m_neverAnswered;
    QThread m_thread;
    std::unique_ptr<QDBusConnection> m_bus;
    mutable QMutex m_mutex;
    QStringList m_heard;
    int m_owed = 0;  // the recorder's thread only
    std::atomic<int> m_overlaps{0};
};

// A D-Bus call from a client connection of its own, answered by this thread's loop.
QDBusMessage Call(QDBusConnection &connection, const QString &method, const QVariantList &arguments = {})
{
    // Returns the reply, which may be an error reply with its errorName() set; an invalid message
    // means that the call never finished.
    QDBusMessage message = QDBusMessage::createMethodCall(QStringLiteral("TRENK.Logbook"), QStringLiteral("/Logbook"),
                                                          QStringLiteral("TRENK.Logbook"), method);
    message.setArguments(arguments);
    // A blocking call would hold up the very loop in which the service has to answer. The call
    // gives up after 5000 ms and the wait below lasts 6000, so a time-out normally comes back as
    // an error reply instead of an empty message.
    QDBusPendingCall call = connection.asyncCall(message, 5000);
    if (!QTest::qWaitFor([&] { return call.isFinished(); }, 6000))
        return {};
    return call.reply();
}

} // namespace

class TestSonvira : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before all tests. If it fails, Qt Test skips the others, which would otherwise each
    // fail for want of a bus.
    void initTestCase()
    {
        QVERIFY2(QDBusConnection::sessionBus().isConnected(), "run under dbus-run-session");
    }

    void toggle_startsRecorderAndClosesIt()
    {
        RecorderDir recorder;
        Receiver rx;
        WindowBoxRecorder boxes;
        SonviraLink link(rx, QDBusConnection::sessionBus(), recorder.script);
        QSignalSpy buttons(&rx, &Receiver::buttonChanged);

        link.toggle();
        QVERIFY(link.isOpen());
        QVERIFY(rx.buttonDown(ids::cmd::Sonvira));
        QCOMPARE(ReadAll(recorder.arguments), QByteArray("TOPMOST\n"));
        QVERIFY(boxes.texts().empty());

        link.toggle();
        QVERIFY(!link.isOpen());
        QVERIFY(!rx.buttonDown(ids::cmd::Sonvira));
        // CLOSE: ends the recorder.
        QTRY_VERIFY(!ServiceRunning());
        QCOMPARE(Commands(recorder.log), (QStringList{QStringLiteral("NEW:"), QStringLiteral("BRINGTOTOP:"),
                                                      QStringLiteral("CLOSE:")}));
        QCOMPARE(buttons.count(), 2);
        QVERIFY(boxes.texts().empty());
    }

    void toggle_recorderAlreadyRunning_connectsAndSaysNothing()
    {
        RecorderDir recorder;
        QProcess process;
        process.start(QStringLiteral(QUORLIN_RECORDER), recorder.headless());
        QTRY_VERIFY(ServiceRunning());

        Receiver rx;
        WindowBoxRecorder boxes;
        SonviraLink link(rx, QDBusConnection::sessionBus(), recorder.dir.filePath(QStringLiteral("missing")));
        link.toggle();
        QVERIFY(link.isOpen());
        QVERIFY(rx.buttonDown(ids::cmd::Sonvira));
        link.SendToSonvira("RECORD:  145.500000, S15 ");
        link.SendToSonvira("LENGTH: 1");
        link.SendToSonvira("STOP:");
        QVERIFY(boxes.texts().empty());
        // The hit's commands do not wait for the recorder; they reach it in order.
        QTRY_COMPARE(Commands(recorder.log),
                 (QStringList{QStringLiteral("NEW:"), QStringLiteral("BRINGTOTOP:"),
                              QStringLiteral("RECORD:  145.500000, S15 "), QStringLiteral("LENGTH: 1"),
                              QStringLiteral("STOP:")}));

        // The recorder dies: the link closes by itself and the button comes up.
        process.kill();
        process.waitForFinished();
        QTRY_VERIFY(!link.isOpen());
        QVERIFY(!rx.buttonDown(ids::cmd::Sonvira));
        link.SendToSonvira("STOP:");
        QVERIFY(boxes.texts().empty());
    }

    void toggle_startFailures_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("caption");
        QTest::addRow("no program") << "none" << "File not found" << "ERROR: Starting Sonvira";
        QTest::addRow("no folder") << "nofolder" << "Path not found" << "ERROR: Starting Sonvira";
        QTest::addRow("not a program") << "plain" << "Could not start" << "ERROR: Starting Sonvira";
        QTest::addRow("never registers") << "silent" << "Can't connect to Sonvira DDE server" << "Kelvad QUORLIN";
    }
    void toggle_startFailures()
    {
        QFETCH(QString, setup);
        QFETCH(QString, text);
        QFETCH(QString, caption);
        QTemporaryDir dir;
        QString program = dir.filePath(QStringLiteral("SONVIRA.EXE"));
        if (setup == QLatin1String("nofolder"))
            program = dir.filePath(QStringLiteral("gone/SONVIRA.EXE"));
        else if (setup == QLatin1String("plain"))
            WriteFile(program, "not a program\n");
        else if (setup == QLatin1String("silent"))
            WriteFile(program, "#!/bin/sh\nexec sleep 2\n", true);

        Receiver rx;
        WindowBoxRecorder boxes;
        SonviraLink link(rx, QDBusConnection::sessionBus(), program);
        link.setStartWaitMs(300);
        // Twice: the second press fails as the first did.
        for (int press = 0; press < 2; ++press) {
            link.toggle();
            QVERIFY(!link.isOpen());
            QVERIFY(!rx.buttonDown(ids::cmd::Sonvira));
        }
        QCOMPARE(boxes.boxes().size(), std::size_t(2));
        for (const ui::MessageBoxRequest &box : boxes.boxes()) {
            QCOMPARE(QString::fromStdString(box.text), text);
            QCOMPARE(QString::fromStdString(box.caption), caption);
        }
    }

    void send_recorderThatNeverAnswers_closesTheLink()
    {
        QThread thread;
        SilentRecorder silent;
        silent.moveToThread(&thread);
        thread.start();
        QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("silent"));
        QVERIFY(bus.registerObject(QStringLiteral("/Waveaudio"), &silent, QDBusConnection::ExportScriptableSlots));
        QVERIFY(bus.registerService(Service));

        Receiver rx;
        WindowBoxRecorder boxes;
        SonviraLink link(rx, QDBusConnection::sessionBus(), QString());
        link.toggle();  // NEW: waits its time-out; BRINGTOTOP: is not sent on a closed link
        QVERIFY(!link.isOpen());
        QVERIFY(!rx.buttonDown(ids::cmd::Sonvira));
        QVERIFY(boxes.texts().empty());
        QTRY_COMPARE(silent.calls, 1);

        bus.unregisterService(Service);
        bus.unregisterObject(QStringLiteral("/Waveaudio"));
        QDBusConnection::disconnectFromBus(QStringLiteral("silent"));
        thread.quit();
        thread.wait();
    }

    // A recorder slow to answer: the hit's commands return at once and go out one at a
    // time, each after the answer to the one before, in the order given.
    void send_slowRecorder_commandsQueueInOrder()
    {
        ScriptedRecorder slow(150, QString());
        QVERIFY(slow.start());
        Receiver rx;
        WindowBoxRecorder boxes;
        SonviraLink link(rx, QDBusConnection::sessionBus(), QString());
        link.toggle();
        QVERIFY(link.isOpen());
        QCOMPARE(slow.heard(), (QStringList{QStringLiteral("NEW:"), QStringLiteral("BRINGTOTOP:")}));

        const QStringList hits{QStringLiteral("RECORD:  145.500000, S15 "), QStringLiteral("LENGTH: 1"),
                               QStringLiteral("STOP:"), QStringLiteral("RECORD:  430.025000, S8 "),
                               QStringLiteral("LENGTH: 99")};
        for (const QString &text : hits)
            link.SendToSonvira(text.toStdString());
        // Nothing waited for an answer: at most the first has reached the recorder.
        QVERIFY(slow.heard().size() <= 3);
        QTRY_COMPARE(slow.heard().mid(2), hits);
        QCOMPARE(slow.overlaps(), 0);

        // Closing waits for what is still queued, then sends CLOSE: behind it.
        link.SendToSonvira("STOP:");
        link.toggle();
        QVERIFY(!link.isOpen());
        QVERIFY(!rx.buttonDown(ids::cmd::Sonvira));
        QTRY_COMPARE(slow.heard().mid(7), (QStringList{QStringLiteral("STOP:"), QStringLiteral("CLOSE:")}));
        QCOMPARE(slow.overlaps(), 0);
        QVERIFY(boxes.texts().empty());
    }

    // A recorder that hangs on a hit: the program goes on at once; after the time-out
    // the link closes, STOP: follows the hung command without waiting, and the commands
    // queued behind it are dropped.
    void send_recorderHangsOnAHit_stopFollowsAndTheQueueIsDropped()
    {
        ScriptedRecorder hung(0, QStringLiteral("RECORD:"));
        QVERIFY(hung.start());
        Receiver rx;
        WindowBoxRecorder boxes;
        SonviraLink link(rx, QDBusConnection::sessionBus(), QString());
        link.toggle();
        QVERIFY(link.isOpen());

        link.SendToSonvira("RECORD:  145.500000, S15 ");
        link.SendToSonvira("LENGTH: 1");
        link.SendToSonvira("RECORD:  430.025000, S8 ");
        // Had the sends waited for the hung answer, its time-out would have closed the link.
        QVERIFY(link.isOpen());
        QVERIFY(rx.buttonDown(ids::cmd::Sonvira));
        QTRY_VERIFY_WITH_TIMEOUT(!link.isOpen(), 3000);
        QVERIFY(!rx.buttonDown(ids::cmd::Sonvira));
        const QStringList expected{QStringLiteral("NEW:"), QStringLiteral("BRINGTOTOP:"),
                                   QStringLiteral("RECORD:  145.500000, S15 "), QStringLiteral("STOP:")};
        QTRY_COMPARE(hung.heard(), expected);
        // Nothing more comes: a closed link sends nothing.
        link.SendToSonvira("STOP:");
        QTest::qWait(200);
        QCOMPARE(hung.heard(), expected);
        QVERIFY(boxes.texts().empty());
    }

    // The probe decides when the section is missing or says auto; on and off win over it in either
    // direction.
    void availability_settingForcesIt_data()
    {
        QTest::addColumn<QString>("settings");
        QTest::addColumn<bool>("probe");
        QTest::addColumn<bool>("available");
        QTest::addRow("no section, card") << "" << true << true;
        QTest::addRow("no section, no card") << "" << false << false;
        QTest::addRow("auto") << "[Sonvira]\navailable=auto\n" << true << true;
        QTest::addRow("on without a card") << "[Sonvira]\navailable=on\n" << false << true;
        QTest::addRow("off with a card") << "[Sonvira]\navailable=off\n" << true << false;
    }
    void availability_settingForcesIt()
    {
        QFETCH(QString, settings);
        QFETCH(bool, probe);
        QFETCH(bool, available);
        // The probe is handed over as a function, so a row can pretend that a sound card is there
        // or not, whatever the machine has.
        QCOMPARE(SonviraAvailability(linesOf(settings.toStdString()), [probe] { return probe; }), available);
    }

    void app_sonviraCommandFollowsAvailability_data()
    {
        QTest::addColumn<QString>("available");
        QTest::addColumn<bool>("enabled");
        QTest::addRow("on") << "on" << true;
        QTest::addRow("off") << "off" << false;
    }
    void app_sonviraCommandFollowsAvailability()
    {
        QFETCH(QString, available);
        QFETCH(bool, enabled);
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("quorlin.ini"));
        WriteFile(ini, QByteArray::fromStdString(settingsText("")) + "[Sonvira]\navailable=" + available.toLatin1() + '\n');
        WindowBoxRecorder boxes;
        tarvexApp app(ini.toStdString());
        QCOMPARE(app.commandTable().enabled(ids::cmd::Sonvira), enabled);
        QCOMPARE(app.SonviraAvailable, int16_t(enabled ? 1 : 0));
        // The operations see a recorder only when one can be offered.
        app.createMainWindow();
        QCOMPARE(app.client()->recorder() != nullptr, enabled);
        QVERIFY(boxes.texts().empty());
        QVERIFY(ServiceRunning(QStringLiteral("TRENK.Logbook")));
    }

    void app_toolBarButtonOpensAndClosesTheLink()
    {
        RecorderDir recorder;
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("quorlin.ini"));
        WriteFile(ini, QByteArray::fromStdString(settingsText("")) + "[Sonvira]\nprogram=" + recorder.script.toLocal8Bit()
                           + "\navailable=on\n");
        WindowBoxRecorder boxes;
        tarvexApp app(ini.toStdString());
        app.chooseModel({"MORVID"});
        MainWindow *frame = app.createMainWindow();
        QAction *button = nullptr;
        for (QAction *action : frame->actionsFor(ids::cmd::Sonvira)) {
            if (action->isCheckable())
                button = action;
        }
        QVERIFY(button && button->isEnabled());
        // The operations record through the same link.
        QCOMPARE(app.client()->recorder(), static_cast<RecorderLink *>(&app.sonvira()));

        button->trigger();
        QVERIFY(app.sonvira().isOpen());
        QVERIFY(button->isChecked());
        button->trigger();
        QVERIFY(!button->isChecked());
        QTRY_VERIFY(!ServiceRunning());
        QCOMPARE(Commands(recorder.log), (QStringList{QStringLiteral("NEW:"), QStringLiteral("BRINGTOTOP:"),
                                                      QStringLiteral("CLOSE:")}));
        QVERIFY(boxes.texts().empty());
    }

    void app_logbookNameHeldElsewhere_reportsRegistration()
    {
        QDBusConnection other = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("other"));
        QVERIFY(other.registerService(QStringLiteral("TRENK.Logbook")));
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("quorlin.ini"));
        WriteFile(ini, QByteArray::fromStdString(settingsText("")));
        {
            WindowBoxRecorder boxes;
            tarvexApp app(ini.toStdString());
            QCOMPARE(boxes.texts(), std::vector<std::string>{"DDE registration failed."});
            QCOMPARE(QString::fromStdString(boxes.boxes()[0].caption), QStringLiteral("Kelvad QUORLIN"));
        }
        QDBusConnection::disconnectFromBus(QStringLiteral("other"));
    }

    // The rows fix the layout: the first 11 characters are the frequency, the twelfth is skipped,
    // and the next three are the mode, padded with blanks. " 145.500000 AM" has only two
    // characters left for the mode and gives "AM ". A pane of 11 characters or fewer gives an
    // empty text.
    void logbookText_data()
    {
        QTest::addColumn<QString>("pane");
        QTest::addColumn<QString>("text");
        QTest::addRow("frequency, mode and step") << " 145.500000 NFM  12.50" << " 145.500000,NFM";
        QTest::addRow("two-letter mode") << " 145.500000  AM  12.50" << " 145.500000, AM";
        QTest::addRow("mode cut short") << " 145.500000 AM" << " 145.500000,AM ";
        QTest::addRow("frequency and blank") << " 145.500000 " << " 145.500000,   ";
        QTest::addRow("frequency alone") << " 145.500000" << "";
        QTest::addRow("empty pane") << "" << "";
    }
    void logbookText()
    {
        QFETCH(QString, pane);
        QFETCH(QString, text);
        QCOMPARE(QString::fromStdString(LogbookText(pane.toStdString())), text);
    }

    void logbook_oneClientAtATime()
    {
        Receiver rx;
        rx.setReceiverPane(" 145.500000 NFM  12.50");
        LogbookService service(rx, QDBusConnection::sessionBus());
        QCOMPARE(service.start(), LogbookService::Started);
        // Each connection has a unique name on the bus, and the service tells its clients apart by
        // it; client() below returns that of the first one.
        QDBusConnection a = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("logbook-a"));
        QDBusConnection b = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("logbook-b"));

        QCOMPARE(Call(a, QStringLiteral("Connect")).arguments().value(0).toBool(), true);
        QCOMPARE(Call(b, QStringLiteral("Connect")).arguments().value(0).toBool(), false);
        // A client that was turned away gets an error reply, not an empty text.
        QCOMPARE(Call(b, QStringLiteral("Request")).errorName(), QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"));
        QCOMPARE(Call(a, QStringLiteral("Request")).arguments().value(0).toString(), QStringLiteral(" 145.500000,NFM"));

        // Garbage and huge texts are acknowledged; only a CLOSE: within the first 80
        // characters, from the client itself, ends the conversation.
        QCOMPARE(Call(a, QStringLiteral("Execute"), {QVariant(QString(100, u'x') + QStringLiteral("CLOSE:"))}).type(),
                 QDBusMessage::ReplyMessage);
        // About a million control characters in one message (1 << 20 = 1,048,576); the reply shows
        // that the service took it and went on.
        QCOMPARE(Call(a, QStringLiteral("Execute"), {QVariant(QString(1 << 20, u'\x01'))}).type(), QDBusMessage::ReplyMessage);
        QCOMPARE(Call(b, QStringLiteral("Execute"), {QVariant(QStringLiteral("CLOSE:"))}).type(), QDBusMessage::ReplyMessage);
        // None of the three texts ended the conversation: one has CLOSE: only at position 100, one
        // has none, and one comes from the wrong client.
        QCOMPARE(service.client(), a.baseService());
        // A client asking in a tight loop gets every answer.
        std::vector<QDBusPendingCall> calls;
        // All 500 requests are sent before any answer is read, so they pile up at the service.
        for (int i = 0; i < 500; ++i)
            calls.push_back(a.asyncCall(QDBusMessage::createMethodCall(
                QStringLiteral("TRENK.Logbook"), QStringLiteral("/Logbook"), QStringLiteral("TRENK.Logbook"),
                QStringLiteral("Request"))));
        // Replies on one connection come back in the order of the requests, so waiting for the
        // last is enough; the loop below still checks each of them.
        QVERIFY(QTest::qWaitFor([&] { return calls.back().isFinished(); }, 10000));
        for (const QDBusPendingCall &call : calls)
            QVERIFY(call.isFinished() && call.reply().arguments().value(0).toString() == QStringLiteral(" 145.500000,NFM"));

        QCOMPARE(Call(a, QStringLiteral("Execute"), {QVariant(QStringLiteral("CLOSE:"))}).type(), QDBusMessage::ReplyMessage);
        QVERIFY(service.client().isEmpty());
        // The place is free again at once, and the client refused earlier now gets it.
        QCOMPARE(Call(b, QStringLiteral("Connect")).arguments().value(0).toBool(), true);
        QDBusConnection::disconnectFromBus(QStringLiteral("logbook-a"));
        QDBusConnection::disconnectFromBus(QStringLiteral("logbook-b"));
    }

    // The pane of a search or scan holds the hit's frequency and level; a logbook gets
    // the frequency and the mode of the hit, never the level in the mode's place.
    void logbook_duringASearchOrScan_answersTheHitsFrequencyAndMode_data()
    {
        QTest::addColumn<int>("operation");
        QTest::addColumn<QByteArray>("hit");
        QTest::addColumn<QString>("pane");
        QTest::addColumn<QString>("answer");
        QTest::addRow("search, NFM") << int(OperationMode::Search) << QByteArray("LC07 RF0145500000 MD1 BKA") << " 145.500000, S1"
                                     << " 145.500000,NFM";
        QTest::addRow("scan, AM") << int(OperationMode::Scan) << QByteArray("LC40 RF0118100000 MD2 CHA07") << " 118.100000, S16"
                                  << " 118.100000, AM";
        QTest::addRow("above 1 GHz, USB") << int(OperationMode::Search) << QByteArray("LC3F RF1296012500 MD3 BKB")
                                          << "1296.012500, S15" << "1296.012500,USB";
        QTest::addRow("no level") << int(OperationMode::Search) << QByteArray("LCzz RF0145500000 MD0 BKA") << " 145.500000, ?"
                                  << " 145.500000,WFM";
        QTest::addRow("no mode") << int(OperationMode::Scan) << QByteArray("LC3F RF0145500000 CHA07 ") << " 145.500000, S15" << "";
        QTest::addRow("no frequency") << int(OperationMode::Search) << QByteArray("LC3F RF01455 MD1 BKA  ") << "?, S15" << "";
    }
    void logbook_duringASearchOrScan_answersTheHitsFrequencyAndMode()
    {
        QFETCH(int, operation);
        QFETCH(QByteArray, hit);
        QFETCH(QString, pane);
        QFETCH(QString, answer);
        SimRig rig;
        RefreshStatus(rig.rx, "");
        LogbookService service(rig.rx, QDBusConnection::sessionBus());
        QCOMPARE(service.start(), LogbookService::Started);
        QDBusConnection a = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("logbook-hit"));
        QVERIFY(Call(a, QStringLiteral("Connect")).arguments().value(0).toBool());
        const auto request = [&a] { return Call(a, QStringLiteral("Request")).arguments().value(0).toString(); };
        QCOMPARE(request(), QStringLiteral(" 145.500000,NFM"));

        // The operation starts: no frequency until the first hit.
        rig.rx.operation().setMode(OperationMode(operation));
        rig.rx.operation().setPollState(PollState::Listen);
        rig.rx.setReceiverPane("");
        QTimer poll;
        connect(&poll, &QTimer::timeout, [&rig] { PollStep(rig.rx); });
        poll.start(20);
        QCOMPARE(request(), QString());

        rig.sim->inject(hit.toStdString() + "\r");
        QTRY_COMPARE(QString::fromStdString(rig.rx.ReceiverPane()), pane);
        QCOMPARE(request(), answer);
        // The next hit replaces it.
        rig.sim->inject("LC20 RF0430025000 MD4 BKC\r");
        QTRY_COMPARE(QString::fromStdString(rig.rx.ReceiverPane()), QStringLiteral(" 430.025000, S8"));
        QCOMPARE(request(), QStringLiteral(" 430.025000,LSB"));
        // Skip empties the pane until the receiver stops again.
        rig.rx.setReceiverPane("");
        QCOMPARE(request(), QString());

        poll.stop();
        rig.rx.operation().setPollState(PollState::Idle);
        rig.rx.operation().setMode(OperationMode::None);
        RefreshStatus(rig.rx, "");
        QCOMPARE(request(), QStringLiteral(" 145.500000,NFM"));
        QDBusConnection::disconnectFromBus(QStringLiteral("logbook-hit"));
    }

    void logbook_clientThatVanishes_isForgotten()
    {
        Receiver rx;
        LogbookService service(rx, QDBusConnection::sessionBus());
        QCOMPARE(service.start(), LogbookService::Started);
        {
            QDBusConnection a = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("vanishing"));
            QVERIFY(Call(a, QStringLiteral("Connect")).arguments().value(0).toBool());
            QVERIFY(!service.client().isEmpty());
        }
        // The last handle gone, the connection closes without a CLOSE:.
        QDBusConnection::disconnectFromBus(QStringLiteral("vanishing"));
        // The service hears of the loss from the bus, some time after the connection closed, hence
        // the polling.
        QTRY_VERIFY(service.client().isEmpty());

        // A newcomer being accepted proves that the place was really given up, not just that
        // client() reads empty.
        QDBusConnection b = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("next"));
        QVERIFY(Call(b, QStringLiteral("Connect")).arguments().value(0).toBool());
        QDBusConnection::disconnectFromBus(QStringLiteral("next"));
    }

    // The recorder is killed while a search records its hits, three times at random
    // moments: no box to click away, the search goes on and stops, the button comes up,
    // and the dialog's Sonvira... (command 204) starts a fresh recorder that records.
    void search_recorderKilledWhileRecording_searchGoesOnAndAFreshOneOpens()
    {
        RecorderDir recorder;
        SimRigOptions options;
        options.openPort = false;  // the program's client opens it
        options.prepare = [](rxsim::State &s) {
            s.banks[0] = TwoMetreBank();
            s.settings.searchFree = 1;
        };
        SimRig rig(options);
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("quorlin.ini"));
        WriteFile(ini, QByteArray::fromStdString(settingsText(rig.sim->ptyPath())) + "[Sonvira]\nprogram="
                           + recorder.script.toLocal8Bit() + "\navailable=on\n");
        WindowBoxRecorder boxes;
        tarvexApp app(ini.toStdString());
        app.chooseModel({"ZELKAN"});
        MainWindow *frame = app.createMainWindow();
        app.desktop().setFileName(dir.filePath(QStringLiteral("quorlin.dsk")));
        app.setUpClient();
        QAction *button = nullptr;
        for (QAction *action : frame->actionsFor(ids::cmd::Sonvira)) {
            if (action->isCheckable())
                button = action;
        }
        QVERIFY(button);

        // The receiver stops on a signal every 120 ms while the search runs.
        QTimer hits;
        hits.setInterval(120);
        connect(&hits, &QTimer::timeout, [&rig] { rig.sim->injectHit(0x3F, 145500000); });
        const auto recorded = [&recorder] { return Commands(recorder.log).filter(QStringLiteral("RECORD:")).size(); };

        namespace c = ids::ctl::search;
        QList<qint64> pids;
        bool done = false;
        const auto search = [&](QDialog &dialog) {
            const auto click = [&dialog](int id) { ui::FindControl<QPushButton>(&dialog, id)->click(); };
            dialog.show();
            ui::FindControl<QListWidget>(&dialog, c::Available)->setCurrentRow(0);
            click(c::Add);
            for (int round = 0; round < 3; ++round) {
                click(c::Sonvira);
                QVERIFY(app.sonvira().isOpen());
                QVERIFY(button->isChecked());
                const qint64 pid = recorder.recorderPid();
                QVERIFY(pid > 0 && !pids.contains(pid));
                pids << pid;
                const qsizetype before = recorded();
                click(c::Start);
                QVERIFY(app.client()->pollTimerRunning());
                hits.start();
                QVERIFY(QTest::qWaitFor([&] { return recorded() > before; }, 5000));
                QTest::qWait(int(QRandomGenerator::global()->bounded(0, 150)));
                if (round == 1) {
                    // Hung first: the next hit's command waits for it, and the kill
                    // comes in the middle of that wait.
                    QCOMPARE(::kill(pid_t(pid), SIGSTOP), 0);
                    std::thread killer([pid] {
                        std::this_thread::sleep_for(std::chrono::milliseconds(400));
                        ::kill(pid_t(pid), SIGKILL);
                    });
                    QTest::qWait(600);
                    killer.join();
                } else {
                    QCOMPARE(::kill(pid_t(pid), SIGKILL), 0);
                }
                QTRY_VERIFY(!app.sonvira().isOpen());
                QVERIFY(!button->isChecked());
                // The search goes on: the hits still reach the tool bar.
                app.rx().setReceiverPane("");
                QTRY_VERIFY(app.rx().ReceiverPane().find("S15") != std::string::npos);
                QVERIFY(app.client()->pollTimerRunning());
                click(c::Stop);
                hits.stop();
                QVERIFY(!app.client()->pollTimerRunning());
                QVERIFY(boxes.texts().empty());
            }
            // A fresh recorder records the next hits, and Stop reaches it.
            click(c::Sonvira);
            QVERIFY(button->isChecked());
            pids << recorder.recorderPid();
            QVERIFY(!pids.mid(0, 3).contains(pids.last()));
            const qsizetype before = recorded();
            click(c::Start);
            hits.start();
            QVERIFY(QTest::qWaitFor([&] { return recorded() > before; }, 5000));
            click(c::Stop);
            hits.stop();
            QTRY_COMPARE(Commands(recorder.log).constLast(), QStringLiteral("STOP:"));
            click(ids::ctl::Cancel);
            done = true;
        };
        ModalDriver driver([&](QDialog &dialog) {
            if (dialog.windowTitle() == QStringLiteral("Search Operation"))
                search(dialog);
            return int(ui::idCancel);
        });
        QVERIFY(app.client()->commandTable().execute(ids::cmd::SearchOperation));
        QVERIFY(done);
        QCOMPARE(app.rx().operation().mode(), OperationMode::None);
        // Each recorder heard NEW: and BRINGTOTOP: once.
        QCOMPARE(Commands(recorder.log).count(QStringLiteral("NEW:")), 4);
        QCOMPARE(Commands(recorder.log).count(QStringLiteral("BRINGTOTOP:")), 4);
        button->trigger();
        QVERIFY(!button->isChecked());
        QTRY_VERIFY(!ServiceRunning());
        QVERIFY(boxes.texts().empty());
    }

    // The recorder hangs for about a second while a search records its hits (SIGSTOP,
    // then SIGCONT): the link gives up on the hit's command and goes on without the
    // recorder, and the recorder, once it runs again, ends the recording of that stale
    // hit at once. No file holds more than its hit's length and a second.
    void search_recorderFrozenWhileRecording_noRecordingOutlivesItsHit()
    {
        QTemporaryDir home;
        PacedSource source(home.path());
        QVERIFY(source.ready());
        RecorderDir recorder("paced", QFile::encodeName(home.path()));
        SimRigOptions options;
        options.openPort = false;
        options.prepare = [](rxsim::State &s) {
            s.banks[0] = TwoMetreBank();
            s.settings.searchFree = 1;  // LENGTH: 1
        };
        SimRig rig(options);
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("quorlin.ini"));
        WriteFile(ini, QByteArray::fromStdString(settingsText(rig.sim->ptyPath())) + "[Sonvira]\nprogram="
                           + recorder.script.toLocal8Bit() + "\navailable=on\n");
        WindowBoxRecorder boxes;
        tarvexApp app(ini.toStdString());
        app.chooseModel({"ZELKAN"});
        app.createMainWindow();
        app.desktop().setFileName(dir.filePath(QStringLiteral("quorlin.dsk")));
        app.setUpClient();

        QTimer hits;
        hits.setInterval(400);
        connect(&hits, &QTimer::timeout, [&rig] { rig.sim->injectHit(0x3F, 145500000); });
        const auto recorded = [&recorder] { return Commands(recorder.log).filter(QStringLiteral("RECORD:")).size(); };

        namespace c = ids::ctl::search;
        bool done = false;
        qint64 pid = 0;
        // A recorder that a failed check leaves running goes with the test.
        struct Reaper {
            const qint64 &pid;
            ~Reaper()
            {
                if (pid > 0 && ServiceRunning())
                    ::kill(pid_t(pid), SIGKILL);
            }
        } reaper{pid};
        const auto search = [&](QDialog &dialog) {
            const auto click = [&dialog](int id) { ui::FindControl<QPushButton>(&dialog, id)->click(); };
            dialog.show();
            ui::FindControl<QListWidget>(&dialog, c::Available)->setCurrentRow(0);
            click(c::Add);
            click(c::Sonvira);
            QVERIFY(app.sonvira().isOpen());
            pid = recorder.recorderPid();
            QVERIFY(pid > 0);
            click(c::Start);
            hits.start();
            QVERIFY(QTest::qWaitFor([&] { return recorded() >= 2; }, 5000));
            QTest::qWait(100);

            // Frozen: the next hit's RECORD: waits its second and the link gives up.
            QCOMPARE(::kill(pid_t(pid), SIGSTOP), 0);
            QTRY_VERIFY_WITH_TIMEOUT(!app.sonvira().isOpen(), 5000);
            QCOMPARE(::kill(pid_t(pid), SIGCONT), 0);
            // The search goes on; the recorder, awake, catches up with its queue.
            QTest::qWait(3000);
            QVERIFY(app.client()->pollTimerRunning());
            click(c::Stop);
            hits.stop();
            click(ids::ctl::Cancel);
            done = true;
        };
        ModalDriver driver([&](QDialog &dialog) {
            if (dialog.windowTitle() == QStringLiteral("Search Operation"))
                search(dialog);
            return int(ui::idCancel);
        });
        QVERIFY(app.client()->commandTable().execute(ids::cmd::SearchOperation));
        QVERIFY(done);
        QVERIFY(boxes.texts().empty());

        // The recorder ends (and closes its files) at CLOSE:.
        QDBusMessage close = QDBusMessage::createMethodCall(Service, QStringLiteral("/Waveaudio"), Service,
                                                            QStringLiteral("Execute"));
        close << QStringLiteral("CLOSE:");
        QCOMPARE(QDBusConnection::sessionBus().call(close, QDBus::Block, 2000).type(), QDBusMessage::ReplyMessage);
        QTRY_VERIFY(!ServiceRunning());

        const QStringList waves = QDir(recorder.dir.path()).entryList({QStringLiteral("*.wav")}, QDir::Files);
        QCOMPARE(waves.size(), recorded());
        QVERIFY(waves.size() >= 3);
        for (const QString &name : waves) {
            const double seconds = WaveSeconds(recorder.dir.filePath(name));
            // LENGTH: 1, and a second.
            QVERIFY2(seconds >= 0 && seconds <= 2.0, qPrintable(name + QStringLiteral(": %1 s").arg(seconds)));
        }
        // The hung command, then the STOP: behind it.
        const QStringList commands = Commands(recorder.log);
        QVERIFY2(commands.size() >= 3 && commands.mid(commands.size() - 2) == QStringList({"STOP:", "CLOSE:"})
                     && commands.at(commands.size() - 3).startsWith(QLatin1String("RECORD:")),
                 qPrintable(commands.join(QLatin1Char('|'))));
    }

    void voice_commandsAndEnabling()
    {
        SimRig rig(rxsim::Model::Morvid);
        CommandTable table;
        RegisterVoiceCommands(table, rig.rx);
        QVERIFY(table.enabled(ids::cmd::VoicePlay) && table.enabled(ids::cmd::VoiceRecord));

        QVERIFY(table.execute(ids::cmd::VoicePlay));
        QCOMPARE(rig.rx.operation().voiceState(), VoiceState(1));
        // Playing: neither Play nor Record until Stop.
        QVERIFY(!table.enabled(ids::cmd::VoicePlay));
        QVERIFY(!table.enabled(ids::cmd::VoiceRecord));
        QVERIFY(table.enabled(ids::cmd::VoiceStop));
        QVERIFY(!table.execute(ids::cmd::VoiceRecord));

        QVERIFY(table.execute(ids::cmd::VoiceStop));
        QCOMPARE(rig.rx.operation().voiceState(), VoiceState(0));
        QVERIFY(table.execute(ids::cmd::VoiceRecord));
        QCOMPARE(rig.rx.operation().voiceState(), VoiceState(2));
        // Stop is always there, also while stopped.
        QVERIFY(table.execute(ids::cmd::VoiceStop));
        QVERIFY(table.execute(ids::cmd::VoiceStop));
        rig.settle();
        QCOMPARE(rig.sent(), (QStringList{QStringLiteral("RR2"), QStringLiteral("RR0"), QStringLiteral("RR1"),
                                          QStringLiteral("RR0"), QStringLiteral("RR0")}));
    }
};

// Supplies main() with an application object and runs the slots. The moc output is included below
// because classes with Q_OBJECT are defined in this source itself.
QTEST_MAIN(TestSonvira)
#include "tst_sonvira.moc"
