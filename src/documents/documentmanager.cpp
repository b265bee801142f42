#include "documentmanager.h"

#include "autoview.h"
#include "bandplan.h"
#include "chirpcommands.h"
#include "documentkinds.h"
#include "documentfile.h"
#include "ids.h"
#include "interaction.h"
#include "kindchooser.h"
#include "listcommands.h"
#include "mdichild.h"
#include "memorychannel.h"
#include "memoryview.h"
#include "listbox.h"
#include "passview.h"
#include "receiver.h"
#include "searchview.h"

#include <algorithm>

#include <QFileDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <QScrollBar>


namespace {

QString canonical(const QString &path)
{
    const QFileInfo info(path);
    const QString real = info.canonicalFilePath();
    return real.isEmpty() ? info.absoluteFilePath() : real;
}

std::string bytes(const QString &text)
{
    return text.toLocal8Bit().toStdString();
}

QString filterList()
{
    return QString::fromLatin1(OpenFilters().c_str());
}

} // namespace

QString UntitledName(const std::vector<QString> &openTitles)
{
    const auto taken = [&openTitles](const QString &name) {
        return std::find(openTitles.begin(), openTitles.end(), name) != openTitles.end();
    };
    QString name = QStringLiteral("Untitled");
    for (int number = 2; taken(name); ++number)
        name = QStringLiteral("Untitled %1").arg(number);
    return name;
}

DocumentManager::DocumentManager(QMdiArea *client, Receiver &rx, QObject *parent)
    : QObject(parent)
    , m_client(client)
    , m_rx(rx)
    , m_listCommands(new ListCommands(*this))
{
    const auto hasView = [this] { return activeView() != nullptr; };
    m_commands.add(ids::cmd::FileNew, [this] { newDocument(); });
    m_commands.add(ids::cmd::FileOpen, [this] { openDocument(); });
    m_commands.add(ids::cmd::FileSave, [this] { save(activeView()); },
                   [this] { return activeView() && activeView()->isDirty(); });
    m_commands.add(ids::cmd::FileSaveAs, [this] { saveAs(activeView()); }, hasView);
    m_commands.add(ids::cmd::FileClose, [this] { close(activeView()); }, hasView);
    m_commands.add(ids::cmd::CloseAll, [this] { closeAll(); }, hasView);
    AddChirpCommands(m_commands, *this, m_rx);
    m_listCommands->addTo(m_commands);
    connect(m_listCommands, &ListCommands::note, this, &DocumentManager::note);
    // Save, Close and the sorts follow the active document's state.
    connect(this, &DocumentManager::documentsChanged, this, [this] { m_commands.changed(); });
}

DocumentManager::~DocumentManager() = default;

ListView *DocumentManager::makeView(DocKind kind)
{
    switch (kind) {
    case dkMemory: return new TMemView(m_rx);
    case dkSearch: return new TSchView(m_rx);
    case dkAuto: return new TAutoView(m_rx);
    case dkPass: return new TPassView(m_rx);
    }
    return nullptr;
}

void DocumentManager::setSelectScanHandler(SelectScanHandler handler)
{
    m_selectScan = std::move(handler);
    for (ListView *view : views())
        applySelectScan(view);
}

void DocumentManager::setSendSafeguards(bool on)
{
    m_safeguards = on;
    for (ListView *view : views())
        applySafeguards(view);
}

void DocumentManager::applySafeguards(ListView *view)
{
    if (!m_safeguards || (view->kind() != dkMemory && view->kind() != dkSearch)) {
        view->setSendSafeguards({});
        return;
    }
    view->setSendSafeguards([this](ListView &source) { return backUp(source); });
}

bool DocumentManager::backUp(ListView &source)
{
    ListView *backup = newDocument(source.kind());
    if (!backup)
        return false;
    // Only a whole copy is worth sending over: a backup cut short stays open, unsaved,
    // and the Send waits.
    const bool whole = backup->readReceiver();
    const bool saved = whole && saveAs(backup);
    if (tarvexMDIChild *child = windowOf(&source))
        m_client->setActiveSubWindow(child);
    return saved;
}

void DocumentManager::applySelectScan(ListView *view)
{
    auto *memory = qobject_cast<TMemView *>(view);
    if (!memory)
        return;
    if (!m_selectScan) {
        memory->setSelectScan({});
        return;
    }
    memory->setSelectScan([this, memory](const std::vector<int> &positions) {
        if (m_selectScan)
            m_selectScan(*memory, positions);
    });
}

