// The simulated receiver's state, kept as numbers: frequencies and steps in Hz,
// flags, channel and bank tables, pass lists and the auto-mode byte image.
// Replies are formatted from it on demand (replies.h).
#pragma once

#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace rxsim {

enum class Model { Zelkan, Morvid };

// Both models keep 50 memory channels in every bank.
constexpr int kChannelsPerBank = 50;
// A pass list (per search bank on the ZELKAN, the one list of the MORVID) holds at most this many.
constexpr int kPassesPerList = 50;

// Which frequency tags the "RX" reply carries, in this order.
enum class FreqTag { RF, VA, VB };

enum class Activity { Idle, Searching, Scanning, SelectScanning };

enum class Voice { Stopped = 0, Recording = 1, Playing = 2 };

struct Vfo
{
    qint64 freqHz = 145500000;
    int stepHz = 12500;
    int mode = 1;       // 0 WFM, 1 NFM, 2 AM, 3 USB, 4 LSB, 5 CW
    int attenuator = 0;
    int monitor = 0;    // 0, 1 or 2
    bool autoMode = false;
    bool operator==(const Vfo &) const = default;
};

// The values of the settings commands, in their own units.
struct Settings
{
    int searchLevel = 3;     // SB
    int searchAudio = 1;     // SA
    int searchDelay = 20;    // SD, tenths of a second; 255 is hold
    int searchFree = 5;      // SP, seconds; 0 stays as long as the signal does
    int scanLevel = 3;       // XB
    int scanAudio = 1;       // XA
    int scanDelay = 20;      // XD, tenths; 255 is hold
    int scanFree = 5;        // XP, seconds
    int delay = 20;          // TD, tenths (MORVID)
    int pause = 5;           // TP, seconds (MORVID)
    int powerDelay = 3;      // PA, seconds
    int powerCycle = 3;      // PI, seconds
    int priority = 5;        // TI, seconds
    std::string password = "0000";  // SN, four characters
    bool operator==(const Settings &) const = default;
};

struct MemoryChannel
{
    bool used = false;
    qint64 freqHz = 0;
    int stepHz = 0;
    int mode = 0;
    int attenuator = 0;
    std::string comment;  // ZELKAN only, up to 7 characters, stored as sent
    bool passed = false;  // set by "MP" during a scan; the scan skips it
    bool operator==(const MemoryChannel &) const = default;
};

struct SearchBank
{
    bool used = false;
    qint64 lowerHz = 0;
    qint64 upperHz = 0;
    int stepHz = 0;
    int mode = 0;
    bool autoMode = false;
    int attenuator = 0;
    std::string comment;  // ZELKAN only
    bool operator==(const SearchBank &) const = default;
};

// One auto-mode segment as the tests see it; the receiver keeps the bytes.
struct AutoEntry
{
    bool used = false;
    qint64 freqHz = 0;
    int stepHz = 0;
    int mode = 0;
    bool halfStep = false;  // ZELKAN only
    bool operator==(const AutoEntry &) const = default;
};

struct State
{
    Model model = Model::Zelkan;
    Vfo vfo;
    std::vector<FreqTag> rxTags{FreqTag::RF};
    Settings settings;
    std::vector<MemoryChannel> channels;           // 1000 or 500, in ChannelId order
    std::vector<SearchBank> banks;                 // 20 or 10
    std::vector<std::vector<qint64>> passes;       // per search bank (ZELKAN), one list (MORVID)
    std::vector<std::uint8_t> autoBytes;           // image from autoBase(), 0xFF when unprogrammed
    std::string searchLinks;                       // "BS" bank characters
    bool searchLinked = false;                     // "BQ1"
    std::string scanLinks;                         // "BM" bank characters
    bool scanLinked = false;                       // "ML1"
    std::vector<int> selectList;                   // "GA" channel positions
    Voice voice = Voice::Stopped;
    bool memoryAccess = false;                     // opened by "KPV9D4"
    int selectedBank = 0;                          // "BN", used by "MQ%%", "PR", "PS", "PD%%"
    int searchBank = 0;                            // the last "SR" bank, where a search starts
    int scanChannel = 0;                           // the last "MR" channel, where a scan starts
    // Reported by state(); setState() always leaves the receiver idle.
    Activity activity = Activity::Idle;
    bool onHit = false;                            // stopped on a signal
    bool operator==(const State &) const = default;

    // The state of a receiver fresh from the factory: no channels, banks, passes
    // or auto-mode entries.
    static State blank(Model model);

    int bankCount() const { return model == Model::Zelkan ? 20 : 10; }
    int channelCount() const { return bankCount() * kChannelsPerBank; }
    int passListCount() const { return model == Model::Zelkan ? 20 : 1; }
    int autoEntryCount() const { return model == Model::Zelkan ? 128 : 112; }
    int autoBase() const { return model == Model::Zelkan ? 0x7800 : 0x1900; }
    qint64 lowestHz() const { return 100000; }
    qint64 highestHz() const { return model == Model::Zelkan ? 1950000000 : 1300000000; }

    AutoEntry autoEntry(int n) const;
    void setAutoEntry(int n, const AutoEntry &entry);
    // Byte of the memory image; 0xFF outside the auto-mode area.
    std::uint8_t memoryByte(int address) const;
    void setMemoryByte(int address, std::uint8_t value);

    // Varied, deterministic content: every channel, bank and auto-mode entry
    // programmed, pass lists of varied lengths.
    void fillDemo(int pattern);
    // The first two search banks on bands where the demo signals are on the air
    // (2 m NFM, air band AM), and a short free time, so a search finds hits at once.
    void setDemoSearchBanks();
};

// Bank characters: ZELKAN "ABCDEFGHIJabcdefghij", MORVID "0123456789".
char bankChar(Model model, int bank);
// -1 for a character that names no bank of the model.
int bankIndex(Model model, char c);
// "A05", "j49", "905".
std::string channelId(Model model, int position);
// -1 for an id that names no channel of the model (three characters exactly).
int channelPosition(Model model, const std::string &id);

}  // namespace rxsim
