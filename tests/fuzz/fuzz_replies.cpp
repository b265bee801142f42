// libFuzzer target for the settings and comments files and the receiver's replies: the
// input is read as a settings file (written back, looked up, changed), and each of its
// entries as a status reply, a hit message and a settings reply.
#include "hitmessage.h"
#include "hitrecord.h"
#include "receivercontrol.h"
#include "settingscommands.h"
#include "settingsfile.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

// Names the broken rule in the crash report.
#define require(condition) \
    ((condition) ? void() : (std::fprintf(stderr, "broken: %s (line %d)\n", #condition, __LINE__), __builtin_trap()))

std::string ScratchPath(const char *name)
{
    // On tmpfs: every write back syncs, which on a disk would be most of the run.
    return "/dev/shm/quorlin-fuzz-" + std::to_string(::getpid()) + '-' + name;
}

LineArray ReadBytes(std::string_view bytes)
{
    const std::string path = ScratchPath("in.ini");
    if (std::FILE *file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    LineArray lines = ReadLineArray(path);
    std::remove(path.c_str());
    return lines;
}

bool Fits(const LineArray &lines)
{
    for (const std::string &entry : lines) {
        if (entry.size() > SettingsEntryMax)
            return false;
    }
    return true;
}

// The entries' text with every run of CRs before a line feed taken away.
std::string Settled(const LineArray &lines)
{
    std::string text;
    for (const std::string &entry : lines) {
        for (const char c : entry) {
            if (c == '\n') {
                while (!text.empty() && text.back() == '\r')
                    text.pop_back();
            }
            text += c;
        }
    }
    return text;
}

// Whatever the bytes, a field that reads is one the receiver could have sent.
void ReadsWithinRange(const HitMessage &hit)
{
    require(!hit.frequencyHz || (*hit.frequencyHz >= 0 && *hit.frequencyHz <= 9999999999));
    require(!hit.level || (*hit.level >= 0 && *hit.level <= 0xFF));
    require(!hit.mode || (*hit.mode >= 0 && *hit.mode <= 5));
    require(hit.channel.empty() || hit.channel.size() == 3);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char *>(data), size);

    LineArray lines = ReadBytes(input);
    require(Fits(lines));
    // Written back unchanged, the file reads as the same text. Only CRs that stand
    // before a line end may go (CR LF is read as a line end, and each round takes one).
    const std::string out = ScratchPath("out.ini");
    if (WriteLineArray(out, lines))
        require(Settled(ReadLineArray(out)) == Settled(lines));

    // Sections and keys as the program asks for them, and as the file itself names them.
    std::string text;
    int16_t number = 0;
    float real = 0;
    for (std::string_view section : {"Comm", "Full Comments", "ZELKAN", ""}) {
        (void)FindValue(lines, section, "Port", text);
        (void)FindValue(lines, section, "Baud", number);
        (void)FindValue(lines, section, "Step", real);
    }
    if (!lines.empty()) {
        const std::string &first = lines.front();
        const std::string section = first.size() > 2 ? first.substr(1, first.find(']') - 1) : std::string();
        const std::string key = lines.back().substr(0, lines.back().find('='));
        if (FindValue(lines, section, key, text) == 0)
            require(text.size() <= SettingsEntryMax);
        (void)ModifyValue(lines, section, key, 32767);
        (void)ModifyValue(lines, section, key, -1.5e30);
        (void)ModifyValue(lines, section, key, input.substr(0, 100));
        // A value that was changed is the value found.
        if (ModifyValue(lines, section, key, std::string_view("changed")) == 0) {
            require(FindValue(lines, section, key, text) == 0);
            require(text == "changed");
        }
        require(Fits(lines));
        (void)WriteLineArray(out, lines);
    }
    std::remove(out.c_str());

    for (const std::string &entry : lines) {
        const std::string_view reply(entry);
        (void)StatusPaneText(reply);
        (void)HitPaneText(reply);
        (void)FrequencyText(reply);
        (void)StepText(reply);
        (void)ModeText(reply.empty() ? '\0' : reply.front());
        ReadsWithinRange(ParseHitMessage(reply));
        (void)RecordText(reply);
        (void)FindHitPoint(reply);
        (void)ReplyInteger(reply);
        (void)ReplyDelay(reply);
        (void)ReplyDelay(reply, "SDFF");
        (void)ReplyFlag(reply, "SA0");
        (void)ReplyPassword(reply);
        (void)PasswordValid(reply);
    }
    // A hit message is read whole, however many entries it spans.
    (void)StatusPaneText(input);
    (void)HitPaneText(input);
    (void)FindHitPoint(input);
    ReadsWithinRange(ParseHitMessage(input));
    return 0;
}
