// Receiver settings commands: read a group of settings, let the user edit them in a
// dialog, write them back; and the erase of memory banks. The dialogs are reached
// through callbacks so that the sequences run unchanged under test.
//
//   > SB        < SB3          squelch level
//   > SA        < SA1          audio squelch on
//   > SD        < SD1.5        delay 1.5 s (15 tenths), or < SDFF for hold
//   > SP        < SP07         free time 7 s
//   on OK:  > SB3  > SA1  > SD15  > SP07
//
//   erase bank J:  > MR  > BNJ  > MQ%%   (no replies read)
#pragma once

#include "expertoptions.h"
#include "powersaveoptions.h"
#include "receivermodel.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class Receiver;

enum class ExpertScope { Search, Scan };

// Each editor opens its dialog on the value and returns true on OK; only OK changes it.
using ExpertEditor = std::function<bool(ReceiverModel model, ExpertOptions &options, const std::string &caption)>;
using PowerSaveEditor = std::function<bool(PowerSaveOptions &options, const std::string &caption)>;
using PriorityEditor = std::function<bool(int16_t &interval, const std::string &caption)>;
// The text holds the current password on entry and the accepted one on OK.
using PasswordEditor =
    std::function<bool(std::string &text, const std::string &caption, const std::string &prompt)>;

// The notice window shown while all banks are erased.
struct NoticeCallbacks {
    std::function<void(const std::string &text)> show;
    std::function<void()> close;
};

// Reply readers. Every reply starts with the two letters of its query; values are read
// from the third character. Empty or unreadable values give 0.
int16_t ReplyInteger(std::string_view reply);  // "%d"
// Tenths of a second from a real in seconds, rounded; 255 (hold) when the reply holds
// the hold form ("SDFF", "XDFF"). A number is never read as hold: above 99 gives 99.
int16_t ReplyDelay(std::string_view reply, std::string_view holdForm = {});
// Audio squelch: off only when the reply holds the off form ("SA0", "XA0").
int16_t ReplyFlag(std::string_view reply, std::string_view offForm);
// The four characters from the third one (fewer when the reply is shorter).
std::string ReplyPassword(std::string_view reply);

// Setting commands: letters + "%d", or letters + "%2d" (5 is written "05").
std::string SettingCommand(std::string_view letters, int value);
std::string SettingCommand2(std::string_view letters, int value);

// The password rule: exactly four decimal digits.
bool PasswordValid(std::string_view text);
// Overwrites the characters before releasing them, so a secret does not linger.
void WipeSecret(std::string &text);

// The bank character of an erase command (407-426 ZELKAN, 430-439 MORVID); 0 for none.
char BankForCommand(int command);

// Commands 301 and 403: the expert options of the receiver's model.
void RunExpertOptions(Receiver &rx, ExpertScope scope, const ExpertEditor &edit);
void RunPowerSave(Receiver &rx, const PowerSaveEditor &edit);         // 208
void RunPriorityInterval(Receiver &rx, const PriorityEditor &edit);   // 209
void RunPassword(Receiver &rx, const PasswordEditor &edit);           // 206
void EraseBank(Receiver &rx, char bank);                              // 407-439
void EraseAllBanks(Receiver &rx, const NoticeCallbacks &notice);      // 427
