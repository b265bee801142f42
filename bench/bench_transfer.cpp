// Every transfer against the simulator over a real pty, each measured against what the
// line allows: characters on the line x 11 bits / baud, the reply latency of each
// exchange, and the fixed wait of each command that gets no reply. The views are real and shown (offscreen), so the CPU time includes
// painting the list and the abort window; beside the program thread's CPU stands that
// of Qt's pool threads, to which the painting hands some of its fills.
// Run: bench_transfer [--baud N] [--latency MS] [--bytes] [--only TEXT] [--no-send]
#include "autoview.h"
#include "program.h"
#include "ids.h"
#include "interaction.h"
#include "listview.h"
#include "memorychannel.h"
#include "memoryview.h"
#include "listbox.h"
#include "passline.h"
#include "passview.h"
#include "polltimer.h"
#include "receiver.h"
#include "receivercontent.h"
#include "receivercontrol.h"
#include "searchview.h"
#include "searchoperation.h"
#include "verifiedwrite.h"
#include "simulator.h"
#include "threadcpu.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QWindow>

#include <cstdio>
#include <signal.h>
#include <sys/resource.h>
#include <time.h>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Config {
    int baud = 9600;
    int latencyMs = 10;
    std::string only;
    bool sends = true;
    rxsim::Delivery delivery = rxsim::Delivery::Fifo;
};

const char *deliveryName(rxsim::Delivery delivery)
{
    return delivery == rxsim::Delivery::Byte ? "one byte at a time"
                                             : "UART FIFO: 8 bytes, or what came after 4 character times of quiet";
}

struct IdlePoll final : PollTimer {
    void startPollTimer() override {}
    void killPollTimer() override {}
    bool pollTimerRunning() const override { return false; }
};

