#include "hints.h"

#include "ids.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

using namespace ids;

// Sorted by id (the table is searched by halves). The texts are the program's own,
// spelling included.
constexpr std::array<std::pair<int, std::string_view>, 81> Hints = {{
    {cmd::ToolbarPosition, "Move tool bar position"},
    {cmd::VoicePlay, "Play audio using the voice module (option)"},
    {cmd::VoiceStop, "Stop playing/recording with the voice module (option)"},
    {cmd::VoiceRecord, "Record audio using the voice moule (option)"},
    {str::HintSetup, "Setup options"},
    {cmd::Tune, "Set the frequency, mode, step size and attenuator"},
    {cmd::StepUp, "Tune up one step"},
    {cmd::StepDown, "Tune down one step"},
    {cmd::Communications, "Set serial port parameters"},
    {cmd::Sonvira, "Launch Sonvira"},
    {cmd::Password, "Change the password"},
    {cmd::PowerSave, "Alter Power Save Delay and Cycle Times"},
    {cmd::PriorityInterval, "Set the priority scan interval time"},
    {cmd::Attenuator, "Toggle the attenuator ON/OFF"},
    {cmd::Monitor, "Toggle squelch open/normal operation"},
    {cmd::AutoMode, "Toggle auto mode operation"},
    {str::HintSearch, "Search options"},
    {cmd::SearchOperation, "Begin a search operation"},
    {cmd::SearchExpert, "Change Search Expert Options"},
    {cmd::HitLog, "Show every hit of the searches and scans"},
    {str::HintScan, "Scan options"},
    {cmd::ScanOperation, "Begin a scan operation"},
    {cmd::SelectScan, "Start a Select Scan"},
    {cmd::ScanExpert, "Change Scan Expert Options"},
    {cmd::GetFromRx, "Get a file from the radio"},
    {cmd::SendToRx, "Send a file to the radio"},
    {cmd::CompareWithRx, "Compare the file with the radio and select the lines that differ"},
    {cmd::SendChangesToRx, "Send to the radio only what differs from what it holds"},
    {cmd::VerifyAsItGoes, "Read each item back after writing it during a send"},
    {cmd::ImportChirp, "Import a CHIRP CSV channel list into the memory file"},
    {cmd::ExportChirp, "Export the memory file as a CHIRP CSV channel list"},
    {cmd::ClearItem, "Clear the currently selected item"},
    {cmd::ModifyItem, "Edit the currently selected item"},
    {cmd::Check, "Check that data is correct"},
    {cmd::Renumber, "Renumber each line of data"},
    {cmd::SortByFrequency, "Sort the programmed channels by frequency"},
    {cmd::SortByComment, "Sort the programmed channels by comment"},
    {cmd::Duplicates, "Select and list channels with the same frequency and mode"},
    {cmd::Undo, "Undo the last change to this file"},
    {cmd::Redo, "Make the change just undone again"},
    {cmd::SaveDesktop, "Save the current desktop"},
    {cmd::SaveDesktopAs, "Save the current desktop as a new file"},
    {cmd::LoadDesktop, "Load a previous desktop"},
    {cmd::Exit, "Exit QUORLIN and prompt to save files"},
    {str::HintEdit, "Edit options"},
    {cmd::Cut, "Cut the selected line and put it on the Clipboard"},
    {cmd::Copy, "Copy the selected line and put it on the Clipboard"},
    {cmd::Paste, "Insert the Clipboard contents at the insertion point"},
    {cmd::Clear, "Clear the selected line"},
    {cmd::ModifyItemAlt, "Edit the line of text"},
    {str::HintFile, "File options"},
    {cmd::FileNew, "Create a new file"},
    {cmd::FileOpen, "Open an existing file"},
    {cmd::FileSave, "Save this file"},
    {cmd::FileSaveAs, "Save this file with a new name"},
    {cmd::Print, "Print this file"},
    {cmd::PrintSetup, "Setup the printer"},
    {cmd::FileClose, "Close this file"},
    {cmd::Find, "Find a frequency, range, identifier or text"},
    {cmd::FindNext, "Find the next line that matches"},
    {str::HintWindow, "Window arrangement and selection"},
    {cmd::Cascade, "Cascade open windows"},
    {cmd::Tile, "Tile open windows"},
    {cmd::ArrangeIcons, "Arranges icons along the bottom of the desktop"},
    {cmd::CloseAll, "Close all open windows"},
    {str::HintHelp, "Access online help"},
    {cmd::HelpContents, "Help table of contents"},
    {cmd::HelpUsing, "Help on using online Help"},
    {cmd::HelpBrindal, "International Brindal"},
    {cmd::About, "About the Kelvad QUORLIN application"},
    {cmd::SpectrumClear, "Clear the current display"},
    {cmd::SpectrumPrint, "Print the current display"},
    // System menu.
    {sys::Size, "Changes the size of the window"},
    {sys::Move, "Moves the window to another position"},
    {sys::Minimize, "Reduces the window to an icon"},
    {sys::Maximize, "Enlarges the window to it maximum size"},
    {sys::NextWindow, "Switches to next window"},
    {sys::Close, "Closes the window"},
    {sys::Restore, "Restores the window to its previous size"},
    {sys::TaskList, "Opens task list"},
    {str::HintDocuments, "File/document operations"},
}};
// Stops the build when a row stands out of order, since the search would then miss ids without any
// sign at run time. A command renumbered in ids.h may therefore need its row moved. Equal
// neighbours pass: with two rows for one id, the first one's text is used. The array size of 79
// has to grow with each added row; a size larger than the number of rows leaves pairs with id 0 at
// the end, which fail this check after positive ids.
static_assert(std::is_sorted(Hints.begin(), Hints.end(),
                             [](const auto &a, const auto &b) { return a.first < b.first; }));

} // namespace

std::string_view HintText(int id)
{
    // Finds the first row whose id is not less than the wanted one, in at most seven comparisons
    // for 79 rows. If the rows were 10, 20 and 30, a search for 20 would stop at 20, one for 25 at
    // 30, and one for 31 at end().
    auto it = std::lower_bound(Hints.begin(), Hints.end(), id,
                               [](const auto &entry, int key) { return entry.first < key; });
    // The end test comes first because end() must not be dereferenced. The id is compared once
    // more since the row found may belong to the next larger id, as with 25 above, which gives the
    // empty view.
    return it != Hints.end() && it->first == id ? it->second : std::string_view{};
}
