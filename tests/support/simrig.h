// The receiver simulator on a pseudo-terminal and a Receiver whose channel is open
// on it: the rig of every wire test.
//
//   SimRig rig;                        // ZELKAN, unpaced, CR
//   rig.rx.channel.Query("RX", 150);
//   rig.sent() == {"RX"}
#pragma once

#include "receiver.h"
#include "simulator.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// A line array from text with '\n' line ends; a last line without one is kept.
LineArray linesOf(const std::string &text);

// A programmed search bank of the simulator: 2 m, 144-146 MHz in 12.5 kHz steps, NFM.
rxsim::SearchBank TwoMetreBank();

// One model's section of a settings file.
struct SettingsSection {
    std::string delimiter;
    bool handshake = true;  // "handshake=NONE"
    // The step and mode lists the dialogs offer (see stepAndModeLines); the link needs none.
    std::string lists = "nosteps=1\n";
};

// A settings file: the model sections on one device, then `more`, then the full
// comments' file.
struct SettingsTextOptions {
    std::string device;
    int port = 1;
    int baud = 9600;
    SettingsSection zelkan{"CR", true};
    SettingsSection morvid{"LF", false};
    bool withMorvid = true;
    std::string more;
};
std::string settingsText(const SettingsTextOptions &options);

// A settings file with both model sections on one device.
std::string settingsText(const std::string &device, const std::string &zelkanDelimiter = "CR",
                         const std::string &morvidDelimiter = "LF");

// "nosteps=2\nstep0=5\nstep1=12.5\nnomodes=1\nmode0=NFM\n" and so on.
std::string stepAndModeLines(const std::vector<std::string> &steps, const std::vector<std::string> &modes);

struct SimRigOptions {
    rxsim::Model model = rxsim::Model::Zelkan;
    bool paced = false;
    int latencyMs = 1;
    // The line's speed on both ends.
    int baud = 9600;
    std::string zelkanDelimiter = "CR";
    std::string morvidDelimiter = "LF";
    // The simulator's line end; empty: the one the model's delimiter names.
    std::string lineEnd;
    // Runs on the simulator's fresh state before the program talks to it.
    std::function<void(rxsim::State &)> prepare;
    bool openPort = true;
};

struct SimRig {
    explicit SimRig(SimRigOptions options = {});
    explicit SimRig(rxsim::Model model);

    // Commands the simulator received, without their delimiters.
    QStringList sent() const;
    // The simulator's log once it holds n commands (the program code is idle then).
    std::vector<rxsim::LoggedCommand> logged(std::size_t n) const;
    // Lets the last bytes of a command reach the simulator.
    void settle(int ms = 40) { rx.channel.WaitMs(ms); }

    std::unique_ptr<rxsim::Simulator> sim;
    Receiver rx;
    bool started = false;
};
