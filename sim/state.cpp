/*
 * Builds blank and demo receiver states and translates between their numbers and the forms the
 * receiver uses: packed decimal for auto-mode segments, short ids for banks and channels. blank()
 * sizes the tables for the model, and the demo functions index those tables, so it has to come
 * first; fillDemo() calls it itself. Auto-mode segments exist only as bytes in autoBytes.
 * setAutoEntry() encodes an entry and autoEntry() decodes it, both going through the
 * bounds-checked byte accessors, so a segment and raw memory access see the same data.
 */
#include "state.h"

#include <array>

namespace rxsim {

namespace {

constexpr int kEntryBytes = 16;

// Packed decimal, two digits a byte, most significant first.
void putBcd(std::uint8_t *out, int bytes, qint64 value)
{
    // Digits come off the low end, so the bytes are filled from the last to the first: 145500000
    // in 5 bytes gives 01 45 50 00 00. Digits beyond the field are lost, so callers scale the
    // value to fit.
    for (int i = bytes - 1; i >= 0; --i) {
        const int lo = int(value % 10);
        value /= 10;
        const int hi = int(value % 10);
        value /= 10;
        out[i] = std::uint8_t(hi << 4 | lo);
    }
}

// Each nibble is taken modulo 10, so bytes that are not valid decimal still give a number: 0xFF
// reads as 55.
qint64 getBcd(const std::uint8_t *in, int bytes)
{
    qint64 value = 0;
    for (int i = 0; i < bytes; ++i)
        value = value * 100 + (in[i] >> 4) % 10 * 10 + (in[i] & 0x0F) % 10;
    return value;
}

// A small deterministic generator, so that demo content is the same on every run.
class Dice
{
public:
    explicit Dice(int pattern) : m_x(std::uint32_t(pattern) * 2654435761u + 12345u) {}
    int below(int n)
    {
        // Unsigned arithmetic wraps by definition, which keeps the sequence the same on every
        // platform. The low bits of such a generator repeat after short cycles, so they are
        // shifted out before the modulo. n must be above 0.
        m_x = m_x * 1664525u + 1013904223u;
        return int((m_x >> 8) % std::uint32_t(n));
    }

private:
    std::uint32_t m_x;
};

struct Band
{
    qint64 lowHz;
    qint64 highHz;
    int mode;
};

constexpr std::array kZelkanBands{
    Band{88000000, 108000000, 0},  Band{118000000, 137000000, 2}, Band{144000000, 146000000, 1},
    Band{156000000, 163000000, 1}, Band{430000000, 440000000, 1}, Band{446000000, 446200000, 1},
    Band{1240000000, 1300000000, 1}, Band{3500000, 3800000, 4},   Band{14000000, 14350000, 3},
    Band{26965000, 27405000, 2},   Band{1800000, 2000000, 5},     Band{225000000, 400000000, 2},
};
constexpr std::array kMorvidBands{
    Band{88000000, 108000000, 0},  Band{118000000, 137000000, 2}, Band{144000000, 146000000, 1},
    Band{156000000, 163000000, 1}, Band{430000000, 440000000, 1}, Band{446000000, 446200000, 1},
    Band{26965000, 27405000, 2},   Band{225000000, 400000000, 2},
};
// Steps here are multiples of 10 Hz, since the auto-mode image stores them in tens of hertz.
constexpr std::array kZelkanSteps{5000, 6250, 8330, 10000, 12500, 20000, 25000, 50000, 100000};
constexpr std::array kMorvidSteps{5000, 10000, 12500, 25000, 50000, 100000};
constexpr std::array<const char *, 12> kComments{
    "", "BBC", "AIR", "TWR 1", "APP", "RPT", "PMR 3", "MARINE", "CB 19", "NEWS", "ATIS", "POLICE"};

}  // namespace

State State::blank(Model model)
{
    State s;
    s.model = model;
    if (model == Model::Morvid) {
        s.vfo.stepHz = 12500;
        s.searchLinks = "0";
        s.scanLinks = "0";
    } else {
        s.searchLinks = "A";
        s.scanLinks = "A";
    }
    // The counts depend on s.model, which is why it is set first.
    s.channels.assign(std::size_t(s.channelCount()), MemoryChannel{});
    s.banks.assign(std::size_t(s.bankCount()), SearchBank{});
    s.passes.assign(std::size_t(s.passListCount()), {});
    s.autoBytes.assign(std::size_t(s.autoEntryCount() * kEntryBytes), 0xFF);
    return s;
}

// The address is absolute, not an index. With a ZELKAN table of 128 entries of 16 bytes, 0x7800 to
// 0x7FFF are inside.
std::uint8_t State::memoryByte(int address) const
{
    const int i = address - autoBase();
    if (i < 0 || i >= int(autoBytes.size()))
        return 0xFF;
    return autoBytes[std::size_t(i)];
}

void State::setMemoryByte(int address, std::uint8_t value)
{
    const int i = address - autoBase();
    if (i >= 0 && i < int(autoBytes.size()))
        autoBytes[std::size_t(i)] = value;
}

AutoEntry State::autoEntry(int n) const
{
    AutoEntry e;
    if (n < 0 || n >= autoEntryCount())
        return e;
    std::array<std::uint8_t, kEntryBytes> b{};
    for (int i = 0; i < kEntryBytes; ++i)
        b[std::size_t(i)] = memoryByte(autoBase() + n * kEntryBytes + i);
    // A first byte this high cannot start a decimal frequency, so it marks an unprogrammed entry;
    // the defaults go back with used false.
    if (b[0] >= 0xF0)
        return e;
    e.used = true;
    if (model == Model::Zelkan) {
        e.freqHz = getBcd(&b[0], 5);
        e.stepHz = int(getBcd(&b[5], 3) * 10);
        e.halfStep = (b[9] >> 4) == 2;
        e.mode = b[9] & 0x0F;
    } else {
        // The frequency is kept in units of 100 Hz here, so 01 45 50 00 reads as 145500000.
        e.freqHz = getBcd(&b[0], 4) * 100;
        e.stepHz = b[4] == 0x01 ? 100000 : int(getBcd(&b[5], 2) * 10);
        e.mode = b[7];
    }
    return e;
}

// An unused entry is written as sixteen 0xFF bytes, which autoEntry() reads back as unused. An
// index outside the table changes nothing.
void State::setAutoEntry(int n, const AutoEntry &e)
{
    if (n < 0 || n >= autoEntryCount())
        return;
    std::array<std::uint8_t, kEntryBytes> b;
    b.fill(0xFF);
    if (e.used) {
        if (model == Model::Zelkan) {
            putBcd(&b[0], 5, e.freqHz);
            putBcd(&b[5], 3, e.stepHz / 10);
            b[8] = 0x00;
            b[9] = std::uint8_t((e.halfStep ? 0x20 : 0x00) | (e.mode & 0x0F));
        } else {
            putBcd(&b[0], 4, e.freqHz / 100);
            // 100000 Hz is 10000 tens of hertz, five digits where the two step bytes hold four, so
            // byte 4 flags this step and the digits stay zero. 12500 fits, as 12 50.
            if (e.stepHz == 100000) {
                b[4] = 0x01;
                putBcd(&b[5], 2, 0);
            } else {
                b[4] = 0x00;
                putBcd(&b[5], 2, e.stepHz / 10);
            }
            b[7] = std::uint8_t(e.mode);
        }
    }
    for (int i = 0; i < kEntryBytes; ++i)
        setMemoryByte(autoBase() + n * kEntryBytes + i, b[std::size_t(i)]);
}

void State::fillDemo(int pattern)
{
    *this = blank(model);
    // All content comes from this one sequence, so adding, removing or reordering a draw changes
    // everything generated after it for the same pattern.
    Dice dice(pattern);
    const bool zelkan = model == Model::Zelkan;
    auto pickBand = [&]() -> const Band & {
        return zelkan ? kZelkanBands[std::size_t(dice.below(int(kZelkanBands.size())))]
                      : kMorvidBands[std::size_t(dice.below(int(kMorvidBands.size())))];
    };
    auto pickStep = [&]() {
        return zelkan ? kZelkanSteps[std::size_t(dice.below(int(kZelkanSteps.size())))]
                      : kMorvidSteps[std::size_t(dice.below(int(kMorvidSteps.size())))];
    };
    auto pickMode = [&](const Band &band) {
        // One draw in four ignores the band's usual mode, so unusual combinations turn up too.
        const int mode = dice.below(4) == 0 ? dice.below(zelkan ? 6 : 3) : band.mode;
        return zelkan ? mode : mode % 3;
    };

    for (auto &ch : channels) {
        const Band &band = pickBand();
        ch.used = true;
        ch.stepHz = pickStep();
        const qint64 slots = (band.highHz - band.lowHz) / ch.stepHz;
        // The extra 1 lets the draw reach the last slot: 446.0 to 446.2 MHz in 100 kHz steps has 2
        // slots and 3 possible frequencies.
        ch.freqHz = band.lowHz + qint64(dice.below(int(slots + 1))) * ch.stepHz;
        ch.mode = pickMode(band);
        ch.attenuator = dice.below(5) == 0 ? 1 : 0;
        if (zelkan)
            ch.comment = kComments[std::size_t(dice.below(int(kComments.size())))];
    }

    for (auto &bank : banks) {
        const Band &band = pickBand();
        bank.used = true;
        bank.stepHz = pickStep();
        const qint64 slots = (band.highHz - band.lowHz) / bank.stepHz;
        // Starting in the lower half leaves at least one step above first, so the next draw never
        // gets a range of 0 and upperHz lies above lowerHz yet within the band. With 2 slots,
        // first is 0 or 1.
        const qint64 first = qint64(dice.below(int(slots / 2 + 1)));
        bank.lowerHz = band.lowHz + first * bank.stepHz;
        bank.upperHz = bank.lowerHz + (1 + qint64(dice.below(int(slots - first)))) * bank.stepHz;
        bank.mode = pickMode(band);
        bank.autoMode = dice.below(4) == 0;
        bank.attenuator = dice.below(4) == 0 ? 1 : 0;
        if (zelkan)
            bank.comment = kComments[std::size_t(dice.below(int(kComments.size())))];
    }

    // List n belongs to bank n, so the banks must be filled by now; the MORVID's single list uses
    // bank 0. A frequency may be drawn twice and is then stored twice.
    for (std::size_t list = 0; list < passes.size(); ++list) {
        const SearchBank &bank = banks[list];
        const int count = dice.below(4) == 0 ? kPassesPerList : dice.below(12);
        const qint64 slots = (bank.upperHz - bank.lowerHz) / bank.stepHz;
        for (int i = 0; i < count; ++i)
            passes[list].push_back(bank.lowerHz + qint64(dice.below(int(slots + 1))) * bank.stepHz);
    }

    // Segments on whole megahertz, ascending, so that every start is on the grid of
    // its own step and of the step before it.
    const int entries = autoEntryCount();
    // Each entry gets a window of its own: 1950 / 128 gives 15 MHz on the ZELKAN. The last start
    // is then at most 1 + 127 * 15 + 14 = 1920 MHz, below the limit.
    const qint64 spanMHz = highestHz() / 1000000 / entries;
    for (int n = 0; n < entries; ++n) {
        AutoEntry e;
        e.used = true;
        e.freqHz = (1 + n * spanMHz + dice.below(int(spanMHz))) * 1000000;
        e.stepHz = zelkan ? kZelkanSteps[std::size_t(dice.below(int(kZelkanSteps.size())))]
                          : kMorvidSteps[std::size_t(dice.below(int(kMorvidSteps.size())))];
        // 8330 does not divide 1 MHz, so whole-megahertz starts would miss its grid. The steps
        // that remain do divide it, for example 1000000 / 12500 = 80.
        if (e.stepHz == 8330 || e.stepHz == 6250)
            e.stepHz = 12500;
        e.mode = dice.below(zelkan ? 6 : 3);
        e.halfStep = zelkan && dice.below(3) == 0;
        setAutoEntry(n, e);
    }
}

// The bank is not range-checked; the caller passes one below bankCount().
char bankChar(Model model, int bank)
{
    if (model == Model::Morvid)
        return char('0' + bank);
    return bank < 10 ? char('A' + bank) : char('a' + bank - 10);
}

int bankIndex(Model model, char c)
{
    if (model == Model::Morvid)
        return c >= '0' && c <= '9' ? c - '0' : -1;
    if (c >= 'A' && c <= 'J')
        return c - 'A';
    if (c >= 'a' && c <= 'j')
        return c - 'a' + 10;
    return -1;
}

// Position 999 on the ZELKAN is bank 19, channel 49, hence "j49".
std::string channelId(Model model, int position)
{
    const int k = position % kChannelsPerBank;
    return std::string{bankChar(model, position / kChannelsPerBank), char('0' + k / 10), char('0' + k % 10)};
}

int channelPosition(Model model, const std::string &id)
{
    if (id.size() != 3)
        return -1;
    const int bank = bankIndex(model, id[0]);
    if (bank < 0 || id[1] < '0' || id[1] > '9' || id[2] < '0' || id[2] > '9')
        return -1;
    const int k = (id[1] - '0') * 10 + (id[2] - '0');
    // Without this limit "A50" would land on position 50, which is "B00".
    return k < kChannelsPerBank ? bank * kChannelsPerBank + k : -1;
}

// Only the first two banks and their passes are replaced; the other banks stay as they are.
void State::setDemoSearchBanks()
{
    const bool zelkan = model == Model::Zelkan;
    auto bank = [zelkan](qint64 lowerHz, qint64 upperHz, int stepHz, int mode, const char *comment) {
        SearchBank b;
        b.used = true;
        b.lowerHz = lowerHz;
        b.upperHz = upperHz;
        b.stepHz = stepHz;
        b.mode = mode;
        if (zelkan)
            b.comment = comment;
        return b;
    };
    banks[0] = bank(144000000, 146000000, 12500, 1, "2M");
    banks[1] = bank(118000000, 137000000, 25000, 2, "AIR");
    // Passes drawn for the previous limits would not suit the new ones. The MORVID has just one
    // list, so passes[1] does not exist there.
    passes[0].clear();
    if (zelkan)
        passes[1].clear();
    settings.searchFree = 2;
    settings.pause = 2;
}

}  // namespace rxsim
