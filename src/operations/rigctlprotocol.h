// The rigctld network protocol (Hamlib's TCP rig control), as far as a receiver with
// no transmitter and no VFOs takes part. A request is a text line of one or more
// commands, each with its arguments, separated by blanks. A get answers its values one
// per line, a set "RPRT 0"; a failure "RPRT" and a negative code. A command prefixed
// with '+' (or ';', '|', ',') gets the extended answer: the command echoed, "Label:
// value" records and "RPRT n", separated by a line end (or that character).
//
//   > f                  < 145500000
//   > m                  < FM
//                        < 15000
//   > F 145512500 m      < RPRT 0
//                        < FM
//                        < 15000
//   > +\get_freq         < get_freq:
//                        < Frequency: 145512500
//                        < RPRT 0
//   > ;f                 < get_freq:;Frequency: 145512500;RPRT 0
//
// The supported set is written down in docs/ipc.md.
#pragma once

#include "receivermodel.h"
#include "settingsfile.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct HitMessage;

// Hamlib's error codes, as the "RPRT" line carries them.
namespace rprt {
inline constexpr int Ok = 0;
inline constexpr int InvalidArgument = -1;  // RIG_EINVAL: bad or missing argument, out of range
inline constexpr int NotImplemented = -4;   // RIG_ENIMPL: no such command
inline constexpr int Timeout = -5;          // RIG_ETIMEOUT: the receiver did not answer
inline constexpr int Protocol = -8;         // RIG_EPROTO: a line too long to be a request
inline constexpr int Rejected = -9;         // RIG_ERJCTED: the link is busy, or a search or scan runs
inline constexpr int NotAvailable = -11;    // RIG_ENAVAIL: a receiver does not transmit
} // namespace rprt

struct RigctlRequest {
    std::string name;  // long name, "get_freq"; empty for a token that names no command
    std::vector<std::string> args;
    char separator = 0;  // 0: plain answer; '\n' (for '+'), ';', '|' or ',': extended
    int error = 0;       // set when the request cannot be carried out as parsed
};

// The commands of one line, in order. Parsing stops at the first token that names no
// command or lacks its arguments; that request carries the error.
std::vector<RigctlRequest> ParseRigctlLine(std::string_view line);

struct RigctlReply {
    int code = rprt::Ok;
    // Label and value; an empty label is a bare line (\dump_state).
    std::vector<std::pair<std::string, std::string>> values;
    bool quit = false;  // "q": the connection closes, nothing is answered
    bool reportAfter = false;  // plain answer: "RPRT n" follows the values (\dump_caps)
};

// The bytes that answer one request.
std::string FormatRigctlReply(const RigctlRequest &request, const RigctlReply &reply);

// Mode names of the protocol: 0 WFM, 1 "FM" (the receiver's NFM), 2 AM, 3 USB, 4 LSB,
// 5 CW; -1 for any other name. Passbands are nominal: the receivers' filters are fixed.
std::string RigModeName(int modeDigit);
int RigModeDigit(std::string_view name);
int NominalPassbandHz(int modeDigit);

// What the receiver pane says: " 145.500000 NFM  12.50" or, on a hit, " 145.500000, S31".
struct PaneStatus {
    std::optional<int64_t> hz;
    int mode = -1;
};
PaneStatus ParsePaneStatus(std::string_view pane);
// A hit message: "LC3F RF0145500000 MD1 BKA".
PaneStatus ParseHitStatus(std::string_view hit);
PaneStatus ParseHitStatus(const HitMessage &hit);

// The receiver's level (the two hex digits after "LM" or a hit's "LC", 0-255) as the
// protocol's levels: RAWSTR is the level itself; STRENGTH is dB over S9, six dB an S
// unit, four levels an S unit: 3 * level / 2 - 54, cut to a whole number.
int RigStrengthDb(int level);
// The level of an "LM" reply: "LM3F" gives 63; nullopt for anything else.
std::optional<int> ParseLevelReply(std::string_view reply);

// The capabilities a client reads with \dump_caps, one "Label:\tvalue" a line.
std::vector<std::string> DumpCapsLines(ReceiverModel model, const ModelLimits &limits);

// The answer network clients read when they connect: protocol version, model, ranges,
// steps, filters and capabilities, one item per line.
std::vector<std::string> DumpStateLines(ReceiverModel model, const ModelLimits &limits,
                                        const std::vector<int64_t> &stepsHz);

// "rigctld=1" turns the port on, "rigctltcp=4532" chooses it, in the model section.
// The keys are found by substring like every key: neither contains the other, nor "port".
struct RigctlSettings {
    bool enabled = false;
    int port = 4532;
    std::string error;  // a port outside 1-65535: the text to show
};
RigctlSettings ReadRigctlSettings(const LineArray &lines, std::string_view section);
