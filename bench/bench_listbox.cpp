// The list of a full memory document: filling, repainting, selecting and scrolling
// 1000 channel lines. Run: bench_listbox [-iterations N]
#include "memorychannel.h"
#include "listbox.h"

#include <QScrollBar>
#include <QTest>

namespace {
void fill(TODListBox &list)
{
    const LineFormat format = FormatFor(rmZELKAN);
    for (int i = 0; i < 1000; ++i) {
        MemoryChannelInfo info{ChannelId(rmZELKAN, i), FrequencyHzOfText(FormatFixed(100.0 + i * 0.0125, 11, 6)), 12500, mdNFM,
                               i % 2 != 0, "CH" + std::to_string(i)};
        list.lines().append(ChannelLine(info, format));
    }
}
} // namespace

class BenchListBox : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fill1000Lines()
    {
        // The list is built and destroyed inside the measured block, so each pass starts empty; a
        // list kept outside would grow by 1000 lines per pass.
        QBENCHMARK {
            TODListBox list;
            list.resize(700, 500);
            fill(list);
        }
    }

    void fill1000LinesInABatch()
    {
        // As a load or a new document fills the list: one repaint at the end.
        TODListBox list;
        list.resize(700, 500);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QBENCHMARK {
            list.setBatchUpdate(true);
            list.lines().clear();
            fill(list);
            list.setBatchUpdate(false);
            QCoreApplication::processEvents();
        }
    }

    void repaintFullWindow()
    {
        TODListBox list;
        list.resize(700, 900);
        fill(list);
        // Grabbing renders the viewport into a pixmap, so the list need not be shown; filling
        // stays outside the measurement.
        QBENCHMARK {
            (void)list.viewport()->grab();
        }
    }

    void selectEveryLineInTurn()
    {
        // What a transfer does: select the line being exchanged, deselect it afterwards.
        TODListBox list;
        list.resize(700, 500);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        fill(list);
        QBENCHMARK {
            DocumentLines &lines = list.lines();
            for (int i = 0; i < lines.count(); ++i) {
                lines.select(i);
                lines.setSelected(i, false);
            }
            QCoreApplication::processEvents();
        }
    }

    void selectAllAndReadBack()
    {
        TODListBox list;
        fill(list);
        QBENCHMARK {
            list.SetSelIndexes({}, true, true);
            const std::vector<std::string> texts = list.GetSelStrings(1000, 80);
            QCOMPARE(texts.size(), std::size_t(1000));
            list.lines().clearSelection();
        }
    }

    void scrollThroughDocument()
    {
        TODListBox list;
        list.resize(700, 500);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        fill(list);
        // Each pass rewinds to 0 first. repaint() paints at once, where update() would let Qt
        // merge the steps into fewer paints.
        QBENCHMARK {
            for (int v = 0; v <= list.verticalScrollBar()->maximum(); v += 25) {
                list.verticalScrollBar()->setValue(v);
                list.viewport()->repaint();
            }
        }
    }
};

QTEST_MAIN(BenchListBox)
#include "bench_listbox.moc"
