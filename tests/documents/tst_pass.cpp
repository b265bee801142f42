// Pass frequency documents without a receiver: lines and replies, the pass-set
// command, loading, the realignment of banks after Delete and foreign files, Modify
// and its dialog, and what a Send tells the user afterwards.
#include "windowboxrecorder.h"
#include "documentlines.h"
#include "modaldriver.h"
#include "bytes.h"
#include "editing.h"
#include "ids.h"
#include "passedit.h"
#include "passeditdialog.h"
#include "passfile.h"
#include "passline.h"
#include "passtransfer.h"
#include "passview.h"
#include "listbox.h"
#include "receiver.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

namespace {

struct PassDoc {
    explicit PassDoc(ReceiverModel model = rmZELKAN) : state(dkPass, model)
    {
        rx.model = model;
        rx.limits = LimitsFor(model);
    }
    LineFormat format() const { return FormatOf(rx); }
    void load(const std::string &text) { LoadPassText(text, lines, state, format(), &boxes); }
    // Every position filled: position p holds 100 MHz + p kHz.
    void fill()
    {
        lines.clear();
        for (int p = 0; p < state.LineCount; ++p)
            lines.append(PassLineAt(state.model, p, FreqColumn(FormatFixed(100 + p / 1000.0, 0, 6), 0.1)));
    }
    std::string frequencyAt(int p) const { return ParsePassLine(lines.text(p)).frequency; }
    DocumentLines lines;
    ViewState state;
    Receiver rx;
    BoxRecorder boxes;
};

std::vector<std::string> linesOf(const LineStore &store)
{
    std::vector<std::string> out;
    for (int i = 0; i < store.count(); ++i)
        out.push_back(store.text(i));
    return out;
}

// The frequency column that fill() gives position p, so an expected line can be built from the old
// position. The column is 11 characters wide: position 5 gives a blank and then 100.005000.
std::string column(int p)
{
    return FreqColumn(FormatFixed(100 + p / 1000.0, 0, 6), 0.1);
}

} // namespace

