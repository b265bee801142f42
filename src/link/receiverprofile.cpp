#include "receiverprofile.h"

#include "ids.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::array<int, 6> AllModes = {0, 1, 2, 3, 4, 5};
constexpr std::array<int, 3> FmAmModes = {0, 1, 2};

constexpr std::array<DelimiterChoice, 2> ZelkanDelimiters = {{
    {ids::ctl::comm::DelimCR, "CR", "CR"},
    {ids::ctl::comm::DelimCRLF, "CR, LF", "CR,LF"},
}};
constexpr std::array<DelimiterChoice, 2> MorvidDelimiters = {{
    {ids::ctl::comm::DelimNone, "None", "NONE"},
    {ids::ctl::comm::DelimLF, "LF", "LF"},
}};

// The ZELKAN's reply carries a channel number and two more characters before the comment.
constexpr std::array<ReplyCut, 2> ZelkanMemoryReplyCuts = {{{5, 4}, {30, 2}}};
constexpr std::array<ReplyCut, 1> MorvidMemoryReplyCuts = {{{5, 4}}};

ReceiverProfile zelkan()
{
    ReceiverProfile p;
    p.model = rmZELKAN;
    p.name = "ZELKAN";
    p.section = "[ZELKAN]";
    p.bankLetters = "ABCDEFGHIJabcdefghij";
    p.channelsPerBank = 50;
    p.limits = {0.1, 1950.0, 50, 999995};
    p.modeDigits = AllModes;
    p.autoEntries = 128;
    p.passEntries = 1000;
    p.comments = true;
    p.memoryReplyCuts = ZelkanMemoryReplyCuts;
    p.searchExpert = {"SB", "SA", "SD", "SP", "Search Expert Options"};
    p.scanExpert = {"XB", "XA", "XD", "XP", "Scan Expert Options"};
    p.flushBeforeExpertReads = true;
    p.delayHold = true;
    p.handshakeKey = "handshake";
    p.powerSave = true;
    p.password = true;
    p.selectScan = true;
    p.passListPerBank = true;
    p.autoTable = {0x7800, 5, 1, 5, false, 9, true};
    p.fileLineFirst = {'A', 'j', "Wrong data format!  Attempting to read data for ZELKAN."};
    p.fullScaleLevel = 32;
    p.deleteBankFirstCommand = ids::cmd::DeleteBankFirstUpper;
    p.menuResource = ids::res::MenuZelkan;
    p.documentService = "com.kelvad.Quorlin.ZELKAN";
    p.expertDialog = {ids::dlg::ExpertZelkan, true, true, "&Free Time:", "Free &Time Off"};
    p.commDialog = {ids::dlg::CommZelkan, "ZELKAN Communications Settings", true, ZelkanDelimiters};
    return p;
}

ReceiverProfile morvid()
{
    ReceiverProfile p;
    p.model = rmMORVID;
    p.name = "MORVID";
    p.section = "[MORVID]";
    p.bankLetters = "0123456789";
    p.channelsPerBank = 50;
    p.limits = {0.1, 1300.0, 5000, 100000};
    p.modeDigits = FmAmModes;
    p.autoEntries = 112;
    p.passEntries = 50;
    p.memoryReplyCuts = MorvidMemoryReplyCuts;
    // One set of delay and pause for search and scan alike.
    p.searchExpert = {{}, {}, "TD", "TP", "Search/Scan Expert Options"};
    p.scanExpert = p.searchExpert;
    p.voiceModule = true;
    p.autoTable = {0x1900, 4, 100, 4, true, 7, false};
    p.fileLineFirst = {'0', '9',
                       "Wrong data format!  Attempting to read data for MORVID.\nThis means that the data may be truncated."};
    p.fullScaleLevel = 64;
    p.deleteBankFirstCommand = ids::cmd::DeleteBankFirstDigit;
    p.menuResource = ids::res::MenuMorvid;
    p.documentService = "com.kelvad.Quorlin.MORVID";
    p.expertDialog = {ids::dlg::ExpertMorvid, false, false, "&Pause Time:", "Pause &Off"};
    p.commDialog = {ids::dlg::CommMorvid, "MORVID Communications Settings", false, MorvidDelimiters};
    return p;
}

const std::array<ReceiverProfile, 2> &profiles()
{
    static const std::array<ReceiverProfile, 2> all = {zelkan(), morvid()};
    return all;
}

} // namespace

bool ReceiverProfile::hasMode(int digit) const
{
    return std::find(modeDigits.begin(), modeDigits.end(), digit) != modeDigits.end();
}

int ReceiverProfile::deleteBankCommand(int index) const
{
    return index >= 0 && index < bankCount() ? deleteBankFirstCommand + index : 0;
}

const ReceiverProfile *FindProfile(ReceiverModel model)
{
    for (const ReceiverProfile &profile : profiles())
        if (profile.model == model)
            return &profile;
    return nullptr;
}

const ReceiverProfile *ProfileForSection(std::string_view section)
{
    for (const ReceiverProfile &profile : profiles())
        if (section.find(profile.section) != std::string_view::npos)
            return &profile;
    return nullptr;
}

const ReceiverProfile &ProfileOrDefault(ReceiverModel model)
{
    const ReceiverProfile *profile = FindProfile(model);
    return profile ? *profile : profiles().front();
}

std::span<const ReceiverProfile> AllProfiles()
{
    return profiles();
}
