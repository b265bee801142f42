#include "listcommands.h"

#include "latin1text.h"
#include "channelsort.h"
#include "commandtable.h"
#include "documentmanager.h"
#include "ids.h"
#include "inputdialog.h"
#include "interaction.h"
#include "listview.h"
#include "mdichild.h"
#include "listbox.h"
#include "receiver.h"

namespace {

constexpr int FindBufferSize = 41;  // 40 characters
// Bounds the length of the message box; pairs beyond it are still selected in the list.
constexpr std::size_t ListedPairsMax = 20;

} // namespace

ListCommands::ListCommands(DocumentManager &docs)
    : QObject(&docs)
    , m_docs(docs)
{
}

void ListCommands::addTo(CommandTable &table)
{
    using namespace ids::cmd;
    // These conditions are handed over with the commands, but the handlers test the view again
    // themselves.
    const auto hasView = [this] { return m_docs.activeView() != nullptr; };
    table.add(Find, [this] { find(); }, hasView);
    table.add(FindNext, [this] { findNext(); }, hasView);
    table.add(SortByFrequency, [this] { sortByFrequency(); }, [this] { return memoryIdle(); });
    table.add(SortByComment, [this] { sortByComment(); }, [this] { return memoryIdle(); });
    table.add(Duplicates, [this] { duplicates(); }, [this] { return memoryIdle(); });
}

bool ListCommands::memoryIdle() const
{
    ListView *view = m_docs.activeView();
    return view && view->kind() == dkMemory && view->canClose() && !view->rx().LinkBusy();
}

void ListCommands::find()
{
    ListView *view = m_docs.activeView();
    if (!view)
        return;
    std::string text = m_text;
    TInputDialog dialog(m_docs.windowOf(view), "Find", "Frequency (145.5), range (144-146), identifier or text:",
                        text, FindBufferSize);
    if (ui::RunModal(dialog) != ui::idOk)
        return;
    const std::optional<FindQuery> query = ParseFindQuery(text);
    if (!query)
        return;
    m_text = text;
    m_query = query;
    findNext();
}

void ListCommands::findNext()
{
    ListView *view = m_docs.activeView();
    if (!view)
        return;
    if (!m_query) {
        find();
        return;
    }
    DocumentLines &lines = view->lines();
    const FindResult found = FindNextLine(lines.lines(), lines.focus(), *m_query);
    if (found.index < 0) {
        Q_EMIT note(QStringLiteral("Not found: %1").arg(Latin1Text(m_query->text)));
        return;
    }
    lines.clearSelection();
    lines.select(found.index);
    view->list().ensureVisible(found.index);
    view->list().viewport()->update();
    Q_EMIT note(found.wrapped ? QStringLiteral("Search went on from the top: %1").arg(Latin1Text(m_query->text))
                              : QString());
}

void ListCommands::sortByFrequency()
{
    sort(false);
}

void ListCommands::sortByComment()
{
    sort(true);
}

void ListCommands::sort(bool byComment)
{
    if (!memoryIdle())
        return;
    ListView *view = m_docs.activeView();
    DocumentLines &lines = view->lines();
    std::vector<int> positions = lines.selected();
    const bool all = positions.size() < 2;
    if (all) {
        positions.clear();
        for (int i = 0; i < lines.count(); ++i)
            positions.push_back(i);
    }
    std::vector<StoredLine> before;
    before.reserve(std::size_t(lines.count()));
    for (int i = 0; i < lines.count(); ++i)
        before.push_back(LineAt(lines, i));
    const std::vector<StoredLine> after =
        SortedChannels(before, positions, byComment ? ChannelSortKey::Comment : ChannelSortKey::Frequency, FormatOf(view->rx()));
    const std::vector<int> selected = lines.selected();
    const int focus = lines.focus();
    int moved = 0;
    m_docs.editView(view, [&] {
        view->list().setBatchUpdate(true);
        for (std::size_t i = 0; i < after.size(); ++i) {
            if (after[i].text != before[i].text || after[i].record != before[i].record) {
                SetLine(lines, int(i), after[i]);
                ++moved;
            }
        }
        // The same lines stay selected, so a second sort of a bank needs no new selection.
        for (int i : selected)
            lines.setSelected(i, true);
        lines.setFocus(focus);
        view->list().setBatchUpdate(false);
    });
    Q_EMIT note(moved > 0 ? QStringLiteral("%1 channels moved").arg(moved) : QStringLiteral("The channels were in order"));
}

void ListCommands::duplicates()
{
    if (!memoryIdle())
        return;
    ListView *view = m_docs.activeView();
    DocumentLines &lines = view->lines();
    const LineFormat format = FormatOf(view->rx());
    const std::vector<std::pair<int, int>> pairs = DuplicateChannels(lines.lines(), format);
    if (pairs.empty()) {
        ui::MessageBox(m_docs.windowOf(view), "No two channels have the same frequency and mode.", "Duplicates",
                       ui::mbOk, ui::iconInformation);
        return;
    }
    lines.clearSelection();
    std::string text = std::to_string(pairs.size()) + (pairs.size() == 1 ? " channel repeats" : " channels repeat")
        + " the frequency and mode of another:\n";
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        lines.setSelected(pairs[i].first, true);
        lines.setSelected(pairs[i].second, true);
        if (i < ListedPairsMax) {
            const std::string line = lines.text(pairs[i].second);
            text += "\n" + ChannelId(format.model, pairs[i].second) + " = " + ChannelId(format.model, pairs[i].first)
                + "  " + line.substr(std::min<std::size_t>(line.size(), 4), 21);
        }
    }
    if (pairs.size() > ListedPairsMax)
        text += "\n... and " + std::to_string(pairs.size() - ListedPairsMax) + " more (selected)";
    lines.setFocus(pairs.front().second);
    view->list().ensureVisible(pairs.front().second);
    view->list().viewport()->update();
    ui::MessageBox(m_docs.windowOf(view), text, "Duplicates", ui::mbOk, ui::iconInformation);
}
