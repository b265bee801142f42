// The soak: the program as the user runs it (frame, client, dialogs, offscreen) against
// the simulator over a real pty, for a long time, watching its memory.
//   1. N direct controls through the menu commands: Tune (200, the dialog answered OK
//      with a new frequency), Step Up (201), Step Down (202), Attenuator (210),
//      Monitor (211), Auto Mode (212), in turn.
//   2. A search of bank A from the Search Operation dialog (300) with the spectrum
//      display and the hit log window open and the recorder link on, while the
//      simulator sends a hit message every 150 ms for S seconds.
// RSS (VmRSS) is taken after a warm-up and at the end of each, after malloc_trim, so
// that free heap the allocator merely holds on to does not count. The hit log keeps
// every hit of the run by design; "Hit log kept" is the growth of its one vector
// (capacity x entry size, an upper bound of what of it is resident). "CPU/hit" is the
// CPU of the program and of Qt's pool threads over the search, per hit taken in.
// Run (under a session bus, for the recorder link):
//   dbus-run-session -- bench_soak [--controls N] [--seconds S] [--model ZELKAN|MORVID]
//                       [--warmup-controls N] [--warmup-seconds S] [--interval MS]
//                       [--no-recorder] [--report-every S] [--sort-hits] [--prefill N]
// Exit status 1 when a control or hit went missing or a message box came up.
#include "app.h"
#include "desktop.h"
#include "mainwindow.h"
#include "hitlog.h"
#include "hitlogwindow.h"
#include "ids.h"
#include "interaction.h"
#include "mdiclient.h"
#include "receiver.h"
#include "searchdialog.h"
#include "simulator.h"
#include "sonviralink.h"
#include "spectrumwnd.h"
#include "threadcpu.h"
#include "tunedialog.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <atomic>
#include <cstdarg>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <malloc.h>
#include <sys/resource.h>
#include <string>
#include <thread>

