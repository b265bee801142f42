// Search bank documents without a receiver: file lines and display lines, the set
// command, loading with gaps and bad input, saving, and the add and modify records.
#include "bytes.h"
#include "boxrecorder.h"
#include "documentlines.h"
#include "receiver.h"
#include "searchbank.h"
#include "searchedit.h"
#include "searchfile.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// One bank in its file form; airLine below is the same bank as displayed, and several cases rely
// on the pair matching. Hertz become MHz, ST025000 becomes 25.00 kHz, MD2 is AM, and AU0 and AT0
// show as dashes.
const char *const airBank = "SRA SL0118000000 SU0136000000 ST025000  AU0 MD2 AT0 TTAIR";
const char *const airLine = "A  118.000000  136.000000 25.00   AM ---- ---  AIR";

struct SchDoc {
    explicit SchDoc(ReceiverModel model = rmZELKAN) : state(dkSearch, model)
    {
        rx.model = model;
        rx.limits = LimitsFor(model);
    }
    LineFormat format() const { return FormatOf(rx); }
    void load(const std::string &text, ui::Questions *questions = nullptr)
    {
        LoadSearchText(text, lines, state, format(), questions);
    }
    DocumentLines lines;
    ViewState state;
    Receiver rx;
};

} // namespace

class TestSearch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The rows are read in both directions, so each display line must hold enough to rebuild its
    // file line exactly.
    void fileLine_showsAsBankLine_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("display");
        const int z = rmZELKAN, m = rmMORVID;
        QTest::addRow("air band") << z << QByteArray(airBank) << QByteArray(airLine);
        // Bank letters differ by case, b being another bank than B. The comment is empty, yet the
        // blanks before it stay, so the columns keep their width.
        QTest::addRow("auto and attenuator")
            << z << QByteArray("SRb SL0000500000 SU0030000000 ST005000  AU1 MD3 AT1 TT")
            << QByteArray("b    0.500000   30.000000  5.00  USB AUTO ATT  ");
        QTest::addRow("ST000050 ZELKAN, hertz") << z << QByteArray("SRC SL0145000000 SU0146000000 ST000050  AU0 MD1 AT0 TT")
                                                << QByteArray("C  145.000000  146.000000    50  NFM ---- ---  ");
        // The same field as in the row above, but shown as 00005 for the MORVID. It still has to
        // come back as ST000050.
        QTest::addRow("ST000050 MORVID, below the smallest step")
            << m << QByteArray("SR3 SL0145000000 SU0146000000 ST000050  AU0 MD1 AT0 TT")
            << QByteArray("3  145.000000  146.000000 00005  NFM ---- ---  ");
        QTest::addRow("ST100000 both") << m << QByteArray("SR0 SL0088000000 SU0108000000 ST100000  AU0 MD0 AT0 TTFM")
                                       << QByteArray("0   88.000000  108.000000 100.0  WFM ---- ---  FM");
        // An empty bank is just its tag in the file and its letter with a blank on screen.
        QTest::addRow("empty bank") << z << QByteArray("SRD") << QByteArray("D ");
        // Lacking a required field: the bank keeps its place, empty, with the text shown.
        QTest::addRow("no MD") << z << QByteArray("SRE SL0118000000 SU0136000000 ST025000  AU0 AT0 TTAIR")
                               << QByteArray("E ? SRE SL0118000000 SU0136000000 ST025000  AU0 AT0 TTAIR");
        // The question mark sets an unreadable bank apart from an empty one, and the full text
        // behind it lets Save write the line back unchanged.
        QTest::addRow("truncated") << z << QByteArray("SRF SL0118000000 SU01")
                                   << QByteArray("F ? SRF SL0118000000 SU01");
    }
    void fileLine_showsAsBankLine()
    {
        QFETCH(int, model);
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, display);
        const LineFormat format = FormatFor(ReceiverModel(model));
        const std::string line = BankLineFromFile(s(file), format);
        QCOMPARE(b(line), display);
        // And the file line that Save writes for it is the one it came from.
        QCOMPARE(b(SearchFileLineOf(line, format)), file);
    }

    void bankLine_parsesIntoTheRecord()
    {
        const SearchBankInfo info = ParseBankLine(airLine);
        QCOMPARE(b(info.bank), QByteArray("A"));
        QCOMPARE(info.lowerHz, std::optional<int64_t>(118000000));
        QCOMPARE(info.upperHz, std::optional<int64_t>(136000000));
        QCOMPARE(info.stepHz, std::optional<int64_t>(25000));
        QCOMPARE(info.mode, std::optional<int>(mdAM));
        QCOMPARE(info.autoMode, false);
        QCOMPARE(info.attenuator, false);
        QCOMPARE(b(info.comment), QByteArray("AIR"));
        QVERIFY(ParseBankLine("A  118.000000  136.000000 25.0").isEmpty());
        QVERIFY(ParseBankLine("E ? SRE SL0118000000 SU0136000000 ST025000  AU0 AT0 TTAIR").isEmpty());
    }

    void setCommand_followsAutoAndModel_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<QByteArray>("display");
        QTest::addColumn<QByteArray>("command");
        const int z = rmZELKAN, m = rmMORVID;
        QTest::addRow("air band") << z << QByteArray(airLine)
                                  << QByteArray("SEA SL0118000000 SU0136000000 ST025000 MD2 AT0 TTAIR");
        // With auto on, ST and MD are left out although the line shows 5.00 and USB.
        QTest::addRow("auto sends no step or mode") << z << QByteArray("b    0.500000   30.000000  5.00  USB AUTO ATT  ")
                                                    << QByteArray("SEb SL0000500000 SU0030000000 AU1 AT1 TT");
        // The X at the end of the line is dropped, as the command for the MORVID has no TT field.
        // The step of 12.50 kHz goes out as 012500 hertz.
        QTest::addRow("MORVID sends no comment") << m << QByteArray("3  145.000000  146.000000 12.50  NFM ---- ---  X")
                                                 << QByteArray("SE3 SL0145000000 SU0146000000 ST012500 MD1 AT0");
        // An empty bank still yields a command, the bare tag with its bank.
        QTest::addRow("empty bank") << z << QByteArray("D ") << QByteArray("SED");
    }
    void setCommand_followsAutoAndModel()
    {
        QFETCH(int, model);
        QFETCH(QByteArray, display);
        QFETCH(QByteArray, command);
        QCOMPARE(b(SearchSetCommand(ParseBankLine(s(display)), FormatFor(ReceiverModel(model)))), command);
    }

    void setCommand_carriesOnlyPrintableText()
    {
        const SearchBankInfo info{"A", 118000000, 136000000, 25000, 0, mdAM, 0, "X\rSG\n"};
        QCOMPARE(b(SearchSetCommand(info, FormatFor(rmZELKAN))),
                 QByteArray("SEA SL0118000000 SU0136000000 ST025000 MD2 AT0 TTX SG "));
        QCOMPARE(b(SearchFileLine(info, FormatFor(rmZELKAN))),
                 QByteArray("SRA SL0118000000 SU0136000000 ST025000  AU0 MD2 AT0 TTX SG "));
    }

    void record_formatsIntoTheBankLine()
    {
        SearchBankInfo info{"A", 118000000, 136000000, 25000, 0, mdAM, 0, "AIRBAND"};
        QCOMPARE(b(BankLine(info, FormatFor(rmZELKAN))),
                 QByteArray("A  118.000000  136.000000 25.00   AM ---- ---  AIRBAND"));
        // An auto bank from the dialog has no mode: the columns stay, and the file
        // line keeps a mode field so it reads back.
        SearchBankInfo autoBank{"B", 100000000, 200000000, std::nullopt, 1, std::nullopt, 0, ""};
        const std::string line = BankLine(autoBank, FormatFor(rmZELKAN));
        QCOMPARE(b(line), QByteArray("B  100.000000  200.000000            AUTO ---  "));
        const std::string file = SearchFileLineOf(line, FormatFor(rmZELKAN));
        QCOMPARE(b(file), QByteArray("SRB SL0100000000 SU0200000000 ST000000  AU1 MD- AT0 TT"));
        const std::string back = BankLineFromFile(file, FormatFor(rmZELKAN));
        QCOMPARE(b(back), QByteArray("B  100.000000  200.000000 00000      AUTO ---  "));
        QCOMPARE(b(SearchFileLineOf(back, FormatFor(rmZELKAN))), b(file));
    }

    void step_thatDoesNotFitTheFileReadsBackAsNoStep()
    {
        SearchBankInfo info{"A", 118000000, 136000000, 999995, 0, mdAM, 0, ""};
        const std::string file = SearchFileLine(info, FormatFor(rmZELKAN));
        QCOMPARE(b(file), QByteArray("SRA SL0118000000 SU0136000000 ST------  AU0 MD2 AT0 TT"));
        QCOMPARE(b(BankLineFromFile(file, FormatFor(rmZELKAN))),
                 QByteArray("A  118.000000  136.000000 -----   AM ---- ---  "));
    }

    void newDocument_hasEveryBank()
    {
        SchDoc z;
        // Empty text is how a new document is made: it goes through the same load as a file, which
        // supplies the missing banks, 20 for the ZELKAN and 10 for the MORVID.
        z.load("");
        QCOMPARE(z.lines.count(), 20);
        QCOMPARE(b(z.lines.text(0)), QByteArray("A "));
        QCOMPARE(b(z.lines.text(19)), QByteArray("j "));
        SchDoc m(rmMORVID);
        m.load("");
        QCOMPARE(m.lines.count(), 10);
        QCOMPARE(b(m.lines.text(9)), QByteArray("9 "));
    }

    void load_gapFillsMissingBanks()
    {
        BoxRecorder boxes;
        SchDoc d;
        d.load(std::string(airBank) + "\n"
               "SRD SL0118000000 SU0136000000 ST025000  AU0 MD2 AT0 TTD\n"
               "SRH SL0118000000 SU0136000000 ST025000  AU0 MD2 AT0 TTH\n", &boxes);
        QVERIFY(boxes.boxes().empty());
        QCOMPARE(d.lines.count(), 20);
        QCOMPARE(b(d.lines.text(0)), QByteArray(airLine));
        QCOMPARE(b(d.lines.text(1)), QByteArray("B "));
        QCOMPARE(b(d.lines.text(2)), QByteArray("C "));
        QVERIFY(d.lines.text(3).size() > 31);
        QCOMPARE(b(d.lines.text(6)), QByteArray("G "));
        QVERIFY(d.lines.text(7).size() > 31);
        QCOMPARE(b(d.lines.text(19)), QByteArray("j "));
    }

    void load_lineLackingAFieldKeepsItsPlace()
    {
        BoxRecorder boxes;
        SchDoc d;
        const std::string odd = "SRB SL0118000000 SU0136000000  AU0 MD2 AT0 TTX";
        const std::string text = std::string(airBank) + "\n" + odd + "\n"
            + "SRC SL0118000000 SU0136000000 ST025000  AU0 MD2 AT0 TTC\n";
        d.load(text, &boxes);
        QCOMPARE(d.lines.count(), 20);
        QCOMPARE(b(d.lines.text(1)), b("B ? " + odd));
        QCOMPARE(b(d.lines.text(2)).left(3), QByteArray("C  "));
        // Nothing lost on save.
        QCOMPARE(b(SearchFileText(d.lines, d.format())).left(int(text.size())), b(text));
    }

    void load_otherModelWarnsAndRenumbers()
    {
        BoxRecorder boxes;
        SchDoc d(rmMORVID);
        d.load(std::string(airBank) + "\nSRB SL0118000000 SU0136000000 ST025000  AU0 MD2 AT0 TTB\n", &boxes);
        QCOMPARE(boxes.texts(),
                 std::vector<std::string>{"Wrong data format!  Attempting to read data for MORVID.\nThis means that the data may be truncated."});
        QCOMPARE(d.lines.count(), 10);
        QCOMPARE(b(d.lines.text(0)).left(3), QByteArray("0  "));
        QCOMPARE(b(d.lines.text(1)).left(3), QByteArray("1  "));
        QCOMPARE(d.state.DirtyFlag, int16_t(0));  // the file as read: nothing to save
    }

    void load_badInputNeverCrashes_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addRow("binary") << raw("SR\x00 SL\xff\xfe SU\x01 ST\x80 MD\x00 AT\n\x00\x00\x00\n");
        QTest::addRow("long line") << QByteArray(airBank) + QByteArray(3000, 'T') + "\n";
        QTest::addRow("foreign banks") << QByteArray("SRz SL1 SU2 ST3 MD4 AT5 and more text\nSR~\nSR\n");
        QTest::addRow("tags at the very end") << QByteArray("SRA xxxxxxxxxxxxxxxxxxxxxxxxxx SL SU ST MD AT");
    }
    void load_badInputNeverCrashes()
    {
        QFETCH(QByteArray, file);
        BoxRecorder boxes;
        SchDoc d;
        d.load(std::string(file.constData(), std::size_t(file.size())), &boxes);
        QVERIFY(d.lines.count() >= 20);
        SchDoc again;
        again.load(SearchFileText(d.lines, d.format()), &boxes);
        QCOMPARE(again.lines.count(), d.lines.count());
    }

    void save_writesEveryBankAndReadsBackIdentically()
    {
        BoxRecorder boxes;
        std::string text;
        for (int i = 0; i < 20; ++i) {
            const char bank = BankChar(rmZELKAN, i);
            if (i % 4 == 3) {
                text += std::string("SR") + bank + "\n";
                continue;
            }
            text += std::string("SR") + bank + " SL0" + std::to_string(100000000 + i * 1000000) + " SU0"
                + std::to_string(200000000 + i * 1000000) + " ST0" + std::to_string(10000 + i * 500) + "  AU"
                + std::to_string(i % 2) + " MD" + std::to_string(i % 6) + " AT" + std::to_string(i % 3 == 0)
                + " TT" + (i % 5 ? "B" + std::to_string(i) : std::string()) + "\n";
        }
        SchDoc d;
        d.load(text, &boxes);
        QVERIFY(boxes.boxes().empty());
        QCOMPARE(b(SearchFileText(d.lines, d.format())), b(text));
        QTemporaryDir dir;
        const std::string path = dir.filePath(QStringLiteral("banks.sch")).toStdString();
        QVERIFY(SaveSearchFile(path, d.lines, d.state, d.format()));
        QCOMPARE(d.state.DirtyFlag, int16_t(2));
        SchDoc again;
        QVERIFY(LoadSearchFile(path, again.lines, again.state, again.format(), &boxes));
        QCOMPARE(again.lines.lines(), d.lines.lines());
    }

    void addAndModify_workOnTheFocusLine()
    {
        SchDoc d;
        d.load(std::string(airBank) + "\n");
        d.lines.clearSelection();
        d.lines.select(0);
        d.lines.select(2);  // several selected: the focus line (2) counts
        auto add = PrepareSearchAdd(d.lines, d.rx);
        QVERIFY(add);
        QCOMPARE(b(add->caption), QByteArray("Add Bank: C"));
        QVERIFY(add->record.isEmpty());
        add->record = SearchBankInfo{"C", 118000000, 136000000, 25000, 0, mdAM, 0, "NEW"};
        FinishSearchAdd(d.lines, d.state, add->record, d.format());
        QCOMPARE(d.lines.count(), 21);
        QCOMPARE(b(d.lines.text(2)).left(3), QByteArray("C  "));
        QCOMPARE(b(d.lines.text(3)), QByteArray("C "));
        QCOMPARE(d.lines.selected(), std::vector<int>{2});

        d.lines.clearSelection();
        d.lines.select(0);
        auto modify = PrepareSearchModify(d.lines, d.rx);
        QVERIFY(modify);
        QCOMPARE(b(modify->caption), QByteArray("Modify Bank: A"));
        QCOMPARE(b(modify->record.comment), QByteArray("AIR"));
        modify->record.comment = "CHANGED";
        FinishSearchModify(d.lines, d.state, modify->record, d.format());
        QCOMPARE(b(d.lines.text(0)), QByteArray("A  118.000000  136.000000 25.00   AM ---- ---  CHANGED"));
        QCOMPARE(d.state.DirtyFlag, int16_t(1));

        LinkLease linkBusy = d.rx.session.take(Conversation::Transfer);
        QVERIFY(!PrepareSearchAdd(d.lines, d.rx));
        QVERIFY(!PrepareSearchModify(d.lines, d.rx));
    }
};

QTEST_GUILESS_MAIN(TestSearch)
#include "tst_search.moc"
