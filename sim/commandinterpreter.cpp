#include "commandinterpreter.h"

#include "replies.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace rxsim {

namespace {

// As a delay, the value that keeps the walk on a hit after its signal has gone. It is entered as
// "FF"; plain numbers end at 254.
constexpr int kHold = 255;

bool allDigits(const std::string &s, std::size_t maxLen)
{
    // Signs and blanks, which strtoll would accept, are refused here, and the length cap keeps the
    // value from overflowing.
    return !s.empty() && s.size() <= maxLen
           && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A decimal value of at most maxLen digits within [lo, hi].
bool number(const std::string &s, std::size_t maxLen, qint64 lo, qint64 hi, qint64 *out)
{
    if (!allDigits(s, maxLen))
        return false;
    const qint64 v = std::strtoll(s.c_str(), nullptr, 10);
    // On failure *out stays untouched. Callers rely on this when they pass a live field: "ST0"
    // leaves the step as it was.
    if (v < lo || v > hi)
        return false;
    *out = v;
    return true;
}

bool number(const std::string &s, std::size_t maxLen, int lo, int hi, int *out)
{
    qint64 v = 0;
    if (!number(s, maxLen, qint64(lo), qint64(hi), &v))
        return false;
    *out = int(v);
    return true;
}

// Hex value of exactly n digits; leading blanks count as zeros ("%4X" pads with blanks).
bool hexNumber(const std::string &s, int *out)
{
    // The length is left to the callers, who pass four characters or two, so v cannot overflow an
    // int.
    int v = 0;
    bool any = false;
    for (char c : s) {
        int d;
        if (c == ' ' && !any)
            d = 0;
        else if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else
            return false;
        // Once a digit has been seen, a blank is an error: "  1F" is 31, "1 F" fails. Blanks alone
        // give 0.
        any = any || c != ' ';
        v = v * 16 + d;
    }
    *out = v;
    return !s.empty();
}

std::vector<std::string> words(const std::string &s)
{
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && s[i] == ' ')
            ++i;
        const std::size_t start = i;
        while (i < s.size() && s[i] != ' ')
            ++i;
        // Runs of blanks and blanks at the end give no empty words, so "RF145.5  AT1" is two
        // words.
        if (i > start)
            out.push_back(s.substr(start, i - start));
    }
    return out;
}

// The tag of a word ("RF" of "RF145.5") and what follows it; short words are safe.
std::string tagOf(const std::string &w)
{
    return w.substr(0, 2);
}

std::string valueOf(const std::string &w)
{
    return w.size() > 2 ? w.substr(2) : std::string();
}

bool blank(const std::string &s)
{
    // An empty string counts as blank too; writeChannel() and writeBank() need that for an id with
    // nothing after it.
    return std::all_of(s.begin(), s.end(), [](char c) { return c == ' '; });
}

}  // namespace

CommandInterpreter::CommandInterpreter(Model model) : m_state(State::blank(model)) {}

void CommandInterpreter::setState(const State &s)
{
    m_state = s;
    // Tables of the model's sizes, whatever the caller handed in.
    const State shape = State::blank(s.model);
    m_state.channels.resize(shape.channels.size());
    m_state.banks.resize(shape.banks.size());
    m_state.passes.resize(shape.passes.size());
    for (auto &list : m_state.passes)
        if (list.size() > std::size_t(kPassesPerList))
            list.resize(std::size_t(kPassesPerList));
    // Bytes that the caller's table lacked are filled with 0xFF; a longer table is cut.
    m_state.autoBytes.resize(shape.autoBytes.size(), 0xFF);
    // The three positions index the tables later without another check, so they are brought into
    // range here.
    m_state.selectedBank = std::clamp(m_state.selectedBank, 0, m_state.bankCount() - 1);
    m_state.searchBank = std::clamp(m_state.searchBank, 0, m_state.bankCount() - 1);
    m_state.scanChannel = std::clamp(m_state.scanChannel, 0, m_state.channelCount() - 1);
    std::erase_if(m_state.selectList, [this](int p) { return p < 0 || p >= m_state.channelCount(); });
    // A route refers to the state it was built from, so a walk does not survive the change and the
    // new state starts idle.
    m_route.clear();
    m_nextTickMs = -1;
    m_state.activity = Activity::Idle;
    m_state.onHit = false;
}

void CommandInterpreter::setWalk(int tickMs, int stepsPerTick)
{
    // At least 1 ms and one step, so that each tick is planned later than the last and the walk
    // moves.
    m_tickMs = std::max(1, tickMs);
    m_stepsPerTick = std::max(1, stepsPerTick);
}

qint64 CommandInterpreter::nextTickMs() const
{
    // -1 means that no tick is due.
    return m_state.activity == Activity::Idle ? -1 : m_nextTickMs;
}

