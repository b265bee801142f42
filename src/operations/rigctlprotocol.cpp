#include "rigctlprotocol.h"

#include "receivervalues.h"

#include "hitmessage.h"
#include "receiverprofile.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

struct CommandInfo {
    char shortName;  // 0: long name only
    const char *name;
    int argCount;
};

constexpr CommandInfo Commands[] = {
    {'f', "get_freq", 0},
    {'F', "set_freq", 1},
    {'m', "get_mode", 0},
    {'M', "set_mode", 2},
    {'v', "get_vfo", 0},
    {'V', "set_vfo", 1},
    {'s', "get_split_vfo", 0},
    {'t', "get_ptt", 0},
    {'T', "set_ptt", 1},
    {'l', "get_level", 1},
    {0, "get_vfo_info", 1},
    {0, "get_lock_mode", 0},
    {0, "chk_vfo", 0},
    {0, "dump_state", 0},
    {'1', "dump_caps", 0},
    {0, "get_powerstat", 0},
    {'q', "quit", 0},
    {'Q', "quit", 0},
};

const CommandInfo *findCommand(std::string_view token)
{
    for (const CommandInfo &info : Commands) {
        // A long name counts only with its backslash: "\get_freq" is found, "get_freq" is not.
        if (token.size() > 1 && token.front() == '\\' && token.substr(1) == info.name)
            return &info;
        // The test for a short name keeps the rows that have 0 there from matching a one-character
        // token that is itself a NUL.
        if (token.size() == 1 && info.shortName && token.front() == info.shortName)
            return &info;
    }
    return nullptr;
}

bool isSeparator(char c)
{
    return c == '+' || c == ';' || c == '|' || c == ',';
}

std::vector<std::string_view> tokens(std::string_view line)
{
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
            ++i;
        // Blanks at the line's end leave an empty stretch, which is dropped. ParseRigctlLine
        // relies on this when it takes front() of a word. The words are views into `line` and live
        // no longer than its text.
        if (i > start)
            out.push_back(line.substr(start, i - start));
    }
    return out;
}

// Hamlib's level bits.
constexpr unsigned LevelRawStr = 1u << 26;
constexpr unsigned LevelStrength = 1u << 30;


