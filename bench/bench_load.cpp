// Opening document files that are large in the worst ways, through File Open's path
// (DocumentManager::openFile, a real view in an MDI area, offscreen): the time to open, the
// longest stretch in which the window handled no events, and how much the peak
// resident memory (VmHWM) grew, for every kind and model.
//
// Each case runs in a child process of its own, so that one case's peak does not hide
// the next one's. The files are made one at a time and removed after their case.
// Run: bench_load [--mb N] [--only TEXT]
#include "columns.h"
#include "documentmanager.h"
#include "interaction.h"
#include "listview.h"
#include "listbox.h"
#include "receiver.h"
#include "receivermodel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMdiArea>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <signal.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

struct Kind {
    DocKind kind;
    const char *name;
    const char *extension;
};

const Kind kinds[] = {
    {dkMemory, "memory", "mem"},
    {dkSearch, "search", "sch"},
    {dkPass, "pass", "pss"},
    {dkAuto, "auto-mode", "aut"},
};

const char *const cases[] = {
    "1 M lines",        // valid lines of 100 bytes
    "blank lines",      // CR LF pairs only
    "all CR",
    "all LF",
    "one line",         // no line end at all
    "lines of 100 KB",  // as many lines as the kind holds, each far too long
    "FIFO, slow",       // a pipe whose writer comes after 1 s and writes for 1 s
};

ReceiverModel modelOf(const std::string &name)
{
    return name == "MORVID" ? rmMORVID : rmZELKAN;
}

// One valid file line of the kind at position i.
std::string validLine(DocKind kind, ReceiverModel model, int i)
{
    const int n = LineCount(kind, model);
    const bool zelkan = model != rmMORVID;
    switch (kind) {
    case dkMemory:
        return "MX" + ChannelId(model, i % n) + " RF0145500000 ST01250 MD1 AT0" + (zelkan ? " TMBBC" : "");
    case dkSearch:
        return std::string("SE") + BankChar(model, i % n) + " SL0145000000 SU0146000000 ST012500 MD1 AT0" +
               (zelkan ? " TTAIR" : "");
    case dkPass: {
        std::string id = Identifier(dkPass, model, i % n);
        id.resize(3, ' ');
        return id + "  145.500000";
    }
    case dkAuto:
        return std::to_string(i % n) + ", 145.500, NFM, 12.5" + (zelkan ? ", N" : "");
    }
    return {};
}

// Writes `bytes` bytes made of `piece` repeated (the last one cut).
void writeRepeated(std::ofstream &out, const std::string &piece, long long bytes)
{
    std::string block;
    while (block.size() < 1 << 20)
        block += piece;
    block.resize(block.size() - block.size() % piece.size());
    for (long long done = 0; done < bytes;) {
        const long long n = std::min<long long>(bytes - done, (long long)block.size());
        out.write(block.data(), std::streamsize(n));
        done += n;
    }
}

bool makeFile(const std::string &path, const std::string &what, DocKind kind, ReceiverModel model, long long bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    if (what == "1 M lines") {
        const long long lines = bytes / 100;
        std::string block;
        for (long long i = 0; i < lines; ++i) {
            std::string line = validLine(kind, model, int(i % 100000));
            line.resize(99, ' ');
            block += line;
            block += '\n';
            if (block.size() >= 1 << 20) {
                out << block;
                block.clear();
            }
        }
        out << block;
    } else if (what == "blank lines") {
        writeRepeated(out, "\r\n", bytes);
    } else if (what == "all CR") {
        writeRepeated(out, "\r", bytes);
    } else if (what == "all LF") {
        writeRepeated(out, "\n", bytes);
    } else if (what == "one line") {
        writeRepeated(out, validLine(kind, model, 0) + ' ', bytes);
    } else if (what == "lines of 100 KB") {
        const long long lineBytes = 100 * 1024;
        for (long long done = 0, i = 0; done < bytes; done += lineBytes, ++i) {
            std::string line = validLine(kind, model, int(i));
            line.resize(std::size_t(lineBytes - 1), '0');
            out << line << '\n';
        }
    }
    return bool(out);
}

