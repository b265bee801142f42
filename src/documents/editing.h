// The editing commands of every document view, on the view's lines and state.
// Each does nothing while Receiver::LinkBusy is set (a transfer owns the link).
#pragma once

#include "linestore.h"
#include "viewstate.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Receiver;

// How a view of the kind reads a line set as text into its record: channels and banks;
// pass and auto-mode lines stay text.
LineParser KindParser(DocKind kind, const Receiver &rx);

// Longest line that Paste inserts; longer pieces are cut.
inline constexpr std::size_t PastedLineMax = 79;

// The clipboard text of the selected lines: each line followed by CR LF, in ascending
// order. nullopt (nothing to do) while LinkBusy, or with fewer than two lines.
std::optional<std::string> CopyLines(const LineStore &lines, const Receiver &rx);
// Beside the clipboard text of CopyLines: the records of those lines, one file line each
// ("MXA05 RF0145500000 ST12505 ..."; empty for a line without one), so that a paste
// into the program keeps values that the text shows rounded.
std::string CopiedRecords(const LineStore &lines, const Receiver &rx);
// Copy, then Delete. nullopt while LinkBusy (nothing copied, nothing deleted).
std::optional<std::string> CutLines(LineStore &lines, ViewState &state, const Receiver &rx);
// Inserts the text's lines before the single selected line: the text is cut at each
// "\n", and each piece loses the "\n" and the character before it (the "\r" of CR LF).
// Text after the last "\n" is not pasted. Selects the line after the last one pasted.
// `records` (from CopiedRecords) gives a pasted line its record where it still draws as
// the pasted text; any other line is read from its text.
bool PasteText(LineStore &lines, ViewState &state, const Receiver &rx, std::string_view text,
               std::string_view records = {});
// The lines Paste takes from a text, each at most PastedLineMax characters.
std::vector<std::string> PastedLines(std::string_view text);
// Empties the selected lines and removes the empty lines among the first LineCount.
// Pass views: the caller realigns the banks afterwards (line 0 is selected).
bool DeleteLines(LineStore &lines, ViewState &state, const Receiver &rx);
// Memory and search views: each selected line becomes its bare identifier.
bool ClearLines(LineStore &lines, ViewState &state, const Receiver &rx);
// Memory and search views: each of the first LineCount lines gets the identifier of its
// position; the text after the line's first space stays.
bool RenumberLines(LineStore &lines, ViewState &state, const Receiver &rx);
// Renumber without the LinkBusy guard, for the loaders.
void RenumberAll(LineStore &lines, ViewState &state);