// One row per command form: the two letters and the member that carries it out.
// Letters that no row names fall to the settings commands, then count as unknown.
const CommandInterpreter::Row CommandInterpreter::kRows[] = {
    {"RX", &CommandInterpreter::cmdStatus},
    {"RF", &CommandInterpreter::cmdTune},
    {"AT", &CommandInterpreter::cmdFlag},
    {"MC", &CommandInterpreter::cmdFlag},
    {"AU", &CommandInterpreter::cmdFlag},
    {"LM", &CommandInterpreter::cmdLevel},
    {"MR", &CommandInterpreter::cmdReadChannel},
    {"MX", &CommandInterpreter::cmdWriteChannel},
    {"BN", &CommandInterpreter::cmdSelectBank},
    {"MQ", &CommandInterpreter::cmdClearBank},
    {"SR", &CommandInterpreter::cmdReadBank},
    {"SE", &CommandInterpreter::cmdWriteBank},
    {"PR", &CommandInterpreter::cmdReadPass},
    {"PS", &CommandInterpreter::cmdAddPass},
    {"PD", &CommandInterpreter::cmdClearPasses},
    {"KP", &CommandInterpreter::cmdMemoryAccess},
    {"DM", &CommandInterpreter::cmdDump},
    {"MM", &CommandInterpreter::cmdWriteMemory},
    {"BS", &CommandInterpreter::cmdLinks},
    {"BM", &CommandInterpreter::cmdLinks},
    {"BQ", &CommandInterpreter::cmdLinked},
    {"ML", &CommandInterpreter::cmdLinked},
    {"SG", &CommandInterpreter::cmdSearch},
    {"PW", &CommandInterpreter::cmdPassSearch},
    {"MG", &CommandInterpreter::cmdScan},
    {"MP", &CommandInterpreter::cmdPassScan},
    {"GD", &CommandInterpreter::cmdClearSelect},
    {"GA", &CommandInterpreter::cmdAddSelect},
    {"SM", &CommandInterpreter::cmdSelectScan},
    {"RR", &CommandInterpreter::cmdVoice},
    {"EX", &CommandInterpreter::cmdEnd},
};

void CommandInterpreter::handle(const std::string &text, qint64 nowMs, std::vector<Reply> &out)
{
    if (text.empty())
        return;
    // Tested before the two-letter minimum below, because these commands are a single byte: 0x1E
    // steps up, 0x1F steps down.
    if (text == "\x1e" || text == "\x1f") {
        if (m_state.activity != Activity::Idle)
            resume();  // skips the hit; either byte, the walk keeps its direction
        else
            step(text == "\x1e" ? 1 : -1);
        return;
    }
    if (text.size() < 2) {
        unknown(text);
        return;
    }
    const Command c{text, text.substr(0, 2), text.substr(2), nowMs, out};
    for (const Row &row : kRows) {
        if (c.op == row.letters) {
            (this->*row.run)(c);
            return;
        }
    }
    // settingCommand() returns true once it knows the letters, even for a bad value, which it has
    // then reported itself; so a text is reported once.
    if (!settingCommand(c.op, c.arg, out))
        unknown(text);
}

void CommandInterpreter::reply(const Command &c, std::string text)
{
    c.out.push_back(Reply{std::move(text), false});
}

void CommandInterpreter::cmdStatus(const Command &c)
{
    if (c.arg.empty())
        reply(c, replies::rx(m_state));
    else
        unknown(c.text);
}

void CommandInterpreter::cmdTune(const Command &c)
{
    // The whole text goes along, because the command's own "RF" is also the first tagged word that
    // tune() reads.
    tune(c.text);
}

void CommandInterpreter::cmdFlag(const Command &c)
{
    Vfo &vfo = m_state.vfo;
    // The attenuator and the monitor are ints reached through the pointer; null stands for AU,
    // whose field is a bool and is handled apart.
    int *flag = c.op == "AT" ? &vfo.attenuator : c.op == "MC" ? &vfo.monitor : nullptr;
    if (c.arg.empty()) {
        reply(c, replies::plain(c.op.c_str(), flag ? *flag : int(vfo.autoMode)));
        return;
    }
    int v = 0;
    if (!number(c.arg, 1, 0, c.op == "MC" ? 2 : 1, &v))
        unknown(c.text);
    else if (flag)
        *flag = v;
    else
        vfo.autoMode = v == 1;
}

// The signal level where the receiver stands: the strongest active signal within
// half a step, 00 without one.  > LM  < LM3F
void CommandInterpreter::cmdLevel(const Command &c)
{
    if (!c.arg.empty()) {
        unknown(c.text);
        return;
    }
    const Vfo &vfo = m_state.vfo;
    const Signal *sig = m_scenario.activeNear(vfo.freqHz, std::max(0, (vfo.stepHz - 1) / 2), c.nowMs);
    reply(c, "LM" + replies::hex2(sig ? sig->level : 0));
}

