// rxsim: the receiver simulator as a program of its own. Prints the pty path,
// optionally points a symlink at it, and serves until SIGINT or SIGTERM.
#include "simulator.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char kUsage[] =
    "usage: rxsim [--model ZELKAN|MORVID] [--link PATH] [--baud N] [--no-pace] [--bytes]\n"
    "             [--latency MS] [--line-end cr|crlf|lf] [--scenario FILE] [--demo] [--verbose]\n"
    "             [--bursts N[:MIN-MAX]] [--garbage-at N[:BYTES]] [--late-from N[:MS]]\n"
    "             [--cut-at N[:KEEP]] [--silent-from N] [--close-at N] [--hold-at N:MS]\n"
    "             [--busy-after-write MS[:ignore|late]]\n"
    "\n"
    "  --model      receiver to simulate (default ZELKAN)\n"
    "  --link PATH  make a symlink to the pty at PATH (an old symlink is replaced,\n"
    "               anything else is left alone); removed again on exit\n"
    "  --baud N     output speed, 8N2 (default 9600)\n"
    "  --no-pace    send replies at once instead of at the line speed\n"
    "  --bytes      hand paced replies over a byte at a time, not as a UART's FIFO does\n"
    "               (8 bytes, or what came after four character times of quiet)\n"
    "  --latency MS delay before a reply (default 2)\n"
    "  --line-end   line end of replies (default cr)\n"
    "  --scenario   signals file: frequency_hz level_hex duty|always per line\n"
    "               (default: the built-in demo signals)\n"
    "  --demo       fill memories, banks, pass lists and auto-mode data; search\n"
    "               banks A and B (MORVID 0 and 1) on the demo signals' bands\n"
    "  --verbose    log every command with its time on stderr\n"
    "\n"
    "Faults of a real line; N counts commands from 0:\n"
    "  --bursts N[:MIN-MAX]  replies in bursts of N bytes, MIN-MAX ms apart (default 1-16)\n"
    "  --garbage-at N[:BYTES] noise (default 2048 bytes) before the reply to command N\n"
    "  --late-from N[:MS]    replies from command N on come MS (default 300) later\n"
    "  --cut-at N[:KEEP]     the reply to command N stops after KEEP bytes (default 20)\n"
    "  --silent-from N       no replies from command N on\n"
    "  --busy-after-write MS[:ignore|late]  for MS after each write the receiver drops\n"
    "                        what arrives (default), or takes it in late\n"
    "  --close-at N          the line closes when command N arrives\n"
    "  --hold-at N:MS        XOFF after command N, XON MS later\n";

// Returns the exit code so that main can end with it directly. Code 2 marks a wrong command line;
// failures after parsing end with 1.
int usage(const char *why)
{
    if (why)
        std::fprintf(stderr, "rxsim: %s\n", why);
    std::fputs(kUsage, stderr);
    return 2;
}

// Accepts the text only when strtol consumes all of it and the value lies in lo to hi, both
// included. *out is written on success alone, so a default stored there survives a failed parse.
bool toInt(const char *text, int lo, int hi, int *out)
{
    char *end = nullptr;
    errno = 0;
    const long v = std::strtol(text, &end, 10);
    // errno catches numbers too large for long, *text catches the empty string, and *end catches
    // trailing characters: 12x stops at the x and is refused.
    if (errno || !*text || *end || v < lo || v > hi)
        return false;
    *out = int(v);
    return true;
}

// "N" or "N:M" (sep ':'), or "N-M" (sep '-'); the second part is optional.
bool pair(const char *text, char sep, int *first, int *second)
{
    // Null is what value() returns for an option at the end of the command line. Refusing it here
    // lets main pass that result on unchecked.
    if (!text)
        return false;
    const std::string t = text;
    const auto at = t.find(sep);
    if (!toInt(t.substr(0, at).c_str(), 0, 100000000, first))
        return false;
    // Without a separator *second keeps what the caller put there, which is how defaults survive.
    // 5:300 gives 5 and 300, while 5: fails because an empty second part is no number.
    return at == std::string::npos || toInt(t.substr(at + 1).c_str(), 0, 100000000, second);
}

