/*
 * Turns a memory file into the view's lines and the lines back into a file. On loading, the text
 * is split, checked for its origin and converted line by line, with GapFill placing each line at
 * its channel position. Saving runs MemoryFileLineOf over the lines and writes the joined text.
 * RenumberAfterLoad is decided while reading but acted on only once the lines are complete.
 */
#include "memoryfile.h"

#include "documentfile.h"
#include "editing.h"
#include "gapfill.h"
#include "memorychannel.h"
#include "modelcheck.h"

void LoadMemoryText(std::string_view data, LineStore &lines, ViewState &state, const LineFormat &format,
                    QWidget *owner, int focus)
{
    state.DirtyFlag = 0;
    state.RenumberAfterLoad = 0;
    lines.clear();
    const ReceiverModel model = format.model;
    GapFill gaps(lines, state.LineCount, [model](int i) { return ChannelId(model, i) + ' '; });
    ModelCheck check(model, owner);
    bool tasket = false;
    int read = 0;
    // One line more than a full document: a skipped TASKET header does not count.
    for (const std::string &line : SplitFileLines(data, state.LineCount + 1)) {
        if (read >= state.LineCount)
            break;
        // After the first warning neither the header search nor the model check runs again, and
        // tasket keeps its value for the rest of the file.
        if (!check.warned()) {
            if (line.find("TASKET memory data") != std::string::npos) {
                check.warn("Wrong data format!  Attempting to read TASKET format data.");
                tasket = true;
                state.RenumberAfterLoad = 1;
                continue;
            }
            if (check.check(line.size() > 2 ? line[2] : '\0'))
                state.RenumberAfterLoad = 1;
        }
        ++read;
        if (tasket) {
            gaps.before(TasketPosition(line));
            gaps.append(ChannelLineFromTasket(line, format));
        } else {
            // A file with only channels 0 and 5 gets empty lines for 1 to 4, so that line index
            // and channel position agree.
            gaps.before(ChannelPosition(model, Columns(line, 2, 3)));
            gaps.append(ChannelLineFromFile(line, format));
        }
    }
    gaps.finish();
    lines.clearSelection();
    lines.select(focus >= 0 && focus < lines.count() ? focus : 0);
    if (state.RenumberAfterLoad)
        RenumberAll(lines, state);
}

bool LoadMemoryFile(const std::string &path, LineStore &lines, ViewState &state, const LineFormat &format,
                    QWidget *owner, ProgressWindows *windows, int focus, std::string *error)
{
    if (windows)
        windows->showNotice("Opening memory bank file...");
    std::string data;
    const bool ok = ReadDocumentFile(path, data, error);
    if (ok)
        LoadMemoryText(data, lines, state, format, owner, focus);
    // The notice is closed after a failed read too.
    if (windows)
        windows->closeNotice();
    return ok;
}

std::string MemoryFileText(const LineStore &lines, const LineFormat &format)
{
    std::string out;
    for (int i = 0; i < lines.count(); ++i) {
        out += MemoryFileLineOf(lines.text(i), format);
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