void CommandInterpreter::cmdReadChannel(const Command &c)
{
    if (c.arg.empty())
        return;  // memory mode; nothing to show
    const int pos = channelPosition(m_state.model, c.arg);
    if (pos < 0) {
        reply(c, "?");
        return;
    }
    // Reading also moves the place where the next MG starts, and with it the bank that an unlinked
    // scan covers.
    m_state.scanChannel = pos;
    reply(c, replies::memoryChannel(m_state, pos));
}

void CommandInterpreter::cmdWriteChannel(const Command &c)
{
    writeChannel(c.arg);
}

void CommandInterpreter::cmdSelectBank(const Command &c)
{
    // BN picks the bank that MQ clears and, on the Zelkan, the pass list that PS and PD change.
    // The bank of a search is set by SR instead.
    const int bank = c.arg.size() == 1 ? bankIndex(m_state.model, c.arg[0]) : -1;
    if (bank < 0)
        unknown(c.text);
    else
        m_state.selectedBank = bank;
}

void CommandInterpreter::cmdClearBank(const Command &c)
{
    if (c.arg != "%%") {
        unknown(c.text);
        return;
    }
    // A bank's channels lie together: bank b starts at position b * kChannelsPerBank.
    for (int k = 0; k < kChannelsPerBank; ++k)
        m_state.channels[std::size_t(m_state.selectedBank * kChannelsPerBank + k)] = MemoryChannel{};
}

void CommandInterpreter::cmdReadBank(const Command &c)
{
    const int bank = c.arg.size() == 1 ? bankIndex(m_state.model, c.arg[0]) : -1;
    if (bank < 0) {
        reply(c, "?");
        return;
    }
    // Reading a bank also makes it the one where the next SG starts.
    m_state.searchBank = bank;
    reply(c, replies::searchBank(m_state, bank));
}

void CommandInterpreter::cmdWriteBank(const Command &c)
{
    writeBank(c.arg);
}

void CommandInterpreter::cmdReadPass(const Command &c)
{
    int nn = 0;
    if (!number(c.arg, 2, 0, 99, &nn))
        reply(c, "?");
    else
        reply(c, replies::passFrequency(m_state, nn));
}

// The Zelkan keeps one pass list per bank, chosen here by BN; otherwise the single list at index 0
// serves all banks.
std::vector<qint64> &CommandInterpreter::selectedPasses()
{
    return m_state.passes[std::size_t(m_state.model == Model::Zelkan ? m_state.selectedBank : 0)];
}

void CommandInterpreter::cmdAddPass(const Command &c)
{
    qint64 hz = 0;
    auto &list = selectedPasses();
    // A frequency out of range is reported as unknown; one that finds the list full is dropped in
    // silence.
    if (!number(c.arg, 10, m_state.lowestHz(), m_state.highestHz(), &hz))
        unknown(c.text);
    else if (int(list.size()) < kPassesPerList)
        list.push_back(hz);
}

void CommandInterpreter::cmdClearPasses(const Command &c)
{
    if (c.arg == "%%")
        selectedPasses().clear();
    else
        unknown(c.text);
}

void CommandInterpreter::cmdMemoryAccess(const Command &c)
{
    // Opens the door for DM and MM, which do nothing and stay silent until then; EX closes it
    // again.
    if (c.text == "KPV9D4")
        m_state.memoryAccess = true;
    else
        unknown(c.text);
}

void CommandInterpreter::cmdDump(const Command &c)
{
    int address = 0;
    if (!m_state.memoryAccess)
        return;  // refused until the access command
    // The length is checked here because hexNumber() takes any. An address padded with blanks is
    // valid: "  1F" is 31.
    if (c.arg.size() != 4 || !hexNumber(c.arg, &address)) {
        reply(c, "?");
        return;
    }
    c.out.push_back(Reply{replies::dump(m_state, address), true});
}

void CommandInterpreter::cmdWriteMemory(const Command &c)
{
    if (m_state.memoryAccess)
        writeMemory(c.arg);
}

void CommandInterpreter::cmdLinks(const Command &c)
{
    // BS and BM hold separate lists for searches and scans. BQ and ML decide whether a walk
    // started later uses them.
    std::string *links = c.op == "BS" ? &m_state.searchLinks : &m_state.scanLinks;
    if (c.arg.empty())
        reply(c, replies::linkedBanks(c.op.c_str(), *links));
    else
        setLinks(links, c.arg);
}

void CommandInterpreter::cmdLinked(const Command &c)
{
    if (c.arg == "0" || c.arg == "1")
        (c.op == "BQ" ? m_state.searchLinked : m_state.scanLinked) = c.arg == "1";
    else
        unknown(c.text);
}

void CommandInterpreter::cmdSearch(const Command &c)
{
    if (!c.arg.empty())
        unknown(c.text);
    else if (m_state.activity == Activity::Searching)
        resume();
    else
        startSearch(c.nowMs);
}

// Without a running search a plain PW does nothing and is not reported either.
void CommandInterpreter::cmdPassSearch(const Command &c)
{
    if (!c.arg.empty())
        unknown(c.text);
    else if (m_state.activity == Activity::Searching)
        passHere();
}

