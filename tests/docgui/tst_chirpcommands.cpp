// File, Import CHIRP CSV and File, Export CHIRP CSV as the user meets them: enabling,
// the file dialogs, the report before anything is written, Cancel leaving the document
// alone, and an exported file read back into a new document.
#include "windowboxrecorder.h"
#include "modaldriver.h"
#include "chirpreport.h"
#include "documentmanager.h"
#include "ids.h"
#include "listview.h"
#include "memoryview.h"
#include "listbox.h"
#include "receiver.h"

#include <QFile>
#include <QFileDialog>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The limits are looked up from rx.model, so setModel has to come first. SectionName keeps its
// square brackets. Every test calls this before it builds a DocManager on the receiver.
void setUp(Receiver &rx)
{
    rx.setModel("ZELKAN");
    rx.SectionName = "[ZELKAN]";
    rx.limits = LimitsFor(rx.model);
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // Comparing the count catches a short write as well as a failed open. The QFile is destroyed
    // on return, which flushes and closes it, so the bytes are on disk before a command reads the
    // path.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened gives an empty array, so the caller's comparison fails instead
    // of the helper.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Answers every file dialog with `path`, and each import report with the next answer
// (OK when none are left); keeps what the dialogs showed.
struct Dialogs {
    explicit Dialogs(const QString &path)
        : driver([this, path](QDialog &d) {
            if (auto *report = qobject_cast<ChirpReport *>(&d)) {
                auto *locations = ui::FindControl<QRadioButton>(report, ids::ctl::chirp::AtLocations);
                offered.push_back(locations && !locations->isHidden());
                if (atLocations && locations)
                    locations->setChecked(true);
                summaries << report->summary();
                details << report->details();
                canWrite.push_back(report->canWrite());
                const int answer = answers.isEmpty() ? int(ui::idOk) : answers.takeFirst();
                return report->canWrite() ? answer : int(ui::idCancel);
            }
            auto &dialog = static_cast<QFileDialog &>(d);
            ++fileDialogs;
            filters = dialog.nameFilters();
            dialog.selectFile(path);
            return int(ui::idOk);
        })
    {
    }
    int fileDialogs = 0;
    bool atLocations = false;   // choose the file's Locations instead of the empty channels
    std::vector<bool> offered;  // the choice was shown
    QStringList filters;
    QList<int> answers;
    QStringList summaries, details;
    std::vector<bool> canWrite;
    ModalDriver driver;
};

const QByteArray List = "Location,Name,Frequency,Mode,TStep\n"
                        "5,Tower,118.100000,AM,25.00\n"
                        "6,Bad,5000.0,AM,25.00\n";

} // namespace

