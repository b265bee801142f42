#include "chirpcommands.h"

#include "chirpcsv.h"
#include "chirpplacement.h"
#include "chirpreport.h"
#include "commandtable.h"
#include "documentmanager.h"
#include "documentfile.h"
#include "documentkinds.h"
#include "ids.h"
#include "interaction.h"
#include "listview.h"
#include "memoryview.h"
#include "receiver.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <QPointer>

namespace {

const char *const ImportCaption = "Import CHIRP CSV";
const char *const ExportCaption = "Export CHIRP CSV";
const char *const CsvFilter = "CHIRP CSV (*.csv)";

TMemView *activeMemoryView(const DocumentManager &docs)
{
    return qobject_cast<TMemView *>(docs.activeView());
}

QWidget *ownerFor(const DocumentManager &docs)
{
    if (ListView *view = docs.activeView())
        return view;
    return qobject_cast<QWidget *>(docs.parent());
}

std::string bytes(const QString &text)
{
    return text.toLocal8Bit().toStdString();
}

// The path the user picks; empty on Cancel.
std::string chooseFile(QWidget *owner, bool save, const QString &suggested)
{
    QFileDialog dialog(owner, QString::fromLatin1(save ? ExportCaption : ImportCaption));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Import accepts just a file that exists, while export may name a new one; there the suffix
    // set below turns "list" into "list.csv".
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilters({QString::fromLatin1(CsvFilter), QString::fromLatin1(AllFilesFilter)});
    if (save)
        dialog.setDefaultSuffix(QStringLiteral("csv"));
    if (!suggested.isEmpty())
        dialog.selectFile(suggested);
    if (ui::RunModal(dialog) != ui::idOk || dialog.selectedFiles().isEmpty())
        return {};
    return bytes(dialog.selectedFiles().constFirst());
}

} // namespace

bool ExportChirpFile(DocumentManager &docs, Receiver &rx, const std::string &path)
{
    TMemView *view = activeMemoryView(docs);
    if (!view)
        return false;
    const ChirpExport csv = ChirpCsvText(view->lines(), FormatOf(rx), view->state().LineCount);
    std::string reason;
    if (!WriteDocumentFile(path, csv.text, &reason)) {
        ui::MessageBox(view, "Cannot save the file " + path + ":\n" + reason, "ERROR: Saving file", ui::mbOk,
                       ui::iconStop);
        return false;
    }
    if (!csv.skipped.empty()) {
        std::string which;
        for (int position : csv.skipped)
            which += (which.empty() ? "" : ", ") + std::to_string(position);
        ui::MessageBox(view,
                       std::to_string(csv.skipped.size()) + " lines hold no channel this list can carry and were "
                           "not exported (positions " + which + ").",
                       ExportCaption, ui::mbOk, ui::iconInformation);
    }
    return true;
}

bool ImportChirpFile(DocumentManager &docs, Receiver &rx, const std::string &path)
{
    QPointer<TMemView> view = activeMemoryView(docs);
    QWidget *owner = ownerFor(docs);
    std::string data, reason;
    if (!ReadDocumentFile(path, data, &reason)) {
        ui::MessageBox(owner, "Cannot open the file " + path + ":\n" + reason, "ERROR: Opening file", ui::mbOk,
                       ui::iconStop);
        return false;
    }
    const LineFormat format = FormatOf(rx);
    const int lineCount = view ? view->state().LineCount : LineCount(dkMemory, rx.model);
    ChirpImport import = ReadChirpCsv(data, format, lineCount);
    for (ChirpIssue &note : ChirpNameCollisions(import))
        import.notes.push_back(std::move(note));
    const std::string target = view ? " into " + bytes(view->documentTitle()) : std::string(" into a new memory file");
    std::string summary = ChirpImportSummary(import);
    if (!import.channels.empty())
        summary.replace(summary.find(" can be imported"), 16, " can be imported" + target);
    // Where the channels go, named before the question. A new document has nothing to
    // overwrite: the channels keep their Locations there.
    const LineStore *lines = view ? &view->lines() : nullptr;
    const ChirpPlan intoEmpty = PlanChirpImport(import, lines, lineCount, ChirpPlacement::EmptyChannels, format);
    const ChirpPlan atLocations = PlanChirpImport(import, lines, lineCount, ChirpPlacement::Locations, format);
    const auto summaryFor = [&](const ChirpPlan &plan, ChirpPlacement placement) {
        std::string text = summary;
        const auto question = text.rfind("\n\n");
        if (question != std::string::npos)
            text.insert(question, "\n" + ChirpPlacementText(plan, placement, format.model));
        return text;
    };
    const bool offer = view && !import.channels.empty();
    // Nothing is written before the user has seen every problem and where the channels go.
    ChirpReport report(owner, offer ? summaryFor(intoEmpty, ChirpPlacement::EmptyChannels)
                                     : summaryFor(atLocations, ChirpPlacement::Locations),
                        ChirpImportDetails(import), !import.channels.empty());
    if (offer)
        report.offerPlacements(summaryFor(intoEmpty, ChirpPlacement::EmptyChannels),
                               summaryFor(atLocations, ChirpPlacement::Locations));
    if (ui::RunModal(report) != ui::idOk || !report.canWrite())
        return false;
    const ChirpPlan &plan = offer && report.intoEmptyChannels() ? intoEmpty : atLocations;
    if (plan.import.channels.empty())
        return false;
    // A transfer may have begun, or the window gone, while the report was open.
    if (rx.LinkBusy())
        return false;
    if (!view) {
        view = qobject_cast<TMemView *>(docs.newDocument(dkMemory));
        if (!view)
            return false;
    }
    // One Undo step. The import marks the document modified even where it changed no
    // line; the title is told so then.
    if (!docs.editView(view, [&] { ApplyChirpImport(view->lines(), view->state(), plan.import, format); }))
        Q_EMIT view->modifiedChanged(true);
    return true;
}

void AddChirpCommands(CommandTable &table, DocumentManager &docs, Receiver &rx)
{
    table.add(
        ids::cmd::ImportChirp,
        [&docs, &rx] {
            const std::string path = chooseFile(ownerFor(docs), false, QString());
            if (!path.empty())
                ImportChirpFile(docs, rx, path);
        },
        [&rx] { return !rx.LinkBusy(); });
    table.add(
        ids::cmd::ExportChirp,
        [&docs, &rx] {
            TMemView *view = activeMemoryView(docs);
            if (!view)
                return;
            QString suggested;
            if (!view->filePath().isEmpty()) {
                const QFileInfo info(view->filePath());
                suggested = info.absolutePath() + QStringLiteral("/") + info.completeBaseName() + QStringLiteral(".csv");
            }
            const std::string path = chooseFile(view, true, suggested);
            if (!path.empty())
                ExportChirpFile(docs, rx, path);
        },
        [&docs] { return activeMemoryView(docs) != nullptr; });
}
