#include "passfile.h"

#include "documentfile.h"
#include "editing.h"
#include "questions.h"
#include "modelcheck.h"
#include "passline.h"
#include "receiver.h"
#include "receiverprofile.h"

#include <algorithm>

namespace {

constexpr std::size_t frequencyWidth = 11;
constexpr std::size_t unplacedShown = 10;

int bankOf(ReceiverModel model, std::string_view line)
{
    if (!ProfileOrDefault(model).passListPerBank)
        return 0;
    const char first = line.empty() ? '\0' : line[0];
    if (static_cast<unsigned char>(first) < 'A')
        return 0;
    const std::string_view letters = BankLetters(model);
    const auto at = letters.find(first);
    return at == std::string_view::npos ? -1 : int(at);
}

// The text after the line's first space, without its leading blanks.
std::string_view afterIdentifier(std::string_view line)
{
    const auto space = line.find(' ');
    if (space == std::string_view::npos)
        return {};
    std::string_view rest = line.substr(space + 1);
    // Both identifier widths come out alike: "A05  145.500000" and "05   145.500000" each give
    // "145.500000".
    while (!rest.empty() && rest.front() == ' ')
        rest.remove_prefix(1);
    return rest;
}

// The frequency right-aligned in its 11 columns again; longer text is kept whole.
std::string column(std::string_view rest)
{
    std::string s(rest);
    // The ten characters of "145.500000" get one blank in front, since PassLineAt takes the column
    // at its full width.
    if (s.size() < frequencyWidth)
        s.insert(0, frequencyWidth - s.size(), ' ');
    return s;
}

} // namespace

std::vector<std::string> RealignBanks(LineStore &lines, ViewState &state)
{
    const ReceiverModel model = state.model;
    // At least one bank, so that byBank[0] exists even for a LineCount under 50.
    const int banks = std::max(1, int(state.LineCount) / PassesPerBank);
    std::vector<std::vector<std::string>> byBank(static_cast<std::size_t>(banks));
    std::vector<std::string> unplaced;
    for (int i = 0; i < lines.count(); ++i) {
        const std::string text = lines.text(i);
        if (text.empty())
            continue;
        const int bank = bankOf(model, text);
        if (bank < 0 || bank >= banks)
            unplaced.push_back(text);
        else
            byBank[std::size_t(bank)].push_back(text);
    }

    std::vector<std::string> result;
    result.reserve(std::size_t(state.LineCount) + unplaced.size());
    for (int b = 0; b < banks; ++b) {
        std::vector<std::string> &own = byBank[std::size_t(b)];
        // Too many for the bank: empty positions make room first, from the end.
        for (auto it = own.end(); int(own.size()) > PassesPerBank && it != own.begin();) {
            // erase returns the element after the erased one, so the next decrement lands on the
            // one before it. With 52 lines, 3 of them empty, the last two empty ones go and the
            // loop stops at 50.
            --it;
            if (afterIdentifier(*it).empty())
                it = own.erase(it);
        }
        // A bank still over 50 has no empty position left, so everything cut off here holds text.
        for (std::size_t k = PassesPerBank; k < own.size(); ++k)
            unplaced.push_back(own[k]);
        // The k-th line of a bank takes position b * 50 + k whatever number it had: the third line
        // of bank 1 goes to position 52.
        for (int k = 0; k < PassesPerBank; ++k) {
            const int position = b * PassesPerBank + k;
            const std::string_view rest = k < int(own.size()) ? afterIdentifier(own[std::size_t(k)]) : std::string_view();
            result.push_back(rest.empty() ? PassLineAt(model, position, {}) : PassLineAt(model, position, column(rest)));
        }
    }
    result.insert(result.end(), unplaced.begin(), unplaced.end());

    for (int i = 0; i < int(result.size()); ++i) {
        if (i >= lines.count())
            lines.append(result[std::size_t(i)]);
        else if (lines.text(i) != result[std::size_t(i)])
            lines.setText(i, result[std::size_t(i)]);
    }
    while (lines.count() > int(result.size()))
        lines.remove(lines.count() - 1);
    state.DirtyFlag = 1;
    lines.clearSelection();
    lines.select(0);
    return unplaced;
}