ListView *DocumentManager::place(ListView *view, const QString &path)
{
    if (path.isEmpty()) {
        std::vector<QString> titles;
        for (const ListView *open : views())
            titles.push_back(open->documentTitle());
        view->setUntitledName(UntitledName(titles));
    }
    auto *child = new tarvexMDIChild(view);
    m_client->addSubWindow(child);
    QString error;
    if (!view->create(path, &error)) {
        // Cancelled by the user: nothing to tell.
        if (!view->loadCancelled())
            ui::MessageBox(m_client, bytes(QStringLiteral("Cannot open the file %1:\n%2").arg(path, error)),
                           "ERROR: Opening file", ui::mbOk, ui::iconStop);
        m_client->removeSubWindow(child);
        delete child;
        return nullptr;
    }
    child->setCloseGuard([this, view] { return queryClose(view); });
    applySelectScan(view);
    if (view->kind() == dkMemory && ServiceColumnSetting(m_rx.SettingsLines)) {
        const int region = RegionSetting(m_rx.SettingsLines);
        view->list().setAnnotation(int(ChannelLineMax) + 1, [region, format = FormatOf(m_rx)](const std::string &line) {
            const MemoryChannelInfo info = ParseChannelLine(line, format);
            return info.isEmpty() ? std::string() : ServiceOfText(FrequencyColumnOf(*info.frequencyHz), region);
        });
    }
    applySafeguards(view);
    connect(view, &ListView::modifiedChanged, this, [this, view] {
        updateTitle(view);
        Q_EMIT documentsChanged();
    });
    connect(child, &QObject::destroyed, this, [this] { Q_EMIT documentsChanged(); });
    updateTitle(view);
    // Room for the longest line, comment column included.
    const TODListBox &list = view->list();
    child->showFitted(view->sizeHint().width() - list.sizeHint().width() + list.widestWidth() + 2 * list.frameWidth()
                      + list.verticalScrollBar()->sizeHint().width() + 4);
    m_client->setActiveSubWindow(child);
    view->setFocus();
    Q_EMIT documentsChanged();
    return view;
}

ListView *DocumentManager::newDocument()
{
    KindChooser chooser(m_client);
    if (ui::RunModal(chooser) != ui::idOk)
        return nullptr;
    return newDocument(chooser.chosen());
}

ListView *DocumentManager::newDocument(DocKind kind)
{
    return place(makeView(kind), QString());
}