// CPU of the program's thread (the simulator has its own), and the kernel's part of it;
// `wakes` counts the times the thread went to sleep and was woken (voluntary switches).
double threadCpuMs(double *kernelMs = nullptr, long *wakes = nullptr)
{
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    if (wakes)
        *wakes = u.ru_nvcsw;
    const auto ms = [](const timeval &t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    if (kernelMs)
        *kernelMs = ms(u.ru_stime);
    return ms(u.ru_utime) + ms(u.ru_stime);
}

// The fixed wait the exchange of a command would take without the early end.
int fixedWaitMs(const std::string &command)
{
    const auto starts = [&](const char *p) { return command.rfind(p, 0) == 0; };
    if (starts("MR"))
        return command.size() > 2 ? 250 : 0;
    if (starts("MQ") || starts("DM"))
        return 1000;
    if (starts("MX") || starts("PS") || starts("MM"))
        return 175;
    if (starts("PR"))
        return 250;
    if (starts("PD"))
        return 500;
    if (starts("BN") || starts("SR") || starts("SE") || starts("KP") || starts("RX") || starts("MC") ||
        starts("AT") || starts("AU"))
        return 150;
    return 0;
}

struct Row {
    std::string name;
    double measuredMs = 0;
    double limitMs = 0;
    double fixedMs = 0;
    double waitsMs = 0;  // of the limit: the waits of commands that get no reply
    double cpuMs = 0;
    double kernelMs = 0;
    double poolMs = 0;  // Qt's pool threads, beside the program thread's cpuMs
    long wakes = 0;     // of the program thread
    std::size_t exchanges = 0;
    std::size_t writes = 0;  // memory writes ("MX")
};

// The speed the program is told: the line's own where the settings offer it.
int settingsBaud(int baud)
{
    return baud == 2400 || baud == 4800 ? baud : 9600;
}

// A receiver and its simulator at the configured speed, with every channel, bank,
// pass list and auto-mode entry filled.
struct Bench {
    Bench(rxsim::Model model, const Config &config)
        : config(config)
    {
        rxsim::Options options;
        options.model = model;
        options.baud = config.baud;
        options.paced = true;
        options.delivery = config.delivery;
        options.latencyMs = config.latencyMs;
        const bool zelkan = model == rxsim::Model::Zelkan;
        options.lineEnd = zelkan ? "\r" : "\n";
        sim = std::make_unique<rxsim::Simulator>(options);
        started = sim->start();
        sim->fillDemo(7);
        rx.setModel(zelkan ? "ZELKAN" : "MORVID");
        // The program's settings know 2400 to 9600 baud; the pty runs at any speed.
        const std::string device = sim->ptyPath();
        const std::string baud = "\nbaud=" + std::to_string(settingsBaud(config.baud));
        const std::string text = "[ZELKAN]\nport=1\ndevice=" + device + baud +
                                 "\ndelimiter=CR\nhandshake=NONE\nnosteps=1\n[MORVID]\nport=1\ndevice=" + device +
                                 baud + "\ndelimiter=LF\nnosteps=1\n";
        for (std::size_t start = 0, end; start < text.size(); start = end + 1) {
            end = text.find('\n', start);
            rx.SettingsLines.push_back(text.substr(start, end - start + 1));
        }
        rx.LoadCommSettings();
        rx.channel.OpenPort();
    }

    // Runs the work and takes its figures from the simulator's log.
    Row measure(const std::string &name, const std::function<void()> &work)
    {
        sim->clearLog();
        QElapsedTimer clock;
        double kernel0 = 0;
        long wakes0 = 0;
        const double cpu0 = threadCpuMs(&kernel0, &wakes0);
        const double pool0 = benchcpu::poolThreadsMs();
        clock.start();
        work();
        Row row;
        row.name = name;
        row.measuredMs = double(clock.nsecsElapsed()) / 1e6;
        row.cpuMs = threadCpuMs(&row.kernelMs, &row.wakes) - cpu0;
        row.wakes -= wakes0;
        row.poolMs = benchcpu::poolThreadsMs() - pool0;
        row.kernelMs -= kernel0;
        // The last reply may still be going out when the work ends on its last byte.
        rx.channel.WaitMs(20);
        std::size_t chars = sim->receivedBytes().size();
        std::size_t replies = 0;
        for (const rxsim::SentBytes &s : sim->sent()) {
            chars += s.bytes.size();
            ++replies;
        }
        const std::vector<rxsim::LoggedCommand> commands = sim->commands();
        row.exchanges = commands.size();
        double fixed = 0;
        for (const rxsim::LoggedCommand &c : commands) {
            fixed += fixedWaitMs(c.text);
            row.writes += c.text.rfind("MX", 0) == 0 ? 1 : 0;
        }
        row.fixedMs = fixed;
        // A command the receiver does not answer (a bank select, a write) keeps its
        // whole wait: nothing can end it early, so the line's limit counts it.
        const std::vector<rxsim::SentBytes> sent = sim->sent();
        double unanswered = 0;
        for (std::size_t i = 0, s = 0; i < commands.size(); ++i) {
            const qint64 next = i + 1 < commands.size() ? commands[i + 1].ms : std::numeric_limits<qint64>::max();
            while (s < sent.size() && sent[s].ms < commands[i].ms)
                ++s;
            if (s == sent.size() || sent[s].ms >= next)
                unanswered += fixedWaitMs(commands[i].text);
        }
        row.waitsMs = unanswered;
        row.limitMs = double(chars) * 11.0 * 1000.0 / config.baud + double(replies) * config.latencyMs + unanswered;
        return row;
    }

    Config config;
    std::unique_ptr<rxsim::Simulator> sim;
    Receiver rx;
    bool started = false;
};

// A new, empty document of the view's kind, shown, with its transfer run as the menu runs it.
// A new document shown as a user has it, so that painting is counted.
template <class View>
void showView(View &view)
{
    QString error;
    view.create(QString(), &error);
    view.resize(640, 480);
    view.show();
    QApplication::processEvents();
}

template <class View>
Row transfer(Bench &b, const std::string &name, int command)
{
    View view(b.rx);
    showView(view);
    if (command == ids::cmd::SendToRx) {
        // Send what a Get read: a full document.
        view.commandTable().execute(ids::cmd::GetFromRx);
    }
    return b.measure(name, [&] { view.commandTable().execute(command); });
}

qint64 monotonicNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

constexpr const char *startChildVariable = "QUORLIN_BENCH_START_CHILD";

// In the child: says when the first window is exposed, and answers every box so
// none waits for a click.
class ExposeWatch final : public QObject
{
public:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (!m_told && event->type() == QEvent::Expose && qobject_cast<QWindow *>(object)) {
            m_told = true;
            std::printf("window %lld\n", static_cast<long long>(monotonicNs()));
            std::fflush(stdout);
        }
        return false;
    }

private:
    bool m_told = false;
};