PassPaste PastePasses(LineStore &lines, ViewState &state, const Receiver &rx, std::string_view text)
{
    if (rx.LinkBusy() || lines.selected().size() != 1)
        return {};
    const int p = lines.focus() < 0 ? 0 : lines.focus();
    if (p >= state.LineCount)
        return {PasteText(lines, state, rx, text), {}};
    const ReceiverModel model = state.model;
    const std::vector<std::string> pasted = PastedLines(text);
    const int k = int(pasted.size());
    const int first = p / PassesPerBank * PassesPerBank;
    const int end = first + PassesPerBank;
    while (lines.count() < first)
        lines.append(EmptyLine(dkPass, model, lines.count()));
    std::vector<std::string> bank;
    for (int i = first; i < end; ++i)
        bank.push_back(i < lines.count() ? lines.text(i) : std::string());
    // The empty positions after the pasted ones make room, the last first.
    std::vector<std::string> after(bank.begin() + (p - first), bank.end());
    int room = 0;
    for (const std::string &line : after)
        room += afterIdentifier(line).empty() ? 1 : 0;
    if (room < k) {
        const std::string where = !ProfileOrDefault(model).passListPerBank ? std::string("The pass list")
                                                    : std::string("Bank ") + BankChar(model, p / PassesPerBank);
        return {false, where + " has no room for " + std::to_string(k) + (k == 1 ? " more position" : " more positions")
                           + " at " + Identifier(dkPass, model, p) + ": it keeps 50, and " + std::to_string(room)
                           + (room == 1 ? " is" : " are") + " empty from there on.\nNothing was pasted."};
    }
    for (int dropped = 0, i = int(after.size()) - 1; dropped < k && i >= 0; --i) {
        if (afterIdentifier(after[std::size_t(i)]).empty()) {
            after.erase(after.begin() + i);
            ++dropped;
        }
    }
    std::vector<std::string> result(bank.begin(), bank.begin() + (p - first));
    result.insert(result.end(), pasted.begin(), pasted.end());
    result.insert(result.end(), after.begin(), after.end());
    for (int j = 0; j < PassesPerBank; ++j) {
        const int position = first + j;
        const std::string_view rest = afterIdentifier(result[std::size_t(j)]);
        const std::string line = rest.empty() ? PassLineAt(model, position, {}) : PassLineAt(model, position, column(rest));
        if (position >= lines.count())
            lines.append(line);
        else if (lines.text(position) != line)
            lines.setText(position, line);
    }
    lines.clearSelection();
    lines.select(std::min(p + k, lines.count() - 1));
    state.DirtyFlag = 1;
    return {true, {}};
}

bool PastePassesTelling(LineStore &lines, ViewState &state, const Receiver &rx, std::string_view text,
                        ui::Questions *questions)
{
    const PassPaste paste = PastePasses(lines, state, rx, text);
    if (!paste.refusal.empty())
        ui::MessageBox(questions, paste.refusal, "Warning: Pass frequencies", ui::mbOk, ui::iconExclamation);
    return paste.pasted;
}

std::string UnplacedPassesText(const std::vector<std::string> &unplaced)
{
    std::string text = std::to_string(unplaced.size())
        + (unplaced.size() == 1 ? " line has" : " lines have")
        + " no place in a bank (50 positions each); they stay below the last position and are not sent:";
    for (std::size_t i = 0; i < unplaced.size() && i < unplacedShown; ++i)
        text += "\n" + unplaced[i];
    if (unplaced.size() > unplacedShown)
        text += "\n...";
    return text;
}

void RealignBanksTelling(LineStore &lines, ViewState &state, ui::Questions *questions)
{
    const std::vector<std::string> unplaced = RealignBanks(lines, state);
    if (!unplaced.empty())
        ui::MessageBox(questions, UnplacedPassesText(unplaced), "Warning: Pass frequencies", ui::mbOk,
                       ui::iconExclamation);
}

void LoadPassText(std::string_view data, LineStore &lines, ViewState &state, const LineFormat &format,
                  ui::Questions *questions, int focus)
{
    state.DirtyFlag = 0;
    state.RenumberAfterLoad = 0;
    lines.clear();
    ModelCheck check(format.model, questions);
    for (const std::string &line : SplitFileLines(data, state.LineCount)) {
        if (check.check(line.empty() ? '\0' : line[0]))
            state.RenumberAfterLoad = 1;
        lines.append(line);
    }
    lines.clearSelection();
    if (lines.count() > 0)
        lines.select(focus >= 0 && focus < lines.count() ? focus : 0);
    if (state.RenumberAfterLoad) {
        RealignBanksTelling(lines, state, questions);
        // What was read is what the file holds: nothing to save yet.
        state.DirtyFlag = 0;
    }
}

std::string PassFileText(const LineStore &lines)
{
    std::string out;
    for (int i = 0; i < lines.count(); ++i) {
        out += SingleFileLine(lines.text(i));
        out += '\n';
    }
    return out;
}

void PadToLineCount(LineStore &lines, const ViewState &state)
{
    // count() is the position of the line about to be added, so the new identifiers continue the
    // list.
    while (lines.count() < state.LineCount)
        lines.append(EmptyLine(state.kind, state.model, lines.count()));
}
