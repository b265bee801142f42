// What a memory channel and a search bank hold: the values a document keeps beside
// each list line, whole, whatever the line's columns can show of them.
#pragma once

#include "receivervalues.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

struct MemoryChannelInfo {
    std::string identifier;  // ChannelId, 3 characters
    std::optional<int64_t> frequencyHz;  // none: an empty channel
    std::optional<int64_t> stepHz;  // none: no step given (a blank column)
    std::optional<int> mode;  // ReceiverMode digit; none: no known mode (a blank column)
    bool attenuator = false;
    std::string comment;     // up to 7 characters; ZELKAN only
    // The step is the receiver's field kept as it stood below the smallest step (the
    // list shows "00005", tens of hertz); the command carries those digits unchanged.
    bool stepKept = false;

    bool isEmpty() const { return !frequencyHz; }
    bool operator==(const MemoryChannelInfo &) const = default;
};

struct SearchBankInfo {
    std::string bank;      // BankChar
    std::optional<int64_t> lowerHz;  // none (either edge): an empty bank
    std::optional<int64_t> upperHz;
    std::optional<int64_t> stepHz;  // none: no step given (a blank column)
    bool autoMode = false;  // the receiver chooses step and mode
    std::optional<int> mode;  // ReceiverMode digit; none: no known mode (a blank column)
    bool attenuator = false;
    std::string comment;   // up to 7 characters
    // The step is the receiver's field kept as it stood below the smallest step (the
    // list shows "00005", tens of hertz); the command carries those digits unchanged.
    bool stepKept = false;

    bool isEmpty() const { return !lowerHz || !upperHz; }
    bool operator==(const SearchBankInfo &) const = default;
};

// The values behind a list line. Pass and auto-mode lines, and channel or bank lines
// kept as a text that was not understood, have none: their text is all they hold.
using LineRecord = std::variant<MemoryChannelInfo, SearchBankInfo>;

// The record under another identifier (Renumber, Sort): "A05" for a channel, "B" for a bank.
inline void SetIdentifier(LineRecord &record, const std::string &identifier)
{
    if (auto *channel = std::get_if<MemoryChannelInfo>(&record))
        channel->identifier = identifier;
    else if (auto *bank = std::get_if<SearchBankInfo>(&record))
        bank->bank = identifier;
}