void startChildHook()
{
    if (qEnvironmentVariableIsEmpty(startChildVariable))
        return;
    qApp->installEventFilter(new ExposeWatch);
    ui::setMessageBoxHandler([](const ui::MessageBoxRequest &) { return int(ui::idOk); });
}

// The program started as the user starts it, in a folder whose settings name the
// simulator: exec to the first window exposed, and to the reply of the status query
// ("RX") that ends the receiver start-up.
void startUp(const Config &config)
{
    rxsim::Options options;
    options.baud = config.baud;
    options.latencyMs = config.latencyMs;
    options.delivery = config.delivery;
    rxsim::Simulator sim(options);
    QTemporaryDir dir;
    QFile source(QStringLiteral(QUORLIN_INI));
    if (!sim.start() || !dir.isValid() || !source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "start-up: no simulator or settings\n");
        return;
    }
    QByteArray ini = source.readAll();
    ini.replace(QByteArray("device=\n"), QByteArray::fromStdString("device=" + sim.ptyPath() + "\n"));
    ini.replace(QByteArray("baud=9600"), QByteArray("baud=").append(QByteArray::number(settingsBaud(config.baud))));
    QFile target(dir.filePath(QStringLiteral("quorlin.ini")));
    if (!target.open(QIODevice::WriteOnly) || target.write(ini) != ini.size())
        return;
    target.close();

    QProcess child;
    child.setWorkingDirectory(dir.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(startChildVariable), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(env);
    const qint64 t0 = monotonicNs();
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("ZELKAN")});
    QElapsedTimer limit;
    limit.start();
    qint64 windowNs = -1;
    qint64 stateNs = -1;
    QByteArray out;
    while (limit.elapsed() < 20000 && (windowNs < 0 || stateNs < 0)) {
        child.waitForReadyRead(5);
        out += child.readAllStandardOutput();
        const qsizetype at = out.indexOf("window ");
        if (windowNs < 0 && at >= 0 && out.indexOf('\n', at) > at)
            windowNs = out.mid(at + 7, out.indexOf('\n', at) - at - 7).toLongLong() - t0;
        if (stateNs < 0) {
            const std::vector<rxsim::LoggedCommand> commands = sim.commands();
            const std::vector<rxsim::SentBytes> sent = sim.sent();
            for (const rxsim::LoggedCommand &c : commands) {
                if (c.text != "RX")
                    continue;
                // The moment the reply's line end was handed to the program's port, once it
                // has been (a paced reply goes out in pieces): the read a trace shows.
                for (const rxsim::SentBytes &b : sent) {
                    if (b.ms < c.ms)
                        continue;
                    if (b.bytes.find_first_of("\r\n") == std::string::npos)
                        break;
                    const qint64 simStartNs = (c.stampMs - c.ms) * 1000000;
                    stateNs = simStartNs + b.lastUs * 1000 - t0;
                    break;
                }
            }
        }
    }
    // Idle with the port open: the program's CPU over a few quiet seconds.
    // Every thread's time on a CPU, in nanoseconds (the first field of schedstat).
    const auto childCpuMs = [&] {
        double ms = 0;
        const QDir tasks(QStringLiteral("/proc/%1/task").arg(child.processId()));
        for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile stat(tasks.filePath(task + QStringLiteral("/schedstat")));
            if (stat.open(QIODevice::ReadOnly))
                ms += double(stat.readAll().split(' ').value(0).toLongLong()) / 1e6;
        }
        return ms;
    };
    constexpr int idleMs = 5000;
    QElapsedTimer quiet;
    quiet.start();
    const double before = childCpuMs();
    while (quiet.elapsed() < idleMs)
        child.waitForReadyRead(100);
    const double idleCpuMs = childCpuMs() - before;
    ::kill(pid_t(child.processId()), SIGTERM);
    child.waitForFinished(10000);
    std::printf("| %-36s | %9.1f ms | %11s | %5s | %10s | %11s | %11s | %5s | %9s | %9s | %9s | %11s |\n",
                "Start: exec to window", double(windowNs) / 1e6, "-", "-", "-", "-", "-", "-", "-", "-", "-", "-");
    std::printf("| %-36s | %9.1f ms | %11s | %5s | %10s | %11s | %11s | %5s | %9s | %9s | %9s | %11s |\n",
                "Start: exec to receiver state", double(stateNs) / 1e6, "-", "-", "-", "-", "-", "-", "-", "-", "-",
                "-");
    std::printf("| %-36s | %9.1f s  | %11s | %5s | %10s | %8.1f ms | %11s | %5s | %7.3f %% | %9s | %9s | %11s |\n",
                "Idle, port open (CPU, % of a core)", idleMs / 1e3, "-", "-", "-", idleCpuMs, "-", "-",
                idleCpuMs / idleMs * 100.0, "-", "-", "-");
    std::fflush(stdout);
}