long long statusKb(const char *field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ':';
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            return std::stoll(line.substr(key.size()));
    return -1;
}

// The peak so far starts again from what is resident now.
bool resetPeak()
{
    std::ofstream refs("/proc/self/clear_refs");
    refs << "5";
    return bool(refs);
}

// The pipe's writer: comes after 1 s, then writes the kind's lines (and a few more)
// paced over about 1 s.
void slowWriter(std::string path, DocKind kind, ReceiverModel model)
{
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const int fd = ::open(path.c_str(), O_WRONLY);
    if (fd < 0)
        return;
    const int lines = LineCount(kind, model) + 10;
    const auto pause = std::chrono::microseconds(1000000 / lines);
    for (int i = 0; i < lines; ++i) {
        const std::string line = validLine(kind, model, i) + '\n';
        if (::write(fd, line.data(), line.size()) < 0)
            break;  // the reader has read all it wants
        std::this_thread::sleep_for(pause);
    }
    ::close(fd);
}

// One case, in the child: prints "RESULT ms stall hwmKb lines boxes|first box".
int runChild(const std::string &kindName, const std::string &modelName, const std::string &what,
             const std::string &path)
{
    Receiver rx;
    rx.setModel(modelName);
    rx.SectionName = "[" + modelName + "]";
    rx.limits = LimitsFor(rx.model);
    const ReceiverModel model = modelOf(modelName);
    DocKind kind = dkMemory;
    for (const Kind &k : kinds)
        if (kindName == k.name)
            kind = k.kind;
    std::vector<std::string> boxes;
    ui::setMessageBoxHandler([&boxes](const ui::MessageBoxRequest &box) {
        boxes.push_back(box.text);
        return box.buttons == ui::mbOk || box.buttons == ui::mbOkCancel ? int(ui::idOk) : int(ui::idYes);
    });
    QMdiArea area;
    area.resize(900, 700);
    area.show();
    DocumentManager docs(&area, rx);
    {
        // Warm up: fonts, the first window; not measured.
        const std::string small = path + ".warm";
        std::ofstream(small) << validLine(kind, model, 0) << '\n';
        if (ListView *view = docs.openFile(QString::fromStdString(small), kind))
            docs.close(view);
        ::unlink(small.c_str());
        QCoreApplication::processEvents();
        boxes.clear();
    }
    std::thread writer;
    if (what == "FIFO, slow") {
        ::unlink(path.c_str());
        if (::mkfifo(path.c_str(), 0600) != 0)
            return 1;
        writer = std::thread(slowWriter, path, kind, model);
    }
    const bool peakReset = resetPeak();
    const long long rssBefore = statusKb(peakReset ? "VmRSS" : "VmHWM");

    // The longest time the window did not get to its events.
    QElapsedTimer clock;
    qint64 lastTick = 0;
    qint64 stall = 0;
    QTimer ticker;
    ticker.setInterval(5);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        stall = std::max(stall, now - lastTick);
        lastTick = now;
    });
    ticker.start();
    clock.start();
    ListView *view = docs.openFile(QString::fromStdString(path), kind);
    const qint64 ms = clock.elapsed();
    stall = std::max(stall, ms - lastTick);
    ticker.stop();
    const long long hwm = statusKb("VmHWM");
    if (writer.joinable())
        writer.join();
    std::string first = boxes.empty() ? std::string() : boxes.front();
    for (char &c : first)
        if (c == '\n' || c == '|')
            c = ' ';
    if (first.size() > 70)
        first = first.substr(0, 67) + "...";
    std::printf("RESULT %lld %lld %lld %d %zu|%s\n", (long long)ms, (long long)stall, hwm - rssBefore,
                view ? view->lines().count() : -1, boxes.size(), first.c_str());
    return 0;
}

