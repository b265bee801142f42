#include "memoryfile.h"

#include "documentfile.h"
#include "editing.h"
#include "gapfill.h"
#include "memorychannel.h"
#include "questions.h"
#include "modelcheck.h"

namespace {

// A line that carries a channel, filled or empty: "MX" and an identifier with the
// fields read from it, or a TASKET line numbered in its first three characters.
bool isChannelLine(std::string_view line, bool tasket, const LineFormat &format)
{
    if (tasket)
        return AllDigits(Columns(line, 0, 3)) && line.size() >= 3;
    if (line.size() < 5 || line.substr(0, 2) != "MX")
        return false;
    return line.size() <= 15 || !IsKeptMemoryLine(ChannelLineFromFile(line, format));
}

std::string_view FileNameOf(std::string_view path)
{
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

} // namespace

std::string NotChannelsText(int notChannels, int lines, std::string_view fileName)
{
    const std::string file = fileName.empty() ? std::string("the file") : std::string(fileName);
    return std::to_string(notChannels) + " of " + std::to_string(lines) + (lines == 1 ? " line of " : " lines of ")
        + file + (notChannels == 1 ? " is not a channel" : " are not channels") + "; "
        + (notChannels == 1 ? "it is" : "they are") + " not sent to the receiver.";
}

void LoadMemoryText(std::string_view data, LineStore &lines, ViewState &state, const LineFormat &format,
                    ui::Questions *questions, int focus, std::string_view fileName)
{
    state.DirtyFlag = 0;
    state.RenumberAfterLoad = 0;
    lines.clear();
    const ReceiverModel model = format.model;
    GapFill gaps(lines, state.LineCount, [model](int i) { return ChannelId(model, i) + ' '; });
    // The one warning is shown once the file is read, with the count of its lines
    // that are not channels.
    std::string warning;
    bool tasket = false;
    int read = 0;
    int notChannels = 0;
    // One line more than a full document: a skipped TASKET header does not count.
    for (const std::string &line : SplitFileLines(data, state.LineCount + 1)) {
        if (read >= state.LineCount)
            break;
        if (warning.empty()) {
            if (line.find("TASKET memory data") != std::string::npos) {
                warning = "Wrong data format!  Attempting to read TASKET format data.";
                tasket = true;
                state.RenumberAfterLoad = 1;
                continue;
            }
            if (!FitsModel(model, line.size() > 2 ? line[2] : '\0')) {
                warning = ModelWarningText(model);
                state.RenumberAfterLoad = 1;
            }
        }
        ++read;
        if (!isChannelLine(line, tasket, format))
            ++notChannels;
        if (tasket) {
            gaps.before(TasketPosition(line));
            gaps.append(ChannelLineFromTasket(line, format));
        } else {
            gaps.before(ChannelPosition(model, Columns(line, 2, 3)));
            gaps.append(StoredChannelFromFile(line, format));
        }
    }
    gaps.finish();
    lines.clearSelection();
    lines.select(focus >= 0 && focus < lines.count() ? focus : 0);
    if (notChannels > 0)
        warning += (warning.empty() ? "" : "\n") + NotChannelsText(notChannels, read, fileName);
    if (!warning.empty())
        ui::MessageBox(questions, warning, OpeningWarningCaption, ui::mbOk, ui::iconStop);
    if (state.RenumberAfterLoad)
        RenumberAll(lines, state);
    // What was read is what the file holds: nothing to save yet.
    state.DirtyFlag = 0;
}

bool LoadMemoryFile(const std::string &path, LineStore &lines, ViewState &state, const LineFormat &format,
                    ui::Questions *questions, ProgressWindows *windows, int focus, std::string *error)
{
    if (windows)
        windows->showNotice("Opening memory bank file...");
    std::string data;
    const bool ok = ReadDocumentFile(path, data, error);
    if (ok)
        LoadMemoryText(data, lines, state, format, questions, focus, FileNameOf(path));
    if (windows)
        windows->closeNotice();
    return ok;
}

std::string MemoryFileText(const LineStore &lines, const LineFormat &format)
{
    std::string out;
    for (int i = 0; i < lines.count(); ++i) {
        out += MemoryFileLineAt(lines, i, format);
        out += '\n';
    }
    return out;
}

bool SaveMemoryFile(const std::string &path, const LineStore &lines, ViewState &state, const LineFormat &format,
                    std::string *error)
{
    // A failed write leaves DirtyFlag alone, so a modified view still counts as modified.
    if (!WriteDocumentFile(path, MemoryFileText(lines, format), error))
        return false;
    state.DirtyFlag = 2;
    return true;
}
