#include "replies.h"

namespace rxsim::replies {

namespace {
constexpr char kHex[] = "0123456789ABCDEF";
}

std::string digits(qint64 value, int width)
{
    if (value < 0)
        value = 0;
    std::string out(std::size_t(width), '0');
    for (int i = width - 1; i >= 0 && value > 0; --i) {
        out[std::size_t(i)] = char('0' + value % 10);
        value /= 10;
    }
    return out;
}

std::string hex2(int byte)
{
    return {kHex[(byte >> 4) & 0x0F], kHex[byte & 0x0F]};
}

std::string rx(const State &s)
{
    std::string out = "RX";
    bool first = true;
    for (FreqTag tag : s.rxTags) {
        if (!first)
            out += ' ';
        first = false;
        out += tag == FreqTag::RF ? "RF" : tag == FreqTag::VA ? "VA" : "VB";
        out += digits(s.vfo.freqHz, 10);
    }
    out += " MD" + std::to_string(s.vfo.mode) + " ST" + digits(s.vfo.stepHz, 6);
    return out;
}

// The program keeps characters 0-4, 9-29 and 32 on (ZELKAN) or 0-4 and 9 on
// (MORVID), so the pass flag sits at 5-8 and, on the ZELKAN, the sixth step digit
// and a blank at 30-31; what is left is the file form with a 5-digit step in 10 Hz.
std::string memoryChannel(const State &s, int position)
{
    const MemoryChannel &ch = s.channels[std::size_t(position)];
    std::string out = "MX" + channelId(s.model, position);
    if (!ch.used)
        return out;
    out += ch.passed ? " PS1" : " PS0";
    out += " RF" + digits(ch.freqHz, 10);
    if (s.model == Model::Zelkan)
        out += " ST" + digits(ch.stepHz, 6) + " ";
    else
        out += " ST" + digits(ch.stepHz / 10, 5);
    out += " MD" + std::to_string(ch.mode) + " AT" + std::to_string(ch.attenuator);
    if (s.model == Model::Zelkan)
        out += " TM" + ch.comment;
    return out;
}

// The program drops character 37, the sixth step digit, and reads the five before
// it as 10 Hz units. ST and MD are always present, also in auto mode, because the
// program's parser needs both.
std::string searchBank(const State &s, int bank)
{
    const SearchBank &b = s.banks[std::size_t(bank)];
    std::string out = std::string("SR") + bankChar(s.model, bank);
    if (!b.used)
        return out;
    out += " SL" + digits(b.lowerHz, 10) + " SU" + digits(b.upperHz, 10);
    out += " ST" + digits(b.stepHz, 6);
    out += b.autoMode ? " AU1" : " AU0";
    out += " MD" + std::to_string(b.mode) + " AT" + std::to_string(b.attenuator);
    if (s.model == Model::Zelkan)
        out += " TT" + b.comment;
    return out;
}

// The frequency starts at character 6 (ZELKAN) or 5 (MORVID).
std::string passFrequency(const State &s, int nn)
{
    std::string out = "PR";
    if (s.model == Model::Zelkan)
        out += bankChar(s.model, s.selectedBank);
    out += digits(nn, 2);
    const int list = s.model == Model::Zelkan ? s.selectedBank : 0;
    const auto &freqs = s.passes[std::size_t(list)];
    if (nn >= int(freqs.size()))
        return out + " -";
    return out + " " + digits(freqs[std::size_t(nn)], 10);
}

// Byte j of a line starts at character 5 + 3j.
std::string dump(const State &s, int address)
{
    std::string out;
    for (int line = 0; line < 8; ++line) {
        const int base = (address + line * 16) & 0xFFFF;
        out += hex2(base >> 8) + hex2(base & 0xFF) + " ";
        for (int j = 0; j < 16; ++j)
            out += hex2(s.memoryByte((base + j) & 0xFFFF)) + " ";
        out += "\r\n";
    }
    return out;
}

std::string linkedBanks(const char *letters, const std::string &banks)
{
    return letters + banks;
}

std::string tenths(const char *letters, int value)
{
    if (value == 255)
        return std::string(letters) + "FF";
    return letters + std::to_string(value / 10) + "." + std::to_string(value % 10);
}

std::string twoDigits(const char *letters, int value)
{
    return letters + digits(value, 2);
}

std::string plain(const char *letters, int value)
{
    return letters + std::to_string(value);
}

// "LC" and the level at 0, "RF" at 5 with the digits from 7: 21 characters and more.
std::string hit(int level, qint64 freqHz, int mode, const std::string &where)
{
    return "LC" + hex2(level) + " RF" + digits(freqHz, 10) + " MD" + std::to_string(mode) + " "
           + where;
}

}  // namespace rxsim::replies
