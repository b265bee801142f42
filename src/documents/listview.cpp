#include "listview.h"

#include "interaction.h"

#include "documentkinds.h"
#include "documentfile.h"
#include "editing.h"
#include "ids.h"
#include "listbox.h"
#include "progressdialogs.h"
#include "receiver.h"
#include "receivercompare.h"
#include "receivercontent.h"
#include "transferframe.h"

#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QVBoxLayout>

#include <utility>

namespace {
// The clipboard's records beside the copied lines' text.
constexpr const char *RecordsMimeType = "application/x-quorlin-records";
} // namespace

ListView::ListView(DocKind kind, Receiver &rx, QWidget *parent)
    : QWidget(parent)
    , m_state(kind, rx.model)
    , m_rx(rx)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_lines.setParser(KindParser(kind, rx));
    m_list = new TODListBox(this);
    m_list->setLines(&m_lines);
    layout->addWidget(m_list);
    setFocusProxy(m_list);
    connect(m_list, &TODListBox::lineActivated, this, [this](int index) {
        recordingEdit([this, index] { doubleClicked(index); });
        syncModified();
    });

    addCommand(ids::cmd::Cut, [this] { cut(); }, [this] { return linkFree(); });
    addCommand(ids::cmd::Copy, [this] { copy(); }, [this] { return linkFree(); });
    addCommand(ids::cmd::Paste, [this] { paste(); }, [this] { return linkFree(); });
    addCommand(ids::cmd::Delete, [this] { deleteLines(); }, [this] { return linkFree(); });
    // Not through addCommand: stepping the history is no step of its own.
    const auto canUndo = [this] { return linkFree() && m_history.canUndo(); };
    m_commands.add(ids::cmd::Undo, [this] { undo(); }, canUndo);
    m_commands.add(ids::cmd::EditUndo, [this] { undo(); }, canUndo);
    m_commands.add(ids::cmd::Redo, [this] { redo(); }, [this] { return linkFree() && m_history.canRedo(); });
}

ListView::~ListView()
{
    // The list watches m_lines, which are destroyed before the children would be.
    delete m_list;
}

QString ListView::documentTitle() const
{
    return m_path.isEmpty() ? m_untitled : QFileInfo(m_path).fileName();
}

QString ListView::windowTitleText() const
{
    return QString::fromLatin1(KindInfo(kind()).titlePrefix) + documentTitle();
}

bool ListView::create(const QString &path, QString *error)
{
    setDirtyFlag(0);
    // The horizontal range covers a line of 70 characters from the start.
    m_lines.append(std::string(70, ' '));
    m_lines.remove(0);
    m_path = path;
    if (!path.isEmpty()) {
        if (!loadFile(error))
            return false;
    } else {
        m_list->setBatchUpdate(true);
        for (int i = 0; i < m_state.LineCount; ++i)
            m_lines.append(EmptyLine(kind(), m_state.model, i));
        m_list->setBatchUpdate(false);
    }
    m_lines.select(0);
    syncModified();
    return true;
}

std::string ListView::readFile(int maxLines, QString *error, bool *ok, bool *cut)
{
    *ok = false;
    *cut = false;
    m_loadCancelled = false;
    const QFileInfo info(m_path);
    if (info.isDir()) {
        if (error)
            *error = QStringLiteral("It is a folder, not a file.");
        return {};
    }
    DocumentText text;
    std::string reason;
    // A slow source (a pipe, a far disk) shows how far it is and can be stopped; the
    // window cannot be closed under the read.
    const int16_t idle = std::exchange(m_state.ViewIdle, int16_t(0));
    const ui::ProgressStep step = ui::StartProgress(this, "Reading " + info.fileName().toStdString() + "...",
                                                    "Kelvad QUORLIN");
    const bool read = ReadDocumentText(m_path.toStdString(), maxLines, text, &reason, step, &m_loadCancelled);
    m_state.ViewIdle = idle;
    m_commands.changed();
    if (!read) {
        if (error)
            *error = m_loadCancelled ? QStringLiteral("Reading was cancelled.") : QString::fromStdString(reason);
        return {};
    }
    *ok = true;
    *cut = text.moreLines;
    return std::move(text.text);
}

bool ListView::loadFile(QString *error)
{
    bool ok = false;
    bool cut = false;
    // A memory file may start with a TASKET header line beyond its channels.
    const int maxLines = m_state.LineCount + (kind() == dkMemory ? 1 : 0);
    const std::string bytes = readFile(maxLines, error, &ok, &cut);
    if (!ok)
        return false;
    m_state.DirtyFlag = 0;
    m_state.RenumberAfterLoad = 0;
    m_history.clear();
    m_list->setBatchUpdate(true);
    m_lines.clear();
    load(bytes);
    m_list->setBatchUpdate(false);
    afterLoad();
    if (cut) {
        // Said, so that nobody saves the shortened file over the long one unawares.
        ui::MessageBox(this, "The file " + m_path.toStdString() + " holds more lines than this document can: only the first "
                           + std::to_string(maxLines) + " were read.",
                       "Kelvad QUORLIN", ui::mbOk, ui::iconExclamation);
    }
    return true;
}