void print(const Row &r)
{
    const double perExchange = r.exchanges ? r.cpuMs / double(r.exchanges) : 0;
    const double poolPerExchange = r.exchanges ? r.poolMs / double(r.exchanges) : 0;
    const double wakesPerExchange = r.exchanges ? double(r.wakes) / double(r.exchanges) : 0;
    std::printf("| %-36s | %9.2f s | %9.2f s | %5.2f | %8.2f s | %8.1f ms | %8.1f ms | %5zu | %6.3f ms | %6.3f ms | "
                "%6.3f ms | %11.1f |\n",
                r.name.c_str(), r.measuredMs / 1e3, r.limitMs / 1e3, r.limitMs > 0 ? r.measuredMs / r.limitMs : 0,
                r.fixedMs / 1e3, r.cpuMs, r.kernelMs, r.exchanges, perExchange, poolPerExchange,
                perExchange + poolPerExchange, wakesPerExchange);
    std::fflush(stdout);
}

bool wanted(const Config &c, const std::string &name, bool send)
{
    if (send && !c.sends)
        return false;
    return c.only.empty() || name.find(c.only) != std::string::npos;
}

void runModel(rxsim::Model model, const Config &config)
{
    Bench b(model, config);
    if (!b.started || !b.rx.channel.isOpen()) {
        std::fprintf(stderr, "the simulator did not start\n");
        return;
    }
    const bool zelkan = model == rxsim::Model::Zelkan;
    const std::string m = zelkan ? "ZELKAN " : "MORVID ";
    const int channels = zelkan ? 1000 : 500;
    const int banks = zelkan ? 20 : 10;
    const std::string all = std::to_string(channels);

    const auto row = [&](const std::string &name, bool send, const std::function<Row(const std::string &)> &f) {
        if (wanted(config, m + name, send))
            print(f(m + name));
    };
    row("Get, " + all + " channels", false,
        [&](const std::string &n) { return transfer<TMemView>(b, n, ids::cmd::GetFromRx); });
    row("Search banks Get, " + std::to_string(banks), false,
        [&](const std::string &n) { return transfer<TSchView>(b, n, ids::cmd::GetFromRx); });
    row("Pass frequencies Get", false,
        [&](const std::string &n) { return transfer<TPassView>(b, n, ids::cmd::GetFromRx); });
    row("Auto-mode Get", false, [&](const std::string &n) { return transfer<TAutoView>(b, n, ids::cmd::GetFromRx); });
    row("Search set-up, " + std::to_string(banks) + " banks", false, [&](const std::string &n) {
        IdlePoll poll;
        SearchOperation search(b.rx, poll, nullptr);
        return b.measure(n, [&] { (void)search.AvailableLines(); });
    });
    row("RefreshStatus after a step up", false,
        [&](const std::string &n) { return b.measure(n, [&] { StepUp(b.rx); }); });
    // Empty channels of a Send wait 10 ms each without a command.
    row("Send, " + all + " channels", true, [&](const std::string &n) {
        Row r = transfer<TMemView>(b, n, ids::cmd::SendToRx);
        r.fixedMs += 10.0 * double(std::size_t(channels) - r.writes);
        return r;
    });
    // Whether a write followed by a read-back of the same channel, which ends when the
    // receiver answers, beats the write's fixed wait (on the simulator, which stores at once).
    row("Send 100 channels, write + read-back", true, [&](const std::string &n) {
        TMemView view(b.rx);
        QString error;
        view.create(QString(), &error);
        view.commandTable().execute(ids::cmd::GetFromRx);
        const LineFormat format = FormatOf(b.rx);
        std::vector<std::pair<std::string, std::string>> writes;
        for (int i = 0; i < view.lines().count() && writes.size() < 100; ++i) {
            const MemoryChannelInfo info = ParseChannelLine(view.lines().text(i), format);
            if (!info.isEmpty())
                writes.emplace_back(MemoryWriteCommand(info, format), ChannelId(format.model, i));
        }
        Row r = b.measure(n, [&] {
            for (const auto &[command, id] : writes) {
                b.rx.channel.SendCommand(command);
                (void)b.rx.channel.Ask("MR" + id, 250);
            }
        });
        r.fixedMs = 175.0 * double(writes.size());  // the write's wait alone
        return r;
    });
    // Send Changes after an edit of 10 channels, with the receiver's content known from
    // the Get before it and with a fresh read; then the whole Send with Verify as it goes.
    int edits = 0;  // each row edits to new values: the row before wrote its own
    const auto sendChanges = [&](const std::string &n, bool known) {
        ++edits;
        TMemView view(b.rx);
        showView(view);
        view.commandTable().execute(ids::cmd::GetFromRx);
        const LineFormat format = FormatOf(b.rx);
        for (int k = 0; k < 10; ++k) {
            const int i = k * (channels / 10) + 7;
            MemoryChannelInfo info = ParseChannelLine(view.lines().text(i), format);
            info.identifier = ChannelId(format.model, i);
            info.frequencyHz = FrequencyHzOfText(FormatFixed(140.0 + 0.5 * edits + 0.0125 * (k + 1), 11, 6));
            if (!info.stepHz)
                info.stepHz = 12500;
            if (!info.mode)
                info.mode = mdNFM;
            view.lines().setText(i, ChannelLine(info, format));
        }
        if (!known)
            ReceiverContent::of(b.rx).forget(dkMemory);
        return b.measure(n, [&] { view.commandTable().execute(ids::cmd::SendChangesToRx); });
    };
    row("Send Changes, 10 edited, known", true, [&](const std::string &n) { return sendChanges(n, true); });
    row("Send Changes, 10 edited, fresh read", true, [&](const std::string &n) { return sendChanges(n, false); });
    row("Send, " + all + ", Verify as it goes", true, [&](const std::string &n) {
        SetVerifyAsItGoes(b.rx, true);
        Row r = transfer<TMemView>(b, n, ids::cmd::SendToRx);
        SetVerifyAsItGoes(b.rx, false);
        // The read-backs replace the writes' waits: count only the waits of a plain Send.
        for (const rxsim::LoggedCommand &c : b.sim->commands())
            if (c.text.rfind("MR", 0) == 0 && c.text.size() > 2)
                r.fixedMs -= fixedWaitMs(c.text);
        r.fixedMs += 10.0 * double(std::size_t(channels) - r.writes);
        return r;
    });
    row("Pass frequencies Send Changes, 1 edited", true, [&](const std::string &n) {
        TPassView view(b.rx);
        showView(view);
        view.commandTable().execute(ids::cmd::GetFromRx);
        const LineFormat format = FormatOf(b.rx);
        view.lines().setText(3, PassLine(PassRecord{Identifier(dkPass, format.model, 3), "145.9875"}, format));
        return b.measure(n, [&] { view.commandTable().execute(ids::cmd::SendChangesToRx); });
    });
    // One auto-mode entry's mode changed after a Get: one "MM" against the Send's 128.
    row("Auto-mode Send Changes, 1 edited", true, [&](const std::string &n) {
        TAutoView view(b.rx);
        showView(view);
        view.commandTable().execute(ids::cmd::GetFromRx);
        const QStringList fields = QString::fromStdString(view.lines().text(3)).split(QStringLiteral(", "));
        if (fields.size() >= 4) {
            QStringList edited = fields;
            edited[2] = edited[2] == QLatin1String("NFM") ? QStringLiteral("AM") : QStringLiteral("NFM");
            view.lines().setText(3, edited.join(QStringLiteral(", ")).toStdString());
        }
        return b.measure(n, [&] { view.commandTable().execute(ids::cmd::SendChangesToRx); });
    });
    row("Search banks Send", true,
        [&](const std::string &n) { return transfer<TSchView>(b, n, ids::cmd::SendToRx); });
    row("Pass frequencies Send", true,
        [&](const std::string &n) { return transfer<TPassView>(b, n, ids::cmd::SendToRx); });
    row("Auto-mode Send", true, [&](const std::string &n) { return transfer<TAutoView>(b, n, ids::cmd::SendToRx); });
}

