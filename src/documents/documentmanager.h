// The document manager: File New, Open, Save, Save As, Close and Close All for the
// four document kinds, one list view per document in a tarvexMDIChild on the MDI
// client, and the question whether modified documents may be discarded.
//
// The shell creates one at start, on its client, and puts commandTable() into the
// routing chain after the active view:
//
//   DocumentManager docs(client, rx);
//   frame.setDocumentCommands(&docs.commandTable());
//   // and, when the frame is asked to close: docs.canClose()
//   docs.registerDropKinds([&](std::string pattern, DocumentManager::Opener open) {
//       dropRegistry.add(std::move(pattern), std::move(open));
//   });
//
// It carries 24331 New, 24332 Open, 24333 Save, 24334 Save As, 24339 Close and
// 24365 Close All (so Close All asks about modified documents and stops at Cancel),
// the CHIRP CSV import and export of memory documents (chirpcommands.h), and the list
// commands of every view: Find, Find Next, the sorts and Duplicates (listcommands.h).
#pragma once

#include "columns.h"
#include "commandtable.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QMdiArea;
class QMdiSubWindow;
class ListCommands;
class Receiver;
class ListView;
class tarvexMDIChild;

// The name of a new document: "Untitled", or "Untitled 2", "Untitled 3"... when the
// titles of the open documents already hold it, so that questions name one of them.
QString UntitledName(const std::vector<QString> &openTitles);

class DocumentManager final : public QObject, public CommandTarget
{
    Q_OBJECT
public:
    DocumentManager(QMdiArea *client, Receiver &rx, QObject *parent = nullptr);
    ~DocumentManager() override;

    CommandTable &commandTable() override { return m_commands; }

    // File New: asks which kind (KindChooser) and opens an empty document of it.
    ListView *newDocument();
    ListView *newDocument(DocKind kind);
    // File Open: the file dialog with the four filters and "All files".
    ListView *openDocument();
    // Opens a file (dropped, or chosen). The kind comes from the extension, else
    // `kind`, else the user is asked. An open file's window is raised instead.
    // A file that cannot be read gives a message box naming it and the reason.
    ListView *openFile(const QString &path, std::optional<DocKind> kind = std::nullopt);

    bool save(ListView *view);
    bool saveAs(ListView *view);
    bool saveTo(ListView *view, const QString &path);
    // Asks about unsaved changes first; false when the window stays open.
    bool close(ListView *view);
    bool closeAll();
    // At program exit: every modified document is offered for saving; false on Cancel
    // or while a transfer runs. Views agreed to be discarded are not asked again.
    bool canClose();

    // Changes a view's lines from outside the view (a hit stored from the log, a sort):
    // one Undo step, and the document counts as modified and its title shows it.
    // True when a line changed.
    bool editView(ListView *view, const std::function<void()> &edit);

    ListView *activeView() const;
    std::vector<ListView *> views() const;
    ListView *findView(const QString &path) const;
    tarvexMDIChild *windowOf(const ListView *view) const;
    ListCommands &listCommands() { return *m_listCommands; }

    // Select Scan (401) of the memory views, now and later: the view and its selected
    // positions. Empty: the views do not carry 401.
    using SelectScanHandler = std::function<void(ListView &view, const std::vector<int> &positions)>;
    void setSelectScanHandler(SelectScanHandler handler);

    // Memory and search views offer, before a Send, to read the receiver into a new
    // document of the same kind and save it through Save As, and after it, to compare.
    void setSendSafeguards(bool on);

    // File name patterns of the four kinds, for files dropped on the frame.
    static std::vector<QString> patterns();
    // Hands each kind's pattern ("*.mem") with an opener of this manager to `add`.
    using Opener = std::function<void(const std::string &path)>;
    void registerDropKinds(const std::function<void(std::string pattern, Opener open)> &add);

Q_SIGNALS:
    // A view was opened or closed, or its modified state changed (command enabling).
    void documentsChanged();
    // A line for the status bar (Find wrapped or found nothing, a sort moved channels).
    void note(const QString &text);

private:
    ListView *makeView(DocKind kind);
    ListView *place(ListView *view, const QString &path);
    enum class Answer { Close, Keep, Discard };
    Answer askSave(ListView *view);
    bool queryClose(ListView *view);
    void updateTitle(ListView *view);
    void notifyWritten(const QString &path);

    void applySelectScan(ListView *view);
    void applySafeguards(ListView *view);
    bool backUp(ListView &source);

    QMdiArea *m_client;
    Receiver &m_rx;
    CommandTable m_commands;
    SelectScanHandler m_selectScan;
    ListCommands *m_listCommands;
    bool m_safeguards = false;
};
