// Verify as it goes: each write of a Send read back at once, and the Send goes on as
// soon as the receiver holds what was written, the item's fixed wait being the longest
// it waits for that. An item that does not hold it is written once more, then counted.
//
//   > MXA05 RF0145500000 ST12500 MD1 AT0 TMBBC
//   > MRA05      < MXA05 PS0 RF0145500000 ST01250 MD1 AT0 TMBBC      (holds it: next item)
#pragma once

#include "commandchannel.h"

#include <functional>
#include <string>
#include <vector>

namespace ui {
class Questions;
}
class Receiver;

// The setting "verifyasitgoes" of the model section, off unless it reads 1.
bool VerifyAsItGoes(const Receiver &rx);
void SetVerifyAsItGoes(Receiver &rx, bool on);
// The menu command: says whether the setting is on and offers to switch it.
void AskVerifyAsItGoes(Receiver &rx, ui::Questions *questions);

// How one item is read back: the query, which reply names the item, and whether that
// reply shows the receiver holding what was written.
struct ReadBack {
    std::string command;  // "MRA05"
    int waitMs = 250;     // for each reply
    ReplyMatch names;
    std::function<bool(const std::string &reply)> holds;
};

class WriteVerifier
{
public:
    WriteVerifier(Receiver &rx, bool on);
    bool on() const { return m_on; }

    // Off: the write, then its fixed wait. On: the write, then read-backs until the
    // receiver holds it or waitMs have passed since the write (the read under way still
    // gets its reply); a second write when it did not. True when it holds it (or, off,
    // when the write went out).
    bool write(const std::string &id, const std::string &command, int waitMs, const ReadBack &back);

    // On only: reads the item back (asked twice when it does not answer) and counts
    // it confirmed when it holds what it should, after a write the caller made itself.
    bool check(const std::string &id, const ReadBack &back);

    int confirmed() const { return m_confirmed; }
    const std::vector<std::string> &notConfirmed() const { return m_notConfirmed; }

    // Empty when off. "1000 channels written and confirmed by reading them back." or
    // "998 of 1000 channels confirmed by reading them back; not confirmed: A05 (...)".
    std::string report(const std::string &noun) const;

private:
    enum class Heard { Holds, Other, Nothing };
    Heard attempt(const std::string &command, int waitMs, const ReadBack &back, std::string &reply);

    Receiver &m_rx;
    bool m_on;
    int m_confirmed = 0;
    std::vector<std::string> m_notConfirmed;  // "A05 (the receiver holds MXA05 ...)"
};
