// A Get from a receiver that answers "empty" for an item the document still holds:
// the line becomes the empty item, so that a Send afterwards cannot write the old
// line into the receiver. Only an item that does not answer keeps its line.
//
//   > MRA01   < MXA01            document A01 "146.000 ... STALE" -> "A01 "
//   > SRB     < SRB              bank B -> "B "
//   > PR03    < PRA03 -          A03 to A49 -> empty positions
//   > DM7800  < 7800 ... F0 ...  entries whose first digit is F -> "5, "
#include "autotransfer.h"
#include "bytes.h"
#include "getall.h"
#include "memorychannel.h"
#include "memorytransfer.h"
#include "passline.h"
#include "passtransfer.h"
#include "searchtransfer.h"

#include <QTest>

#include <algorithm>

namespace {

const std::string staleChannel = "A01  146.000000 12.50 NFM      STALE";

rxsim::MemoryChannel filledChannel()
{
    rxsim::MemoryChannel ch;
    ch.used = true;
    ch.freqHz = 145500000;
    ch.stepHz = 12500;
    ch.mode = 1;
    ch.comment = "BBC";
    return ch;
}

rxsim::AutoEntry entry(qint64 hz, int stepHz, int mode)
{
    rxsim::AutoEntry e;
    e.used = true;
    e.freqHz = hz;
    e.stepHz = stepHz;
    e.mode = mode;
    return e;
}

bool sentContains(const DocRig &d, const std::string &part)
{
    const auto texts = d.rig.sim->commandTexts();
    return std::any_of(texts.begin(), texts.end(), [&](const std::string &t) { return t.find(part) != std::string::npos; });
}

// A ZELKAN auto-mode table of three segments, and a document that holds seven more
// from before, the last two of them breaking the check.
void autoRig(DocRig &d)
{
    rxsim::State s = rxsim::State::blank(rxsim::Model::Zelkan);
    s.setAutoEntry(0, entry(100000, 50, 2));
    s.setAutoEntry(1, entry(118000000, 25000, 2));
    s.setAutoEntry(2, entry(144000000, 12500, 1));
    d.rig.sim->setState(s);
    for (int i = 0; i < 10; ++i)
        d.lines.setText(i, std::to_string(i) + ", " + std::to_string(200 + i) + ".000, NFM, 12.5, N");
    d.lines.setText(7, "7, 300.0125, NFM, 12.5, N");
    d.lines.setText(9, "9, 400.0125, NFM, 12.5, N");
    d.state.NotChecked = 1;
}

} // namespace

