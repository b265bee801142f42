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
constexpr std::size_t ListedPairsMax = 20;

std::vector<std::string> linesOf(const TODListBox &list)
{
    std::vector<std::string> lines;
    lines.reserve(std::size_t(list.count()));
    for (int i = 0; i < list.count(); ++i)
        lines.push_back(list.text(i));
    return lines;
}

} // namespace

ListCommands::ListCommands(DocumentManager &docs)
    : QObject(&docs)
    , m_docs(docs)
{
}

void ListCommands::addTo(CommandTable &table)
{
    using namespace ids::cmd;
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
    TODListBox &list = view->list();
    const FindResult found = FindNextLine(linesOf(list), list.focus(), *m_query);
    if (found.index < 0) {
        Q_EMIT note(QStringLiteral("Not found: %1").arg(Latin1Text(m_query->text)));
        return;
    }
    list.clearSelection();
    list.select(found.index);
    list.ensureVisible(found.index);
    list.viewport()->update();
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
    TODListBox &list = view->list();
    std::vector<int> positions = list.selected();
    const bool all = positions.size() < 2;
    if (all) {
        positions.clear();
        for (int i = 0; i < list.count(); ++i)
            positions.push_back(i);
    }
    std::vector<StoredLine> before;
    before.reserve(std::size_t(list.count()));
    for (int i = 0; i < list.count(); ++i)
        before.push_back(LineAt(list, i));
    const std::vector<StoredLine> after =
        SortedChannels(before, positions, byComment ? ChannelSortKey::Comment : ChannelSortKey::Frequency, FormatOf(view->rx()));
    const std::vector<int> selected = list.selected();
    const int focus = list.focus();
    int moved = 0;
    m_docs.editView(view, [&] {
        list.setBatchUpdate(true);
        for (std::size_t i = 0; i < after.size(); ++i) {
            if (after[i].text != before[i].text || after[i].record != before[i].record) {
                SetLine(list, int(i), after[i]);
                ++moved;
            }
        }
        // The same lines stay selected, so a second sort of a bank needs no new selection.
        for (int i : selected)
            list.setSelected(i, true);
        list.setFocus(focus);
        list.setBatchUpdate(false);
    });
    Q_EMIT note(moved > 0 ? QStringLiteral("%1 channels moved").arg(moved) : QStringLiteral("The channels were in order"));
}

void ListCommands::duplicates()
{
    if (!memoryIdle())
        return;
    ListView *view = m_docs.activeView();
    TODListBox &list = view->list();
    const LineFormat format = FormatOf(view->rx());
    const std::vector<std::pair<int, int>> pairs = DuplicateChannels(linesOf(list), format);
    if (pairs.empty()) {
        ui::MessageBox(m_docs.windowOf(view), "No two channels have the same frequency and mode.", "Duplicates",
                       ui::mbOk, ui::iconInformation);
        return;
    }
    list.clearSelection();
    std::string text = std::to_string(pairs.size()) + (pairs.size() == 1 ? " channel repeats" : " channels repeat")
        + " the frequency and mode of another:\n";
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        list.setSelected(pairs[i].first, true);
        list.setSelected(pairs[i].second, true);
        if (i < ListedPairsMax) {
            const std::string line = list.text(pairs[i].second);
            text += "\n" + ChannelId(format.model, pairs[i].second) + " = " + ChannelId(format.model, pairs[i].first)
                + "  " + line.substr(std::min<std::size_t>(line.size(), 4), 21);
        }
    }
    if (pairs.size() > ListedPairsMax)
        text += "\n... and " + std::to_string(pairs.size() - ListedPairsMax) + " more (selected)";
    list.setFocus(pairs.front().second);
    list.ensureVisible(pairs.front().second);
    list.viewport()->update();
    ui::MessageBox(m_docs.windowOf(view), text, "Duplicates", ui::mbOk, ui::iconInformation);
}