std::optional<int64_t> digitsValue(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    int64_t value = 0;
    // from_chars takes a leading '-' but no '+' and no blanks. Text left over, as in "12x", or a
    // number too large for int64_t gives no value.
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace

std::vector<RigctlRequest> ParseRigctlLine(std::string_view line)
{
    std::vector<RigctlRequest> out;
    const std::vector<std::string_view> words = tokens(line);
    // A prefix standing alone is kept for the next word only: in "+ f m" the f is answered in
    // extended form and the m plainly. One at the end of the line produces no request.
    char pending = 0;
    for (std::size_t i = 0; i < words.size(); ++i) {
        std::string_view word = words[i];
        RigctlRequest request;
        request.separator = pending;
        pending = 0;
        if (isSeparator(word.front())) {
            // Stored as the character the answer will be joined with, so '+' becomes a line end
            // and the others stand for themselves.
            request.separator = word.front() == '+' ? '\n' : word.front();
            word.remove_prefix(1);
            if (word.empty()) {
                // "+ f": the prefix stands alone before its command.
                pending = request.separator;
                continue;
            }
        }
        const CommandInfo *info = findCommand(word);
        if (!info) {
            // Without a known command the number of its arguments is unknown too, so the rest of
            // the line cannot be divided. The requests before it stay in the list.
            request.error = rprt::NotImplemented;
            out.push_back(std::move(request));
            return out;
        }
        request.name = info->name;
        for (int a = 0; a < info->argCount; ++a) {
            if (i + 1 >= words.size()) {
                // The name and the arguments found so far are kept: "+M FM" fails, yet its
                // extended answer can still echo "set_mode: FM".
                request.error = rprt::InvalidArgument;
                out.push_back(std::move(request));
                return out;
            }
            // An argument is taken as it stands, even if it looks like a command or a prefix: in
            // "F m" the m is the frequency text, which execution then has to refuse.
            request.args.emplace_back(words[++i]);
        }
        out.push_back(std::move(request));
    }
    return out;
}

std::string FormatRigctlReply(const RigctlRequest &request, const RigctlReply &reply)
{
    if (reply.quit)
        return {};
    const std::string rprtLine = "RPRT " + std::to_string(reply.code);
    if (!request.separator) {
        if (reply.code != rprt::Ok || reply.values.empty())
            return rprtLine + "\n";
        std::string out;
        for (const auto &value : reply.values)
            out += value.second + "\n";
        return reply.reportAfter ? out + rprtLine + "\n" : out;
    }
    // A token that names no command has nothing to echo.
    if (request.name.empty())
        return rprtLine + "\n";
    const char sep = request.separator;
    std::string out = request.name + ":";
    for (const std::string &arg : request.args)
        out += " " + arg;
    if (reply.code == rprt::Ok) {
        for (const auto &[label, value] : reply.values)
            out += sep + (label.empty() ? value : label + ": " + value);
    }
    return out + sep + rprtLine + "\n";
}

std::string RigModeName(int modeDigit)
{
    return std::string(InterchangeModeName(modeDigit));
}

// The comparison is exact and in capitals: "FM" gives 1, while "fm", "NFM" and an empty name give
// -1.
int RigModeDigit(std::string_view name)
{
    for (int digit = 0; digit <= 5; ++digit) {
        if (name == RigModeName(digit))
            return digit;
    }
    return -1;
}

int NominalPassbandHz(int modeDigit)
{
    switch (modeDigit) {
    case 0: return 230000;
    case 1: return 15000;
    case 2: return 6000;
    case 3:
    case 4: return 2400;
    case 5: return 500;
    default: return 0;
    }
}

PaneStatus ParsePaneStatus(std::string_view pane)
{
    // The frequency text of RefreshStatus and of the poll step: "%4ld.%06ld".
    PaneStatus status;
    if (pane.size() < 11 || pane[4] != '.')
        return status;
    std::string_view whole = pane.substr(0, 4);
    while (!whole.empty() && whole.front() == ' ')
        whole.remove_prefix(1);
    const std::optional<int64_t> mhz = digitsValue(whole);
    const std::optional<int64_t> micro = digitsValue(pane.substr(5, 6));
    if (!mhz || !micro)
        return status;
    status.hz = *mhz * 1000000 + *micro;
    for (int digit = 0; digit <= 5; ++digit) {
        if (pane.substr(11, 4) == ModePaneText(digit))
            status.mode = digit;
    }
    return status;
}

PaneStatus ParseHitStatus(std::string_view hit)
{
    return ParseHitStatus(ParseHitMessage(hit));
}

PaneStatus ParseHitStatus(const HitMessage &message)
{
    return PaneStatus{message.frequencyHz, message.mode.value_or(-1)};
}

int RigStrengthDb(int level)
{
    return 3 * level / 2 - 54;
}

std::optional<int> ParseLevelReply(std::string_view reply)
{
    if (reply.size() != 4 || reply.substr(0, 2) != "LM")
        return std::nullopt;
    int level = 0;
    const auto result = std::from_chars(reply.data() + 2, reply.data() + 4, level, 16);
    if (result.ec != std::errc() || result.ptr != reply.data() + 4 || reply[2] == '-' || reply[2] == '+')
        return std::nullopt;
    return level;
}

std::vector<std::string> DumpCapsLines(ReceiverModel model, const ModelLimits &limits)
{
    std::string modes;
    for (int digit : {2, 5, 3, 4, 1, 0}) {  // the protocol's order: AM CW USB LSB FM WFM
        if (ModelHasMode(model, digit))
            modes += RigModeName(digit) + " ";
    }
    const auto hz = [](double mhz) { return std::to_string(std::llround(mhz * 1e6)); };
    return {
        "Caps dump for model: 2",
        "Model name:\t" + std::string(ProfileOrDefault(model).name),
        "Mfg name:\tKelvad",
        "Backend version:\tQUORLIN",
        "Backend status:\tStable",
        "Rig type:\tReceiver",
        "PTT type:\tNone",
        "DCD type:\tNone",
        "Port type:\tNetwork link",
        "Has targetable VFO:\tN",
        "Has transceive:\tN",
        "Preamp:\tNone",
        "Attenuator:\tNone",
        "Get functions:\t",
        "Set functions:\t",
        "Get level:\tRAWSTR(0..255/0) STRENGTH(" + std::to_string(RigStrengthDb(0)) + ".."
            + std::to_string(RigStrengthDb(255)) + "/0)",
        "Set level:\t",
        "Mode list:\t" + modes,
        "VFO list:\tVFOA",
        "RX ranges #1:\t" + hz(limits.LowestMHz) + " Hz - " + hz(limits.HighestMHz) + " Hz",
        "TX ranges #1:\tNone",
        "Can set Frequency:\tY",
        "Can get Frequency:\tY",
        "Can set Mode:\tY",
        "Can get Mode:\tY",
        "Can set VFO:\tN",
        "Can get VFO:\tY",
        "Can set PTT:\tN",
        "Can get PTT:\tY",
        "Can get Level:\tY",
        "Can set Level:\tN",
        "Can get VFO info:\tY",
        "Can get Lock Mode:\tY",
        "Can get power stat:\tY",
    };
}

std::vector<std::string> DumpStateLines(ReceiverModel model, const ModelLimits &limits,
                                        const std::vector<int64_t> &stepsHz)
{
    // Hamlib's mode bits: AM 0x1, CW 0x2, USB 0x4, LSB 0x8, FM 0x20, WFM 0x40.
    constexpr unsigned bits[] = {0x40, 0x20, 0x1, 0x4, 0x8, 0x2};
    unsigned modes = 0;
    for (int digit = 0; digit <= 5; ++digit) {
        if (ModelHasMode(model, digit))
            modes |= bits[digit];
    }
    char text[160];
    const auto hex = [&](unsigned value) {
        std::snprintf(text, sizeof text, "0x%x", value);
        return std::string(text);
    };
    std::vector<std::string> out;
    out.push_back("1");  // protocol version
    out.push_back("2");  // rig model: a network rig
    out.push_back("0");  // ITU region
    // "%.6f" with a decimal point whatever the session's locale.
    const auto fixed6 = [](double value) {
        char number[64];
        const auto result = std::to_chars(number, number + sizeof number, value, std::chars_format::fixed, 6);
        return std::string(number, result.ptr);
    };
    // The receive range, all modes, VFO A, antenna 1.
    out.push_back(fixed6(limits.LowestMHz * 1e6) + " " + fixed6(limits.HighestMHz * 1e6) + " " + hex(modes)
                  + " -1 -1 0x1 0x1");
    out.push_back("0 0 0 0 0 0 0");
    out.push_back("0 0 0 0 0 0 0");  // no transmit range
    std::vector<int64_t> steps = stepsHz;
    if (steps.empty())
        steps.push_back(limits.SmallestStepHz);
    for (int64_t step : steps)
        out.push_back(hex(modes) + " " + std::to_string(step));
    out.push_back("0 0");
    for (int digit = 0; digit <= 5; ++digit) {
        if (ModelHasMode(model, digit))
            out.push_back(hex(bits[digit]) + " " + std::to_string(NominalPassbandHz(digit)));
    }
    out.push_back("0 0");
    out.push_back("0");  // max RIT
    out.push_back("0");  // max XIT
    out.push_back("0");  // max IF shift
    out.push_back("0");  // announces
    out.push_back("0");  // preamplifiers
    out.push_back("0");  // attenuators (the receivers' one is not a level here)
    out.push_back("0x0");  // get functions
    out.push_back("0x0");  // set functions
    out.push_back(hex(LevelRawStr | LevelStrength));  // get levels
    out.push_back("0x0");  // set levels
    out.push_back("0x0");  // get parameters
    out.push_back("0x0");  // set parameters
    // Version 1: settings as key=value, ended by "done".
    out.push_back("vfo_ops=0x0");
    out.push_back("ptt_type=0x0");
    out.push_back("targetable_vfo=0x0");
    out.push_back("has_set_vfo=0");
    out.push_back("has_get_vfo=1");
    out.push_back("has_set_freq=1");
    out.push_back("has_get_freq=1");
    out.push_back("done");
    return out;
}

RigctlSettings ReadRigctlSettings(const LineArray &lines, std::string_view section)
{
    RigctlSettings settings;
    std::string text;
    const auto trim = [&text] {
        while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
            text.pop_back();
        while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
            text.erase(0, 1);
    };
    // FindValue returns 0 when it finds the key. Text that is no whole number, such as "yes",
    // reads as 0 and leaves the port off.
    if (FindValue(lines, section, "rigctld", text) == 0) {
        trim();
        settings.enabled = digitsValue(text).value_or(0) != 0;
    }
    // The trim runs only after the key is found and before the test for empty, so "rigctltcp="
    // with nothing but blanks keeps 4532 and is no error.
    if (FindValue(lines, section, "rigctltcp", text) == 0 && (trim(), !text.empty())) {
        const std::optional<int64_t> port = digitsValue(text);
        // A bad port sets the error text and leaves the default port in place; `enabled` is not
        // touched.
        if (!port || *port < 1 || *port > 65535)
            settings.error = "rigctltcp=" + text + " is not a TCP port (1-65535).";
        else
            settings.port = int(*port);
    }
    return settings;
}