namespace {

struct Config {
    long controls = 10000;
    long warmupControls = 200;
    int seconds = 3600;
    int warmupSeconds = 60;
    int intervalMs = 150;
    int reportEverySeconds = 300;
    bool zelkan = true;
    bool recorder = true;
    bool sortByHits = false;  // the hit log window sorted by its count column
    long prefill = 0;         // hits in the log before the search: a log hours old
};

// The resident set of a process in kB, from /proc/<pid>/status; -1 when unreadable.
long rssKb(const std::string &pid = "self")
{
    std::ifstream status("/proc/" + pid + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return -1;
}

long trimmedRssKb()
{
    malloc_trim(0);
    return rssKb();
}

// The allocator's heap in use in kB, small blocks only: what leaks one object at a time
// shows here, while a block of 128 kB or more (the hit log's vector) is mapped apart
// and counted in RSS alone. None under ASan, whose allocator glibc does not see.
long heapKb()
{
#if defined(__SANITIZE_ADDRESS__)
    return -1;
#else
    return long(mallinfo2().uordblks / 1024);
#endif
}

// CPU of the calling thread in ms (the simulator and the injector have threads of their own).
double threadCpuMs()
{
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    const auto ms = [](const timeval &t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return ms(u.ru_utime) + ms(u.ru_stime);
}

double secondsSince(std::chrono::steady_clock::time_point t)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

void wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

struct Row {
    std::string what;
    std::string count;
    long rssStart = 0, rssEnd = 0;
    long heapStart = -1, heapEnd = -1;
    std::string hits = "-";
    long keptKb = -1;  // of the growth, what the hit log keeps by design
    double cpuPercent = -1;  // the program thread's CPU over the measured time, % of a core
    double msPerHit = -1;    // program and pool threads' CPU over the measured time per hit received
};

void printHeader()
{
    std::printf("| %-34s | %16s | %10s | %10s | %9s | %11s | %11s | %18s | %6s | %9s |\n", "What", "Count",
                "RSS start", "RSS end", "Growth", "Heap growth", "Hit log kept", "Hits recv/injected", "CPU",
                "CPU/hit");
    std::printf("|%s|%s|%s|%s|%s|%s|%s|%s|%s|%s|\n", std::string(36, '-').c_str(), std::string(18, '-').c_str(),
                std::string(12, '-').c_str(), std::string(12, '-').c_str(), std::string(11, '-').c_str(),
                std::string(13, '-').c_str(), std::string(13, '-').c_str(), std::string(20, '-').c_str(),
                std::string(8, '-').c_str(), std::string(11, '-').c_str());
}

void print(const Row &r)
{
    const std::string heap = r.heapStart < 0 ? std::string("-") : std::to_string(r.heapEnd - r.heapStart) + " kB";
    const std::string kept = r.keptKb < 0 ? std::string("-") : std::to_string(r.keptKb) + " kB";
    const std::string cpu = r.cpuPercent < 0 ? std::string("-") : std::to_string(int(r.cpuPercent + 0.5)) + " %";
    char perHit[32] = "-";
    if (r.msPerHit >= 0)
        std::snprintf(perHit, sizeof perHit, "%.3f ms", r.msPerHit);
    std::printf("| %-34s | %16s | %7ld kB | %7ld kB | %6ld kB | %11s | %11s | %18s | %6s | %9s |\n", r.what.c_str(),
                r.count.c_str(), r.rssStart, r.rssEnd, r.rssEnd - r.rssStart, heap.c_str(), kept.c_str(),
                r.hits.c_str(), cpu.c_str(), perHit);
    std::fflush(stdout);
}

__attribute__((format(printf, 1, 2))) void note(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fflush(stderr);
}

// The settings of the installed program with the simulator's pty as the port and the
// bench's recorder script as Sonvira.
bool writeSettings(const QString &path, const std::string &device, const QString &recorder)
{
    std::ifstream in(QUORLIN_INI);
    std::ofstream out(path.toStdString());
    if (!in || !out)
        return false;
    std::string line, section;
    while (std::getline(in, line)) {
        if (!line.empty() && line[0] == '[')
            section = line;
        if (line.rfind("device=", 0) == 0)
            line = "device=" + device;
        else if (section == "[Sonvira]" && line.rfind("program=", 0) == 0)
            line = "program=" + recorder.toStdString();
        else if (section == "[Sonvira]" && line.rfind("available=", 0) == 0)
            line = recorder.isEmpty() ? "available=off" : "available=on";
        out << line << '\n';
    }
    return bool(out);
}

// A recorder start script: the real recorder without a window or a sound card, its
// takes in `dir`.
QString writeRecorderScript(const QTemporaryDir &dir)
{
    const QString script = dir.filePath(QStringLiteral("sonvira.sh"));
    QFile file(script);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write("#!/bin/sh\nexec '" + QByteArray(QUORLIN_RECORDER) + "' --headless --device null --rate 4000 --dir '" +
               dir.filePath(QStringLiteral("takes")).toLocal8Bit() + "' \"$@\"\n");
    file.close();
    file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    return script;
}

std::string recorderPid()
{
    QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
    if (!bus)
        return {};
    const QDBusReply<uint> pid = bus->servicePid(QString::fromLatin1(SonviraService));
    return pid.isValid() ? std::to_string(pid.value()) : std::string();
}

struct Soak {
    Config config;
    std::unique_ptr<rxsim::Simulator> sim;
    std::unique_ptr<tarvexApp> app;
    MainWindow *frame = nullptr;
    QTemporaryDir dir;
    std::atomic<long> commands{0};
    long boxes = 0;
    long tunes = 0;
    long hitsReceived = 0;
    bool failed = false;
};

// The tune dialog: a new frequency on the 2 m band each time, then OK.
int answerTune(Soak &s, tarvexTuneDlg &dialog)
{
    auto *frequency = ui::FindControl<QLineEdit>(&dialog, ids::ctl::tune::Frequency);
    if (!frequency)
        return int(ui::idCancel);
    const long n = s.tunes++;
    frequency->setText(QString::number(144.0 + double(n % 160) * 0.0125, 'f', 4));
    dialog.accept();
    return dialog.result() == QDialog::Accepted ? int(ui::idOk) : int(ui::idCancel);
}

Row directControls(Soak &s)
{
    namespace cmd = ids::cmd;
    static constexpr int order[] = {cmd::Tune, cmd::StepUp, cmd::StepDown, cmd::Attenuator, cmd::Monitor, cmd::AutoMode};
    Row row;
    row.what = std::string(s.config.zelkan ? "ZELKAN" : "MORVID") + " direct controls";
    const long warmup = std::min(s.config.warmupControls, s.config.controls / 2);
    long commandsAtWarmup = 0;
    long routed = 0;
    const auto started = std::chrono::steady_clock::now();
    auto measuredFrom = started;
    double cpuAtWarmup = 0;
    for (long i = 0; i < s.config.controls; ++i) {
        if (i == warmup) {
            row.rssStart = trimmedRssKb();
            row.heapStart = heapKb();
            commandsAtWarmup = s.commands;
            measuredFrom = std::chrono::steady_clock::now();
            cpuAtWarmup = threadCpuMs();
        }
        routed += s.frame->route(order[i % std::size(order)]) ? 1 : 0;
        // The events the control left behind (pane and button repaints) before the next.
        QCoreApplication::processEvents();
        if (s.config.reportEverySeconds > 0 && (i + 1) % 1000 == 0)
            note("controls: %ld, RSS %ld kB, %.0f s\n", i + 1, rssKb(), secondsSince(started));
    }
    row.cpuPercent = (threadCpuMs() - cpuAtWarmup) / 10.0 / secondsSince(measuredFrom);
    wait(200);
    row.rssEnd = trimmedRssKb();
    row.heapEnd = heapKb();
    row.count = std::to_string(s.config.controls - warmup) + " (+" + std::to_string(warmup) + ")";
    const double seconds = secondsSince(started);
    note("controls: %ld routed of %ld, %ld receiver commands after the warm-up, %ld tunes, %.0f s\n", routed,
         s.config.controls, long(s.commands) - commandsAtWarmup, s.tunes, seconds);
    if (routed != s.config.controls)
        s.failed = true;
    return row;
}

// Sends a hit message every interval from a thread of its own, on the clock, whatever
// the program's thread is doing.
class HitInjector
{
public:
    HitInjector(rxsim::Simulator &sim, int intervalMs)
        : m_thread([this, &sim, intervalMs] {
            auto next = std::chrono::steady_clock::now();
            for (long n = 0; !m_stop; ++n) {
                // Bank A of the demo banks: 144-146 MHz in 12.5 kHz steps.
                sim.injectHit(0x20 + int(n % 0x50), 144000000 + (n * 7919 % 160) * 12500);
                ++m_injected;
                next += std::chrono::milliseconds(intervalMs);
                std::this_thread::sleep_until(next);
            }
        })
    {
    }
    ~HitInjector() { stop(); }
    void stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    long injected() const { return m_injected; }

private:
    std::atomic<bool> m_stop{false};
    std::atomic<long> m_injected{0};
    std::thread m_thread;
};

void click(QWidget *root, int id)
{
    if (auto *button = ui::FindControl<QPushButton>(root, id))
        button->click();
}

// Inside the running search dialog: spectrum, bank A, the hit log window, Start; hits
// for the whole time; Stop, Close.
void runSearch(Soak &s, TSearchDialog &dialog, std::vector<Row> &rows)
{
    namespace ctl = ids::ctl::search;
    dialog.show();
    click(&dialog, ctl::Spectrum);
    auto *available = ui::FindControl<QListWidget>(&dialog, ctl::Available);
    if (!available || available->count() == 0 || !dialog.spectrum()) {
        note("search: no bank listed or no spectrum\n");
        s.failed = true;
        return;
    }
    available->setCurrentRow(0);
    click(&dialog, ctl::Add);
    HitLog &log = s.app->client()->hitLog();
    const QDateTime earlier = QDateTime::currentDateTime().addSecs(-s.config.prefill / 6);
    for (long n = 0; n < s.config.prefill; ++n) {
        const std::string hit = "LC40 RF" + std::to_string(1440000000 + (n * 7919 % 160) * 125) + "0 MD1 BKA";
        log.add(HitEntryOf(hit, earlier.addMSecs(n * 150)));
    }
    s.app->client()->showHitLog();
    if (s.config.sortByHits)
        s.app->client()->hitLogWindow()->table()->sortByColumn(HitLog::Hits, Qt::DescendingOrder);
    click(&dialog, ctl::Start);
    if (s.app->rx().operation().mode() != OperationMode::Search) {
        note("search: did not start\n");
        s.failed = true;
        return;
    }

    const std::string recorder = recorderPid();
    const int total = s.config.seconds;
    const int warmup = std::min(s.config.warmupSeconds, total / 2);
    HitInjector injector(*s.sim, s.config.intervalMs);
    wait(warmup * 1000);
    Row row, other;
    row.what = std::string(s.config.zelkan ? "ZELKAN" : "MORVID") + " search, hit every " +
               std::to_string(s.config.intervalMs) + " ms";
    row.rssStart = trimmedRssKb();
    row.heapStart = heapKb();
    const long injectedAtWarmup = injector.injected();
    const long receivedAtWarmup = s.hitsReceived;
    const std::size_t logAtWarmup = s.app->client()->hitLog().entries().size();
    const std::size_t keptAtWarmup = s.app->client()->hitLog().entries().capacity() * sizeof(HitEntry);
    other.what = "  the recorder (its own process)";
    other.rssStart = recorder.empty() ? 0 : rssKb(recorder);

    const auto started = std::chrono::steady_clock::now();
    const double cpuAtWarmup = threadCpuMs();
    const double poolAtWarmup = benchcpu::poolThreadsMs();
    const auto elapsed = [&] { return int(secondsSince(started)); };
    const int measured = total - warmup;
    double cpuBefore = cpuAtWarmup;
    auto before = started;
    while (elapsed() < measured) {
        const int step = s.config.reportEverySeconds > 0 ? s.config.reportEverySeconds : measured;
        wait(std::max(1, std::min(step, measured - elapsed())) * 1000);
        if (s.config.reportEverySeconds > 0) {
            // The CPU of each stretch: a cost per hit that grows with the log shows here.
            const double cpu = threadCpuMs();
            note("search: %d s, hits %ld of %ld, log %zu, RSS %ld kB, heap %ld kB, CPU %.1f %%\n", warmup + elapsed(),
                 s.hitsReceived, injector.injected(), s.app->client()->hitLog().entries().size(), rssKb(), heapKb(),
                 (cpu - cpuBefore) / 10.0 / secondsSince(before));
            cpuBefore = cpu;
            before = std::chrono::steady_clock::now();
        }
    }
    const double programMs = threadCpuMs() - cpuAtWarmup;
    const double poolMs = benchcpu::poolThreadsMs() - poolAtWarmup;
    const long hitsMeasured = s.hitsReceived - receivedAtWarmup;
    row.cpuPercent = programMs / 10.0 / secondsSince(started);
    injector.stop();
    // What a hit costs: all the program does in a search (the poll ticks between hits
    // included) over the hits it took in.
    if (hitsMeasured > 0) {
        row.msPerHit = (programMs + poolMs) / double(hitsMeasured);
        note("search: CPU per hit %.3f ms (program thread %.3f ms, pool threads %.3f ms) over %ld hits\n",
             row.msPerHit, programMs / double(hitsMeasured), poolMs / double(hitsMeasured), hitsMeasured);
    }
    // The last hit's tick.
    wait(2 * ids::timer::PollIntervalMs);
    row.rssEnd = trimmedRssKb();
    row.heapEnd = heapKb();
    other.rssEnd = recorder.empty() ? 0 : rssKb(recorder);

    const long injected = injector.injected() - injectedAtWarmup;
    const long received = s.hitsReceived - receivedAtWarmup;
    const std::size_t logged = s.app->client()->hitLog().entries().size() - logAtWarmup;
    row.count = std::to_string(measured) + " s (+" + std::to_string(warmup) + " s)";
    row.hits = std::to_string(received) + " / " + std::to_string(injected);
    // What the log keeps by design: every hit of the run, in one vector.
    const std::size_t logBytes = log.entries().capacity() * sizeof(HitEntry);
    row.keptKb = long((logBytes - keptAtWarmup) / 1024);
    rows.push_back(row);
    note("search: %ld hits received of %ld injected after the warm-up (%ld of %ld in all), %zu logged after the "
         "warm-up, hit log %zu entries holding %zu kB (vector capacity x %zu B), recorder %s\n",
         received, injected, s.hitsReceived, injector.injected(), logged, log.entries().size(), logBytes / 1024,
         sizeof(HitEntry), recorder.empty() ? "off" : "on");
    if (!recorder.empty()) {
        other.count = "-";
        rows.push_back(other);
    }
    if (received == 0 || std::size_t(received) != logged)
        s.failed = true;

    click(&dialog, ctl::Stop);
    click(&dialog, ids::ctl::Cancel);
}

void quietPlatform(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    // The offscreen platform's notes on every window shown would bury the table.
    if (type == QtDebugMsg || text.startsWith(QLatin1String("This plugin does not support")))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(text));
}

bool parse(const QStringList &args, Config &c)
{
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString &a = args[i];
        const bool more = i + 1 < args.size();
        bool ok = true;
        if (a == QLatin1String("--controls") && more)
            c.controls = args[++i].toLong(&ok);
        else if (a == QLatin1String("--warmup-controls") && more)
            c.warmupControls = args[++i].toLong(&ok);
        else if (a == QLatin1String("--seconds") && more)
            c.seconds = args[++i].toInt(&ok);
        else if (a == QLatin1String("--warmup-seconds") && more)
            c.warmupSeconds = args[++i].toInt(&ok);
        else if (a == QLatin1String("--interval") && more)
            c.intervalMs = args[++i].toInt(&ok);
        else if (a == QLatin1String("--report-every") && more)
            c.reportEverySeconds = args[++i].toInt(&ok);
        else if (a == QLatin1String("--model") && more)
            c.zelkan = args[++i].compare(QLatin1String("MORVID"), Qt::CaseInsensitive) != 0;
        else if (a == QLatin1String("--no-recorder"))
            c.recorder = false;
        else if (a == QLatin1String("--sort-hits"))
            c.sortByHits = true;
        else if (a == QLatin1String("--prefill") && more)
            c.prefill = args[++i].toLong(&ok);
        else
            return false;
        if (!ok)
            return false;
    }
    return c.controls >= 0 && c.warmupControls >= 0 && c.seconds >= 0 && c.warmupSeconds >= 0 && c.intervalMs > 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietPlatform);
    QApplication application(argc, argv);
    Soak s;
    if (!parse(QCoreApplication::arguments(), s.config)) {
        std::fprintf(stderr, "usage: bench_soak [--controls N] [--seconds S] [--model ZELKAN|MORVID] "
                             "[--warmup-controls N] [--warmup-seconds S] [--interval MS] [--no-recorder] "
                             "[--report-every S] [--sort-hits] [--prefill N]\n");
        return 2;
    }
    Config &config = s.config;
    if (config.recorder && !QDBusConnection::sessionBus().isConnected()) {
        note("no session bus: the recorder link is off (run under dbus-run-session)\n");
        config.recorder = false;
    }