void quietPlatform(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    // The offscreen platform's notes on every window shown would bury the table.
    if (type == QtDebugMsg || text.startsWith(QLatin1String("This plugin does not support")) ||
        text.startsWith(QLatin1String("QStandardPaths:")))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(text));
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietPlatform);
    ::signal(SIGPIPE, SIG_IGN);
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 6 && args[1] == QLatin1String("--child"))
        return runChild(args[2].toStdString(), args[3].toStdString(), args[4].toStdString(), args[5].toStdString());

    long long megabytes = 100;
    std::string only;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const bool more = i + 1 < args.size();
        if (args[i] == QLatin1String("--mb") && more)
            megabytes = args[++i].toLongLong();
        else if (args[i] == QLatin1String("--only") && more)
            only = args[++i].toStdString();
        else {
            std::fprintf(stderr, "usage: bench_load [--mb N] [--only TEXT]\n");
            return 2;
        }
    }
    QTemporaryDir dir;
    if (!dir.isValid() || megabytes <= 0)
        return 1;
    std::printf("Files of %lld MB; time to open, longest time without events, growth of the peak RSS.\n\n",
                megabytes);
    std::printf("| %-9s | %-6s | %-15s | %8s | %8s | %9s | %5s | %s\n", "Kind", "Model", "File", "Open ms",
                "Stall ms", "Peak +KB", "Lines", "Messages");
    std::printf("|%s|%s|%s|%s|%s|%s|%s|%s\n", std::string(11, '-').c_str(), std::string(8, '-').c_str(),
                std::string(17, '-').c_str(), std::string(10, '-').c_str(), std::string(10, '-').c_str(),
                std::string(11, '-').c_str(), std::string(7, '-').c_str(), std::string(10, '-').c_str());
    std::fflush(stdout);
    for (const Kind &kind : kinds) {
        for (const char *modelName : {"ZELKAN", "MORVID"}) {
            for (const char *what : cases) {
                const std::string label = std::string(kind.name) + ' ' + modelName + ' ' + what;
                if (!only.empty() && label.find(only) == std::string::npos)
                    continue;
                const std::string path = dir.filePath(QStringLiteral("big.")).toStdString() + kind.extension;
                if (std::string(what) != "FIFO, slow" &&
                    !makeFile(path, what, kind.kind, modelOf(modelName), megabytes * 1024 * 1024)) {
                    std::fprintf(stderr, "cannot write %s\n", path.c_str());
                    return 1;
                }
                QProcess child;
                child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
                child.start(QCoreApplication::applicationFilePath(),
                            {QStringLiteral("--child"), QString::fromLatin1(kind.name), QString::fromLatin1(modelName),
                             QString::fromLatin1(what), QString::fromStdString(path)});
                child.waitForFinished(600000);
                ::unlink(path.c_str());
                QByteArray result;
                for (const QByteArray &line : child.readAllStandardOutput().split('\n'))
                    if (line.startsWith("RESULT "))
                        result = line.mid(7);
                const qsizetype bar = result.indexOf('|');
                const QList<QByteArray> numbers = result.left(bar).split(' ');
                if (numbers.size() < 5) {
                    std::printf("| %-9s | %-6s | %-15s | failed (exit %d)\n", kind.name, modelName, what,
                                child.exitCode());
                    continue;
                }
                const QByteArray boxes = numbers[4] == "0" ? QByteArray("-")
                                                           : numbers[4] + ": " + result.mid(bar + 1);
                std::printf("| %-9s | %-6s | %-15s | %8s | %8s | %9s | %5s | %s\n", kind.name, modelName, what,
                            numbers[0].constData(), numbers[1].constData(), numbers[2].constData(),
                            numbers[3].constData(), boxes.constData());
                std::fflush(stdout);
            }
        }
    }
    return 0;
}
