// Software flow control against the simulator over a real pty: the receiver holds the
// line with XOFF while it stores, and lets it go with XON. A held line is not a lost
// one: the transfer waits and ends with every channel right, or, held for longer than
// the channel allows, stops with a message and sends nothing after it.
#include "bytes.h"
#include "getall.h"
#include "memorychannel.h"
#include "memorytransfer.h"

#include <QTest>

#include <termios.h>

namespace {

constexpr int holdAfter = 7;  // the eighth command

void useXonXoff(DocRig &d)
{
    d.rig.rx.channel.settings().CommHandshake = hsXonXoff;
    d.rig.rx.channel.OpenPort();
}

} // namespace

class TestXonXoff : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void openPort_xonXoffBothWaysAndNoOtherRestart()
    {
        DocRig d(rxsim::Model::Zelkan);
        QVERIFY(d.rig.started);
        useXonXoff(d);
        unsigned iflag = 0;
        QVERIFY(d.rig.sim->programInputFlags(&iflag));
        QVERIFY(iflag & IXON);
        QVERIFY(iflag & IXOFF);
        QVERIFY(!(iflag & IXANY));  // only XON restarts held output
    }

    void transfers_holdOfTheLine_data()
    {
        QTest::addColumn<bool>("send");
        QTest::addColumn<int>("holdMs");
        const int tooLong = CommandChannel::HeldLineLimitMs + 1000;
        QTest::addRow("send, held 50 ms") << true << 50;
        QTest::addRow("send, held 3 s") << true << 3000;
        QTest::addRow("send, held too long") << true << tooLong;
        QTest::addRow("get, held 50 ms") << false << 50;
        QTest::addRow("get, held 3 s") << false << 3000;
        QTest::addRow("get, held too long") << false << tooLong;
    }
    void transfers_holdOfTheLine()
    {
        QFETCH(bool, send);
        QFETCH(int, holdMs);
        const bool tooLong = holdMs > CommandChannel::HeldLineLimitMs;
        DocRig d(rxsim::Model::Morvid);
        QVERIFY(d.rig.started);
        useXonXoff(d);
        d.rig.sim->fillDemo(4);
        const rxsim::State filled = d.rig.sim->state();
        if (send) {
            // The document holds what the receiver holds; Send writes it all back.
            QVERIFY(MemoryGet(d.lines, d.state, d.rig.rx, nullptr, nullptr));
            d.rig.sim->setState(rxsim::State::blank(rxsim::Model::Morvid));
            d.rig.rx.channel.setTimeScale(0.05);
        }
        d.boxes.clear();
        d.rig.sim->clearLog();
        rxsim::LineFaults faults;
        faults.holdAt = holdAfter;
        faults.holdMs = holdMs;
        d.rig.sim->setFaults(faults);

        QVERIFY(send ? MemorySend(d.lines, d.state, d.rig.rx, nullptr, nullptr)
                     : MemoryGet(d.lines, d.state, d.rig.rx, nullptr, nullptr));

        const auto &boxes = d.boxes.boxes();
        if (!tooLong) {
            QCOMPARE(boxes.size(), std::size_t(1));  // the question, nothing lost, nothing to tell
            QVERIFY(d.rig.rx.channel.isOpen());
            if (send)
                QVERIFY(d.rig.sim->state().channels == filled.channels);
            else
                QCOMPARE(d.firstDifference(), QString());
            return;
        }
        QVERIFY(d.rig.rx.channel.isOpen());  // held, not lost
        QVERIFY(boxes.size() >= 2);
        QVERIFY2(boxes.back().text.find("held the line") != std::string::npos, boxes.back().text.c_str());
        // What was held back is dropped and nothing follows it, also after the XON.
        QTest::qWait(holdMs - CommandChannel::HeldLineLimitMs + 200);
        QCOMPARE(d.rig.sim->commands().size(), std::size_t(holdAfter + 1));
    }
};

QTEST_GUILESS_MAIN(TestXonXoff)
#include "tst_xonxoff.moc"
