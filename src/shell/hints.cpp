#include "hints.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

// Sorted by id. The texts are the program's own, spelling included.
constexpr std::array<std::pair<int, std::string_view>, 73> Hints = {{
    {150, "Move tool bar position"},
    {151, "Play audio using the voice module (option)"},
    {152, "Stop playing/recording with the voice module (option)"},
    {153, "Record audio using the voice moule (option)"},
    {199, "Setup options"},
    {200, "Set the frequency, mode, step size and attenuator"},
    {201, "Tune up one step"},
    {202, "Tune down one step"},
    {203, "Set serial port parameters"},
    {204, "Launch Sonvira"},
    {206, "Change the password"},
    {208, "Alter Power Save Delay and Cycle Times"},
    {209, "Set the priority scan interval time"},
    {210, "Toggle the attenuator ON/OFF"},
    {211, "Toggle squelch open/normal operation"},
    {212, "Toggle auto mode operation"},
    {299, "Search options"},
    {300, "Begin a search operation"},
    {301, "Change Search Expert Options"},
    {399, "Scan options"},
    {400, "Begin a scan operation"},
    {401, "Start a Select Scan"},
    {403, "Change Scan Expert Options"},
    {500, "Get a file from the radio"},
    {501, "Send a file to the radio"},
    {600, "Clear the currently selected item"},
    {601, "Edit the currently selected item"},
    {602, "Check that data is correct"},
    {603, "Renumber each line of data"},
    {604, "Sort the programmed channels by frequency"},
    {605, "Sort the programmed channels by comment"},
    {606, "Select and list channels with the same frequency and mode"},
    {22203, "Save the current desktop"},
    {22204, "Save the current desktop as a new file"},
    {22205, "Load a previous desktop"},
    {24310, "Exit QUORLIN and prompt to save files"},
    {24321, "Edit options"},
    {24322, "Cut the selected line and put it on the Clipboard"},
    {24323, "Copy the selected line and put it on the Clipboard"},
    {24324, "Insert the Clipboard contents at the insertion point"},
    {24326, "Clear the selected line"},
    {24328, "Edit the line of text"},
    {24330, "File options"},
    {24331, "Create a new file"},
    {24332, "Open an existing file"},
    {24333, "Save this file"},
    {24334, "Save this file with a new name"},
    {24337, "Print this file"},
    {24338, "Setup the printer"},
    {24339, "Close this file"},
    {24351, "Find a frequency, range, identifier or text"},
    {24353, "Find the next line that matches"},
    {24360, "Window arrangement and selection"},
    {24361, "Cascade open windows"},
    {24362, "Tile open windows"},
    {24364, "Arranges icons along the bottom of the desktop"},
    {24365, "Close all open windows"},
    {24380, "Access online help"},
    {24381, "Help table of contents"},
    {24382, "Help on using online Help"},
    {24383, "International Brindal"},
    {24389, "About the Kelvad QUORLIN application"},
    {25002, "Clear the current display"},
    {25003, "Print the current display"},
    // System menu.
    {61440, "Changes the size of the window"},
    {61456, "Moves the window to another position"},
    {61472, "Reduces the window to an icon"},
    {61488, "Enlarges the window to it maximum size"},
    {61504, "Switches to next window"},
    {61536, "Closes the window"},
    {61728, "Restores the window to its previous size"},
    {61744, "Opens task list"},
    {65535, "File/document operations"},
}};

} // namespace

std::string_view HintText(int id)
{
    auto it = std::lower_bound(Hints.begin(), Hints.end(), id,
                               [](const auto &entry, int key) { return entry.first < key; });
    return it != Hints.end() && it->first == id ? it->second : std::string_view{};
}