void CommandInterpreter::cmdScan(const Command &c)
{
    State &s = m_state;
    if (!c.arg.empty()) {
        unknown(c.text);
        return;
    }
    // A second MG while scanning only leaves the hit; it does not rebuild the route or go back to
    // the start.
    if (s.activity == Activity::Scanning) {
        resume();
        return;
    }
    std::vector<int> route;
    const int startBank = s.scanChannel / kChannelsPerBank;
    // An unlinked scan is treated as a link list of one bank, so the same loop builds both routes,
    // in the order of the letters.
    const std::string banks = s.scanLinked ? s.scanLinks : std::string(1, bankChar(s.model, startBank));
    for (char b : banks)
        for (int k = 0; k < kChannelsPerBank; ++k)
            route.push_back(bankIndex(s.model, b) * kChannelsPerBank + k);
    // When the linked banks do not contain scanChannel, startScan() begins at the first channel of
    // the route.
    startScan(std::move(route), s.scanChannel, Activity::Scanning, c.nowMs);
}

void CommandInterpreter::cmdPassScan(const Command &c)
{
    if (!c.arg.empty())
        unknown(c.text);
    else if (m_state.activity == Activity::Scanning || m_state.activity == Activity::SelectScanning)
        passHere();
}

void CommandInterpreter::cmdClearSelect(const Command &c)
{
    // A select scan that is running goes on, because it walks its own copy of the list in m_route.
    if (c.arg == "%%")
        m_state.selectList.clear();
    else
        unknown(c.text);
}

void CommandInterpreter::cmdAddSelect(const Command &c)
{
    auto &list = m_state.selectList;
    // Channels are kept in the order they were added, each once, and the scan visits them in that
    // order.
    const int pos = channelPosition(m_state.model, c.arg);
    if (pos < 0)
        unknown(c.text);
    else if (std::find(list.begin(), list.end(), pos) == list.end())
        list.push_back(pos);
}

void CommandInterpreter::cmdSelectScan(const Command &c)
{
    // With an empty list startScan() still ends a walk that was running, and the receiver is idle
    // afterwards.
    const auto &list = m_state.selectList;
    if (!c.arg.empty())
        unknown(c.text);
    else if (m_state.activity == Activity::SelectScanning)
        resume();
    else
        startScan(list, list.empty() ? 0 : list.front(), Activity::SelectScanning, c.nowMs);
}

void CommandInterpreter::cmdVoice(const Command &c)
{
    if (c.arg.size() == 1 && c.arg[0] >= '0' && c.arg[0] <= '2')
        m_state.voice = Voice(c.arg[0] - '0');
    else
        unknown(c.text);
}

void CommandInterpreter::cmdEnd(const Command &c)
{
    if (c.arg.empty())
        m_state.memoryAccess = false;
    else
        unknown(c.text);
}

// The settings commands: the letters alone ask, the letters and a value set.
bool CommandInterpreter::settingCommand(const std::string &op, const std::string &arg, std::vector<Reply> &out)
{
    // The fields are used in place: the table below points into the live settings, so a value that
    // is stored takes effect at the next tick.
    Settings &v = m_state.settings;
    struct Form
    {
        const char *letters;
        int *value;
        enum { Plain, Flag, Tenths, TwoDigits } kind;
    };
    const Form forms[] = {
        {"SB", &v.searchLevel, Form::Plain}, {"SA", &v.searchAudio, Form::Flag},
        {"SD", &v.searchDelay, Form::Tenths}, {"SP", &v.searchFree, Form::TwoDigits},
        {"XB", &v.scanLevel, Form::Plain},   {"XA", &v.scanAudio, Form::Flag},
        {"XD", &v.scanDelay, Form::Tenths},  {"XP", &v.scanFree, Form::TwoDigits},
        {"TD", &v.delay, Form::Tenths},      {"TP", &v.pause, Form::TwoDigits},
        {"PA", &v.powerDelay, Form::TwoDigits}, {"PI", &v.powerCycle, Form::Plain},
        {"TI", &v.priority, Form::TwoDigits},
    };
    if (op == "SN") {
        if (arg.empty())
            out.push_back(Reply{"SN" + v.password, false});
        else if (arg.size() == 4
                 && std::all_of(arg.begin(), arg.end(), [](char c) { return c > ' ' && c < 0x7F; }))
            v.password = arg;
        else
            unknown(op + arg);
        // True says that the letters were known, also when the value was refused.
        return true;
    }
    for (const Form &f : forms) {
        if (op != f.letters)
            continue;
        if (arg.empty()) {
            std::string text;
            // The kind decides both the format of the answer here and the range accepted below.
            switch (f.kind) {
            case Form::Plain:
            case Form::Flag: text = replies::plain(f.letters, *f.value); break;
            case Form::Tenths: text = replies::tenths(f.letters, *f.value); break;
            case Form::TwoDigits: text = replies::twoDigits(f.letters, *f.value); break;
            }
            out.push_back(Reply{std::move(text), false});
            return true;
        }
        int n = 0;
        bool ok = false;
        switch (f.kind) {
        case Form::Plain: ok = number(arg, 3, 0, 255, &n); break;
        case Form::Flag: ok = number(arg, 1, 0, 1, &n); break;
        case Form::Tenths:
            // "FF" is matched as text and stored as 255. Numbers are tenths of a second, so "25"
            // is 2.5 s and the longest timed delay is 254, or 25.4 s.
            ok = arg == "FF" ? (n = kHold, true) : number(arg, 3, 0, kHold - 1, &n);
            break;
        case Form::TwoDigits: ok = number(arg, 2, 0, 99, &n); break;
        }
        if (ok)
            *f.value = n;
        else
            unknown(op + arg);
        return true;
    }
    return false;
}

