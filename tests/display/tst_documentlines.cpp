// A document's lines on their own: how selection, focus and anchor move with inserted
// and removed lines, what each change tells the view that shows them, batches, copies.
#include "documentlines.h"

#include <QStringList>
#include <QTest>

#include <functional>

namespace {

using Edit = std::function<void(DocumentLines &)>;

// Writes down what the lines tell, one entry a notification.
class Recorder final : public DocumentLines::Observer
{
public:
    QStringList told;

private:
    void lineInserted(int index) override { told << QStringLiteral("inserted %1").arg(index); }
    void lineChanged(int index) override { told << QStringLiteral("changed %1").arg(index); }
    void lineRemoved(int index) override { told << QStringLiteral("removed %1").arg(index); }
    void linesReset() override { told << QStringLiteral("reset"); }
    void selectionFlagsChanged(int first, int last) override
    {
        told << QStringLiteral("selection %1-%2").arg(first).arg(last);
    }
    void focusMoved(int from, int to, bool selecting) override
    {
        told << QStringLiteral("focus %1>%2%3").arg(from).arg(to).arg(selecting ? QStringLiteral(" selecting") : QString());
    }
};

// L0..L5 with L1 and L4 selected, L4 last: focus and anchor on 4.
DocumentLines sixLines()
{
    DocumentLines lines;
    for (int i = 0; i < 6; ++i)
        lines.append("L" + std::to_string(i));
    lines.select(1);
    lines.select(4);
    return lines;
}

QList<int> listOf(const std::vector<int> &v)
{
    return {v.begin(), v.end()};
}

} // namespace

Q_DECLARE_METATYPE(Edit)