void ListView::markSaved()
{
    m_history.fileWritten();
    setDirtyFlag(2);
}

bool ListView::undo()
{
    return stepHistory(true);
}

bool ListView::redo()
{
    return stepHistory(false);
}

bool ListView::stepHistory(bool back)
{
    if (!linkFree() || m_state.ViewIdle == 0)
        return false;
    m_list->setBatchUpdate(true);
    const bool stepped = back ? m_history.undo(m_lines, m_state) : m_history.redo(m_lines, m_state);
    m_list->setBatchUpdate(false);
    syncModified();
    return stepped;
}

bool ListView::editFromOutside(const std::function<void()> &edit)
{
    const bool changed = recordingEdit(edit);
    if (changed)
        setDirtyFlag(1);
    return changed;
}

bool ListView::recordingEdit(const std::function<void()> &action)
{
    DocumentSnapshot before = TakeSnapshot(m_lines, m_state);
    action();
    if (SameLines(before, m_lines))
        return false;
    m_history.recorded(std::move(before));
    return true;
}

void ListView::revert(bool clear)
{
    bool cleared = true;
    if (!m_path.isEmpty() && !clear) {
        QString error;
        cleared = !loadFile(&error);
        // The user stopped the reload: the lines stay as they were.
        if (cleared && m_loadCancelled)
            return;
    }
    if (cleared) {
        m_lines.clear();
        m_history.clear();
    }
    setDirtyFlag(cleared && clearingCountsAsChange() ? 1 : 0);
    if (!cleared)
        m_lines.select(0);
}

void ListView::fileWrittenElsewhere()
{
    if (m_state.DirtyFlag == 2) {
        // Our own write: nothing to load; from now on a write by another window counts.
        setDirtyFlag(0);
        return;
    }
    // A transfer of this view is working on the lines: they are not pulled from under it.
    if (m_state.ViewIdle == 0)
        return;
    // Edits made here would be lost without a word: the user decides.
    if (m_state.DirtyFlag == 1) {
        const std::string text = "The file " + filePath().toStdString()
            + " was written by another window.\nLoad it again and lose the changes made here?";
        if (ui::MessageBox(this, text, "Kelvad QUORLIN", ui::mbYesNo, ui::iconQuestion) != ui::idYes)
            return;
    }
    const int focus = m_lines.focus();
    QString error;
    if (loadFile(&error)) {
        m_lines.select(std::max(0, std::min(focus, m_lines.count() - 1)));
        syncModified();
    }
}

void ListView::addCommand(int id, std::function<void()> handler, std::function<bool()> enabler)
{
    m_commands.add(
        id,
        [this, handler = std::move(handler)] {
            recordingEdit(handler);
            syncModified();
        },
        std::move(enabler));
}

void ListView::addTransfers(Transfer get, Transfer send)
{
    const auto run = [this](Transfer transfer) {
        ProgressDialogs windows(this, m_rx);
        return transfer(m_lines, m_state, m_rx, questions(), &windows);
    };
    addCommand(
        ids::cmd::GetFromRx,
        [this, run, get] {
            if (!putOffBehindConversation([this] { commandTable().execute(ids::cmd::GetFromRx); }))
                run(get);
        },
        [this] { return linkFree(); });
    addCommand(
        ids::cmd::SendToRx,
        [this, run, send] {
            if (putOffBehindConversation([this] { commandTable().execute(ids::cmd::SendToRx); }))
                return;
            if (!linkFree() || !sendAllowed() || !offerBackup())
                return;
            if (run(send))
                offerVerify();
        },
        [this] { return linkFree(); });
}

void ListView::addSendChanges(Transfer sendChanges)
{
    addCommand(
        ids::cmd::SendChangesToRx,
        [this, sendChanges] {
            if (putOffBehindConversation([this] { commandTable().execute(ids::cmd::SendChangesToRx); }))
                return;
            bool ran = false;
            {
                ProgressDialogs windows(this, m_rx);
                ran = sendChanges(m_lines, m_state, m_rx, questions(), &windows);
            }
            if (ran)
                offerVerify();
        },
        [this] { return linkFree(); });
}

void ListView::addCompare(TransferLoop getLoop)
{
    m_getLoop = std::move(getLoop);
    addCommand(
        ids::cmd::CompareWithRx,
        [this] {
            if (!putOffBehindConversation([this] { commandTable().execute(ids::cmd::CompareWithRx); }))
                compareWithReceiver();
        },
        [this] { return linkFree(); });
}

namespace {
const char *const compareCaption = "Compare with RX";
}

bool ListView::compareWithReceiver()
{
    if (!m_getLoop || !linkFree() || m_state.ViewIdle == 0)
        return false;
    DocumentLines receiver;
    ReceiverReading reading;
    {
        ProgressDialogs windows(this, m_rx);
        ReceiverContent::ReadName name(m_rx, "read by the Compare");
        reading = ReadFromReceiver(receiver, m_state, m_rx, questions(), &windows, m_getLoop, compareCaption);
    }
    if (!reading.ran)
        return false;
    const std::vector<int> differing = DifferingLines(m_lines, receiver);
    m_lines.clearSelection();
    // Last to first, so that the focus ends on the first differing line.
    for (auto it = differing.rbegin(); it != differing.rend(); ++it)
        m_lines.setSelected(*it, true);
    ui::MessageBox(this, ComparisonReport(m_lines, receiver, m_state, reading.complete), compareCaption, ui::mbOk,
                   differing.empty() && reading.complete ? ui::iconInformation : ui::iconExclamation);
    return true;
}

