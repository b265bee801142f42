// Software flow control against the simulator over a real pty: the receiver holds the
// line with XOFF while it stores, and lets it go with XON. A held line is not a lost
// one: the transfer waits and ends with every channel right, or, held for longer than
// the channel allows, stops with a message and sends nothing after it. Every kind's
// Send stops the same way at a held or a lost line.
#include "autotransfer.h"
#include "bytes.h"
#include "getall.h"
#include "memorychannel.h"
#include "memorytransfer.h"
#include "passline.h"
#include "passtransfer.h"
#include "searchtransfer.h"
#include "simrig.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <termios.h>

namespace {

constexpr int holdAfter = 7;  // the eighth command

void useXonXoff(DocRig &d)
{
    d.rig.rx.channel.settings().CommHandshake = hsXonXoff;
    d.rig.rx.channel.OpenPort();
}

using Transfer = bool (*)(LineStore &, ViewState &, Receiver &, ui::Questions *, ProgressWindows *);

Transfer getOf(DocKind kind)
{
    switch (kind) {
    case dkMemory: return MemoryGet;
    case dkSearch: return SearchGet;
    case dkPass: return PassGet;
    case dkAuto: return AutoGet;
    }
    return nullptr;
}

Transfer sendOf(DocKind kind)
{
    switch (kind) {
    case dkMemory: return MemorySend;
    case dkSearch: return SearchSend;
    case dkPass: return PassSend;
    case dkAuto: return AutoSend;
    }
    return nullptr;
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
            QVERIFY(MemoryGet(d.lines, d.state, d.rig.rx, &d.boxes, nullptr));
            d.rig.sim->setState(rxsim::State::blank(rxsim::Model::Morvid));
            d.rig.rx.channel.setTimeScale(0.05);
        }
        d.boxes.clear();
        d.rig.sim->clearLog();
        rxsim::LineFaults faults;
        faults.holdAt = holdAfter;
        faults.holdMs = holdMs;
        d.rig.sim->setFaults(faults);

        QVERIFY(send ? MemorySend(d.lines, d.state, d.rig.rx, &d.boxes, nullptr)
                     : MemoryGet(d.lines, d.state, d.rig.rx, &d.boxes, nullptr));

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

