// The hit log window (command 305): the log's table, sortable by any column, with
// "Save as CSV...", "Store as Channel" and "Add to Pass Frequencies". A window of its own; closing it only hides
// it, the log goes on for the rest of the run.
#pragma once

#include <QWidget>

class DocumentManager;
class HitLog;
class QSortFilterProxyModel;
class QTableView;
class Receiver;
struct HitEntry;

// Where "Store as Channel" puts a hit: the active memory document, else the first open
// one. The result says what happened, for the message the window shows.
enum class StoreResult { Stored, NoMemoryDocument, DocumentBusy, NoEmptyChannel, NothingSelected };
StoreResult StoreInMemoryDocument(DocumentManager &docs, const Receiver &rx, const HitEntry &hit);

// Where "Add to Pass Frequencies" puts a hit: the active pass document, else the first
// open one, in its bank's first empty position.
enum class PassResult { Added, NoPassDocument, DocumentBusy, NoSearchBank, BankFull, AlreadyPassed, NothingSelected };
PassResult AddToPassDocument(DocumentManager &docs, const Receiver &rx, const HitEntry &hit);

class HitLogWindow final : public QWidget
{
    Q_OBJECT
public:
    // `docs` may be null: "Store as Channel" then finds no document.
    HitLogWindow(HitLog &log, Receiver &rx, DocumentManager *docs, QWidget *owner = nullptr);

    QTableView *table() const { return m_table; }
    // The log entry of a row as the table shows it now (sorted), or null.
    const HitEntry *entryAt(int viewRow) const;

    void saveCsv();
    void storeSelected();
    void passSelected();

private:
    const HitEntry *selectedHit(const char *caption);

    HitLog &m_log;
    Receiver &m_rx;
    DocumentManager *m_docs;
    QSortFilterProxyModel *m_sorted;
    QTableView *m_table;
};
