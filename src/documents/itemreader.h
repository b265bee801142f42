// Reading a document's items from the receiver one query at a time, as every Get from
// RX does (memory channels, search banks, pass frequencies, auto-mode dumps).
//
//   > MRA05   (no reply, or cut off)   > MRA05   < MXA05 PS0 RF0145500000 ...
//
// A query without a good reply is asked once more; an item that still has none keeps
// its line and is counted. After a run of unanswered items the receiver is taken to be
// silent, and the loop stops instead of walking the rest.
//
// Noise is not silence: after bytes that are not the reply (noise, a cut or stray
// line) the reader waits until the line has been quiet, throws away what came and
// asks again, without counting it against the receiver.
#pragma once

#include "commandchannel.h"

#include <functional>
#include <string>
#include <vector>

class Receiver;

class ItemReader
{
public:
    // Unanswered items in a row after which the receiver counts as silent.
    static constexpr int SilentAfter = 5;
    // Queries of one item that got nothing at all, and that got only noise.
    static constexpr int SilentAttempts = 2;
    static constexpr int NoisyAttempts = 4;
    // The longest wait for a noisy line to go quiet before the item is asked again.
    static constexpr int QuietLimitMs = 3000;

    ItemReader(Receiver &rx, int total);

    // The accepted reply of the item named `id`, or empty text when it did not answer.
    // `shortestLine`: the fewest characters an accepted reply has, when known (Ask).
    std::string read(const std::string &id, std::string_view command, int waitMs, const ReplyMatch &match,
                     std::size_t shortestLine = 0);
    // The same for an exchange that is not one line (the memory dump): `ask` sends the
    // query and says whether the reply is whole.
    std::string read(const std::string &id, const std::function<QueryReply()> &ask);
    // The receiver is silent or the line is gone: the loop should end now.
    bool shouldStop() const;

    // Items without their reply: nothing came, or only noise.
    int unanswered() const { return int(m_unanswered.size() + m_noisy.size()); }
    // The items the loop did not reach (after a stop or a Cancel).
    void notReached(int count) { m_notReached = count; }

    // The text for the user at the end, empty when every item answered. `noun` names
    // the items in the plural ("channels", "banks").
    std::string report(const std::string &noun) const;

private:
    Receiver &m_rx;
    int m_total;
    int m_inARow = 0;
    int m_notReached = 0;
    void failed(const std::string &id, bool noisy);

    std::vector<std::string> m_unanswered;  // nothing came
    std::vector<std::string> m_noisy;       // only noise came
    std::vector<std::string> m_run;         // the items of the current run without a reply
    bool m_runNoisy = false;
    std::string m_silentFrom;
    bool m_stoppedByNoise = false;
};

// One line for the abort window: "Channel 412 of 1000".
std::string ProgressText(const std::string &noun, int number, int total);