class TestChirpCommands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void enabling_exportNeedsMemoryDocumentImportAFreeLink()
    {
        Receiver rx;
        setUp(rx);
        QMdiArea area;
        DocumentManager docs(&area, rx);
        CommandTable &table = docs.commandTable();
        QVERIFY(table.enabled(ids::cmd::ImportChirp));
        QVERIFY(!table.enabled(ids::cmd::ExportChirp));
        docs.newDocument(dkSearch);
        QVERIFY(!table.enabled(ids::cmd::ExportChirp));
        docs.newDocument(dkMemory);
        QVERIFY(table.enabled(ids::cmd::ExportChirp));
        LinkLease linkBusy = rx.session.take(Conversation::Transfer);
        QVERIFY(!table.enabled(ids::cmd::ImportChirp));
    }

    void import_reportFirstCancelLeavesDocument_okWrites()
    {
        QTemporaryDir dir;
        const QString csv = dir.filePath(QStringLiteral("list.csv"));
        QVERIFY(writeFile(csv, List));
        Receiver rx;
        setUp(rx);
        WindowBoxRecorder boxes;
        QMdiArea area;
        DocumentManager docs(&area, rx);
        ListView *view = docs.newDocument(dkMemory);
        QSignalSpy modified(view, &ListView::modifiedChanged);
        Dialogs dialogs(csv);

        dialogs.answers << int(ui::idCancel);
        QVERIFY(docs.commandTable().execute(ids::cmd::ImportChirp));
        QCOMPARE(dialogs.fileDialogs, 1);
        QCOMPARE(dialogs.filters, (QStringList{QStringLiteral("CHIRP CSV (*.csv)"), QStringLiteral("All files (*)")}));
        QVERIFY(boxes.boxes().empty());
        QCOMPARE(dialogs.summaries,
                 QStringList{QStringLiteral("1 channel can be imported into Untitled.\n1 problem: those rows are not "
                                            "imported.\nThey go into the empty channels A00; no channel is replaced."
                                            "\n\nWrite the channels into the document?")});
        QCOMPARE(dialogs.offered, std::vector<bool>{true});
        QCOMPARE(dialogs.details,
                 QStringList{QStringLiteral("Line 3: Frequency 5000.0 MHz is outside the ZELKAN's range 0.1 - 1950 MHz.\n")});
        QCOMPARE(QByteArray::fromStdString(view->lines().text(5)), QByteArray("A05 "));
        QVERIFY(!view->isDirty());

        QVERIFY(docs.commandTable().execute(ids::cmd::ImportChirp));  // OK this time: into the first empty channel
        QCOMPARE(QByteArray::fromStdString(view->lines().text(0)), QByteArray("A00  118.100000 25.00  AM      Tower"));
        QCOMPARE(QByteArray::fromStdString(view->lines().text(5)), QByteArray("A05 "));
        QVERIFY(view->isDirty());
        QCOMPARE(modified.size(), 1);
        QVERIFY(docs.commandTable().enabled(ids::cmd::FileSave));
    }

    void export_thenImportIntoNewDocument_givesEqualLines()
    {
        QTemporaryDir dir;
        const QString mem = dir.filePath(QStringLiteral("stations.mem"));
        QVERIFY(writeFile(mem, "MXA00 RF0145500000 ST01250 MD1 AT1 TMBBC\nMXA07 RF0007030000 ST00050 MD5 AT0 TMCW\n"
                               "MXa49 RF1296000000 ST02500 MD0 AT0 TM\n"));
        Receiver rx;
        setUp(rx);
        WindowBoxRecorder boxes;
        QMdiArea area;
        DocumentManager docs(&area, rx);
        ListView *source = docs.openFile(mem);
        QVERIFY(source);

        const QString csv = dir.filePath(QStringLiteral("stations.csv"));
        {
            QString suggested;
            ModalDriver driver([&](QDialog &d) {
                auto &dialog = static_cast<QFileDialog &>(d);
                suggested = dialog.selectedFiles().value(0);
                dialog.selectFile(csv);
                return int(ui::idOk);
            });
            QVERIFY(docs.commandTable().execute(ids::cmd::ExportChirp));
            QCOMPARE(suggested, csv);  // beside the document, named after it
        }
        QVERIFY(boxes.boxes().empty());
        const QByteArray written = readFile(csv);
        QVERIFY(written.startsWith("Location,Name,Frequency,"));
        QCOMPARE(written.count("\r\n"), 4);

        // No memory document active: the import opens a new one.
        docs.newDocument(dkSearch);
        Dialogs dialogs(csv);
        QVERIFY(docs.commandTable().execute(ids::cmd::ImportChirp));
        QCOMPARE(dialogs.summaries.value(0).section(QLatin1Char('\n'), 0, 0),
                 QStringLiteral("3 channels can be imported into a new memory file."));
        auto *copy = qobject_cast<TMemView *>(docs.activeView());
        QVERIFY(copy && copy != source);
        QCOMPARE(copy->fileText(), source->fileText());
        QCOMPARE(dialogs.offered, std::vector<bool>{false});  // a new document: nothing to overwrite
        QVERIFY(copy->isDirty());
    }

    // Where the channels go is named before anything is written: into the empty
    // channels by default (nothing is overwritten), or at the file's Locations, with
    // the lines replaced there named; names that became the same are named too.
    void import_namesWhereTheChannelsGo_data()
    {
        QTest::addColumn<bool>("atLocations");
        QTest::addColumn<QString>("placement");
        QTest::addColumn<QStringList>("lines");  // A00 to A11 afterwards, by their comments ("" empty)
        QTest::addRow("into the empty channels")
            << false << "They go into the empty channels A02-A03, A05-A10; no channel is replaced."
            << QStringList{"KEEP0", "KEEP1", "KDR444 ", "KDR444 ", "KEEP4", "KDR444 ", "KDR444 ", "KDR444 ",
                           "KDR444 ", "KDR444 ", "KDR444 ", ""};
        QTest::addRow("at the Locations")
            << true << "They go to the file's Locations: A00-A01, A04 are replaced; A02-A03, A05-A07 were empty."
            << QStringList{"KDR444 ", "KDR444 ", "KDR444 ", "KDR444 ", "KDR444 ", "KDR444 ", "KDR444 ", "KDR444 ",
                           "", "", "", ""};
    }
    void import_namesWhereTheChannelsGo()
    {
        QFETCH(bool, atLocations);
        QFETCH(QString, placement);
        QFETCH(QStringList, lines);
        QTemporaryDir dir;
        const QString csv = dir.filePath(QStringLiteral("kdr444.csv"));
        QByteArray list = "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,Mode,TStep\n";
        for (int k = 0; k < 8; ++k)
            list += QByteArray::number(k) + ",KDR444 " + QByteArray::number(k + 1) + ",446.0" + QByteArray::number(k)
                + "625,,0.000000,,88.5,88.5,023,NN,FM,6.25\n";
        QVERIFY(writeFile(csv, list));
        Receiver rx;
        setUp(rx);
        WindowBoxRecorder boxes;
        QMdiArea area;
        DocumentManager docs(&area, rx);
        ListView *view = docs.newDocument(dkMemory);
        for (int p : {0, 1, 4})
            view->lines().setText(p, ChannelId(rmZELKAN, p) + "  145.500000 12.50 NFM      KEEP" + std::to_string(p));
        Dialogs dialogs(csv);
        dialogs.atLocations = atLocations;
        QVERIFY(docs.commandTable().execute(ids::cmd::ImportChirp));
        QCOMPARE(dialogs.summaries.value(0),
                 QStringLiteral("8 channels can be imported into Untitled.\n9 notes.\n") + placement
                     + QStringLiteral("\n\nWrite the channels into the document?"));
        QVERIFY2(dialogs.details.value(0).contains(
                     QStringLiteral("note: Names cut to 7 characters are the same, \"KDR444 \", on lines 2-9: the "
                                    "receiver shows these 8 channels by the same name.")),
                 qPrintable(dialogs.details.value(0)));
        for (int p = 0; p < lines.size(); ++p) {
            const std::string line = view->lines().text(p);
            QCOMPARE(QString::fromStdString(line.size() > 31 ? line.substr(31) : std::string()), lines[p]);
        }
        QVERIFY(boxes.boxes().empty());
    }

    void import_noRoomLeftNamesTheRowsNotImported()
    {
        QTemporaryDir dir;
        const QString csv = dir.filePath(QStringLiteral("three.csv"));
        QVERIFY(writeFile(csv, "Location,Name,Frequency,Mode\n0,ONE,145.5,FM\n1,TWO,145.6,FM\n2,THREE,145.7,FM\n"));
        Receiver rx;
        setUp(rx);
        QMdiArea area;
        DocumentManager docs(&area, rx);
        ListView *view = docs.newDocument(dkMemory);
        for (int p = 0; p < 999; ++p)
            view->lines().setText(p, ChannelId(rmZELKAN, p) + "  145.500000 12.50 NFM      FULL");
        Dialogs dialogs(csv);
        QVERIFY(docs.commandTable().execute(ids::cmd::ImportChirp));
        QVERIFY2(dialogs.summaries.value(0).contains(
                     QStringLiteral("They go into the empty channels j49; no channel is replaced.\nThere are no more "
                                    "empty channels: 2 channels are not imported (lines 3-4).")),
                 qPrintable(dialogs.summaries.value(0)));
        QCOMPARE(QByteArray::fromStdString(view->lines().text(999)), QByteArray("j49  145.500000  5.00 NFM      ONE"));
    }

    void import_nothingToWrite_onlyCloses()
    {
        QTemporaryDir dir;
        const QString csv = dir.filePath(QStringLiteral("nothing.csv"));
        QVERIFY(writeFile(csv, "Name,Mode\nx,FM\n"));
        Receiver rx;
        setUp(rx);
        QMdiArea area;
        DocumentManager docs(&area, rx);
        Dialogs dialogs(csv);
        QVERIFY(docs.commandTable().execute(ids::cmd::ImportChirp));
        QCOMPARE(dialogs.canWrite, std::vector<bool>{false});
        QCOMPARE(dialogs.summaries.value(0), QStringLiteral("0 channels can be imported.\n1 problem: those rows are not imported."));
        QVERIFY(docs.views().empty());  // no new document for nothing
    }

    void report_scrollsAndDefaultsToCancel()
    {
        std::string details;
        for (int line = 2; line < 900; ++line)
            details += "Line " + std::to_string(line) + ": Mode \"DV\" is not one the receiver has.\n";
        ChirpReport report(nullptr, "1 channel can be imported.", details, true);
        report.offerPlacements("1 channel can be imported.\nThey go into the empty channels A00; no channel is replaced.",
                               "1 channel can be imported.\nThey go to the file's Locations: A05 is replaced.");
        report.show();
        QVERIFY(report.intoEmptyChannels());
        QVERIFY(report.summary().endsWith(QLatin1String("no channel is replaced.")));
        ui::FindControl<QRadioButton>(&report, ids::ctl::chirp::AtLocations)->setChecked(true);
        QVERIFY(!report.intoEmptyChannels());
        QVERIFY(report.summary().endsWith(QLatin1String("A05 is replaced.")));
        ui::FindControl<QRadioButton>(&report, ids::ctl::chirp::IntoEmpty)->setChecked(true);
        QVERIFY(QTest::qWaitForWindowExposed(&report));
        QVERIFY(report.height() < 800);
        auto *cancel = ui::FindControl<QPushButton>(&report, ids::ctl::Cancel);
        QVERIFY(cancel && cancel->isDefault());
        QVERIFY(ui::FindControl<QPushButton>(&report, ids::ctl::Ok));
        if (!qEnvironmentVariableIsEmpty("QUORLIN_SCREENSHOTS"))
            report.grab().save(qEnvironmentVariable("QUORLIN_SCREENSHOTS") + QStringLiteral("/chirp-report.png"));
    }
};

QTEST_MAIN(TestChirpCommands)
#include "tst_chirpcommands.moc"