    rxsim::Options options;
    options.model = config.zelkan ? rxsim::Model::Zelkan : rxsim::Model::Morvid;
    options.lineEnd = config.zelkan ? "\r" : "\n";
    options.keepLogs = false;  // an hour of commands; the observer counts them
    s.sim = std::make_unique<rxsim::Simulator>(options);
    if (!s.sim->start() || !s.dir.isValid()) {
        note("the simulator did not start\n");
        return 1;
    }
    s.sim->setCommandObserver([&s](const rxsim::LoggedCommand &) { ++s.commands; });
    s.sim->fillDemo(1);
    rxsim::State state = s.sim->state();
    state.setDemoSearchBanks();
    s.sim->setState(state);

    const QString recorder = config.recorder ? writeRecorderScript(s.dir) : QString();
    const QString ini = s.dir.filePath(QStringLiteral("quorlin.ini"));
    if (!writeSettings(ini, s.sim->ptyPath(), recorder)) {
        note("no settings\n");
        return 1;
    }
    ui::setMessageBoxHandler([&s](const ui::MessageBoxRequest &box) {
        ++s.boxes;
        note("message box: %s: %s\n", box.caption.c_str(), box.text.c_str());
        return int(box.buttons == ui::mbYesNo || box.buttons == ui::mbYesNoCancel ? ui::idYes : ui::idOk);
    });
    std::vector<Row> rows;
    ui::setModalHandler([&s, &rows](QDialog &dialog) {
        if (auto *tune = qobject_cast<tarvexTuneDlg *>(&dialog))
            return answerTune(s, *tune);
        if (auto *search = qobject_cast<TSearchDialog *>(&dialog)) {
            runSearch(s, *search, rows);
            return int(ui::idCancel);
        }
        return int(ui::idCancel);
    });

