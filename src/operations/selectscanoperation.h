// The select scan: the receiver scans a list of memory channels that the program loads
// into it. It neither listens for hits nor touches OperationMode or the poll timer.
//
//   > GD%%          empty the select-scan list
//   > GAA05         one per channel, in line order
//   > GAA12
//   > GAc00
//   > SM            scan the list
#pragma once

#include <cstdint>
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

private:
    bool waitStill(int ms, unsigned run);
    void end(const char *activity);  // Stop and Close

    Receiver &m_rx;
    unsigned m_run = 0;  // counts Stops and Closes
};
