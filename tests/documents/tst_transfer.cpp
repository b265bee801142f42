// The transfer frame: the confirmation, the LinkBusy and ViewIdle guards, the abort
// window and the abort after the current item. The receiver's side of the memory and
// search transfers is in tst_wire.
#include "boxrecorder.h"
#include "documentlines.h"
#include "editing.h"
#include "progresslog.h"
#include "receiver.h"
#include "transferframe.h"

#include <QTest>

namespace {

using Windows = ProgressLog;

struct Doc {
    Doc() : state(dkMemory, rmZELKAN)
    {
        for (int i = 0; i < 1000; ++i)
            lines.append(ChannelId(rmZELKAN, i) + ' ');
    }
    DocumentLines lines;
    ViewState state;
    Receiver rx;
    Windows windows;
};

} // namespace

class TestTransfer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void confirmation_textsAndCaptions_data()
    {
        QTest::addColumn<bool>("get");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("caption");
        QTest::addRow("get") << true
                             << QByteArray("Warning: THIS WILL OVERWRITE THE CURRENT FILE!\n Are you sure you want to continue?")
                             << QByteArray("File|Get from RX...");
        QTest::addRow("send") << false
                              << QByteArray("Warning: THIS WILL OVERWRITE DATA IN YOUR RADIO!\n Are you sure you want to continue?")
                              << QByteArray("File|Send to RX...");
    }
    void confirmation_textsAndCaptions()
    {
        QFETCH(bool, get);
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, caption);
        BoxRecorder boxes;
        Doc d;
        QVERIFY(TransferFrame(get ? TransferDirection::Get : TransferDirection::Send, d.lines, d.state, d.rx, &boxes,
                              &d.windows, [](TransferContext &ctx) { StoreLine(ctx, 5, "A05 new"); }));
        QCOMPARE(boxes.boxes().size(), std::size_t(1));
        const auto &box = boxes.boxes()[0];
        QCOMPARE(QByteArray::fromStdString(box.text), text);
        QCOMPARE(QByteArray::fromStdString(box.caption), caption);
        QCOMPARE(box.buttons, ui::mbYesNoCancel);
        QCOMPARE(box.icon, ui::iconStop);
        QCOMPARE(d.state.DirtyFlag, int16_t(get ? 1 : 0));
    }

    void answersOtherThanYes_runNothing_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addRow("No") << int(ui::idNo);
        QTest::addRow("Cancel") << int(ui::idCancel);
    }
    void answersOtherThanYes_runNothing()
    {
        QFETCH(int, answer);
        BoxRecorder boxes;
        boxes.answer(answer);
        Doc d;
        bool ran = false;
        QVERIFY(!TransferFrame(TransferDirection::Get, d.lines, d.state, d.rx, &boxes, &d.windows,
                               [&](TransferContext &) { ran = true; }));
        QVERIFY(!ran);
        QVERIFY(d.windows.log.empty());
        QVERIFY(!d.rx.LinkBusy());
        QCOMPARE(d.state.DirtyFlag, int16_t(0));
    }

    // Two documents, each handing its own window's boxes: the question, its answer and
    // the report stay with the caller that asked. A caller that hands none is never
    // taken as agreeing.
    void twoCallers_eachGetsItsOwnQuestions()
    {
        BoxRecorder first;
        BoxRecorder second;
        first.answer(ui::idNo);
        Doc a;
        Doc b;
        Doc nobody;
        int ran = 0;
        QVERIFY(!TransferFrame(TransferDirection::Get, a.lines, a.state, a.rx, &first, &a.windows,
                               [&](TransferContext &) { ++ran; }));
        QVERIFY(TransferFrame(TransferDirection::Get, b.lines, b.state, b.rx, &second, &b.windows,
                              [&](TransferContext &ctx) {
                                  ++ran;
                                  ctx.report = "The receiver did not answer.";
                              }));
        QVERIFY(!TransferFrame(TransferDirection::Get, nobody.lines, nobody.state, nobody.rx, nullptr,
                               &nobody.windows, [&](TransferContext &) { ++ran; }));
        QCOMPARE(ran, 1);
        const std::string question =
            "Warning: THIS WILL OVERWRITE THE CURRENT FILE!\n Are you sure you want to continue?";
        QCOMPARE(first.texts(), std::vector<std::string>{question});
        QCOMPARE(second.texts(), (std::vector<std::string>{question, "The receiver did not answer."}));
        QCOMPARE(nobody.state.DirtyFlag, int16_t(0));
    }

    void whileBusy_nothingHappensNotEvenTheQuestion()
    {
        BoxRecorder boxes;
        Doc d;
        LinkLease linkBusy = d.rx.session.take(Conversation::Transfer);
        bool ran = false;
        QVERIFY(!TransferFrame(TransferDirection::Send, d.lines, d.state, d.rx, &boxes, &d.windows,
                               [&](TransferContext &) { ran = true; }));
        QVERIFY(!ran);
        QVERIFY(boxes.boxes().empty());
        QVERIFY(d.rx.LinkBusy());  // still the other transfer's
    }

    void duringTheLoop_linkBusyAndViewIdleKeepOthersAway()
    {
        BoxRecorder boxes;
        Doc d;
        d.rx.operation().requestAbort();  // left over from an earlier transfer
        Doc other;
        d.lines.clearSelection();
        d.lines.select(4);
        bool ran = false;
        QVERIFY(TransferFrame(TransferDirection::Get, d.lines, d.state, d.rx, &boxes, &d.windows,
                              [&](TransferContext &ctx) {
                                  ran = true;
                                  QVERIFY(ctx.rx.LinkBusy());
                                  QCOMPARE(ctx.state.ViewIdle, int16_t(0));
                                  QVERIFY(!ctx.rx.operation().abortRequested());
                                  // Edits of this view and a second transfer are refused.
                                  QVERIFY(!DeleteLines(ctx.lines, ctx.state, ctx.rx));
                                  QVERIFY(!PasteText(ctx.lines, ctx.state, ctx.rx, "x\r\n"));
                                  QVERIFY(!RenumberLines(ctx.lines, ctx.state, ctx.rx));
                                  QVERIFY(!TransferFrame(TransferDirection::Send, other.lines, other.state, ctx.rx,
                                                         &boxes, nullptr, [](TransferContext &) {}));
                              }));
        QVERIFY(ran);
        QCOMPARE(boxes.boxes().size(), std::size_t(1));
        QVERIFY(!d.rx.LinkBusy());
        QCOMPARE(d.state.ViewIdle, int16_t(1));
        QCOMPARE(d.lines.selected(), std::vector<int>{0});
        QCOMPARE(d.windows.log, (std::vector<std::string>{"show cancel: Click on cancel to abort...", "close cancel"}));
    }

    void abort_endsTheLoopAfterTheCurrentItem()
    {
        BoxRecorder boxes;
        Doc d;
        std::vector<int> exchanged;
        std::vector<bool> selectedDuring;
        QVERIFY(TransferFrame(TransferDirection::Send, d.lines, d.state, d.rx, &boxes, &d.windows,
                              [&](TransferContext &ctx) {
                                  for (int i = 0; i < ctx.state.LineCount; ++i) {
                                      const bool stop = TransferItem(ctx, i, [&] {
                                          exchanged.push_back(i);
                                          selectedDuring.push_back(ctx.lines.isSelected(i));
                                          if (i == 2) {
                                              ctx.rx.operation().requestAbort();  // Cancel clicked during item 2
                                              ctx.rx.operation().requestAbort();  // and again
                                          }
                                      });
                                      QCOMPARE(ctx.lines.isSelected(i), false);
                                      if (stop)
                                          break;
                                  }
                              }));
        QCOMPARE(exchanged, (std::vector<int>{0, 1, 2}));
        QCOMPARE(selectedDuring, (std::vector<bool>{true, true, true}));
        QCOMPARE(d.windows.log.back(), std::string("close cancel"));
        QVERIFY(!d.rx.LinkBusy());
    }
};

QTEST_GUILESS_MAIN(TestTransfer)
#include "tst_transfer.moc"