// Printable form of a command for the log; the password is not shown.
std::string printable(const std::string &raw, const std::string &text)
{
    // The length of text cuts raw down to its delimiter, and the inner call gets an empty text, so
    // it cannot recurse again. SN1234 followed by CR is logged as SN**** and the mark for CR.
    if (text.size() == 6 && text.compare(0, 2, "SN") == 0)
        return "SN****" + printable(raw.substr(text.size()), {});
    std::string out;
    for (unsigned char c : raw) {
        if (c == '\r')
            out += "<CR>";
        else if (c == '\n')
            out += "<LF>";
        else if (c < 0x20 || c >= 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "<%02X>", c);
            out += hex;
        } else
            out += char(c);
    }
    return out;
}

// Replaces a symlink at path, refuses anything else that is there.
bool makeLink(const std::string &target, const std::string &path)
{
    struct stat st{};
    // lstat looks at the link itself, so a symlink whose pty is gone is still found and replaced;
    // stat would follow it and report that nothing is there.
    if (lstat(path.c_str(), &st) == 0) {
        if (!S_ISLNK(st.st_mode)) {
            std::fprintf(stderr, "rxsim: %s exists and is not a symlink; not replacing it\n", path.c_str());
            return false;
        }
        // symlink() fails on a path that exists, so the old link has to go first.
        if (unlink(path.c_str()) != 0) {
            std::fprintf(stderr, "rxsim: cannot remove old link %s: %s\n", path.c_str(), std::strerror(errno));
            return false;
        }
    }
    if (symlink(target.c_str(), path.c_str()) != 0) {
        std::fprintf(stderr, "rxsim: cannot create link %s: %s\n", path.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}

// Removes the link only while it still points at our pty.
void removeLink(const std::string &target, const std::string &path)
{
    char buf[4096];
    const ssize_t n = readlink(path.c_str(), buf, sizeof buf - 1);
    // readlink adds no terminating zero, so the string is built from the returned length. A path
    // that is gone gives -1, and a link that another run has pointed at its own pty differs from
    // target; both are left alone.
    if (n > 0 && std::string(buf, std::size_t(n)) == target)
        unlink(path.c_str());
}

}  // namespace

int main(int argc, char **argv)
{
    rxsim::Options options;
    options.keepLogs = false;  // runs for hours; --verbose shows the commands
    std::string link, scenarioFile;
    bool demo = false, verbose = false;
    rxsim::LineFaults faults;
    int busyMs = 0;
    rxsim::BusyMode busyMode = rxsim::BusyMode::Ignore;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> const char * { return i + 1 < argc ? argv[++i] : nullptr; };
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (arg == "--model") {
            const char *v = value();
            if (v && std::strcmp(v, "ZELKAN") == 0)
                options.model = rxsim::Model::Zelkan;
            else if (v && std::strcmp(v, "MORVID") == 0)
                options.model = rxsim::Model::Morvid;
            else
                return usage("--model takes ZELKAN or MORVID");
        } else if (arg == "--link") {
            const char *v = value();
            if (!v || !*v)
                return usage("--link takes a path");
            link = v;
        } else if (arg == "--baud") {
            const char *v = value();
            if (!v || !toInt(v, 50, 1000000, &options.baud))
                return usage("--baud takes a speed");
        } else if (arg == "--no-pace") {
            options.paced = false;
        } else if (arg == "--bytes") {
            options.delivery = rxsim::Delivery::Byte;
        } else if (arg == "--latency") {
            const char *v = value();
            if (!v || !toInt(v, 0, 60000, &options.latencyMs))
                return usage("--latency takes milliseconds");
        } else if (arg == "--line-end") {
            const char *v = value();
            const std::string e = v ? v : "";
            if (e == "cr")
                options.lineEnd = "\r";
            else if (e == "crlf")
                options.lineEnd = "\r\n";
            else if (e == "lf")
                options.lineEnd = "\n";
            else
                return usage("--line-end takes cr, crlf or lf");
        } else if (arg == "--scenario") {
            const char *v = value();
            if (!v)
                return usage("--scenario takes a file");
            scenarioFile = v;
        } else if (arg == "--demo") {
            demo = true;
        } else if (arg == "--verbose") {
            verbose = true;
        } else if (arg == "--bursts") {
            const char *v = value();
            int bytes = 0;
            const std::string t = v ? v : "";
            const auto colon = t.find(':');
            if (!pair(t.substr(0, colon).c_str(), ':', &bytes, &bytes) || bytes < 1
                || (colon != std::string::npos
                    && !pair(t.substr(colon + 1).c_str(), '-', &faults.burstGapMinMs, &faults.burstGapMaxMs)))
                return usage("--bursts takes N[:MIN-MAX]");
            faults.burstBytes = std::size_t(bytes);
        } else if (arg == "--garbage-at") {
            int bytes = int(faults.garbageBytes);
            if (!pair(value(), ':', &faults.garbageAt, &bytes))
                return usage("--garbage-at takes N[:BYTES]");
            faults.garbageBytes = std::size_t(bytes);
        } else if (arg == "--late-from") {
            if (!pair(value(), ':', &faults.lateFrom, &faults.lateMs))
                return usage("--late-from takes N[:MS]");
        } else if (arg == "--cut-at") {
            int keep = int(faults.cutKeep);
            if (!pair(value(), ':', &faults.cutAt, &keep))
                return usage("--cut-at takes N[:KEEP]");
            faults.cutKeep = std::size_t(keep);
        } else if (arg == "--silent-from") {
            if (!pair(value(), ':', &faults.silentFrom, &faults.silentFrom))
                return usage("--silent-from takes N");
        } else if (arg == "--close-at") {
            if (!pair(value(), ':', &faults.closeAt, &faults.closeAt))
                return usage("--close-at takes N");
        } else if (arg == "--hold-at") {
            faults.holdMs = -1;
            if (!pair(value(), ':', &faults.holdAt, &faults.holdMs) || faults.holdMs < 0)
                return usage("--hold-at takes N:MS");
        } else if (arg == "--busy-after-write") {
            const char *v = value();
            const std::string t = v ? v : "";
            const auto colon = t.find(':');
            const std::string how = colon == std::string::npos ? "ignore" : t.substr(colon + 1);
            if (!toInt(t.substr(0, colon).c_str(), 0, 60000, &busyMs) || (how != "ignore" && how != "late"))
                return usage("--busy-after-write takes MS[:ignore|late]");
            busyMode = how == "late" ? rxsim::BusyMode::Late : rxsim::BusyMode::Ignore;
        } else {
            return usage(("unknown argument " + arg).c_str());
        }
    }

    rxsim::Scenario scenario = rxsim::Scenario::demo();
    if (!scenarioFile.empty()) {
        std::string error;
        if (!rxsim::Scenario::load(scenarioFile, &scenario, &error)) {
            std::fprintf(stderr, "rxsim: %s: %s\n", scenarioFile.c_str(), error.c_str());
            return 1;
        }
    }

    // The simulator's thread inherits the mask, so the signals reach sigwait below.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    rxsim::Simulator sim(options);
    sim.setScenario(scenario);
    sim.setFaults(faults);
    sim.setBusyAfterWrite(busyMs, busyMode);
    if (demo) {
        sim.fillDemo(1);
        rxsim::State state = sim.state();
        state.setDemoSearchBanks();
        sim.setState(state);
    }
    if (verbose)
        sim.setCommandObserver([](const rxsim::LoggedCommand &c) {
            std::fprintf(stderr, "%10.3f > %s\n", double(c.ms) / 1000.0, printable(c.raw, c.text).c_str());
        });
    std::string error;
    if (!sim.start(&error)) {
        std::fprintf(stderr, "rxsim: cannot open a pseudo-terminal: %s\n", error.c_str());
        return 1;
    }
    const std::string path = sim.ptyPath();
    if (!link.empty() && !makeLink(path, link)) {
        sim.stop();
        return 1;
    }
    std::printf("%s\n", path.c_str());
    std::fflush(stdout);

    int received = 0;
    sigwait(&stopSignals, &received);

    sim.stop();
    if (!link.empty())
        removeLink(path, link);
    return 0;
}
