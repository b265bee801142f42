// The editing commands of the document views on a plain line store: the clipboard
// bytes, where pasted lines go, what Delete, Clear and Renumber leave, the LinkBusy
// guard, and the gap filling of the loaders.
#include "bytes.h"
#include "documentlines.h"
#include "editing.h"
#include "gapfill.h"
#include "receiver.h"

#include <QTest>

namespace {

// A memory document: lines "A00 x0", "A01 x1", ... (n lines).
struct Doc {
    explicit Doc(int n = 10, DocKind kind = dkMemory, ReceiverModel model = rmZELKAN)
        : state(kind, model)
    {
        for (int i = 0; i < n; ++i)
            lines.append(Identifier(kind, model, i) + " x" + std::to_string(i));
    }
    void selectOnly(std::initializer_list<int> which)
    {
        lines.clearSelection();
        for (int i : which)
            lines.select(i);
    }
    QList<QByteArray> all() const
    {
        QList<QByteArray> out;
        for (const auto &l : lines.lines())
            out << b(l);
        return out;
    }
    QList<int> selection() const
    {
        QList<int> out;
        for (int i : lines.selected())
            out << i;
        return out;
    }
    DocumentLines lines;
    ViewState state;
    Receiver rx;
};

} // namespace

class TestEditing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void copy_selectedLinesEachEndedByCrLf()
    {
        Doc d;
        // Selected in reverse on purpose: the copied text must still follow document order, A03
        // before A07.
        d.selectOnly({7, 3});
        const auto text = CopyLines(d.lines, d.rx);
        QVERIFY(text);
        QCOMPARE(b(*text), QByteArray("A03 x3\r\nA07 x7\r\n"));
        QCOMPARE(d.lines.count(), 10);
    }

    void copy_doesNothingWhileBusyOrWithOneLine()
    {
        Doc d;
        d.selectOnly({1});
        LinkLease linkBusy = d.rx.session.take(Conversation::Transfer);
        QVERIFY(!CopyLines(d.lines, d.rx));
        Doc one(1);
        one.selectOnly({0});
        QVERIFY(!CopyLines(one.lines, one.rx));
    }

    void cut_copiesThenDeletes()
    {
        Doc d;
        d.selectOnly({2, 3});
        const auto text = CutLines(d.lines, d.state, d.rx);
        QVERIFY(text);
        QCOMPARE(b(*text), QByteArray("A02 x2\r\nA03 x3\r\n"));
        QCOMPARE(d.lines.count(), 8);
        // The lines after the cut move up with their old identifiers: A04 now stands at index 2
        // until Renumber is run.
        QCOMPARE(b(d.lines.text(2)), QByteArray("A04 x4"));
        QCOMPARE(d.state.DirtyFlag, int16_t(1));
    }

    void paste_insertsPiecesBeforeTheSelectedLine_data()
    {
        QTest::addColumn<QByteArray>("clip");
        QTest::addColumn<QList<QByteArray>>("inserted");
        // Only text closed by a line end becomes a line, so z is dropped.
        QTest::addRow("CR LF, last piece without line end")
            << QByteArray("x\r\ny\r\nz") << QList<QByteArray>{"x", "y"};
        // Text is split at LF and the character before it is taken for the CR and removed. With a
        // bare LF that costs a real character: abc becomes ab.
        QTest::addRow("bare LF loses the last character")
            << QByteArray("abc\ndef\n") << QList<QByteArray>{"ab", "de"};
        QTest::addRow("empty lines") << QByteArray("\n\r\n") << QList<QByteArray>{"", ""};
        QTest::addRow("no line end pastes nothing") << QByteArray("only text") << QList<QByteArray>{};
        // The explicit lengths are needed because a QByteArray made from a plain literal would
        // stop at the zero byte. Paste must carry such bytes through unchanged.
        QTest::addRow("binary bytes")
            << QByteArray("\x01\x00\xff\r\n", 5) << QList<QByteArray>{QByteArray("\x01\x00\xff", 3)};
        // The 121 characters past the limit are dropped; they do not start a second line.
        QTest::addRow("long line cut at 79")
            << QByteArray(200, 'L') + "\r\n" << QList<QByteArray>{QByteArray(79, 'L')};
    }
    void paste_insertsPiecesBeforeTheSelectedLine()
    {
        QFETCH(QByteArray, clip);
        QFETCH(QList<QByteArray>, inserted);
        Doc d;
        d.selectOnly({4});
        // The view is built with its size so that a zero byte in the clipboard does not end the
        // text early.
        QVERIFY(PasteText(d.lines, d.state, d.rx, std::string_view(clip.constData(), std::size_t(clip.size()))));
        // With k pieces the new lines take indexes 4 to 4 + k - 1 and the selected line moves to 4
        // + k, still selected. The same holds for k = 0: the paste succeeds and sets DirtyFlag
        // although nothing was inserted.
        const int k = int(inserted.size());
        QCOMPARE(d.lines.count(), 10 + k);
        for (int i = 0; i < k; ++i)
            QCOMPARE(b(d.lines.text(4 + i)), inserted[i]);
        QCOMPARE(b(d.lines.text(4 + k)), QByteArray("A04 x4"));
        QCOMPARE(d.selection(), QList<int>{4 + k});
        QCOMPARE(d.state.DirtyFlag, int16_t(1));
    }

    void paste_needsExactlyOneSelectedLineAndAFreeLink()
    {
        Doc d;
        d.selectOnly({1, 2});
        QVERIFY(!PasteText(d.lines, d.state, d.rx, "x\r\n"));
        d.selectOnly({1});
        LinkLease linkBusy = d.rx.session.take(Conversation::Transfer);
        QVERIFY(!PasteText(d.lines, d.state, d.rx, "x\r\n"));
        QCOMPARE(d.lines.count(), 10);
        QCOMPARE(d.state.DirtyFlag, int16_t(0));
    }

    void paste_aLargeTextNeverOverruns()
    {
        Doc d;
        d.selectOnly({9});
        std::string big;
        // Lengths run from 0 to 299 and the characters through all byte values. LF is replaced by
        // n because it would split a piece in two and upset the count of 20000 lines.
        for (int i = 0; i < 20000; ++i)
            big += std::string(std::size_t(i % 300), i % 256 == '\n' ? 'n' : char(i % 256)) + "\r\n";
        QVERIFY(PasteText(d.lines, d.state, d.rx, big));
        QCOMPARE(d.lines.count(), 10 + 20000);
        for (const auto &l : d.lines.lines())
            QVERIFY(l.size() <= 79);
    }

    void delete_closesTheGapAndRenumberRestoresIds()
    {
        Doc d;
        d.selectOnly({3, 4});
        QVERIFY(DeleteLines(d.lines, d.state, d.rx));
        QCOMPARE(d.lines.count(), 8);
        QCOMPARE(b(d.lines.text(3)), QByteArray("A05 x5"));
        // Old focus 4 minus the two lines removed.
        QCOMPARE(d.selection(), QList<int>{2});
        // Delete leaves stale identifiers behind. Renumber rewrites them from the position and
        // keeps the rest of each line, so A05 x5 at index 3 becomes A03 x5. It also moves the
        // selection to the first line.
        QVERIFY(RenumberLines(d.lines, d.state, d.rx));
        QCOMPARE(b(d.lines.text(3)), QByteArray("A03 x5"));
        QCOMPARE(b(d.lines.text(7)), QByteArray("A07 x9"));
        QCOMPARE(d.selection(), QList<int>{0});
    }

    void delete_removesEmptyLinesOnlyWithinLineCount()
    {
        // A search document of 20 banks with a pasted line and an empty one past bank j.
        Doc d(20, dkSearch);
        d.lines.append("X");
        d.lines.append("");
        d.lines.setText(5, "");
        d.selectOnly({0});
        QVERIFY(DeleteLines(d.lines, d.state, d.rx));
        QCOMPARE(b(d.lines.text(0)), QByteArray("B x1"));
        QCOMPARE(b(d.lines.text(4)), QByteArray("G x6"));
        // "X" moved up to position 18 and the empty line to 19, inside the walk: removed.
        QCOMPARE(d.lines.count(), 19);
        QCOMPARE(b(d.lines.text(18)), QByteArray("X"));
        // The old focus 0 minus one removed line would be -1, so the selection is held at the
        // first line.
        QCOMPARE(d.selection(), QList<int>{0});

        Doc full(20, dkSearch);
        full.lines.append("X");
        full.lines.append("");
        full.selectOnly({3});
        QVERIFY(DeleteLines(full.lines, full.state, full.rx));
        // One bank removed: "X" reaches position 19, the empty line stays at 20.
        QCOMPARE(full.lines.count(), 21);
        QCOMPARE(b(full.lines.text(20)), QByteArray(""));
        QCOMPARE(full.selection(), QList<int>{2});
    }

    void delete_doesNothingWithFocusPastTheEndOrWhileBusy()
    {
        Doc d;
        d.selectOnly({2});
        d.lines.setFocus(10);
        QVERIFY(!DeleteLines(d.lines, d.state, d.rx));
        d.selectOnly({2});
        LinkLease linkBusy = d.rx.session.take(Conversation::Transfer);
        QVERIFY(!DeleteLines(d.lines, d.state, d.rx));
        QVERIFY(!ClearLines(d.lines, d.state, d.rx));
        QVERIFY(!RenumberLines(d.lines, d.state, d.rx));
        QVERIFY(!CutLines(d.lines, d.state, d.rx));
        QCOMPARE(d.lines.count(), 10);
        QCOMPARE(b(d.lines.text(2)), QByteArray("A02 x2"));
    }

    void clear_leavesTheBareIdentifierAndRenumberAddsASpace()
    {
        Doc d;
        d.lines.setText(5, "A05  145.500000 12.50 NFM      BBC");
        d.selectOnly({5});
        QVERIFY(ClearLines(d.lines, d.state, d.rx));
        // Clear keeps neither the columns nor the blank after the identifier, and unlike Delete it
        // leaves the selection where it was.
        QCOMPARE(b(d.lines.text(5)), QByteArray("A05"));
        QCOMPARE(d.selection(), QList<int>{5});
        QVERIFY(RenumberLines(d.lines, d.state, d.rx));
        QCOMPARE(b(d.lines.text(5)), QByteArray("A05 "));
    }

    void renumber_stopsAtLineCountAndAtTheLastLine()
    {
        Doc d(22, dkSearch);  // two lines past the 20 banks
        // Renumber replaces the text up to the first blank, however long that is. Without a blank
        // the whole text goes and only the identifier and a blank remain; zz in the next line
        // gives way to C.
        d.lines.setText(1, "nospace");
        d.lines.setText(2, "zz keeps this");
        QVERIFY(RenumberLines(d.lines, d.state, d.rx));
        QCOMPARE(b(d.lines.text(1)), QByteArray("B "));
        QCOMPARE(b(d.lines.text(2)), QByteArray("C keeps this"));
        QCOMPARE(b(d.lines.text(20)), QByteArray("k x20"));  // past LineCount: unchanged
        QCOMPARE(d.state.DirtyFlag, int16_t(1));
        // A memory document may have 1000 lines, but Renumber stops at the third here and adds
        // none.
        Doc shortDoc(3);
        QVERIFY(RenumberLines(shortDoc.lines, shortDoc.state, shortDoc.rx));
        QCOMPARE(shortDoc.lines.count(), 3);
    }

    void gapFill_fillsSkippedPositionsAndTheRest()
    {
        DocumentLines lines;
        GapFill gaps(lines, 10, [](int i) { return "e" + std::to_string(i); });
        for (int pos : {0, 3, 7}) {
            gaps.before(pos);
            gaps.append("L" + std::to_string(pos));
        }
        gaps.finish();
        QCOMPARE(lines.count(), 10);
        QCOMPARE(b(lines.text(3)), QByteArray("L3"));
        QCOMPARE(b(lines.text(5)), QByteArray("e5"));
        QCOMPARE(b(lines.text(7)), QByteArray("L7"));
        QCOMPARE(b(lines.text(9)), QByteArray("e9"));
    }

    void gapFill_foreignPositionsAreAppendedWhereTheyCome()
    {
        DocumentLines lines;
        GapFill gaps(lines, 10, [](int i) { return "e" + std::to_string(i); });
        for (int pos : {2, 1000000000, -1000000000, 1, 1}) {
            gaps.before(pos);
            gaps.append("L" + std::to_string(pos));
        }
        gaps.finish();
        // Only the first line had a gap in front of it (positions 0 and 1).
        QCOMPARE(lines.count(), 10);
        QCOMPARE(b(lines.text(2)), QByteArray("L2"));
        QCOMPARE(b(lines.text(3)), QByteArray("L1000000000"));
        QCOMPARE(b(lines.text(4)), QByteArray("L-1000000000"));
        QCOMPARE(b(lines.text(6)), QByteArray("L1"));
    }
};

QTEST_GUILESS_MAIN(TestEditing)
#include "tst_editing.moc"