    s.app = std::make_unique<tarvexApp>(ini.toStdString());
    s.app->chooseModel({config.zelkan ? "ZELKAN" : "MORVID"});
    s.frame = s.app->createMainWindow();
    s.app->desktop().setFileName(s.dir.filePath(QStringLiteral("quorlin.dsk")));
    s.frame->resize(1000, 620);
    s.frame->show();
    s.app->setUpClient();
    QObject::connect(&s.app->rx().operation(), &OperationState::hitReceived, [&s] { ++s.hitsReceived; });
    wait(200);

    std::printf("%s, %s, recorder link %s\n\n", config.zelkan ? "ZELKAN" : "MORVID",
#if defined(__SANITIZE_ADDRESS__)
                "ASan build",
#else
                "plain build",
#endif
                config.recorder ? "on" : "off");
    if (config.controls > 0)
        rows.push_back(directControls(s));
    if (config.seconds > 0) {
        if (config.recorder) {
            s.frame->route(ids::cmd::Sonvira);
            if (!s.app->sonvira().isOpen()) {
                note("the recorder link did not open\n");
                s.failed = true;
            }
        }
        s.frame->route(ids::cmd::SearchOperation);
        if (config.recorder && s.app->sonvira().isOpen())
            s.frame->route(ids::cmd::Sonvira);
    }
    printHeader();
    for (const Row &row : rows)
        print(row);
    if (s.boxes > 0) {
        note("%ld message boxes\n", s.boxes);
        s.failed = true;
    }
    s.frame->close();
    s.app->shutdown();
    s.app.reset();
    s.sim.reset();
    return s.failed ? 1 : 0;
}