ListView *DocumentManager::openDocument()
{
    QFileDialog dialog(m_client, QStringLiteral("Open"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilter(filterList());
    if (ui::RunModal(dialog) != ui::idOk || dialog.selectedFiles().isEmpty())
        return nullptr;
    return openFile(dialog.selectedFiles().constFirst(),
                    KindForFilter(bytes(dialog.selectedNameFilter())));
}

ListView *DocumentManager::openFile(const QString &path, std::optional<DocKind> kind)
{
    if (ListView *open = findView(path)) {
        tarvexMDIChild *child = windowOf(open);
        m_client->setActiveSubWindow(child);
        child->raise();
        return open;
    }
    std::optional<DocKind> chosen = KindForFileName(bytes(QFileInfo(path).fileName()));
    if (!chosen)
        chosen = kind;
    if (!chosen) {
        KindChooser chooser(m_client);
        if (ui::RunModal(chooser) != ui::idOk)
            return nullptr;
        chosen = chooser.chosen();
    }
    return place(makeView(*chosen), QFileInfo(path).absoluteFilePath());
}

bool DocumentManager::save(ListView *view)
{
    if (!view)
        return false;
    if (view->filePath().isEmpty())
        return saveAs(view);
    return saveTo(view, view->filePath());
}

bool DocumentManager::saveAs(ListView *view)
{
    if (!view)
        return false;
    const DocumentKindInfo &info = KindInfo(view->kind());
    QFileDialog dialog(m_client, QStringLiteral("Save As"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({QString::fromLatin1(info.typeText), QString::fromLatin1(AllFilesFilter)});
    dialog.setDefaultSuffix(QString::fromLatin1(info.extension));
    if (!view->filePath().isEmpty())
        dialog.selectFile(view->filePath());
    if (ui::RunModal(dialog) != ui::idOk || dialog.selectedFiles().isEmpty())
        return false;
    return saveTo(view, dialog.selectedFiles().constFirst());
}

bool DocumentManager::saveTo(ListView *view, const QString &path)
{
    // A failure or a crash leaves the old file or the new one whole.
    std::string reason;
    if (!WriteDocumentFile(path.toStdString(), view->fileText(), &reason)) {
        ui::MessageBox(view, bytes(QStringLiteral("Cannot save the file %1:\n%2").arg(path, QString::fromStdString(reason))),
                       "ERROR: Saving file", ui::mbOk, ui::iconStop);
        return false;
    }
    view->setFilePath(QFileInfo(path).absoluteFilePath());
    view->markSaved();
    updateTitle(view);
    notifyWritten(view->filePath());
    Q_EMIT documentsChanged();
    return true;
}

void DocumentManager::notifyWritten(const QString &path)
{
    // Every view of the file hears of the write, the writer included (it ignores it).
    const QString target = canonical(path);
    for (ListView *view : views()) {
        if (!view->filePath().isEmpty() && canonical(view->filePath()) == target)
            view->fileWrittenElsewhere();
    }
}

// Yes saves (a failed save keeps the window), No agrees to lose the changes.
DocumentManager::Answer DocumentManager::askSave(ListView *view)
{
    if (!view->canClose())
        return Answer::Keep;
    if (!view->isDirty())
        return Answer::Close;
    const std::string text = "The document " + bytes(view->documentTitle())
        + " has been modified.\nDo you want to save the changes?";
    switch (ui::MessageBox(windowOf(view), text, "Kelvad QUORLIN", ui::mbYesNoCancel, ui::iconQuestion)) {
    case ui::idYes:
        return save(view) ? Answer::Close : Answer::Keep;
    case ui::idNo:
        return Answer::Discard;
    default:
        return Answer::Keep;
    }
}

bool DocumentManager::queryClose(ListView *view)
{
    const Answer answer = askSave(view);
    if (answer == Answer::Discard)
        view->discardChanges();
    return answer != Answer::Keep;
}

bool DocumentManager::close(ListView *view)
{
    if (!view)
        return false;
    tarvexMDIChild *child = windowOf(view);
    return child ? child->close() : false;
}

bool DocumentManager::closeAll()
{
    for (ListView *view : views()) {
        if (!close(view))
            return false;
    }
    return true;
}

bool DocumentManager::canClose()
{
    // Changes are given up only once every document agreed: a Cancel further on
    // leaves the earlier ones marked modified.
    std::vector<ListView *> discard;
    for (ListView *view : views()) {
        switch (askSave(view)) {
        case Answer::Keep: return false;
        case Answer::Discard: discard.push_back(view); break;
        case Answer::Close: break;
        }
    }
    for (ListView *view : discard)
        view->discardChanges();
    return true;
}

ListView *DocumentManager::activeView() const
{
    // The current window stays current while the frame itself is not active.
    QMdiSubWindow *child = m_client->currentSubWindow();
    return child ? qobject_cast<ListView *>(child->widget()) : nullptr;
}

std::vector<ListView *> DocumentManager::views() const
{
    std::vector<ListView *> out;
    for (QMdiSubWindow *child : m_client->subWindowList()) {
        if (auto *view = qobject_cast<ListView *>(child->widget()))
            out.push_back(view);
    }
    return out;
}

ListView *DocumentManager::findView(const QString &path) const
{
    const QString target = canonical(path);
    for (ListView *view : views()) {
        if (!view->filePath().isEmpty() && canonical(view->filePath()) == target)
            return view;
    }
    return nullptr;
}

tarvexMDIChild *DocumentManager::windowOf(const ListView *view) const
{
    for (QMdiSubWindow *child : m_client->subWindowList()) {
        if (child->widget() == view)
            return qobject_cast<tarvexMDIChild *>(child);
    }
    return nullptr;
}

bool DocumentManager::editView(ListView *view, const std::function<void()> &edit)
{
    if (!view || !view->editFromOutside(edit))
        return false;
    updateTitle(view);
    Q_EMIT documentsChanged();
    return true;
}

void DocumentManager::updateTitle(ListView *view)
{
    if (tarvexMDIChild *child = windowOf(view)) {
        child->setTitle(view->windowTitleText());
        child->setWindowModified(view->isDirty());
    }
}

std::vector<QString> DocumentManager::patterns()
{
    std::vector<QString> out;
    for (const DocumentKindInfo &info : DocKinds())
        out.push_back(QString::fromLatin1(info.pattern));
    return out;
}

void DocumentManager::registerDropKinds(const std::function<void(std::string pattern, Opener open)> &add)
{
    for (const DocumentKindInfo &info : DocKinds())
        add(info.pattern, [this](const std::string &path) { openFile(QString::fromLocal8Bit(path.c_str())); });
}