class TestDocumentLines : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void linesMove_selectionFocusAndAnchorAlong_data()
    {
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<int>("focus");
        QTest::addColumn<int>("anchor");
        QTest::addRow("insert above all") << Edit([](DocumentLines &l) { l.insert(0, "x"); }) << QList<int>{2, 5} << 5 << 5;
        QTest::addRow("insert between") << Edit([](DocumentLines &l) { l.insert(3, "x"); }) << QList<int>{1, 5} << 5 << 5;
        QTest::addRow("insert at the focus") << Edit([](DocumentLines &l) { l.insert(4, "x"); }) << QList<int>{1, 5} << 5 << 5;
        QTest::addRow("insert below") << Edit([](DocumentLines &l) { l.insert(5, "x"); }) << QList<int>{1, 4} << 4 << 4;
        QTest::addRow("out of range appends") << Edit([](DocumentLines &l) { l.insert(99, "x"); }) << QList<int>{1, 4} << 4 << 4;
        QTest::addRow("remove above all") << Edit([](DocumentLines &l) { l.remove(0); }) << QList<int>{0, 3} << 3 << 4;
        QTest::addRow("remove a selected line") << Edit([](DocumentLines &l) { l.remove(1); }) << QList<int>{3} << 3 << 4;
        QTest::addRow("remove the focus line") << Edit([](DocumentLines &l) { l.remove(4); }) << QList<int>{1} << 4 << 4;
        QTest::addRow("remove below") << Edit([](DocumentLines &l) { l.remove(5); }) << QList<int>{1, 4} << 4 << 4;
        QTest::addRow("remove out of range") << Edit([](DocumentLines &l) { l.remove(-1); l.remove(6); })
                                             << QList<int>{1, 4} << 4 << 4;
        QTest::addRow("focus and anchor stay on a line") << Edit([](DocumentLines &l) { l.remove(5); l.remove(4); })
                                                         << QList<int>{1} << 3 << 3;
        QTest::addRow("a replaced line loses its selection only") << Edit([](DocumentLines &l) { l.setText(4, "x"); })
                                                                 << QList<int>{1} << 4 << 4;
        QTest::addRow("focus kept after the last line") << Edit([](DocumentLines &l) { l.setFocus(6); l.insert(6, "x"); })
                                                        << QList<int>{1, 4} << 7 << 4;
        QTest::addRow("clear") << Edit([](DocumentLines &l) { l.clear(); }) << QList<int>{} << -1 << -1;
    }

    void linesMove_selectionFocusAndAnchorAlong()
    {
        QFETCH(Edit, edit);
        QFETCH(QList<int>, selected);
        QFETCH(int, focus);
        QFETCH(int, anchor);
        DocumentLines lines = sixLines();
        edit(lines);
        QCOMPARE(listOf(lines.selected()), selected);
        for (int i = 0; i < lines.count(); ++i)
            QCOMPARE(lines.isSelected(i), selected.contains(i));
        QCOMPARE(lines.focus(), focus);
        QCOMPARE(lines.anchor(), anchor);
    }

    void eachChange_tellsWhatChanged_data()
    {
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<QStringList>("told");
        QTest::addRow("insert") << Edit([](DocumentLines &l) { l.insert(2, "x"); }) << QStringList{"inserted 2"};
        QTest::addRow("append") << Edit([](DocumentLines &l) { l.append("x"); }) << QStringList{"inserted 6"};
        QTest::addRow("set a line") << Edit([](DocumentLines &l) { l.setText(3, "x"); }) << QStringList{"changed 3"};
        QTest::addRow("set a selected line") << Edit([](DocumentLines &l) { l.setText(4, "x"); }) << QStringList{"changed 4"};
        QTest::addRow("set out of range") << Edit([](DocumentLines &l) { l.setText(6, "x"); }) << QStringList{};
        QTest::addRow("remove") << Edit([](DocumentLines &l) { l.remove(0); }) << QStringList{"removed 0"};
        QTest::addRow("remove out of range") << Edit([](DocumentLines &l) { l.remove(6); }) << QStringList{};
        QTest::addRow("clear") << Edit([](DocumentLines &l) { l.clear(); }) << QStringList{"reset"};
        QTest::addRow("select") << Edit([](DocumentLines &l) { l.select(2); })
                                << QStringList{"focus 4>2 selecting", "selection 2-2"};
        QTest::addRow("select the selected line again: followed, nothing to repaint")
            << Edit([](DocumentLines &l) { l.select(4); }) << QStringList{"focus 4>4 selecting"};
        QTest::addRow("deselect") << Edit([](DocumentLines &l) { l.setSelected(1, false); }) << QStringList{"selection 1-1"};
        QTest::addRow("deselect a line not selected") << Edit([](DocumentLines &l) { l.setSelected(0, false); })
                                                      << QStringList{};
        QTest::addRow("move the focus") << Edit([](DocumentLines &l) { l.setFocus(2); }) << QStringList{"focus 4>2"};
        QTest::addRow("focus where it is") << Edit([](DocumentLines &l) { l.setFocus(4); }) << QStringList{};
        QTest::addRow("clear the selection") << Edit([](DocumentLines &l) { l.clearSelection(); })
                                             << QStringList{"selection 1-4"};
        QTest::addRow("a range in place of the rest") << Edit([](DocumentLines &l) { l.selectRange(3, 2, false); })
                                                      << QStringList{"selection 1-4"};
        QTest::addRow("a range added") << Edit([](DocumentLines &l) { l.selectRange(2, 3, true); })
                                       << QStringList{"selection 2-3"};
        QTest::addRow("a range already selected") << Edit([](DocumentLines &l) { l.selectRange(4, 4, true); })
                                                  << QStringList{};
        QTest::addRow("toggle") << Edit([](DocumentLines &l) { l.toggleSelected(1); }) << QStringList{"selection 1-1"};
        QTest::addRow("select all: once, not per line")
            << Edit([](DocumentLines &l) { l.setSelectedIndexes({}, true, true); }) << QStringList{"selection 0-5"};
        QTest::addRow("listed lines: once")
            << Edit([](DocumentLines &l) { l.setSelectedIndexes({5, 0, 99, 1}, true); }) << QStringList{"selection 0-5"};
        QTest::addRow("a load in a batch: one reset, the selected line followed")
            << Edit([](DocumentLines &l) {
                   l.beginBatch();
                   l.clear();
                   for (int i = 0; i < 1000; ++i)
                       l.append("N" + std::to_string(i));
                   l.select(7);
                   l.endBatch();
               })
            << QStringList{"reset", "focus 7>7 selecting"};
        QTest::addRow("nested batches tell at the outer end")
            << Edit([](DocumentLines &l) {
                   l.beginBatch();
                   l.beginBatch();
                   l.setText(0, "x");
                   l.endBatch();
                   l.setFocus(2);
                   l.endBatch();
               })
            << QStringList{"reset"};
        QTest::addRow("a batch that changed nothing") << Edit([](DocumentLines &l) {
            l.beginBatch();
            l.setSelected(0, false);
            l.endBatch();
            l.endBatch();  // one end too many is no batch
            l.setText(0, "x");
        }) << QStringList{"changed 0"};
        QTest::addRow("assigned") << Edit([](DocumentLines &l) { l = DocumentLines(); }) << QStringList{"reset"};
    }

    void eachChange_tellsWhatChanged()
    {
        QFETCH(Edit, edit);
        QFETCH(QStringList, told);
        DocumentLines lines = sixLines();
        Recorder first;
        Recorder second;
        lines.addObserver(&first);
        lines.addObserver(&second);
        lines.addObserver(&first);  // once is enough
        edit(lines);
        QCOMPARE(first.told, told);
        QCOMPARE(second.told, told);
        lines.removeObserver(&first);
        lines.append("after");
        QCOMPARE(first.told, told);
        QCOMPARE(second.told.size(), told.size() + 1);
    }

    void selectionHelpers_countAndCut()
    {
        DocumentLines lines = sixLines();
        QCOMPARE(lines.setSelectedIndexes({0, -1, 5, 6}, true), 2);
        QCOMPARE(listOf(lines.selected()), (QList<int>{0, 1, 4, 5}));
        QCOMPARE(lines.selectedTexts(3, 1), (std::vector<std::string>{"L", "L", "L"}));
        QCOMPARE(lines.selectedTexts(9, 9), (std::vector<std::string>{"L0", "L1", "L4", "L5"}));
        QCOMPARE(lines.selectedTexts(9, -1), (std::vector<std::string>{"", "", "", ""}));
        QCOMPARE(lines.setSelectedIndexes({}, false, true), 6);
        QVERIFY(lines.selected().empty());
        QCOMPARE(lines.setSelectedIndexes({}, true), 0);  // nothing listed, not all
        QVERIFY(lines.selected().empty());
        // A range is cut to the lines; the focus and anchor are the caller's to move.
        lines.selectRange(-3, 99, false);
        QCOMPARE(lines.selected().size(), std::size_t(6));
        QCOMPARE(lines.focus(), 4);
        QCOMPARE(lines.anchor(), 4);
        lines.toggleSelected(6);
        lines.toggleSelected(-1);
        QCOMPARE(lines.selected().size(), std::size_t(6));
        QCOMPARE(lines.line(6), std::string());
        QCOMPARE(lines.text(-1), std::string());
    }

    void copy_carriesTheLinesButNotTheirViewers()
    {
        DocumentLines original([](std::string_view text) -> std::optional<LineRecord> {
            if (text.empty())
                return std::nullopt;
            MemoryChannelInfo channel;
            channel.identifier = std::string(text);
            channel.frequencyHz = 145500000;
            return LineRecord{channel};
        });
        original.append("P1");
        original.append("");
        original.select(0);
        original.setAnchor(1);
        Recorder viewer;
        original.addObserver(&viewer);

        DocumentLines copy = original;
        QCOMPARE(copy.lines(), original.lines());
        QCOMPARE(copy.selected(), std::vector<int>{0});
        QCOMPARE(copy.focus(), 0);
        QCOMPARE(copy.anchor(), 1);
        QVERIFY(copy.record(0) && *copy.record(0) == *original.record(0));
        QVERIFY(!copy.record(1));
        copy.append("P3");  // the parser came along
        QVERIFY(copy.record(2));
        QVERIFY(viewer.told.isEmpty());

        // Moved away, the lines leave an empty store behind, and its viewer hears it.
        DocumentLines moved = std::move(original);
        QCOMPARE(moved.count(), 2);
        QCOMPARE(original.count(), 0);  // NOLINT(bugprone-use-after-move): emptied on purpose
        QCOMPARE(original.focus(), -1);
        QCOMPARE(viewer.told, QStringList{"reset"});
        moved.append("P4");
        QCOMPARE(viewer.told, QStringList{"reset"});
    }
};

QTEST_GUILESS_MAIN(TestDocumentLines)
#include "tst_documentlines.moc"
