// The select scan: the receiver scans a list of memory channels that the program loads
// into it. It sets the operation mode while it runs (the network port and tuning keep
// away), leaves the poll timer alone and records nothing; its dialog reads the
// signals the receiver reports only to show them.
//
//   > GD%%          empty the select-scan list
//   > GAA05         one per channel, in line order
//   > GAA12
//   > GAc00
//   > SM            scan the list
//   < LC40 RF0145500000 MD1 CHA12     stopped on a signal on A12
#pragma once

#include "hitmessage.h"

#include <QElapsedTimer>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class Receiver;

// What command 401 of a memory view does, from the view's state.
enum class SelectScanChoice {
    Nothing,  // busy link, fewer than two lines, or the focus beyond the last line
    Refuse,   // one line selected: the message box, no dialog
    Open,     // the dialog, also for no selected line (an empty list)
};
SelectScanChoice ChooseSelectScan(bool linkBusy, int lineCount, int focus, int selectedCount);

inline constexpr const char *SelectScanRefusalText = "Only one channel selected.\nYou must select at least two.";
inline constexpr const char *SelectScanRefusalCaption = "ERROR: Select Scan";

// A signal the receiver stopped on, and when (milliseconds after Start).
struct SelectScanSignal {
    HitMessage hit;
    int64_t atMs = 0;
};

// "0:42", "12:05", "1:02:07".
std::string ElapsedText(int64_t ms);
// What the dialog shows: "Scanning for 1:05" or "Setting up...", then the last signal
// ("Last signal: A12  145.500000 NFM S16 at 0:42") or that none was reported yet.
std::string SelectScanStatusText(bool settingUp, int64_t elapsedMs, const std::optional<SelectScanSignal> &last);
// After Stop: "Stopped after 1:05." and the last signal.
std::string SelectScanStoppedText(int64_t elapsedMs, const std::optional<SelectScanSignal> &last);

class SelectScanOperation
{
public:
    explicit SelectScanOperation(Receiver &rx) : m_rx(rx) {}

    // Loads the channels (ids such as "A05") and starts the scan. False when a Stop or
    // Close ran inside one of its waits: nothing more is sent then.
    bool start(const std::vector<std::string> &channelIds);
    void skip();
    void pass();
    void stop();
    void close();

    // Reads what the receiver sent by itself while the scan runs and no command of the
    // scan waits; true when it reported a new signal. Only whole lines count.
    bool poll();
    bool running() const { return m_running; }
    bool settingUp() const { return m_settingUp; }
    int64_t elapsedMs() const { return m_clock.isValid() ? m_clock.elapsed() : 0; }
    const std::optional<SelectScanSignal> &lastSignal() const { return m_last; }

private:
    bool waitStill(int ms, unsigned run);
    void end(const char *activity);  // Stop and Close

    Receiver &m_rx;
    unsigned m_run = 0;  // counts Stops and Closes
    bool m_running = false;
    bool m_settingUp = false;
    int m_conversations = 0;  // commands of the scan waiting for their time
    QElapsedTimer m_clock;
    std::string m_pending;  // a line not yet ended
    std::optional<SelectScanSignal> m_last;
};
