#include "commandinterpreter.h"

#include "replies.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace rxsim {

namespace {

constexpr int kPassesPerList = 50;
constexpr int kHold = 255;

bool allDigits(const std::string &s, std::size_t maxLen)
{
    return !s.empty() && s.size() <= maxLen
           && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A decimal value of at most maxLen digits within [lo, hi].
bool number(const std::string &s, std::size_t maxLen, qint64 lo, qint64 hi, qint64 *out)
{
    if (!allDigits(s, maxLen))
        return false;
    const qint64 v = std::strtoll(s.c_str(), nullptr, 10);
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
        if (list.size() > 50)
            list.resize(50);
    m_state.autoBytes.resize(shape.autoBytes.size(), 0xFF);
    m_state.selectedBank = std::clamp(m_state.selectedBank, 0, m_state.bankCount() - 1);
    m_state.searchBank = std::clamp(m_state.searchBank, 0, m_state.bankCount() - 1);
    m_state.scanChannel = std::clamp(m_state.scanChannel, 0, m_state.channelCount() - 1);
    std::erase_if(m_state.selectList, [this](int p) { return p < 0 || p >= m_state.channelCount(); });
    m_route.clear();
    m_nextTickMs = -1;
    m_state.activity = Activity::Idle;
    m_state.onHit = false;
}

void CommandInterpreter::setWalk(int tickMs, int stepsPerTick)
{
    m_tickMs = std::max(1, tickMs);
    m_stepsPerTick = std::max(1, stepsPerTick);
}

qint64 CommandInterpreter::nextTickMs() const
{
    return m_state.activity == Activity::Idle ? -1 : m_nextTickMs;
}

void CommandInterpreter::handle(const std::string &text, qint64 nowMs, std::vector<Reply> &out)
{
    State &s = m_state;
    auto reply = [&out](std::string t) { out.push_back(Reply{std::move(t), false}); };

    if (text.empty())
        return;
    if (text == "\x1e" || text == "\x1f") {
        if (s.activity != Activity::Idle)
            resume();  // skips the hit; either byte, the walk keeps its direction
        else
            step(text == "\x1e" ? 1 : -1);
        return;
    }
    if (text.size() < 2) {
        unknown(text);
        return;
    }
    const std::string op = text.substr(0, 2);
    const std::string arg = text.substr(2);

    if (op == "RX" && arg.empty()) {
        reply(replies::rx(s));
    } else if (op == "RF") {
        tune(text);
    } else if (op == "AT" || op == "MC" || op == "AU") {
        int *flag = op == "AT" ? &s.vfo.attenuator : op == "MC" ? &s.vfo.monitor : nullptr;
        if (arg.empty()) {
            reply(replies::plain(op.c_str(), flag ? *flag : int(s.vfo.autoMode)));
            return;
        }
        int v = 0;
        if (!number(arg, 1, 0, op == "MC" ? 2 : 1, &v))
            unknown(text);
        else if (flag)
            *flag = v;
        else
            s.vfo.autoMode = v == 1;
    } else if (settingCommand(op, arg, out)) {
        // handled
    } else if (op == "MR") {
        if (arg.empty())
            return;  // memory mode; nothing to show
        const int pos = channelPosition(s.model, arg);
        if (pos < 0) {
            reply("?");
            return;
        }
        s.scanChannel = pos;
        reply(replies::memoryChannel(s, pos));
    } else if (op == "MX") {
        writeChannel(arg);
    } else if (op == "BN") {
        const int bank = arg.size() == 1 ? bankIndex(s.model, arg[0]) : -1;
        if (bank < 0)
            unknown(text);
        else
            s.selectedBank = bank;
    } else if (op == "MQ" && arg == "%%") {
        for (int k = 0; k < 50; ++k)
            s.channels[std::size_t(s.selectedBank * 50 + k)] = MemoryChannel{};
    } else if (op == "SR") {
        const int bank = arg.size() == 1 ? bankIndex(s.model, arg[0]) : -1;
        if (bank < 0) {
            reply("?");
            return;
        }
        s.searchBank = bank;
        reply(replies::searchBank(s, bank));
    } else if (op == "SE") {
        writeBank(arg);
    } else if (op == "PR") {
        int nn = 0;
        if (!number(arg, 2, 0, 99, &nn)) {
            reply("?");
            return;
        }
        reply(replies::passFrequency(s, nn));
    } else if (op == "PS") {
        qint64 hz = 0;
        auto &list = s.passes[std::size_t(s.model == Model::Zelkan ? s.selectedBank : 0)];
        if (!number(arg, 10, s.lowestHz(), s.highestHz(), &hz))
            unknown(text);
        else if (int(list.size()) < kPassesPerList)
            list.push_back(hz);
    } else if (op == "PD" && arg == "%%") {
        s.passes[std::size_t(s.model == Model::Zelkan ? s.selectedBank : 0)].clear();
    } else if (text == "KPV9D4") {
        s.memoryAccess = true;
    } else if (op == "DM") {
        int address = 0;
        if (!s.memoryAccess)
            return;  // refused until the access command
        if (arg.size() != 4 || !hexNumber(arg, &address)) {
            reply("?");
            return;
        }
        out.push_back(Reply{replies::dump(s, address), true});
    } else if (op == "MM") {
        if (s.memoryAccess)
            writeMemory(arg);
    } else if (op == "BS" || op == "BM") {
        std::string *links = op == "BS" ? &s.searchLinks : &s.scanLinks;
        if (arg.empty())
            reply(replies::linkedBanks(op.c_str(), *links));
        else
            setLinks(links, arg);
    } else if ((op == "BQ" || op == "ML") && (arg == "0" || arg == "1")) {
        (op == "BQ" ? s.searchLinked : s.scanLinked) = arg == "1";
    } else if (op == "SG" && arg.empty()) {
        if (s.activity == Activity::Searching)
            resume();
        else
            startSearch(nowMs);
    } else if (op == "PW" && arg.empty()) {
        if (s.activity == Activity::Searching)
            passHere();
    } else if (op == "MG" && arg.empty()) {
        if (s.activity == Activity::Scanning) {
            resume();
        } else {
            std::vector<int> route;
            const int startBank = s.scanChannel / 50;
            std::string banks = s.scanLinked ? s.scanLinks : std::string(1, bankChar(s.model, startBank));
            for (char c : banks)
                for (int k = 0; k < 50; ++k)
                    route.push_back(bankIndex(s.model, c) * 50 + k);
            startScan(std::move(route), s.scanChannel, Activity::Scanning, nowMs);
        }
    } else if (op == "MP" && arg.empty()) {
        if (s.activity == Activity::Scanning || s.activity == Activity::SelectScanning)
            passHere();
    } else if (op == "GD" && arg == "%%") {
        s.selectList.clear();
    } else if (op == "GA") {
        const int pos = channelPosition(s.model, arg);
        if (pos < 0)
            unknown(text);
        else if (std::find(s.selectList.begin(), s.selectList.end(), pos) == s.selectList.end())
            s.selectList.push_back(pos);
    } else if (op == "SM" && arg.empty()) {
        if (s.activity == Activity::SelectScanning)
            resume();
        else
            startScan(s.selectList, s.selectList.empty() ? 0 : s.selectList.front(),
                      Activity::SelectScanning, nowMs);
    } else if (op == "RR" && arg.size() == 1 && arg[0] >= '0' && arg[0] <= '2') {
        s.voice = Voice(arg[0] - '0');
    } else if (text == "EX") {
        s.memoryAccess = false;
    } else {
        unknown(text);
    }
}

// The settings commands: the letters alone ask, the letters and a value set.
bool CommandInterpreter::settingCommand(const std::string &op, const std::string &arg, std::vector<Reply> &out)
{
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
        return true;
    }
    for (const Form &f : forms) {
        if (op != f.letters)
            continue;
        if (arg.empty()) {
            std::string text;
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
    const qint64 next = vfo.freqHz + qint64(direction) * std::max(1, vfo.stepHz);
    if (next >= m_state.lowestHz() && next <= m_state.highestHz())
        vfo.freqHz = next;
}

// "RF145.5 ST12500 MD1 AT0", "RF145.5  AT1", "RF0145500000 ST12500 MD1 AT0"; "RF" alone
// only stops. The frequency is in MHz when it has a point, else in Hz.
void CommandInterpreter::tune(const std::string &text)
{
    stop();
    Vfo &vfo = m_state.vfo;
    for (const std::string &w : words(text)) {
        const std::string tag = tagOf(w);
        const std::string value = valueOf(w);
        if (tag == "RF" && !value.empty()) {
            qint64 hz = -1;
            if (value.find('.') != std::string::npos) {
                char *end = nullptr;
                const double mhz = std::strtod(value.c_str(), &end);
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
    MemoryChannel next;
    next.used = true;
    next.stepHz = ch.used ? ch.stepHz : 12500;
    next.mode = ch.used ? ch.mode : 1;
    if (const auto tm = rest.find(" TM"); tm != std::string::npos) {
        if (s.model == Model::Zelkan)
            next.comment = rest.substr(tm + 3, 7);
        rest.erase(tm);
    }
    bool haveFreq = false;
    for (const std::string &w : words(rest)) {
        const std::string tag = tagOf(w);
        const std::string value = valueOf(w);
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
    const int bank = arg.empty() ? -1 : bankIndex(s.model, arg[0]);
    if (bank < 0) {
        unknown("SE" + arg);
        return;
    }
    std::string rest = arg.substr(1);
    if (blank(rest))
        return;
    SearchBank &b = s.banks[std::size_t(bank)];
    SearchBank next;
    next.used = true;
    next.stepHz = b.used ? b.stepHz : 12500;
    next.mode = b.used ? b.mode : 1;
    if (const auto tt = rest.find(" TT"); tt != std::string::npos) {
        if (s.model == Model::Zelkan)
            next.comment = rest.substr(tt + 3, 7);
        rest.erase(tt);
    }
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
    if (arg.size() != 36 || !hexNumber(arg.substr(0, 4), &last) || last < 15) {
        unknown("MM" + arg);
        return;
    }
    std::uint8_t bytes[16];
    for (int i = 0; i < 16; ++i) {
        int b = 0;
        const std::string pair = arg.substr(std::size_t(4 + 2 * i), 2);
        if (pair.find(' ') != std::string::npos || !hexNumber(pair, &b)) {
            unknown("MM" + arg);
            return;
        }
        bytes[i] = std::uint8_t(b);
    }
    for (int i = 0; i < 16; ++i)
        m_state.setMemoryByte(last - 15 + i, bytes[i]);
}

void CommandInterpreter::setLinks(std::string *links, const std::string &arg)
{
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
    const int here = m_route[m_routeIndex];
    return m_state.activity == Activity::Searching ? here : here / 50;
}

// The step of the bank being searched; in auto mode the auto-mode segment's step.
int CommandInterpreter::currentStep() const
{
    const SearchBank &b = m_state.banks[std::size_t(currentBank())];
    int stepHz = b.stepHz;
    if (b.autoMode) {
        for (int n = 0; n < m_state.autoEntryCount(); ++n) {
            const AutoEntry e = m_state.autoEntry(n);
            if (e.used && e.freqHz <= m_state.vfo.freqHz && e.stepHz > 0)
                stepHz = e.halfStep ? e.stepHz / 2 : e.stepHz;
        }
    }
    return std::max(stepHz, 50);
}

int CommandInterpreter::holdDelayTenths() const
{
    const Settings &v = m_state.settings;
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
    m_routeIndex = at == m_route.end() ? 0 : std::size_t(at - m_route.begin());
    s.activity = Activity::Searching;
    const SearchBank &b = s.banks[std::size_t(m_route[m_routeIndex])];
    s.vfo.freqHz = std::min(b.lowerHz, b.upperHz);
    s.vfo.mode = b.mode;
    s.vfo.stepHz = currentStep();
    m_checkFirst = true;
    m_nextTickMs = nowMs + m_tickMs;
}

void CommandInterpreter::startScan(std::vector<int> route, int startPosition, Activity activity, qint64 nowMs)
{
    stop();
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
    m_state.onHit = false;
}

void CommandInterpreter::passHere()
{
    State &s = m_state;
    if (s.activity == Activity::Searching) {
        auto &list = s.passes[std::size_t(s.model == Model::Zelkan ? currentBank() : 0)];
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
        if (next <= top) {
            s.vfo.freqHz = next;
        } else {
            m_routeIndex = (m_routeIndex + 1) % m_route.size();
            const SearchBank &nb = s.banks[std::size_t(m_route[m_routeIndex])];
            s.vfo.freqHz = std::min(nb.lowerHz, nb.upperHz);
            s.vfo.mode = nb.mode;
        }
        s.vfo.stepHz = currentStep();
    } else {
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
        tolerance = (s.vfo.stepHz - 1) / 2;
        const auto &list = s.passes[std::size_t(s.model == Model::Zelkan ? currentBank() : 0)];
        for (qint64 p : list)
            if (std::llabs(p - freq) <= tolerance)
                return false;
        where = std::string("BK") + bankChar(s.model, currentBank());
    } else {
        const int pos = m_route[m_routeIndex];
        const MemoryChannel &ch = s.channels[std::size_t(pos)];
        if (!ch.used || ch.passed)
            return false;
        freq = ch.freqHz;
        tolerance = std::max(0, (ch.stepHz - 1) / 2);
        s.vfo.freqHz = ch.freqHz;
        s.vfo.stepHz = ch.stepHz;
        s.vfo.mode = ch.mode;
        where = "CH" + channelId(s.model, pos);
    }
    const Signal *sig = m_scenario.activeNear(freq, tolerance, nowMs);
    if (!sig)
        return false;
    s.onHit = true;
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
        m_goneSinceMs = -1;
        const int free = freeSeconds();
        if (free > 0 && nowMs - m_hitSinceMs >= qint64(free) * 1000)
            resume();
        return;
    }
    if (m_goneSinceMs < 0)
        m_goneSinceMs = nowMs;
    const int delay = holdDelayTenths();
    if (delay != kHold && nowMs - m_goneSinceMs >= qint64(delay) * 100)
        resume();
}

void CommandInterpreter::tick(qint64 nowMs, std::vector<Reply> &out)
{
    if (m_state.activity == Activity::Idle || m_route.empty() || nowMs < m_nextTickMs)
        return;
    m_nextTickMs = nowMs + m_tickMs;
    if (m_state.onHit) {
        followHit(nowMs);
        return;
    }
    if (m_checkFirst) {
        m_checkFirst = false;
        if (checkHere(nowMs, out))
            return;
    }
    const int steps = m_state.activity == Activity::Searching
                          ? m_stepsPerTick
                          : std::min<int>(m_stepsPerTick, int(m_route.size()));
    for (int i = 0; i < steps; ++i) {
        advance();
        if (checkHere(nowMs, out))
            return;
    }
}

}  // namespace rxsim