void CommandInterpreter::step(int direction)
{
    Vfo &vfo = m_state.vfo;
    // At least 1 Hz, so that a step of 0 still moves. From 145500000 with a step of 12500, up
    // gives 145512500; a result outside the receiver's range is dropped, not clamped.
    const qint64 next = vfo.freqHz + qint64(direction) * std::max(1, vfo.stepHz);
    if (next >= m_state.lowestHz() && next <= m_state.highestHz())
        vfo.freqHz = next;
}

// "RF145.5 ST12500 MD1 AT0", "RF145.5  AT1", "RF0145500000 ST12500 MD1 AT0"; "RF" alone
// only stops. The frequency is in MHz when it has a point, else in Hz.
void CommandInterpreter::tune(const std::string &text)
{
    // Stopping comes first and needs no valid value, which is why "RF" alone ends a walk.
    stop();
    Vfo &vfo = m_state.vfo;
    // Each word takes effect on its own: one that is out of range leaves its field as it was, and
    // the others still apply.
    for (const std::string &w : words(text)) {
        const std::string tag = tagOf(w);
        const std::string value = valueOf(w);
        if (tag == "RF" && !value.empty()) {
            // Stays -1 when the value cannot be read, and so fails the range check below.
            qint64 hz = -1;
            if (value.find('.') != std::string::npos) {
                char *end = nullptr;
                const double mhz = std::strtod(value.c_str(), &end);
                // The whole value must be a number, so "145.5x" is refused. The finite check
                // catches an exponent that overflows, as in "1.0e999", before the rounding.
                if (*end == '\0' && std::isfinite(mhz))
                    hz = std::llround(mhz * 1e6);
            } else {
                number(value, 10, qint64(0), qint64(9999999999LL), &hz);
            }
            if (hz >= m_state.lowestHz() && hz <= m_state.highestHz())
                vfo.freqHz = hz;
        } else if (tag == "ST") {
            number(value, 6, 1, 999999, &vfo.stepHz);
        } else if (tag == "MD") {
            number(value, 1, 0, 5, &vfo.mode);
        } else if (tag == "AT") {
            number(value, 1, 0, 1, &vfo.attenuator);
        }
    }
}

// Every new walk and every RF passes through here. The VFO is not touched, so it stays where the
// walk left it.
void CommandInterpreter::stop()
{
    m_state.activity = Activity::Idle;
    m_state.onHit = false;
    m_route.clear();
    m_nextTickMs = -1;
}

// "A05 RF0145500000 ST12500 MD1 AT0 TMBBC": step in Hz, the comment after TM to the
// end of the line. "A05" alone empties the channel.
void CommandInterpreter::writeChannel(const std::string &arg)
{
    State &s = m_state;
    const int pos = channelPosition(s.model, arg.substr(0, 3));
    if (pos < 0) {
        unknown("MX" + arg);
        return;
    }
    MemoryChannel &ch = s.channels[std::size_t(pos)];
    std::string rest = arg.substr(3);
    if (blank(rest)) {
        ch = MemoryChannel{};
        return;
    }
    // Built apart and stored at the end, so that a refused command leaves the channel as it was.
    MemoryChannel next;
    next.used = true;
    // A used channel passes on its step and mode when the command gives none; an empty one starts
    // with 12500 Hz and mode 1. The attenuator is not carried over.
    next.stepHz = ch.used ? ch.stepHz : 12500;
    next.mode = ch.used ? ch.mode : 1;
    // The comment is cut off before the rest is split, or a comment such as "AT SEA" would be read
    // as tags. The Zelkan keeps 7 characters; otherwise the comment is dropped.
    if (const auto tm = rest.find(" TM"); tm != std::string::npos) {
        if (s.model == Model::Zelkan)
            next.comment = rest.substr(tm + 3, 7);
        rest.erase(tm);
    }
    bool haveFreq = false;
    for (const std::string &w : words(rest)) {
        const std::string tag = tagOf(w);
        const std::string value = valueOf(w);
        // Only this word is required, and it must be in Hz: a value with a point is refused by
        // number().
        if (tag == "RF")
            haveFreq = number(value, 10, s.lowestHz(), s.highestHz(), &next.freqHz);
        else if (tag == "ST")
            number(value, 6, 1, 999999, &next.stepHz);
        else if (tag == "MD")
            number(value, 1, 0, 5, &next.mode);
        else if (tag == "AT")
            number(value, 1, 0, 1, &next.attenuator);
    }
    if (!haveFreq) {
        unknown("MX" + arg);
        return;
    }
    ch = next;
}

