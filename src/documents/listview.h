// The window of one channel document: its lines (shown by a TODListBox), the view
// state, the document's file, and the commands the frame routes to the active view. The kinds
// (memory, search, auto-mode, pass) fill in loading, saving, transfers and editing.
#pragma once

#include "commandtable.h"
#include "documentlines.h"
#include "edithistory.h"
#include "interaction.h"
#include "transferframe.h"
#include "viewstate.h"

#include <QString>
#include <QWidget>

#include <string>

class ProgressWindows;
class Receiver;
class TODListBox;

class ListView : public QWidget, public CommandTarget
{
    Q_OBJECT
public:
    ListView(DocKind kind, Receiver &rx, QWidget *parent = nullptr);
    ~ListView() override;

    DocKind kind() const { return m_state.kind; }
    // The document's lines, which the editing and transfer logic works on.
    DocumentLines &lines() { return m_lines; }
    const DocumentLines &lines() const { return m_lines; }
    // The widget showing them: scrolling, batch updates, annotation, font.
    TODListBox &list() { return *m_list; }
    const TODListBox &list() const { return *m_list; }
    ViewState &state() { return m_state; }
    Receiver &rx() { return m_rx; }
    const Receiver &rx() const { return m_rx; }
    CommandTable &commandTable() override { return m_commands; }
    // The view's message boxes: the questions of the logic it calls are asked through them.
    ui::Questions *questions() { return &m_questions; }

    // The document's file; empty for a new document.
    const QString &filePath() const { return m_path; }
    void setFilePath(const QString &path) { m_path = path; }
    // File name for the title; for a new document its untitled name ("Untitled").
    QString documentTitle() const;
    void setUntitledName(const QString &name) { m_untitled = name; }
    // "Memory file: " + the document title.
    QString windowTitleText() const;

    // Fills a new document (every line empty) or loads its file. False when the file
    // cannot be read; `error` then says why.
    bool create(const QString &path, QString *error);
    // The last load was stopped by the user (Cancel while a slow file was read).
    bool loadCancelled() const { return m_loadCancelled; }
    // The bytes Save writes: one file line per list line, each ended by "\n".
    virtual std::string fileText() const = 0;

    bool isDirty() const { return m_state.DirtyFlag == 1; }
    // False while a transfer of this view runs.
    bool canClose() const { return m_state.ViewIdle != 0; }
    // After this view wrote its file: unchanged, and its own reload notice is ignored.
    void markSaved();
    // Discards changes: reloads the file (or empties the list when clearing or new).
    void revert(bool clear);
    // Another window wrote this document's file: load it again and keep the focus
    // position, unless this view wrote it itself.
    void fileWrittenElsewhere();
    // Agreed to close without saving.
    void discardChanges() { setDirtyFlag(0); }

    // Edit, Undo and Edit, Redo: each command that changed the lines is one step.
    // Refused while LinkBusy is set.
    bool undo();
    bool redo();
    const EditHistory &history() const { return m_history; }
    // An edit made from outside the view's own commands (a sort, a stored hit, an
    // import): one Undo step like theirs, and the document modified when a line changed.
    // True when it changed one.
    bool editFromOutside(const std::function<void()> &edit);

    // Compare with RX: reads the receiver with the kind's Get into a scratch copy and
    // selects the lines that differ, then tells which; the document stays as it is.
    // False when it did not run (link busy, or the kind has no compare).
    bool compareWithReceiver();
    // Replaces the lines with what the receiver holds, without the overwrite question
    // (for a new document). True when every item was read.
    bool readReceiver();
    // Before a Send: offered to keep the receiver's present contents as a document
    // (the handler makes and saves it; false stops the Send); after one: offered to
    // compare. Empty: neither is offered.
    using BackupHandler = std::function<bool(ListView &source)>;
    void setSendSafeguards(BackupHandler backup) { m_backup = std::move(backup); }

private:
    ui::WindowQuestions m_questions{this};

Q_SIGNALS:
    void modifiedChanged(bool modified);

protected:
    // Loads the file's bytes into the list (kind's file form).
    virtual void load(const std::string &bytes) = 0;
    // After loading a file (renumbering foreign data and the like).
    virtual void afterLoad() {}
    virtual void doubleClicked(int index) { Q_UNUSED(index); }
    // Paste's insertion of the clipboard text; true when it changed the lines.
    virtual bool insertPasted(std::string_view text);
    // After Paste, or Delete (also the one of Cut), changed the lines.
    enum class Edit { Paste, Delete };
    virtual void linesEdited(Edit edit) { Q_UNUSED(edit); }
    // Before Send to RX, before the backup is offered: false refuses the Send (the kind
    // has said why).
    virtual bool sendAllowed() { return true; }
    // Revert to an empty list: whether that leaves the view modified.
    virtual bool clearingCountsAsChange() const { return false; }

    // Editing commands; the four kinds all carry Cut, Copy, Paste and Delete, each
    // kind adds the rest. Each leaves LinkBusy's work alone.
    void cut();
    void copy();
    void paste();
    void deleteLines();
    void clearLines();
    void renumber();

    // Get from RX (500) and Send to RX (501) of the kind, with the abort and notice
    // windows on this view.
    using Transfer = bool (*)(LineStore &, ViewState &, Receiver &, ui::Questions *, ProgressWindows *);
    void addTransfers(Transfer get, Transfer send);
    // Send Changes to RX (503) of a kind; the Verify offer follows it as it follows Send.
    void addSendChanges(Transfer sendChanges);
    // Compare with RX (502) of a kind, reading with its Get loop.
    void addCompare(TransferLoop getLoop);
    // Adds a command that acts on the view; the modified mark follows afterwards.
    void addCommand(int id, std::function<void()> handler, std::function<bool()> enabler = {});
    void addDisabled(int id);
    bool linkFree() const;
    // A transfer chosen inside a short conversation's wait (a direct control, a network
    // request) runs once that one is over: true when `command` was put off so.
    bool putOffBehindConversation(const std::function<void()> &command);
    void setDirtyFlag(int16_t flag);
    // Emits modifiedChanged when DirtyFlag crossed "modified" since the last call.
    void syncModified();

private:
    // What load() of each kind gets of the file: at most maxLines lines (the rest is
    // not read, *cut says so), each cut at FileLineMax.
    std::string readFile(int maxLines, QString *error, bool *ok, bool *cut);
    bool loadFile(QString *error);
    // Runs an action that may edit the lines and keeps the step for Undo; true when a
    // line changed.
    bool recordingEdit(const std::function<void()> &action);
    bool stepHistory(bool back);
    bool offerBackup();
    void offerVerify();

    DocumentLines m_lines;
    TODListBox *m_list = nullptr;
    QString m_untitled = QStringLiteral("Untitled");
    ViewState m_state;
    Receiver &m_rx;
    CommandTable m_commands;
    QString m_path;
    bool m_lastModified = false;
    EditHistory m_history;
    TransferLoop m_getLoop;
    BackupHandler m_backup;
    bool m_loadCancelled = false;
};
