// Everything the program knows of one receiver model, in one place: its banks, channels,
// limits and modes, the commands and waits of its expert options, the keys of its
// settings section, the features its menus offer, and the fields of its expert options
// and communications dialogs. Code asks the profile what the model has; it does not
// compare models. A new model is a new profile in receiverprofile.cpp.
#pragma once

#include "receivermodel.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

// The queries of one expert options dialog; each is also its setting command's letters.
// An empty query: the model has no such setting, and the field is left as it was.
struct ExpertQueries {
    std::string_view level;         // "SB": squelch level, written "%d"
    std::string_view audioSquelch;  // "SA": on unless the reply holds the query + "0"
    std::string_view delay;         // "SD": tenths of a second, written "%d"
    std::string_view freeTime;      // "SP": free or pause time in seconds, written "%2d"
    std::string_view caption;       // "Search Expert Options"
};

// The fields of the expert options dialog. The delay and free-time rows are on every model.
struct ExpertDialogFields {
    int dialogId = 0;              // 5000, 5001; also the Help context
    bool levelRow = false;         // "Squelch Level:" with "Level Off", then "Audio Squelch"
    bool delayChecks = false;      // "Delay Off" and "Delay Hold" beside the delay
    std::string_view freeLabel;    // "&Free Time:" or "&Pause Time:"
    std::string_view freeOffText;  // "Free &Time Off" or "Pause &Off"
};

// One delimiter radio button: control id (the CommDelimiter code), caption, settings text.
struct DelimiterChoice {
    int16_t code = 0;
    std::string_view caption;
    std::string_view stored;
};

// The fields of the communications dialog.
struct ReceiverSettingsFields {
    int dialogId = 0;          // 22001, 22002; also the Help context
    std::string_view caption;  // "ZELKAN Communications Settings"
    bool handshake = false;    // the "&Handshaking" group (and the "handshake" key)
    // In dialog order; a delimiter that is none of them selects, and stores, the last.
    std::span<const DelimiterChoice> delimiters;
};

// Characters [at, at + length) of a reply that its file form leaves out.
struct ReplyCut {
    std::size_t at = 0;
    std::size_t length = 0;
};

// The auto-mode table in the receiver's memory: 16 bytes an entry, packed decimal
// digits, most significant first.
//   ZELKAN  01 45 50 00 00 | 00 12 50 | 00 | 01 | FF..   Hz, step in 10 Hz, half step + mode
//   MORVID  01 45 50 00 | 00 12 50 | 01 | FF..          100 Hz, step in 10 Hz, mode
struct AutoTableLayout {
    int baseAddress = 0;         // entry n at baseAddress + 16n
    int frequencyBytes = 0;      // the start frequency's digits, two a byte
    int64_t frequencyUnitHz = 1;
    // The step follows in three bytes, in 10 Hz units; a reader takes its last digits.
    int stepDigitsRead = 6;
    bool zeroStepIsLargest = false;  // four zeros (byte 4 set) stand for 100 kHz
    int modeByte = 0;                // low digit the mode; bytes before it up to the step 0x00
    bool halfStep = false;           // high digit of the mode byte 2 for Y; a fifth field in the line
};

// What a document file line of this model starts with (the check of foreign files).
struct FileLineFirst {
    char low = 0;
    char high = 0;
    std::string_view foreignWarning;  // "Wrong data format!  Attempting to read data for ZELKAN."
};

struct ReceiverProfile {
    ReceiverModel model = rmNone;
    std::string_view name;         // "ZELKAN": command line, captions, network port
    std::string_view section;      // "[ZELKAN]"
    std::string_view bankLetters;  // in bank order
    int channelsPerBank = 0;       // memory channels of one bank
    ModelLimits limits;
    std::span<const int> modeDigits;  // 0 WFM, 1 NFM, 2 AM, 3 USB, 4 LSB, 5 CW
    int autoEntries = 0;   // items of the auto-mode list
    int passEntries = 0;   // pass frequencies, all banks together
    bool comments = false;  // channels and banks hold a comment ("TM", "TT") the receiver is sent
    // A memory reply ("MR") less these characters is the memory file line.
    std::span<const ReplyCut> memoryReplyCuts;

    ExpertQueries searchExpert;
    ExpertQueries scanExpert;
    bool flushBeforeExpertReads = false;
    bool delayHold = false;  // the delay query + "FF" reads and writes "hold"
    int settingWaitMs = 150;     // after each query and setting command
    int bankEraseWaitMs = 1000;  // after "MQ%%"

    // Settings keys read from the model section besides port, baud and delimiter.
    std::string_view handshakeKey;  // "handshake"; empty: not read, no flow control

    bool powerSave = false;    // Setup, Power Save Options (208)
    bool password = false;     // Setup, Password (206)
    bool selectScan = false;   // Scan, Select Scan Operation
    bool voiceModule = false;  // Setup, Play/Stop/Record and their tool-bar buttons
    bool passListPerBank = false;  // pass frequencies kept per search bank, not in one list
    AutoTableLayout autoTable;
    FileLineFirst fileLineFirst;
    int fullScaleLevel = 0;  // the S-level of a full bar on the spectrum
    int deleteBankFirstCommand = 0;  // Scan, Delete Bank: one command per bank, in bank order
    int menuResource = 0;
    std::string_view documentService;  // the session-bus name of the running program

    ExpertDialogFields expertDialog;
    ReceiverSettingsFields commDialog;

    int bankCount() const { return int(bankLetters.size()); }
    int channelCount() const { return bankCount() * channelsPerBank; }
    bool hasMode(int digit) const;
    const ExpertQueries &expert(bool scan) const { return scan ? scanExpert : searchExpert; }
    bool fitsFileLine(char first) const
    {
        const auto u = static_cast<unsigned char>(first);
        return u >= static_cast<unsigned char>(fileLineFirst.low) && u <= static_cast<unsigned char>(fileLineFirst.high);
    }
    // The delete command of bank `index` (0-based), 0 outside the banks.
    int deleteBankCommand(int index) const;
};

// nullptr for a model name that is neither receiver.
const ReceiverProfile *FindProfile(ReceiverModel model);
// The profile whose section heading the section text holds ("[ZELKAN]"), nullptr for none.
const ReceiverProfile *ProfileForSection(std::string_view section);
// The model's profile; a model name that is neither receiver gets the program's default
// model, the ZELKAN (its menu, its search banks).
const ReceiverProfile &ProfileOrDefault(ReceiverModel model);
// Every model, in ReceiverModel order.
std::span<const ReceiverProfile> AllProfiles();