// "A SL0118000000 SU0136000000 ST025000 MD2 AT0 TTAIR", or with "AU1" instead of ST
// and MD: the bank keeps the step and mode it had. "A" alone changes nothing.
void CommandInterpreter::writeBank(const std::string &arg)
{
    State &s = m_state;
    // The test for an empty argument must come before arg[0] is read.
    const int bank = arg.empty() ? -1 : bankIndex(s.model, arg[0]);
    if (bank < 0) {
        unknown("SE" + arg);
        return;
    }
    std::string rest = arg.substr(1);
    if (blank(rest))
        return;
    SearchBank &b = s.banks[std::size_t(bank)];
    // As for a channel, the new bank replaces the old one only when the whole command holds.
    SearchBank next;
    next.used = true;
    next.stepHz = b.used ? b.stepHz : 12500;
    next.mode = b.used ? b.mode : 1;
    // Cut off first for the same reason as a channel's comment: its words must not be taken for
    // tags.
    if (const auto tt = rest.find(" TT"); tt != std::string::npos) {
        if (s.model == Model::Zelkan)
            next.comment = rest.substr(tt + 3, 7);
        rest.erase(tt);
    }
    // Both limits must be given and in range. Their order is free, since the walk runs from the
    // smaller to the larger.
    bool lower = false, upper = false;
    for (const std::string &w : words(rest)) {
        const std::string tag = tagOf(w);
        const std::string value = valueOf(w);
        if (tag == "SL")
            lower = number(value, 10, s.lowestHz(), s.highestHz(), &next.lowerHz);
        else if (tag == "SU")
            upper = number(value, 10, s.lowestHz(), s.highestHz(), &next.upperHz);
        else if (tag == "ST")
            number(value, 6, 1, 999999, &next.stepHz);
        else if (tag == "MD")
            number(value, 1, 0, 5, &next.mode);
        else if (tag == "AU")
            next.autoMode = value == "1";
        else if (tag == "AT")
            number(value, 1, 0, 1, &next.attenuator);
    }
    if (!lower || !upper) {
        unknown("SE" + arg);
        return;
    }
    b = next;
}

// "780F" + 32 hex digits: the address names the last byte of the 16-byte block.
void CommandInterpreter::writeMemory(const std::string &arg)
{
    int last = 0;
    // 36 is 4 address digits and 16 pairs. An address below 15 would put the start of the block
    // below 0.
    if (arg.size() != 36 || !hexNumber(arg.substr(0, 4), &last) || last < 15) {
        unknown("MM" + arg);
        return;
    }
    // All pairs are decoded before the first byte is written, so a bad pair leaves the memory
    // unchanged.
    std::uint8_t bytes[16];
    for (int i = 0; i < 16; ++i) {
        int b = 0;
        const std::string pair = arg.substr(std::size_t(4 + 2 * i), 2);
        // hexNumber() would read " F" as 15; in data a blank is an error, so it is ruled out
        // first.
        if (pair.find(' ') != std::string::npos || !hexNumber(pair, &b)) {
            unknown("MM" + arg);
            return;
        }
        bytes[i] = std::uint8_t(b);
    }
    // For "780F" the bytes go to 7800 up to 780F, in the order they were sent.
    for (int i = 0; i < 16; ++i)
        m_state.setMemoryByte(last - 15 + i, bytes[i]);
}

void CommandInterpreter::setLinks(std::string *links, const std::string &arg)
{
    // Letters without a bank in this model and repeated letters are left out silently: "AAB"
    // becomes "AB". If none is left the list is empty, and a linked walk does not start.
    std::string banks;
    for (char c : arg)
        if (bankIndex(m_state.model, c) >= 0 && banks.find(c) == std::string::npos)
            banks.push_back(c);
    *links = banks;
}

// --- the walk ---

int CommandInterpreter::currentBank() const
{
    if (m_route.empty())
        return 0;
    // An entry is already a bank during a search; during a scan it is a channel position and has
    // to be divided.
    const int here = m_route[m_routeIndex];
    return m_state.activity == Activity::Searching ? here : here / kChannelsPerBank;
}