void quietPlatform(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    // The offscreen platform's notes on every window shown would bury the table.
    if (type == QtDebugMsg || text.startsWith(QLatin1String("This plugin does not support")))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(text));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startChildHook)

int main(int argc, char *argv[])
{
    if (!qEnvironmentVariableIsEmpty(startChildVariable))
        return RunProgram(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietPlatform);
    QApplication app(argc, argv);
    Config config;
    const QStringList args = QCoreApplication::arguments();
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString &a = args[i];
        const bool more = i + 1 < args.size();
        if (a == QLatin1String("--baud") && more)
            config.baud = args[++i].toInt();
        else if (a == QLatin1String("--latency") && more)
            config.latencyMs = args[++i].toInt();
        else if (a == QLatin1String("--only") && more)
            config.only = args[++i].toStdString();
        else if (a == QLatin1String("--no-send"))
            config.sends = false;
        else if (a == QLatin1String("--bytes"))
            config.delivery = rxsim::Delivery::Byte;
        else {
            std::fprintf(stderr, "usage: bench_transfer [--baud N] [--latency MS] [--bytes] [--only TEXT] [--no-send]\n");
            return 2;
        }
    }
    if (config.baud <= 0 || config.latencyMs < 0)
        return 2;
    // Every question a transfer asks is answered Yes, as the user who started it would.
    ui::setMessageBoxHandler([](const ui::MessageBoxRequest &box) {
        if (box.buttons == ui::mbOk || box.buttons == ui::mbOkCancel)
            return int(ui::idOk);
        return int(ui::idYes);
    });
    std::printf("%d baud, %d ms reply latency, the program told %d baud\ndelivery: %s\n\n", config.baud,
                config.latencyMs, settingsBaud(config.baud), deliveryName(config.delivery));
    // CPU is the program thread's; "Pool/exch." that of Qt's pool threads, which paint
    // parts of its windows; "Both/exch." the two together.
    // "Wakes/exch." counts the program thread's sleeps that ended in a wake-up.
    std::printf("| %-36s | %11s | %11s | %5s | %10s | %11s | %11s | %5s | %9s | %9s | %9s | %11s |\n", "Operation",
                "Measured", "Line's limit", "Ratio", "Fixed waits", "CPU", "of it kernel", "Exch.", "CPU/exch.",
                "Pool/exch.", "Both/exch.", "Wakes/exch.");
    std::printf("|%s|%s|%s|%s|%s|%s|%s|%s|%s|%s|%s|%s|\n", std::string(38, '-').c_str(),
                std::string(13, '-').c_str(), std::string(13, '-').c_str(), std::string(7, '-').c_str(),
                std::string(12, '-').c_str(), std::string(13, '-').c_str(), std::string(13, '-').c_str(),
                std::string(7, '-').c_str(), std::string(11, '-').c_str(), std::string(11, '-').c_str(),
                std::string(11, '-').c_str(), std::string(13, '-').c_str());
    if (wanted(config, "Start", false))
        startUp(config);
    runModel(rxsim::Model::Zelkan, config);
    runModel(rxsim::Model::Morvid, config);
    return 0;
}