class TestPass : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void reply_givesLineOfItsPosition_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("position");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("endOfBank");
        const int z = rmZELKAN, m = rmMORVID;
        QTest::addRow("ZELKAN") << z << 7 << QByteArray("PRA07 0145500000") << QByteArray("A07  145.500000") << false;
        QTest::addRow("ZELKAN bank c") << z << 601 << QByteArray("PRc01 0000500000") << QByteArray("c01    0.500000") << false;
        QTest::addRow("MORVID") << m << 5 << QByteArray("PR05 0145500000") << QByteArray("05   145.500000") << false;
        QTest::addRow("end of bank") << z << 7 << QByteArray("PRA07 -") << QByteArray("A07 ") << true;
        QTest::addRow("MORVID end") << m << 7 << QByteArray("PR07 -") << QByteArray("07 ") << true;
        QTest::addRow("no answer") << z << 7 << QByteArray() << QByteArray("A07 ") << false;
        // The open point: a field that is no number, or none in range, is no frequency.
        QTest::addRow("field holds no number") << z << 7 << QByteArray("PRA07 ##########") << QByteArray("A07 ") << false;
        QTest::addRow("digits then junk") << z << 7 << QByteArray("PRA07 01455x0000") << QByteArray("A07 ") << false;
        QTest::addRow("zero hertz") << z << 7 << QByteArray("PRA07 0000000000") << QByteArray("A07 ") << false;
        QTest::addRow("top of the ZELKAN") << z << 7 << QByteArray("PRA07 1950000000") << QByteArray("A07 1950.000000")
                                           << false;
        QTest::addRow("top of the MORVID") << m << 7 << QByteArray("PR07 1300000000") << QByteArray("07  1300.000000")
                                           << false;
        QTest::addRow("above the MORVID's range") << m << 7 << QByteArray("PR07 1400000000") << QByteArray("07 ") << false;
        // A late reply answers another position: it lands nowhere, and its "-" ends nothing.
        QTest::addRow("late reply") << z << 8 << QByteArray("PRA07 -") << QByteArray("A08 ") << false;
        QTest::addRow("other bank") << z << 57 << QByteArray("PRA07 0145500000") << QByteArray("B07 ") << false;
    }
    void reply_givesLineOfItsPosition()
    {
        QFETCH(int, model);
        QFETCH(int, position);
        QFETCH(QByteArray, reply);
        QFETCH(QByteArray, line);
        QFETCH(bool, endOfBank);
        const PassReply got = PassLineFromReply(s(reply), position, FormatFor(ReceiverModel(model)));
        QCOMPARE(b(got.line), line);
        QCOMPARE(got.endOfBank, endOfBank);
    }

    // An empty command column stands for a line that gives no command at all.
    void setCommand_onlyForAFrequencyInRange_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QByteArray>("command");
        const int z = rmZELKAN, m = rmMORVID;
        QTest::addRow("ZELKAN") << z << QByteArray("A05  145.500000") << QByteArray("PS0145500000");
        QTest::addRow("MORVID") << m << QByteArray("05   145.500000") << QByteArray("PS0145500000");
        // Both ends of the range belong to it: 1950 here and 0.1 in the next row still give a
        // command, padded to ten digits of hertz.
        QTest::addRow("top of the ZELKAN") << z << QByteArray("A05 1950.000000") << QByteArray("PS1950000000");
        QTest::addRow("bottom") << z << QByteArray("A05    0.100000") << QByteArray("PS0000100000");
        QTest::addRow("empty position") << z << QByteArray("A05 ") << QByteArray();
        QTest::addRow("blank column") << z << QByteArray("A05            ") << QByteArray();
        QTest::addRow("pasted text") << z << QByteArray("A05 hello world") << QByteArray();
        // 1300.5 MHz would pass on the ZELKAN. It is refused here by the limits of the MORVID, not
        // by the form of the line.
        QTest::addRow("above the MORVID") << m << QByteArray("05  1300.500000") << QByteArray();
    }
    void setCommand_onlyForAFrequencyInRange()
    {
        QFETCH(int, model);
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, command);
        // The result is optional. An absent command is compared as an empty byte array, which is
        // how the table writes "none".
        const auto got = PassSetCommand(ParsePassLine(s(line)), LimitsFor(ReceiverModel(model)));
        QCOMPARE(got ? b(*got) : QByteArray(), command);
    }

    void load_keepsLinesAndRealignsForeignFiles()
    {
        PassDoc z;
        z.load("A00  145.500000\nA01 \nA02  146.000000\n");
        QCOMPARE(z.lines.lines(), (std::vector<std::string>{"A00  145.500000", "A01 ", "A02  146.000000"}));
        QVERIFY(z.boxes.boxes().empty());
        QCOMPARE(z.state.DirtyFlag, int16_t(0));

        // A MORVID file on a ZELKAN: one warning; digits count as bank A, the frequency
        // keeps its columns, and every bank gets its 50 positions.
        PassDoc foreign;
        std::string morvid;
        for (int p = 0; p < 50; ++p)
            morvid += PassLineAt(rmMORVID, p, column(p)) + "\n";
        QCOMPARE(b(morvid.substr(0, 16)), QByteArray("00   100.000000\n"));
        foreign.load(morvid);
        QCOMPARE(foreign.boxes.texts(), std::vector<std::string>{"Wrong data format!  Attempting to read data for ZELKAN."});
        QCOMPARE(foreign.lines.count(), 1000);
        QCOMPARE(b(foreign.lines.text(5)), QByteArray("A05  100.005000"));
        QCOMPARE(b(*PassSetCommand(ParsePassLine(foreign.lines.text(5)), foreign.rx.limits)), QByteArray("PS0100005000"));
        QCOMPARE(b(foreign.lines.text(49)), QByteArray("A49  100.049000"));
        PassDoc one;
        one.load("05   145.500000\n");
        QCOMPARE(b(one.lines.text(0)), QByteArray("A00  145.500000"));
        QCOMPARE(b(*PassSetCommand(ParsePassLine(one.lines.text(0)), one.rx.limits)), QByteArray("PS0145500000"));
        QCOMPARE(b(foreign.lines.text(50)), QByteArray("B00 "));
        QCOMPARE(b(foreign.lines.text(999)), QByteArray("j49 "));
        QCOMPARE(foreign.state.DirtyFlag, int16_t(0));  // the file as read: nothing to save

        // The other way: a ZELKAN file on the MORVID reads 50 lines and renumbers them.
        PassDoc m(rmMORVID);
        std::string zelkan;
        for (int p = 0; p < 60; ++p)
            zelkan += PassLineAt(rmZELKAN, p, column(p)) + "\n";
        m.load(zelkan);
        QCOMPARE(m.boxes.boxes().size(), std::size_t(1));
        QCOMPARE(m.lines.count(), 50);
        QCOMPARE(b(m.lines.text(7)), QByteArray("07   100.007000"));
    }

    void delete_realignsOnlyTheBankThatLostLines_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<QList<int>>("deleted");
        QTest::addColumn<QList<int>>("positions");
        QTest::addColumn<QList<int>>("oldPositions");  // what each of `positions` holds now; -1 empty
        // Positions 3 and 4 go, so 3 now holds old 5 and 47 holds old 49. Empty lines at 48 and 49
        // close the bank, which keeps B00 at 50; without them all later banks would slide up by
        // two.
        QTest::addRow("A03 and A04 of bank A") << int(rmZELKAN) << QList<int>{3, 4}
                                               << QList<int>{0, 2, 3, 47, 48, 49, 50, 51}
                                               << QList<int>{0, 2, 5, 49, -1, -1, 50, 51};
        // The last bank gets its empty position too.
        QTest::addRow("j10 of the last bank") << int(rmZELKAN) << QList<int>{960} << QList<int>{959, 960, 998, 999}
                                              << QList<int>{959, 961, 999, -1};
        // The MORVID has one list of 50. Position 29 takes old 31, as both deleted lines stood
        // before it, and the last two positions end up empty.
        QTest::addRow("two lines of the MORVID's list") << int(rmMORVID) << QList<int>{0, 30}
                                                        << QList<int>{0, 29, 47, 48, 49}
                                                        << QList<int>{1, 31, 49, -1, -1};
    }
    void delete_realignsOnlyTheBankThatLostLines()
    {
        QFETCH(int, model);
        QFETCH(QList<int>, deleted);
        QFETCH(QList<int>, positions);
        QFETCH(QList<int>, oldPositions);
        const ReceiverModel m = ReceiverModel(model);
        PassDoc d{m};
        d.fill();
        // Only the rows' own lines may be selected, since DeleteLines takes the whole selection.
        d.lines.clearSelection();
        for (int p : deleted)
            d.lines.setSelected(p, true);
        QVERIFY(DeleteLines(d.lines, d.state, d.rx));
        // DeleteLines shortens the list and RealignBanks then puts the missing positions back. An
        // empty result means that every line found a place.
        QVERIFY(RealignBanks(d.lines, d.state).empty());
        QCOMPARE(d.lines.count(), int(d.state.LineCount));
        for (qsizetype k = 0; k < positions.size(); ++k) {
            const int at = positions[k];
            const int old = oldPositions[k];
            // The frequency moves but the label does not: old 5 at position 3 must read A03 with
            // 100.005. A vacated position must equal the model's own empty line.
            const std::string expected = old < 0 ? EmptyLine(dkPass, m, at) : PassLineAt(m, at, column(old));
            QCOMPARE(b(d.lines.text(at)), b(expected));
        }
        QCOMPARE(d.state.DirtyFlag, int16_t(1));
        QCOMPARE(d.lines.selected(), std::vector<int>{0});
    }

    void realign_fullBankWithAGapKeepsTheGapInPlace()
    {
        // Fifty lines, one of them empty: nothing needs room, so nothing moves up.
        PassDoc d;
        d.fill();
        d.lines.setText(10, EmptyLine(dkPass, rmZELKAN, 10));
        QVERIFY(RealignBanks(d.lines, d.state).empty());
        QCOMPARE(d.lines.count(), 1000);
        QCOMPARE(b(d.lines.text(10)), b(EmptyLine(dkPass, rmZELKAN, 10)));
        QCOMPARE(b(d.lines.text(11)), b(PassLineAt(rmZELKAN, 11, column(11))));
        QCOMPARE(b(d.lines.text(49)), b(PassLineAt(rmZELKAN, 49, column(49))));
        QCOMPARE(b(d.lines.text(50)), b(PassLineAt(rmZELKAN, 50, column(50))));
    }

    void realign_foreignLineGoesToItsOwnBankOrStaysBelow()
    {
        // A copy of A05 pasted into bank C, then A03 deleted: the copy fills bank A's
        // freed place; bank C and every later bank keep their positions.
        PassDoc d;
        d.fill();
        const std::string copied = d.lines.text(5);
        d.lines.clearSelection();
        d.lines.select(110);
        QVERIFY(PasteText(d.lines, d.state, d.rx, copied + "\r\n"));
        d.lines.clearSelection();
        d.lines.select(3);
        QVERIFY(DeleteLines(d.lines, d.state, d.rx));
        QVERIFY(RealignBanks(d.lines, d.state).empty());
        QCOMPARE(d.lines.count(), 1000);
        QCOMPARE(b(d.lines.text(3)), b(PassLineAt(rmZELKAN, 3, column(4))));
        QCOMPARE(b(d.lines.text(49)), b(PassLineAt(rmZELKAN, 49, column(5))));
        QCOMPARE(b(d.lines.text(105)), b(PassLineAt(rmZELKAN, 105, column(105))));
        QCOMPARE(b(d.lines.text(110)), b(PassLineAt(rmZELKAN, 110, column(110))));
        QCOMPARE(b(d.lines.text(999)), b(PassLineAt(rmZELKAN, 999, column(999))));

        // A full bank has no room: the foreign line stays below the last position, and
        // the user is told.
        PassDoc full;
        full.fill();
        full.lines.insert(110, "A05  145.500000");
        full.lines.insert(0, "Zorro");
        RealignBanksTelling(full.lines, full.state, &full.boxes);
        QCOMPARE(full.lines.count(), 1002);
        QCOMPARE(b(full.lines.text(110)), b(PassLineAt(rmZELKAN, 110, column(110))));
        QCOMPARE(b(full.lines.text(1000)), QByteArray("Zorro"));
        QCOMPARE(b(full.lines.text(1001)), QByteArray("A05  145.500000"));
        QCOMPARE(full.boxes.boxes().size(), std::size_t(1));
        QVERIFY(full.boxes.texts()[0].find("A05  145.500000") != std::string::npos);
        QCOMPARE(full.boxes.boxes()[0].caption, std::string("Warning: Pass frequencies"));
    }

    // Paste puts the lines into the bank of the line it is made before: the bank's
    // later lines move down within it, and no frequency changes bank or falls off the
    // end of the document.
    void paste_keepsEveryPositionInItsBank_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<QList<int>>("filled");   // positions holding column(p) before
        QTest::addColumn<int>("at");
        QTest::addColumn<int>("count");           // lines pasted, each column(900 + k)
        QTest::addColumn<QList<int>>("expected"); // position -> old position (-1 empty, 900+ pasted)
        const int z = rmZELKAN, m = rmMORVID;
        QTest::addRow("A49, B00 and j49 stay") << z << QList<int>{49, 50, 999} << 5 << 1
                                               << QList<int>{5, 900, 6, -1, 49, 49, 50, 50, 999, 999};
        QTest::addRow("bank A's lines move down in bank A")
            << z << QList<int>{5, 6, 7, 50} << 5 << 2
            << QList<int>{5, 900, 6, 901, 7, 5, 8, 6, 9, 7, 10, -1, 49, -1, 50, 50};
        QTest::addRow("at the last position of a bank") << z << QList<int>{48, 100} << 49 << 1
                                                        << QList<int>{48, 48, 49, 900, 50, -1, 100, 100};
        QTest::addRow("MORVID") << m << QList<int>{0, 49} << 0 << 1 << QList<int>{0, 900, 1, 0, 49, 49};
    }
    void paste_keepsEveryPositionInItsBank()
    {
        QFETCH(int, model);
        QFETCH(QList<int>, filled);
        QFETCH(int, at);
        QFETCH(int, count);
        QFETCH(QList<int>, expected);
        const ReceiverModel mm = ReceiverModel(model);
        PassDoc d(mm);
        for (int p = 0; p < d.state.LineCount; ++p)
            d.lines.append(filled.contains(p) ? PassLineAt(mm, p, column(p)) : EmptyLine(dkPass, mm, p));
        std::string text;
        for (int k = 0; k < count; ++k)
            text += PassLineAt(mm, 7, column(900 + k)) + "\r\n";  // copied from anywhere
        d.lines.select(at);
        const PassPaste paste = PastePasses(d.lines, d.state, d.rx, text);
        QVERIFY(paste.pasted);
        QCOMPARE(paste.refusal, std::string());
        QCOMPARE(d.lines.count(), int(d.state.LineCount));
        for (qsizetype k = 0; k < expected.size(); k += 2) {
            const int p = expected[k];
            const int old = expected[k + 1];
            QCOMPARE(b(d.lines.text(p)), b(old < 0 ? EmptyLine(dkPass, mm, p) : PassLineAt(mm, p, column(old))));
        }
        // Every frequency is still there, each in the bank it was in.
        for (int p : filled) {
            int found = -1;
            for (int i = 0; i < d.lines.count() && found < 0; ++i)
                if (d.frequencyAt(i) == column(p))
                    found = i;
            QVERIFY2(found >= 0 && found / PassesPerBank == p / PassesPerBank, std::to_string(p).c_str());
        }
        QCOMPARE(d.lines.selected(), std::vector<int>{at + count});
        QCOMPARE(d.state.DirtyFlag, int16_t(1));
    }

    void paste_refusedWhenTheBankHasNoRoom()
    {
        PassDoc d;
        d.fill();
        for (int p = 10; p < 50; p += 10)
            d.lines.setText(p, EmptyLine(dkPass, rmZELKAN, p));  // A10, A20, A30, A40 empty
        const std::vector<std::string> before = d.lines.lines();
        d.lines.select(25);
        const std::string three = "A00  145.500000\r\nA01  145.512500\r\nA02  145.525000\r\n";
        const PassPaste paste = PastePasses(d.lines, d.state, d.rx, three);
        QVERIFY(!paste.pasted);
        QCOMPARE(paste.refusal, std::string("Bank A has no room for 3 more positions at A25: it keeps 50, and 2 are "
                                            "empty from there on.\nNothing was pasted."));
        QCOMPARE(d.lines.lines(), before);
        QCOMPARE(d.state.DirtyFlag, int16_t(0));
        // Two fit.
        QVERIFY(PastePasses(d.lines, d.state, d.rx, three.substr(0, 34)).pasted);
        QCOMPARE(b(d.lines.text(49)), b(PassLineAt(rmZELKAN, 49, column(49))));
        QCOMPARE(b(d.lines.text(50)), b(PassLineAt(rmZELKAN, 50, column(50))));
    }

    // The view: Paste goes through the bank rule and says why it refuses; Cut keeps
    // the later banks where they are.
    void view_pasteAndCutKeepEveryBank()
    {
        Receiver rx;
        rx.setModel("ZELKAN");
        rx.limits = LimitsFor(rx.model);
        WindowBoxRecorder boxes;
        TPassView view(rx);
        QVERIFY(view.create(QString(), nullptr));
        CommandTable &t = view.commandTable();
        for (int p : {49, 50, 999})
            view.lines().setText(p, PassLineAt(rmZELKAN, p, column(p)));
        QApplication::clipboard()->setText(QStringLiteral("B00  430.000000\r\n"));
        view.lines().clearSelection();
        view.lines().select(5);
        QVERIFY(t.execute(ids::cmd::Paste));
        QCOMPARE(view.lines().count(), 1000);
        QCOMPARE(b(view.lines().text(5)), QByteArray("A05  430.000000"));
        for (int p : {49, 50, 999})
            QCOMPARE(b(view.lines().text(p)), b(PassLineAt(rmZELKAN, p, column(p))));
        QVERIFY(view.isDirty());

        view.lines().clearSelection();
        view.lines().select(5);
        QVERIFY(t.execute(ids::cmd::Cut));
        QCOMPARE(view.lines().count(), 1000);
        QCOMPARE(b(view.lines().text(5)), QByteArray("A05 "));
        QCOMPARE(b(view.lines().text(48)), b(PassLineAt(rmZELKAN, 48, column(49))));
        for (int p : {50, 999})
            QCOMPARE(b(view.lines().text(p)), b(PassLineAt(rmZELKAN, p, column(p))));

        for (int p = 100; p < 150; ++p)
            view.lines().setText(p, PassLineAt(rmZELKAN, p, column(p)));
        const std::vector<std::string> before = linesOf(view.lines());
        view.lines().clearSelection();
        view.lines().select(120);
        boxes.clear();
        QVERIFY(t.execute(ids::cmd::Paste));
        QCOMPARE(linesOf(view.lines()), before);
        QCOMPARE(boxes.texts(), std::vector<std::string>{"Bank C has no room for 1 more position at C20: it keeps 50, "
                                                         "and 0 are empty from there on.\nNothing was pasted."});
        QCOMPARE(boxes.boxes()[0].caption, std::string("Warning: Pass frequencies"));
    }

    void modify_titleAndLine_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("position");
        QTest::addColumn<QByteArray>("title");
        QTest::addColumn<QByteArray>("typed");
        QTest::addColumn<QByteArray>("line");
        QTest::addRow("ZELKAN") << int(rmZELKAN) << 5 << QByteArray("Modify Pass Frequency: A05") << QByteArray("145.5")
                                << QByteArray("A05  145.500000");
        QTest::addRow("MORVID") << int(rmMORVID) << 5 << QByteArray("Modify Pass Frequency: 05") << QByteArray("145.5")
                                << QByteArray("05   145.500000");
        QTest::addRow("lowest kept as typed") << int(rmZELKAN) << 0 << QByteArray("Modify Pass Frequency: A00")
                                              << QByteArray("0.1") << QByteArray("A00    0.100000");
    }
    void modify_titleAndLine()
    {
        QFETCH(int, model);
        QFETCH(int, position);
        QFETCH(QByteArray, title);
        QFETCH(QByteArray, typed);
        QFETCH(QByteArray, line);
        PassDoc d{ReceiverModel(model)};
        for (int p = 0; p < d.state.LineCount; ++p)
            d.lines.append(EmptyLine(dkPass, d.state.model, p));
        d.lines.select(position);
        auto edit = PreparePassModify(d.lines, d.rx);
        QVERIFY(edit);
        QCOMPARE(b(edit->title), title);
        edit->record.frequency = s(typed);
        FinishPassModify(d.lines, d.state, edit->record, d.format());
        QCOMPARE(b(d.lines.text(position)), line);
        QCOMPARE(d.lines.selected(), std::vector<int>{position});
        QCOMPARE(d.state.DirtyFlag, int16_t(1));
        LinkLease linkBusy = d.rx.session.take(Conversation::Transfer);
        QVERIFY(!PreparePassModify(d.lines, d.rx));
    }

    void dialog_acceptsTheModelsRange_data()
    {
        QTest::addColumn<QByteArray>("model");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::addRow("ZELKAN 0.1") << QByteArray("ZELKAN") << "0.1" << true;
        QTest::addRow("ZELKAN 1950") << QByteArray("ZELKAN") << "1950" << true;
        QTest::addRow("ZELKAN 1950.0001") << QByteArray("ZELKAN") << "1950.0001" << false;
        QTest::addRow("MORVID 1300") << QByteArray("MORVID") << "1300" << true;
        QTest::addRow("MORVID 1300.01") << QByteArray("MORVID") << "1300.01" << false;
        QTest::addRow("no number") << QByteArray("ZELKAN") << "abc" << false;
    }
    void dialog_acceptsTheModelsRange()
    {
        QFETCH(QByteArray, model);
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        Receiver rx;
        rx.setModel(s(model));
        rx.limits = LimitsFor(rx.model);
        WindowBoxRecorder boxes;
        PassRecord record{"A05", " 100.000000"};
        TPassEditDialog dialog(nullptr, "Modify Pass Frequency: A05", record, rx);
        auto *edit = ui::FindControl<QLineEdit>(&dialog, ids::ctl::passedit::Frequency);
        QVERIFY(edit);
        QCOMPARE(edit->text(), QStringLiteral("100.000000"));
        QCOMPARE(edit->maxLength(), 11);
        edit->setText(typed);
        dialog.accept();
        QCOMPARE(dialog.result() == QDialog::Accepted, accepted);
        QCOMPARE(b(record.frequency), accepted ? typed.toLatin1() : QByteArray(" 100.000000"));
        if (!accepted) {
            const std::string range = rx.model == rmMORVID ? "0.1 - 1300" : "0.1 - 1950";
            QCOMPARE(boxes.texts(), std::vector<std::string>{"Frequency is not in range " + range + " MHz"});
            QCOMPARE(boxes.boxes()[0].caption, std::string("ERROR: Modify Channel"));
        }
    }

    void view_deleteRealignsAndModifyUsesTheDialog()
    {
        Receiver rx;
        rx.setModel("MORVID");
        rx.limits = LimitsFor(rx.model);
        WindowBoxRecorder boxes;
        TPassView view(rx);
        QVERIFY(view.create(QString(), nullptr));
        CommandTable &t = view.commandTable();
        for (int id : {ids::cmd::Clear, ids::cmd::AddItem, ids::cmd::Check, ids::cmd::Renumber})
            QVERIFY(t.handles(id) && !t.enabled(id));
        view.lines().setText(1, PassLineAt(rmMORVID, 1, column(1)));
        view.lines().setText(2, PassLineAt(rmMORVID, 2, column(2)));
        view.lines().clearSelection();
        view.lines().select(0);
        QVERIFY(t.execute(ids::cmd::Cut));
        QCOMPARE(view.lines().count(), 50);
        QCOMPARE(b(view.lines().text(1)), b(PassLineAt(rmMORVID, 1, column(2))));
        QCOMPARE(b(view.lines().text(49)), QByteArray("49 "));

        QString title;
        ModalDriver driver([&title](QDialog &d) {
            auto *dialog = qobject_cast<TPassEditDialog *>(&d);
            if (!dialog)
                return int(ui::idCancel);
            title = d.windowTitle();
            ui::FindControl<QLineEdit>(&d, ids::ctl::passedit::Frequency)->setText(QStringLiteral("145.5"));
            dialog->accept();
            return int(ui::idOk);
        });
        view.lines().clearSelection();
        view.lines().select(7);
        QVERIFY(t.execute(ids::cmd::ModifyItem));
        QCOMPARE(title, QStringLiteral("Modify Pass Frequency: 07"));
        QCOMPARE(b(view.lines().text(7)), QByteArray("07   145.500000"));
        QVERIFY(view.isDirty());
    }

    void sendNotice_namesBanksWithGapsAndLinesNotSent()
    {
        PassDoc d;
        for (int p = 0; p < 1000; ++p)
            d.lines.append(EmptyLine(dkPass, rmZELKAN, p));
        // A00 filled, A01 empty, A02 filled: the smallest gap.
        d.lines.setText(0, PassLineAt(rmZELKAN, 0, column(0)));
        d.lines.setText(2, PassLineAt(rmZELKAN, 2, column(2)));  // after the empty A01
        d.lines.setText(50, PassLineAt(rmZELKAN, 50, column(50)));  // bank B closed
        d.lines.setText(153, PassLineAt(rmZELKAN, 153, column(153)));  // D03 after D00-D02
        // Text that is no frequency. It belongs among the lines not sent, and bank E is not
        // reported for a gap.
        d.lines.setText(200, "E00 hello");
        const ModelLimits limits = d.rx.limits;
        QCOMPARE(b(PassBanksWithGaps(d.lines, d.state, limits, 1000)), QByteArray("AD"));
        // The last argument limits how many lines are looked at: 100 covers banks A and B, so the
        // gap in D, at position 153, is not reported.
        QCOMPARE(b(PassBanksWithGaps(d.lines, d.state, limits, 100)), QByteArray("A"));
        QCOMPARE(PassLinesNotSent(d.lines, d.state, limits, 1000), std::vector<int>{200});
        // The notice turns position 200 back into its label for the model: 200 / 50 is bank 4, E,
        // place 0.
        QCOMPARE(b(PassSendNotice("AD", {200}, rmZELKAN)),
                 QByteArray("The receiver keeps pass frequencies without gaps: in banks A, D the frequencies after an "
                            "empty position now sit one place up for each empty position before them.\n"
                            "Not sent, no frequency in the receiver's range: E00."));
        // With nothing to tell, the text is empty, so a caller can see that no box is needed.
        QCOMPARE(PassSendNotice("", {}, rmZELKAN), std::string());
    }
};

// The dialog and view cases need a QApplication, which QTEST_MAIN creates when Qt Widgets is
// linked. The moc file is included below because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TestPass)
#include "tst_pass.moc"