// The step of the bank being searched; in auto mode the auto-mode segment's step.
int CommandInterpreter::currentStep() const
{
    const SearchBank &b = m_state.banks[std::size_t(currentBank())];
    int stepHz = b.stepHz;
    if (b.autoMode) {
        // There is no break: the last used entry at or below the VFO frequency wins, so the order
        // of the table matters. The VFO must be set before this is called.
        for (int n = 0; n < m_state.autoEntryCount(); ++n) {
            const AutoEntry e = m_state.autoEntry(n);
            if (e.used && e.freqHz <= m_state.vfo.freqHz && e.stepHz > 0)
                stepHz = e.halfStep ? e.stepHz / 2 : e.stepHz;
        }
    }
    // The floor of 50 Hz keeps advance() moving; with a step of 0 a search would stay on one
    // frequency.
    return std::max(stepHz, 50);
}

int CommandInterpreter::holdDelayTenths() const
{
    const Settings &v = m_state.settings;
    // The Morvid has one delay and one free time for both kinds of walk; otherwise search and scan
    // have their own.
    if (m_state.model == Model::Morvid)
        return v.delay;
    return m_state.activity == Activity::Searching ? v.searchDelay : v.scanDelay;
}

int CommandInterpreter::freeSeconds() const
{
    const Settings &v = m_state.settings;
    if (m_state.model == Model::Morvid)
        return v.pause;
    return m_state.activity == Activity::Searching ? v.searchFree : v.scanFree;
}

void CommandInterpreter::startSearch(qint64 nowMs)
{
    State &s = m_state;
    // Stopped before the route is known, so an SG that finds no programmed bank still ends the
    // walk that was running.
    stop();
    std::vector<int> route;
    const std::string banks = s.searchLinked ? s.searchLinks : std::string(1, bankChar(s.model, s.searchBank));
    for (char c : banks) {
        const int b = bankIndex(s.model, c);
        if (b >= 0 && s.banks[std::size_t(b)].used)
            route.push_back(b);
    }
    if (route.empty())
        return;  // nothing programmed to search
    const auto at = std::find(route.begin(), route.end(), s.searchBank);
    m_route = std::move(route);
    // Starts at the bank last read with SR when the route contains it, else at the first.
    m_routeIndex = at == m_route.end() ? 0 : std::size_t(at - m_route.begin());
    s.activity = Activity::Searching;
    const SearchBank &b = s.banks[std::size_t(m_route[m_routeIndex])];
    // The frequency is set before currentStep() is asked, because in auto mode the step depends on
    // it.
    s.vfo.freqHz = std::min(b.lowerHz, b.upperHz);
    s.vfo.mode = b.mode;
    s.vfo.stepHz = currentStep();
    // The first tick has to look at the starting frequency itself; advance() would otherwise leave
    // it before it was checked.
    m_checkFirst = true;
    m_nextTickMs = nowMs + m_tickMs;
}

void CommandInterpreter::startScan(std::vector<int> route, int startPosition, Activity activity, qint64 nowMs)
{
    stop();
    // A link letter without a bank in this model has index -1 and gives positions below 0, which
    // are dropped here before they can index the channels.
    std::erase_if(route, [this](int p) { return p < 0 || p >= m_state.channelCount(); });
    if (route.empty())
        return;
    auto at = std::find(route.begin(), route.end(), startPosition);
    m_route = std::move(route);
    m_routeIndex = at == m_route.end() ? 0 : std::size_t(at - m_route.begin());
    m_state.activity = activity;
    m_checkFirst = true;
    m_nextTickMs = nowMs + m_tickMs;
}

void CommandInterpreter::resume()
{
    // The place in the route stays, and the next tick moves on before it looks again, so the same
    // signal does not stop the walk at once.
    m_state.onHit = false;
}

void CommandInterpreter::passHere()
{
    // Works with or without a hit. A search stores its frequency in the pass list of the bank
    // being searched, a scan marks its channel, and both then move on.
    State &s = m_state;
    if (s.activity == Activity::Searching) {
        auto &list = s.passes[std::size_t(s.model == Model::Zelkan ? currentBank() : 0)];
        // A full list or a frequency already in it adds nothing, but the walk still resumes.
        if (int(list.size()) < kPassesPerList
            && std::find(list.begin(), list.end(), s.vfo.freqHz) == list.end())
            list.push_back(s.vfo.freqHz);
    } else if (!m_route.empty()) {
        s.channels[std::size_t(m_route[m_routeIndex])].passed = true;
    }
    resume();
}

void CommandInterpreter::advance()
{
    State &s = m_state;
    if (s.activity == Activity::Searching) {
        const SearchBank &b = s.banks[std::size_t(m_route[m_routeIndex])];
        const qint64 top = std::max(b.lowerHz, b.upperHz);
        const qint64 next = s.vfo.freqHz + currentStep();
        // The upper limit is included: from 118000000 to 136000000 in steps of 25000, 136000000 is
        // the last one looked at before the next bank.
        if (next <= top) {
            s.vfo.freqHz = next;
        } else {
            // Wraps from the last bank to the first; a route of one bank starts over at its own
            // lower end.
            m_routeIndex = (m_routeIndex + 1) % m_route.size();
            const SearchBank &nb = s.banks[std::size_t(m_route[m_routeIndex])];
            s.vfo.freqHz = std::min(nb.lowerHz, nb.upperHz);
            s.vfo.mode = nb.mode;
        }
        // Taken anew after each move, since in auto mode the step can change with the frequency
        // and checkHere() derives its tolerance from it.
        s.vfo.stepHz = currentStep();
    } else {
        // The VFO is left alone here; checkHere() sets it from the channel once that channel is
        // worth looking at.
        m_routeIndex = (m_routeIndex + 1) % m_route.size();
    }
}

