#include "searchfile.h"

#include "documentfile.h"
#include "editing.h"
#include "gapfill.h"
#include "modelcheck.h"
#include "searchbank.h"

void LoadSearchText(std::string_view data, LineStore &lines, ViewState &state, const LineFormat &format,
                    ui::Questions *questions, int focus)
{
    state.DirtyFlag = 0;
    state.RenumberAfterLoad = 0;
    lines.clear();
    const ReceiverModel model = format.model;
    GapFill gaps(lines, state.LineCount, [model](int i) { return EmptyLine(dkSearch, model, i); });
    ModelCheck check(model, questions);
    for (const std::string &line : SplitFileLines(data, state.LineCount)) {
        const char bank = line.size() > 2 ? line[2] : '\0';
        if (check.check(bank))
            state.RenumberAfterLoad = 1;
        gaps.before(BankPosition(model, bank));
        gaps.append(StoredBankFromFile(line, format));
    }
    gaps.finish();
    lines.clearSelection();
    lines.select(focus >= 0 && focus < lines.count() ? focus : 0);
    if (state.RenumberAfterLoad)
        RenumberAll(lines, state);
    // What was read is what the file holds: nothing to save yet.
    state.DirtyFlag = 0;
}

bool LoadSearchFile(const std::string &path, LineStore &lines, ViewState &state, const LineFormat &format,
                    ui::Questions *questions, int focus, std::string *error)
{
    std::string data;
    if (!ReadDocumentFile(path, data, error))
        return false;
    LoadSearchText(data, lines, state, format, questions, focus);
    return true;
}

std::string SearchFileText(const LineStore &lines, const LineFormat &format)
{
    std::string out;
    for (int i = 0; i < lines.count(); ++i) {
        out += SearchFileLineAt(lines, i, format);
        out += '\n';
    }
    return out;
}

std::string SearchFileText(const LineStore &lines)
{
    return SearchFileText(lines, LineFormat());
}

bool SaveSearchFile(const std::string &path, const LineStore &lines, ViewState &state, const LineFormat &format,
                    std::string *error)
{
    if (!WriteDocumentFile(path, SearchFileText(lines, format), error))
        return false;
    // Reached only after a successful write; a failed one keeps the old flag, so modified lines
    // still count as dirty.
    state.DirtyFlag = 2;
    return true;
}
