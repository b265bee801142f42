// The MDI client, which is also the receiver controller: on set-up it starts the
// receiver (port, "MC", "AT", "AU", status) and from then on carries the direct
// controls, the receiver settings commands and the window arrangement, and runs the
// poll timer while a search or scan listens for hits. Destroying it sends "EX".
#pragma once

#include "commandtable.h"
#include "dropregistry.h"
#include "hitlogwindow.h"
#include "interaction.h"
#include "polltimer.h"

#include <QBasicTimer>
#include <QMdiArea>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class DocumentManager;
class QDialog;
class HitLog;
class Receiver;
class RecorderLink;

class tarvexMDIClient final : public QMdiArea, public CommandTarget, public PollTimer
{
    Q_OBJECT
public:
    explicit tarvexMDIClient(Receiver &rx, QWidget *parent = nullptr);
    ~tarvexMDIClient() override;

    // The window set-up: accept drops, then the receiver start-up.
    void setUp();

    CommandTable &commandTable() override { return m_commands; }
    Receiver &rx() { return m_rx; }
    // The client's message boxes: the link's own failures and the settings commands'
    // questions are asked through them.
    ui::Questions *questions() { return &m_questions; }

    // The poll timer (150 ms); each tick runs one poll step. Started and killed by the
    // search and scan dialogs.
    void startPollTimer() override;
    void killPollTimer() override;
    bool pollTimerRunning() const override { return m_poll.isActive(); }

    // The Sonvira link that the search and scan operations record through; null when
    // the program has none.
    void setRecorder(RecorderLink *recorder) { m_recorder = recorder; }
    RecorderLink *recorder() const { return m_recorder; }

    // Every hit of the searches and scans since the start, and its window (305), which
    // stores a hit into the open memory documents of `docs`.
    HitLog &hitLog() { return *m_hitLog; }
    void setDocuments(DocumentManager *docs) { m_docs = docs; }
    // Shows and raises the hit log window with the keyboard in it; over an operation's
    // dialog (`over`) it stays above that one and takes input while the dialog is modal.
    void showHitLog(QWidget *over = nullptr);
    HitLogWindow *hitLogWindow() const { return m_hitLogWindow; }

    // Files dropped on the client go to the frame unchanged.
    void setDropHandler(std::function<void(const std::vector<TFileDrop> &)> handler)
    {
        m_dropHandler = std::move(handler);
    }

    // Lines the minimised windows up along the bottom edge.
    void arrangeIcons();

protected:
    void timerEvent(QTimerEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void addCommands();
    void tune();
    void searchOperation();
    void scan();  // 400
    // Runs a search or scan dialog with the hit log window (when open) usable beside it.
    void runOperationDialog(QDialog &dialog);

    Receiver &m_rx;
    ui::WindowQuestions m_questions{this};
    CommandTable m_commands;
    QBasicTimer m_poll;
    RecorderLink *m_recorder = nullptr;
    std::unique_ptr<HitLog> m_hitLog;
    DocumentManager *m_docs = nullptr;
    QPointer<HitLogWindow> m_hitLogWindow;
    std::function<void(const std::vector<TFileDrop> &)> m_dropHandler;
};

// The local files of a drop, in the order the drop lists them.
std::vector<TFileDrop> DroppedFiles(const class QMimeData *data, QPoint point, bool inClientArea);