    // Once a hold has run out the line stays refused without a second wait or report
    // until the receiver takes input again; what was held back never goes out, and a
    // query on the held line does not take a line the receiver sends of itself.
    void channel_afterAHoldRanOutCommandsReturnAtOnce()
    {
        SimRig rig;
        QVERIFY(rig.started);
        rig.rx.channel.settings().CommHandshake = hsXonXoff;
        rig.rx.channel.OpenPort();
        int reports = 0;
        connect(&rig.rx.channel, &CommandChannel::lineHeldTooLong, this, [&reports] { ++reports; });
        rxsim::LineFaults faults;
        faults.holdAt = 0;
        faults.holdMs = CommandChannel::HeldLineLimitMs + 600;
        rig.sim->setFaults(faults);
        rig.rx.channel.SendCommand("RX");
        rig.settle(50);
        rig.rx.channel.SendCommand("AT1");  // held until the limit, then dropped
        QCOMPARE(reports, 1);
        QVERIFY(rig.rx.channel.lineHeld());

        QElapsedTimer clock;
        clock.start();
        rig.rx.channel.SendCommand("AT0");
        QVERIFY2(clock.elapsed() < 100, qPrintable(QString::number(clock.elapsed())));
        QTimer::singleShot(20, this, [&rig] { rig.sim->inject("RXRF0145500000 ST012500 MD1\r"); });
        clock.restart();
        const QueryReply reply = rig.rx.channel.Ask("RX", 150);
        QVERIFY2(clock.elapsed() < 100, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(!reply.complete());
        QCOMPARE(b(reply.text), QByteArray());
        QCOMPARE(reports, 1);

        QTest::qWait(800);  // past the XON
        QCOMPARE(rig.sent(), QStringList{"RX"});
        QVERIFY(rig.rx.channel.isOpen());
    }

    // A bank select that could not go out is not followed by the bank's clear: the
    // receiver still has bank A selected, and a clear would empty it.
    void passSend_noClearBehindABankSelectThatWasHeldBack()
    {
        DocRig d(rxsim::Model::Zelkan, dkPass);
        QVERIFY(d.rig.started);
        useXonXoff(d);
        for (int p = 0; p < 2 * PassesPerBank; ++p)
            d.lines.setText(p, PassLineAt(rmZELKAN, p, FreqColumn(FormatFixed(145 + p * 0.0125, 0, 6), 0.1)));
        d.rig.rx.channel.setTimeScale(0.05);
        // BNA, PD%%, 50 PS; the receiver holds the line after the last PS of bank A, and
        // lets it go again inside the wait of the bank select that the hold dropped.
        const std::size_t held = 2 + PassesPerBank;
        d.rig.sim->clearLog();
        rxsim::LineFaults faults;
        faults.holdAt = int(held) - 1;
        faults.holdMs = CommandChannel::HeldLineLimitMs + 160;
        d.rig.sim->setFaults(faults);
        // Once the select is given up, its wait twice its length: room for the XON.
        connect(&d.rig.rx.channel, &CommandChannel::lineHeldTooLong, this,
                [&d] { d.rig.rx.channel.setTimeScale(2.0); });

        QVERIFY(PassSend(d.lines, d.state, d.rig.rx, &d.boxes, nullptr));

        QTest::qWait(300);
        const QStringList sent = d.rig.sent();
        QCOMPARE(sent.size(), int(held));
        QCOMPARE(int(sent.count(QStringLiteral("PD%%"))), 1);
        QCOMPARE(d.rig.sim->state().passes[0].size(), std::size_t(PassesPerBank));
        const auto &boxes = d.boxes.boxes();
        QCOMPARE(boxes.size(), std::size_t(2));
        const std::string &report = boxes.back().text;
        QVERIFY2(report.find("held the line") != std::string::npos, report.c_str());
        QVERIFY2(report.find("The positions up to A49 are sent; from B00 on") != std::string::npos, report.c_str());
    }

    // A Send that meets a line held for too long or a lost one stops there and says so,
    // rather than going on line after line; after a hold nothing follows the command
    // that could not go out, also once the receiver sends XON.
    void sends_stopAtAHeldOrLostLineAndSaySo_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("lost");
        QTest::addColumn<int>("at");         // the first command that cannot go out (from 0)
        QTest::addColumn<QString>("state");  // what the report says the receiver holds
        // PD%%, then one PS per position: the PS of position 04 cannot go out.
        QTest::addRow("pass Send, held") << int(dkPass) << false << 5
                                         << "The positions up to 03 are sent; from 04 on the receiver may hold fewer";
        QTest::addRow("pass Send, lost") << int(dkPass) << true << 5 << "Send to RX again writes every position.";
        // KPV9D4, then one MM per entry: entry 4's cannot go out.
        QTest::addRow("auto Send, held") << int(dkAuto) << false << 5
                                         << "The first 4 entries are written; the others keep what the receiver held.";
        QTest::addRow("auto Send, lost") << int(dkAuto) << true << 5 << "Send to RX again writes every entry.";
        QTest::addRow("search Send, held") << int(dkSearch) << false << 3 << QString();
        QTest::addRow("search Send, lost") << int(dkSearch) << true << 3 << QString();
        // MR, BN0, then the bank's clear cannot go out: no bank is cleared.
        QTest::addRow("memory Send, held before the first clear")
            << int(dkMemory) << false << 2 << "No channel is written yet and no bank is cleared.";
    }
    void sends_stopAtAHeldOrLostLineAndSaySo()
    {
        QFETCH(int, kind);
        QFETCH(bool, lost);
        QFETCH(int, at);
        QFETCH(QString, state);
        DocRig d(rxsim::Model::Morvid, DocKind(kind));
        QVERIFY(d.rig.started);
        useXonXoff(d);
        d.rig.sim->fillDemo(5);
        rxsim::State filled = d.rig.sim->state();
        for (int k = 0; k < PassesPerBank; ++k)
            filled.passes[0].push_back(145000000 + k * 12500);
        d.rig.sim->setState(filled);
        // The document holds what the receiver holds; Send writes it back to a blank one.
        QVERIFY(getOf(DocKind(kind))(d.lines, d.state, d.rig.rx, &d.boxes, nullptr));
        d.rig.sim->setState(rxsim::State::blank(rxsim::Model::Morvid));
        d.rig.rx.channel.setTimeScale(0.05);
        const std::vector<std::string> document = d.lines.lines();
        d.boxes.clear();
        d.rig.sim->clearLog();
        rxsim::LineFaults faults;
        const int holdMs = CommandChannel::HeldLineLimitMs + 1000;
        if (lost) {
            faults.closeAt = at;
        } else {
            faults.holdAt = at - 1;
            faults.holdMs = holdMs;
        }
        d.rig.sim->setFaults(faults);

        QVERIFY(sendOf(DocKind(kind))(d.lines, d.state, d.rig.rx, &d.boxes, nullptr));

        QCOMPARE(d.lines.lines(), document);
        const auto &boxes = d.boxes.boxes();
        QCOMPARE(boxes.size(), std::size_t(2));  // the question, then the report
        const std::string &report = boxes.back().text;
        QCOMPARE(boxes.back().caption, std::string("File|Send to RX..."));
        const std::string first = lost ? "Send to RX stopped: the line to the receiver was lost; nothing more was sent."
                                       : "Send to RX stopped: the receiver held the line (XOFF) for too long; "
                                         "nothing more was sent.";
        QVERIFY2(report.rfind(first, 0) == 0, report.c_str());
        QVERIFY2(report.find(state.toStdString()) != std::string::npos, report.c_str());
        QCOMPARE(d.rig.rx.channel.isOpen(), !lost);
        if (!lost) {
            QTest::qWait(holdMs - CommandChannel::HeldLineLimitMs + 200);
            QCOMPARE(d.rig.sim->commands().size(), std::size_t(at));
        }
    }
};

QTEST_GUILESS_MAIN(TestXonXoff)
#include "tst_xonxoff.moc"