class TestEmptyAnswers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void memoryGet_emptyChannelEmptiesTheLineAndSendWritesNoneOfIt_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addRow("ZELKAN") << "ZELKAN";
        QTest::addRow("MORVID") << "MORVID";
    }
    void memoryGet_emptyChannelEmptiesTheLineAndSendWritesNoneOfIt()
    {
        QFETCH(QString, model);
        DocRig d(modelNamed(model));
        QVERIFY(d.rig.started);
        rxsim::State s = rxsim::State::blank(modelNamed(model));
        s.channels[0] = filledChannel();
        d.rig.sim->setState(s);
        const std::string id1 = ChannelId(d.state.model, 1);
        d.lines.setText(1, id1 + staleChannel.substr(3));
        d.lines.setText(999 % d.state.LineCount, "x99 ? not a channel the receiver has");

        QVERIFY(MemoryGet(d.lines, d.state, d.rig.rx, &d.boxes, nullptr));
        QCOMPARE(b(d.lines.text(1)), b(id1 + ' '));
        QCOMPARE(b(d.lines.text(d.state.LineCount - 1)), b(ChannelId(d.state.model, d.state.LineCount - 1) + ' '));
        QCOMPARE(d.firstDifference(), QString());
        QCOMPARE(d.boxes.boxes().size(), std::size_t(1));  // the question, no report

        d.rig.rx.channel.setTimeScale(0.02);
        d.rig.sim->clearLog();
        QVERIFY(MemorySend(d.lines, d.state, d.rig.rx, &d.boxes, nullptr));
        QVERIFY(sentContains(d, "MX" + ChannelId(d.state.model, 0) + " RF0145500000"));
        QVERIFY(!sentContains(d, "MX" + id1));
        QCOMPARE(d.rig.sim->state().channels[1].used, false);
    }

    void memoryGet_noAnswerKeepsTheLineAndCountsIt()
    {
        DocRig d(rxsim::Model::Zelkan);
        QVERIFY(d.rig.started);
        rxsim::State s = rxsim::State::blank(rxsim::Model::Zelkan);
        d.rig.sim->setState(s);
        d.lines.setText(1, staleChannel);
        rxsim::LineFaults faults;
        faults.silentFrom = 1;
        d.rig.sim->setFaults(faults);
        QVERIFY(MemoryGet(d.lines, d.state, d.rig.rx, &d.boxes, nullptr));
        QCOMPARE(b(d.lines.text(0)), QByteArray("A00 "));
        QCOMPARE(b(d.lines.text(1)), b(staleChannel));
        const std::string report = d.boxes.boxes().back().text;
        QVERIFY2(report.find("999 of 1000 channels were not read") != std::string::npos, report.c_str());
    }

    void searchGet_emptyBankEmptiesTheLine()
    {
        DocRig d(rxsim::Model::Zelkan, dkSearch);
        QVERIFY(d.rig.started);
        rxsim::State s = rxsim::State::blank(rxsim::Model::Zelkan);
        s.banks[0] = TwoMetreBank();
        d.rig.sim->setState(s);
        const std::string stale = "B  118.000000  136.000000 25.00   AM ---- ---  STALE";
        d.lines.setText(1, stale);
        QVERIFY(SearchGet(d.lines, d.state, d.rig.rx, &d.boxes, nullptr));
        QVERIFY(d.lines.text(0).size() > 31);
        QCOMPARE(b(d.lines.text(1)), QByteArray("B "));
        QCOMPARE(d.boxes.boxes().size(), std::size_t(1));

        d.rig.sim->clearLog();
        QVERIFY(SearchSend(d.lines, d.state, d.rig.rx, &d.boxes, nullptr));
        QCOMPARE(d.rig.sim->commandTexts().size(), std::size_t(1));  // bank A alone
        QVERIFY(!sentContains(d, "SEB"));
    }

    // "-" ends the bank: the positions after it are empty in the receiver, whatever
    // the document held there.
    void passGet_endOfBankEmptiesTheRestOfTheBank_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addRow("ZELKAN") << "ZELKAN";
        QTest::addRow("MORVID") << "MORVID";
    }
    void passGet_endOfBankEmptiesTheRestOfTheBank()
    {
        QFETCH(QString, model);
        DocRig d(modelNamed(model), dkPass);
        QVERIFY(d.rig.started);
        const ReceiverModel m = d.state.model;
        rxsim::State s = rxsim::State::blank(modelNamed(model));
        s.passes[0] = {145500000, 145512500, 145525000};
        d.rig.sim->setState(s);
        const std::string old = " 146.000000";
        for (int p : {1, 3, 20, 49})
            d.lines.setText(p, PassLineAt(m, p, old));
        if (m == rmZELKAN)
            d.lines.setText(50, PassLineAt(m, 50, old));  // bank B: also empty in the receiver

        QVERIFY(PassGet(d.lines, d.state, d.rig.rx, &d.boxes, nullptr));
        QCOMPARE(b(d.lines.text(1)), b(PassLineAt(m, 1, " 145.512500")));
        for (int p : {3, 20, 49})
            QCOMPARE(b(d.lines.text(p)), b(EmptyLine(dkPass, m, p)));
        if (m == rmZELKAN)
            QCOMPARE(b(d.lines.text(50)), b(EmptyLine(dkPass, m, 50)));
        // The rest of the bank is not asked.
        QCOMPARE(d.rig.sim->commandTexts().size(), std::size_t(m == rmZELKAN ? 20 * 2 + 3 : 4));
        QCOMPARE(d.boxes.boxes().size(), std::size_t(1));
        QCOMPARE(d.state.DirtyFlag, int16_t(1));

        d.rig.sim->clearLog();
        QVERIFY(PassSend(d.lines, d.state, d.rig.rx, &d.boxes, nullptr));
        QVERIFY(!sentContains(d, "PS0146000000"));
    }

    // A garbled frequency is no answer: asked again (then kept and counted), not taken
    // as an empty position.
    void passReply_garbledFrequencyIsAskedAgain()
    {
        QVERIFY(!IsPassReplyOf("PR00 01455#0000", 0, rmMORVID));
        QVERIFY(!IsPassReplyOf("PR00 ##########", 0, rmMORVID));
        QVERIFY(IsPassReplyOf("PR00 0145500000", 0, rmMORVID));
        QVERIFY(IsPassReplyOf("PR00 -", 0, rmMORVID));
        QVERIFY(IsPassReplyOf("PRA00 0145500000", 0, rmZELKAN));
        QVERIFY(!IsPassReplyOf("PRA00 014550000x", 0, rmZELKAN));
    }

    void autoGet_emptyEntriesEmptyTheirLinesAndTheTablePassesTheCheck()
    {
        DocRig d(rxsim::Model::Zelkan, dkAuto);
        QVERIFY(d.rig.started);
        autoRig(d);
        QVERIFY(AutoGet(d.lines, d.state, d.rig.rx, &d.boxes, nullptr));
        QCOMPARE(b(d.lines.text(2)), QByteArray("2, 144.000, NFM, 12.5, N"));
        for (int i = 3; i < 10; ++i)
            QCOMPARE(b(d.lines.text(i)), b(std::to_string(i) + ", "));
        QCOMPARE(d.state.NotChecked, int16_t(0));
        QVERIFY(AutoCheck(d.lines, d.state, d.rig.rx, &d.boxes));

        // Send writes the empty entries as empty: the receiver keeps three segments.
        d.rig.rx.channel.setTimeScale(0.02);
        d.rig.sim->clearLog();
        QVERIFY(AutoSend(d.lines, d.state, d.rig.rx, &d.boxes, nullptr));
        QVERIFY(sentContains(d, "MM787F" + std::string(32, 'F')));
        QCOMPARE(d.rig.sim->state().autoEntry(7).used, false);
        QCOMPARE(d.rig.sim->state().autoEntry(2), entry(144000000, 12500, 1));
    }

    // A Get that did not read the whole table leaves it unchecked: a Send asks to
    // check first.
    void autoGet_notEverythingReadLeavesTheTableUnchecked_data()
    {
        QTest::addColumn<int>("silentFrom");  // command; -1 answers everything
        QTest::addColumn<int>("notChecked");  // before the Get
        QTest::addColumn<int>("after");
        QTest::addRow("everything read") << -1 << 1 << 0;
        QTest::addRow("nothing read") << 1 << 1 << 1;
        QTest::addRow("nothing read, checked before") << 1 << 0 << 0;
        QTest::addRow("first blocks only") << 3 << 0 << 1;
    }
    void autoGet_notEverythingReadLeavesTheTableUnchecked()
    {
        QFETCH(int, silentFrom);
        QFETCH(int, notChecked);
        QFETCH(int, after);
        DocRig d(rxsim::Model::Zelkan, dkAuto);
        QVERIFY(d.rig.started);
        autoRig(d);
        d.state.NotChecked = int16_t(notChecked);
        d.rig.rx.channel.setTimeScale(0.1);
        rxsim::LineFaults faults;
        faults.silentFrom = silentFrom;
        d.rig.sim->setFaults(faults);
        QVERIFY(AutoGet(d.lines, d.state, d.rig.rx, &d.boxes, nullptr));
        QCOMPARE(d.state.NotChecked, int16_t(after));
        if (after) {
            d.boxes.clear();
            d.boxes.answer(ui::idNo);
            QVERIFY(!AutoSend(d.lines, d.state, d.rig.rx, &d.boxes, nullptr));
            QCOMPARE(d.boxes.texts().back(), std::string("Aborted!"));
        }
    }

    void autoGet_cancelLeavesTheTableUnchecked()
    {
        DocRig d(rxsim::Model::Zelkan, dkAuto);
        QVERIFY(d.rig.started);
        autoRig(d);
        d.state.NotChecked = 0;
        CancelAfter cancel(d, 2);  // during the first dump
        QVERIFY(AutoGet(d.lines, d.state, d.rig.rx, &d.boxes, nullptr));
        QCOMPARE(b(d.lines.text(3)), QByteArray("3, "));
        QCOMPARE(b(d.lines.text(9)), QByteArray("9, 400.0125, NFM, 12.5, N"));  // not read
        QCOMPARE(d.state.NotChecked, int16_t(1));
    }
};

QTEST_GUILESS_MAIN(TestEmptyAnswers)
#include "tst_emptyanswers.moc"