// Stops on an active signal here; pass frequencies and passed or empty channels
// are not looked at.
bool CommandInterpreter::checkHere(qint64 nowMs, std::vector<Reply> &out)
{
    State &s = m_state;
    qint64 freq = 0;
    qint64 tolerance = 0;
    std::string where;
    if (s.activity == Activity::Searching) {
        freq = s.vfo.freqHz;
        // Just under half a step, so that two neighbouring steps cannot both claim one signal: a
        // step of 12500 gives 6249 Hz to either side.
        tolerance = (s.vfo.stepHz - 1) / 2;
        const auto &list = s.passes[std::size_t(s.model == Model::Zelkan ? currentBank() : 0)];
        for (qint64 p : list)
            if (std::llabs(p - freq) <= tolerance)
                return false;
        where = std::string("BK") + bankChar(s.model, currentBank());
    } else {
        const int pos = m_route[m_routeIndex];
        const MemoryChannel &ch = s.channels[std::size_t(pos)];
        // Left before the VFO is set, so skipped channels do not show on it.
        if (!ch.used || ch.passed)
            return false;
        freq = ch.freqHz;
        tolerance = std::max(0, (ch.stepHz - 1) / 2);
        // The VFO follows each channel that is looked at, with or without a signal; followHit()
        // later needs the step set here.
        s.vfo.freqHz = ch.freqHz;
        s.vfo.stepHz = ch.stepHz;
        s.vfo.mode = ch.mode;
        where = "CH" + channelId(s.model, pos);
    }
    const Signal *sig = m_scenario.activeNear(freq, tolerance, nowMs);
    if (!sig)
        return false;
    s.onHit = true;
    // The hit keeps its own frequency and start time for followHit(); -1 in m_goneSinceMs means
    // that the signal is still there.
    m_hitFreqHz = freq;
    m_hitSinceMs = nowMs;
    m_goneSinceMs = -1;
    out.push_back(Reply{replies::hit(sig->level, freq, s.vfo.mode, where), false});
    return true;
}

// While stopped on a hit: leave after the delay once the signal has gone (never
// with hold), or after the free time while it stays.
void CommandInterpreter::followHit(qint64 nowMs)
{
    const qint64 tolerance = std::max(0, (m_state.vfo.stepHz - 1) / 2);
    if (m_scenario.activeNear(m_hitFreqHz, tolerance, nowMs)) {
        // A signal that comes back cancels the delay, which starts from zero when it goes again.
        m_goneSinceMs = -1;
        // 0 stays for as long as the signal lasts. The time counts from the start of the hit, so 5
        // leaves after 5000 ms even if the signal paused meanwhile.
        const int free = freeSeconds();
        if (free > 0 && nowMs - m_hitSinceMs >= qint64(free) * 1000)
            resume();
        return;
    }
    // The delay counts from the first tick that misses the signal, not from the moment it ended.
    if (m_goneSinceMs < 0)
        m_goneSinceMs = nowMs;
    const int delay = holdDelayTenths();
    // A delay of 0 resumes in this same tick, and 25 waits 2500 ms. With kHold the walk waits for
    // a command or for the signal to return.
    if (delay != kHold && nowMs - m_goneSinceMs >= qint64(delay) * 100)
        resume();
}

void CommandInterpreter::tick(qint64 nowMs, std::vector<Reply> &out)
{
    if (m_state.activity == Activity::Idle || m_route.empty() || nowMs < m_nextTickMs)
        return;
    // Planned from the present time, so ticks that came late are not made up for.
    m_nextTickMs = nowMs + m_tickMs;
    if (m_state.onHit) {
        // A tick on a hit does not move, even when followHit() has just resumed; the next tick
        // does.
        followHit(nowMs);
        return;
    }
    // Done once per walk, for the place where it starts; each step below moves first and looks
    // afterwards.
    if (m_checkFirst) {
        m_checkFirst = false;
        if (checkHere(nowMs, out))
            return;
    }
    // A scan takes at most one round of its route per tick: 3 channels and 20 steps make 3. A
    // search has no such limit.
    const int steps = m_state.activity == Activity::Searching
                          ? m_stepsPerTick
                          : std::min<int>(m_stepsPerTick, int(m_route.size()));
    // A hit ends the tick, and the steps that were left are not caught up later.
    for (int i = 0; i < steps; ++i) {
        advance();
        if (checkHere(nowMs, out))
            return;
    }
}

}  // namespace rxsim
