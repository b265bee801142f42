// Each list line keeps the record it stands for beside its text. Two channels (and two
// banks) alike but for a step the five columns show rounded, 125.05 and 125.10 kHz, are
// the fixture: whatever a path does to a line, the line must still save and send its
// own step, in memory (DocumentLines) and shown on screen (by a TODListBox) alike.
#include "bytes.h"
#include "channelsort.h"
#include "documentlines.h"
#include "edithistory.h"
#include "editing.h"
#include "memorychannel.h"
#include "memoryfile.h"
#include "listbox.h"
#include "receiver.h"
#include "receivercompare.h"
#include "searchbank.h"
#include "searchfile.h"
#include "sendchanges.h"

#include <QTest>

#include <memory>

namespace {

const LineFormat zelkan = FormatFor(rmZELKAN);

constexpr char WideChannel[] = "MXA01 RF0152725000 ST12505 MD1 AT0 TMTWIN";
constexpr char TwinChannel[] = "MXA02 RF0152725000 ST12510 MD1 AT0 TMTWIN";
constexpr char WideBank[] = "SRB SL0118000000 SU0136000000 ST125050  AU0 MD2 AT0 TTAIR";
constexpr char TwinBank[] = "SRC SL0118000000 SU0136000000 ST125100  AU0 MD2 AT0 TTAIR";

// A memory or search document holding the two twins at positions 1 and 2.
struct Doc {
    Doc(bool onScreen, bool banks)
        : state(banks ? dkSearch : dkMemory, rmZELKAN)
    {
        if (onScreen) {
            screen = std::make_unique<TODListBox>();
            screen->setLines(&document);
        }
        lines->setParser(KindParser(state.kind, rx));
        const std::string text = banks ? std::string(WideBank) + '\n' + TwinBank + '\n'
                                       : std::string(WideChannel) + '\n' + TwinChannel + '\n';
        if (banks)
            LoadSearchText(text, *lines, state, zelkan, nullptr);
        else
            LoadMemoryText(text, *lines, state, zelkan, nullptr);
        lines->clearSelection();
    }
    bool banks() const { return state.kind == dkSearch; }
    std::string saved(int i) const
    {
        return banks() ? SearchFileLineAt(*lines, i, zelkan) : MemoryFileLineAt(*lines, i, zelkan);
    }
    std::string sent(int i) const
    {
        return banks() ? SearchSetCommand(BankAt(*lines, i), zelkan) : MemoryWriteCommand(ChannelAt(*lines, i, zelkan), zelkan);
    }
    std::string id(int i) const { return Identifier(state.kind, rmZELKAN, i); }
    // The file line of a twin as it would stand at position i.
    std::string fileAt(const char *file, int i) const
    {
        std::string line(file);
        line.replace(2, banks() ? 1 : 3, id(i));
        return line;
    }

    Receiver rx;
    DocumentLines document;
    std::unique_ptr<TODListBox> screen;  // goes before the lines it shows
    LineStore *lines = &document;
    ViewState state;
};

void addRows()
{
    QTest::addColumn<bool>("onScreen");
    QTest::addColumn<bool>("banks");
    QTest::addRow("channels in memory") << false << false;
    QTest::addRow("channels on screen") << true << false;
    QTest::addRow("banks in memory") << false << true;
    QTest::addRow("banks on screen") << true << true;
}

} // namespace

class TestRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void load_twinsShowAlikeAndSaveAndSendTheirOwnStep_data() { addRows(); }
    void load_twinsShowAlikeAndSaveAndSendTheirOwnStep()
    {
        QFETCH(bool, onScreen);
        QFETCH(bool, banks);
        Doc d(onScreen, banks);
        const std::size_t idWidth = banks ? 1 : 3;
        QCOMPARE(b(d.lines->text(1).substr(idWidth)), b(d.lines->text(2).substr(idWidth)));
        QVERIFY(d.lines->text(1).find("125.1") != std::string::npos);
        QCOMPARE(b(d.saved(1)), QByteArray(banks ? WideBank : WideChannel));
        QCOMPARE(b(d.saved(2)), QByteArray(banks ? TwinBank : TwinChannel));
        QVERIFY2(d.sent(1).find(" ST125050 ") != std::string::npos, d.sent(1).c_str());
        QVERIFY2(d.sent(2).find(" ST125100 ") != std::string::npos, d.sent(2).c_str());
    }

    // A line edited as text is read as it shows: the record follows the text.
    void setText_readsTheLineAsItShows_data() { addRows(); }
    void setText_readsTheLineAsItShows()
    {
        QFETCH(bool, onScreen);
        QFETCH(bool, banks);
        Doc d(onScreen, banks);
        d.lines->setText(1, d.lines->text(1));
        QVERIFY(d.lines->record(1));
        QVERIFY2(d.sent(1).find(" ST125100 ") != std::string::npos, d.sent(1).c_str());
    }

    void undo_bringsTheRecordsBack_data() { addRows(); }
    void undo_bringsTheRecordsBack()
    {
        QFETCH(bool, onScreen);
        QFETCH(bool, banks);
        Doc d(onScreen, banks);
        EditHistory history;
        d.lines->select(1);
        DocumentSnapshot before = TakeSnapshot(*d.lines, d.state);
        QVERIFY(ClearLines(*d.lines, d.state, d.rx));
        history.recorded(std::move(before));
        QCOMPARE(b(d.lines->text(1)), b(d.id(1)));
        QVERIFY(history.undo(*d.lines, d.state));
        QCOMPARE(b(d.saved(1)), QByteArray(banks ? WideBank : WideChannel));
        QVERIFY(history.redo(*d.lines, d.state));
        QVERIFY(history.undo(*d.lines, d.state));
        QCOMPARE(b(d.saved(1)), QByteArray(banks ? WideBank : WideChannel));
    }

    // Copied and pasted within the program, a line keeps its record; a text from
    // elsewhere (no records beside it) is read as it shows.
    void paste_keepsTheRecordsOfCopiedLines_data() { addRows(); }
    void paste_keepsTheRecordsOfCopiedLines()
    {
        QFETCH(bool, onScreen);
        QFETCH(bool, banks);
        Doc d(onScreen, banks);
        d.lines->select(1);
        d.lines->select(3);
        const std::optional<std::string> text = CopyLines(*d.lines, d.rx);
        QVERIFY(text);
        const std::string records = CopiedRecords(*d.lines, d.rx);
        d.lines->clearSelection();
        d.lines->select(5);
        QVERIFY(PasteText(*d.lines, d.state, d.rx, *text, records));
        QCOMPARE(b(d.lines->text(5)), b(d.lines->text(1)));
        QCOMPARE(b(d.saved(5)), QByteArray(banks ? WideBank : WideChannel));
        QVERIFY(d.sent(5).find(" ST125050 ") != std::string::npos);

        d.lines->clearSelection();
        d.lines->select(7);
        QVERIFY(PasteText(*d.lines, d.state, d.rx, *text));
        QVERIFY2(d.sent(7).find(" ST125100 ") != std::string::npos, d.sent(7).c_str());
    }

    // Records that no longer draw as the pasted text (edited on the clipboard) are not used.
    void paste_ignoresRecordsOfAnotherText()
    {
        Doc d(false, false);
        d.lines->select(1);
        d.lines->select(2);
        std::string text = *CopyLines(*d.lines, d.rx);
        const std::string records = CopiedRecords(*d.lines, d.rx);
        text.replace(text.find("TWIN"), 4, "EDIT");
        d.lines->clearSelection();
        d.lines->select(5);
        QVERIFY(PasteText(*d.lines, d.state, d.rx, text, records));
        QCOMPARE(b(d.saved(5)), QByteArray("MXA01 RF0152725000 ST12510 MD1 AT0 TMEDIT"));
        QCOMPARE(b(d.saved(6)), QByteArray(TwinChannel));
    }

    void renumber_keepsTheRecordUnderItsNewIdentifier_data() { addRows(); }
    void renumber_keepsTheRecordUnderItsNewIdentifier()
    {
        QFETCH(bool, onScreen);
        QFETCH(bool, banks);
        Doc d(onScreen, banks);
        d.lines->remove(0);
        QVERIFY(RenumberLines(*d.lines, d.state, d.rx));
        QCOMPARE(b(d.saved(0)), b(d.fileAt(banks ? WideBank : WideChannel, 0)));
        QCOMPARE(b(d.saved(1)), b(d.fileAt(banks ? TwinBank : TwinChannel, 1)));
        QVERIFY(d.sent(0).find(" ST125050 ") != std::string::npos);
    }

    void sort_movesTheRecordsWithTheirLines()
    {
        Doc d(true, false);
        SetLine(*d.lines, 0, StoredChannelFromFile("MXA00 RF0440000000 ST12505 MD1 AT0 TMHIGH", zelkan));
        std::vector<StoredLine> before;
        for (int i = 0; i < d.lines->count(); ++i)
            before.push_back(LineAt(*d.lines, i));
        const std::vector<StoredLine> after = SortedChannels(before, {0, 1, 2}, ChannelSortKey::Frequency, zelkan);
        for (std::size_t i = 0; i < after.size(); ++i)
            SetLine(*d.lines, int(i), after[i]);
        QCOMPARE(b(d.saved(0)), QByteArray("MXA00 RF0152725000 ST12505 MD1 AT0 TMTWIN"));
        QCOMPARE(b(d.saved(1)), QByteArray("MXA01 RF0152725000 ST12510 MD1 AT0 TMTWIN"));
        QCOMPARE(b(d.saved(2)), QByteArray("MXA02 RF0440000000 ST12505 MD1 AT0 TMHIGH"));
    }

    // A document and a receiver that show alike but hold another step differ.
    void compare_tellsStepsApartThatShowAlike()
    {
        Doc document(false, false);
        Doc receiver(false, false);
        SetLine(*receiver.lines, 1, StoredChannelFromFile("MXA01 RF0152725000 ST12510 MD1 AT0 TMTWIN", zelkan));
        QCOMPARE(b(receiver.lines->text(1)), b(document.lines->text(1)));
        QCOMPARE(DifferingLines(*document.lines, *receiver.lines), std::vector<int>{1});
        QVERIFY(DifferingLines(*document.lines, *document.lines).empty());
    }

    // Send Changes compares by the records: a twin of the receiver's channel is written,
    // the channel the receiver holds is not.
    void sendChanges_writesAStepThatShowsAlike_data()
    {
        QTest::addColumn<bool>("banks");
        QTest::addRow("channels") << false;
        QTest::addRow("banks") << true;
    }
    void sendChanges_writesAStepThatShowsAlike()
    {
        QFETCH(bool, banks);
        Doc document(false, banks);
        Doc receiver(false, banks);
        // The receiver holds the twin's step at position 1 as well.
        const char *twin = banks ? TwinBank : TwinChannel;
        SetLine(*receiver.lines, 1,
                banks ? StoredBankFromFile(receiver.fileAt(twin, 1), zelkan)
                      : StoredChannelFromFile(receiver.fileAt(twin, 1), zelkan));
        std::vector<std::string> held;
        std::vector<std::optional<LineRecord>> records;
        for (int i = 0; i < receiver.lines->count(); ++i) {
            held.push_back(receiver.lines->text(i));
            records.push_back(LineAt(*receiver.lines, i).record);
        }
        const int count = document.state.LineCount;
        std::vector<std::string> commands;
        if (banks) {
            for (const BankWrite &w : PlanSearchChanges(*document.lines, count, held, zelkan, records))
                commands.push_back(w.command);
        } else {
            for (const ChangeStep &step : PlanMemoryChanges(*document.lines, count, held, zelkan, records).steps)
                commands.push_back(step.command);
        }
        QCOMPARE(int(commands.size()), 1);
        QVERIFY2(commands.front().find(" ST125050 ") != std::string::npos, commands.front().c_str());
        QVERIFY(commands.front().rfind(banks ? "SEB " : "MXA01 ", 0) == 0);

        // Held as it is in the document: nothing to send.
        held.clear();
        records.clear();
        for (int i = 0; i < document.lines->count(); ++i) {
            held.push_back(document.lines->text(i));
            records.push_back(LineAt(*document.lines, i).record);
        }
        if (banks)
            QVERIFY(PlanSearchChanges(*document.lines, count, held, zelkan, records).empty());
        else
            QVERIFY(PlanMemoryChanges(*document.lines, count, held, zelkan, records).nothingToSend());
    }
};

QTEST_MAIN(TestRecords)
#include "tst_records.moc"
