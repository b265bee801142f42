// Find (Ctrl+F), Find Next (F3), Sort by Frequency, Sort by Comment and Duplicates:
// commands of the document manager's table that act on the active view's lines and
// focus line, whatever its kind (sorting and duplicates: memory documents only).
// The logic is widget-free (listfind.h, channelsort.h); this is the glue.
#pragma once

#include "listfind.h"

#include <QObject>
#include <QString>

#include <optional>
#include <string>

class CommandTable;
class DocumentManager;
class ListView;

class ListCommands final : public QObject
{
    Q_OBJECT
public:
    explicit ListCommands(DocumentManager &docs);

    void addTo(CommandTable &table);

    // Asks what to look for, then finds it after the focus line.
    void find();
    // The last search again after the focus line; without one, as Find.
    void findNext();
    // Sorts the selected channels, or all when fewer than two lines are selected.
    void sortByFrequency();
    void sortByComment();
    // Selects the channels programmed twice and lists the pairs.
    void duplicates();

    // The text the next Find offers; tests set the answer through the input dialog.
    const std::string &lastFind() const { return m_text; }

Q_SIGNALS:
    // A line for the status bar: the search wrapped, found nothing, or sorted.
    void note(const QString &text);

private:
    void sort(bool byComment);
    bool memoryIdle() const;

    DocumentManager &m_docs;
    std::string m_text;
    std::optional<FindQuery> m_query;
};