bool ListView::readReceiver()
{
    if (!m_getLoop || !linkFree() || m_state.ViewIdle == 0)
        return false;
    DocumentLines receiver;
    ReceiverReading reading;
    {
        ProgressDialogs windows(this, m_rx);
        ReceiverContent::ReadName name(m_rx, "read by the backup before Send");
        reading = ReadFromReceiver(receiver, m_state, m_rx, questions(), &windows, m_getLoop,
                                   TransferCaption(TransferDirection::Get));
    }
    if (!reading.ran)
        return false;
    recordingEdit([this, &receiver] {
        m_list->setBatchUpdate(true);
        m_lines.clear();
        for (int i = 0; i < receiver.count(); ++i)
            InsertLine(m_lines, m_lines.count(), LineAt(receiver, i));
        m_list->setBatchUpdate(false);
        m_lines.select(0);
    });
    setDirtyFlag(1);
    return reading.complete;
}

bool ListView::offerBackup()
{
    if (!m_backup || !m_getLoop || !linkFree())
        return true;
    const char *const what = kind() == dkSearch ? "search banks" : "memory";
    const std::string text = std::string("Save the receiver's current ") + what
        + " as a document before sending?\nYes reads it into a new document and saves it first; No sends without.";
    const int answer = ui::MessageBox(this, text, TransferCaption(TransferDirection::Send), ui::mbYesNoCancel,
                                      ui::iconQuestion);
    if (answer == ui::idNo)
        return true;
    if (answer != ui::idYes)
        return false;
    return m_backup(*this);
}

void ListView::offerVerify()
{
    // A Send the line stopped has said so; a comparison over that line would only fail.
    if (!m_backup || !m_getLoop || LineFailed(m_rx))
        return;
    if (ui::MessageBox(this, "Verify: compare the document with the receiver now?",
                       TransferCaption(TransferDirection::Send), ui::mbYesNo, ui::iconQuestion) == ui::idYes)
        compareWithReceiver();
}

void ListView::addDisabled(int id)
{
    m_commands.add(id, [] {}, [] { return false; });
}

bool ListView::putOffBehindConversation(const std::function<void()> &command)
{
    if (!m_rx.session.occupied() || m_rx.LinkBusy())
        return false;
    m_rx.session.whenFree(this, command);
    return true;
}

bool ListView::linkFree() const
{
    return !m_rx.LinkBusy();
}

void ListView::setDirtyFlag(int16_t flag)
{
    m_state.DirtyFlag = flag;
    syncModified();
}

void ListView::syncModified()
{
    // Every command and edit ends here: Undo, Redo and the kinds' checks may have
    // changed with the lines even when the modified mark did not.
    m_commands.changed();
    const bool modified = isDirty();
    if (modified != m_lastModified) {
        m_lastModified = modified;
        Q_EMIT modifiedChanged(modified);
    }
}

void ListView::cut()
{
    // Copy, then Delete, so that a kind's work after a delete follows a cut as well.
    if (!linkFree())
        return;
    copy();
    deleteLines();
}

void ListView::copy()
{
    const std::optional<std::string> text = CopyLines(m_lines, m_rx);
    if (!text)
        return;
    auto *data = new QMimeData;
    data->setText(QString::fromLatin1(text->data(), qsizetype(text->size())));
    data->setData(QString::fromLatin1(RecordsMimeType), QByteArray::fromStdString(CopiedRecords(m_lines, m_rx)));
    QGuiApplication::clipboard()->setMimeData(data);
}

void ListView::paste()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasText())
        return;
    // Characters outside Latin-1 arrive as "?": lines are bytes.
    const QByteArray text = data->text().toLatin1();
    const std::string_view pasted(text.constData(), std::size_t(text.size()));
    const QByteArray records = data->data(QString::fromLatin1(RecordsMimeType));
    // Lines copied in this program bring their records into memory and search views.
    const bool withRecords = !records.isEmpty() && (kind() == dkMemory || kind() == dkSearch);
    if (withRecords ? PasteText(m_lines, m_state, m_rx, pasted, std::string_view(records.constData(), std::size_t(records.size())))
                    : insertPasted(pasted))
        linesEdited(Edit::Paste);
}

bool ListView::insertPasted(std::string_view text)
{
    return PasteText(m_lines, m_state, m_rx, text);
}

void ListView::deleteLines()
{
    if (DeleteLines(m_lines, m_state, m_rx))
        linesEdited(Edit::Delete);
}

void ListView::clearLines()
{
    ClearLines(m_lines, m_state, m_rx);
}

void ListView::renumber()
{
    RenumberLines(m_lines, m_state, m_rx);
}
