// How a query frames its reply, whatever the line does with the bytes: CR, LF and
// CR LF each end one reply however they are split, a late second byte of a line end
// never starts the next reply, input left from before is dropped, and a reply without
// its line end is never handed on.
#include "simrig.h"

#include <QTest>
#include <QTimer>

#include <algorithm>

namespace {

// Bytes that reach the program at given times after the query goes out.
struct Piece {
    int atMs;
    std::string bytes;
};

QueryReply askWith(SimRig &rig, const std::string &command, const std::vector<Piece> &pieces)
{
    for (const Piece &p : pieces)
        QTimer::singleShot(p.atMs, [&rig, bytes = p.bytes] { rig.sim->inject(bytes); });
    return rig.rx.channel.Ask(command, 150);
}

} // namespace

class TestFraming : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void ask_framesTheReply_data()
    {
        QTest::addColumn<QByteArray>("before");  // arrives before the query, after its own one
        QTest::addColumn<QList<QByteArray>>("pieces");  // 20 ms apart, from 10 ms on
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("status");
        const int complete = int(ReplyStatus::Complete);
        QTest::addRow("CR") << QByteArray() << QList<QByteArray>{"AT1\r"} << QByteArray("AT1") << complete;
        QTest::addRow("LF") << QByteArray() << QList<QByteArray>{"AT1\n"} << QByteArray("AT1") << complete;
        QTest::addRow("CR LF") << QByteArray() << QList<QByteArray>{"AT1\r\n"} << QByteArray("AT1") << complete;
        QTest::addRow("a byte at a time") << QByteArray() << QList<QByteArray>{"A", "T", "1", "\r", "\n"}
                                          << QByteArray("AT1") << complete;
        QTest::addRow("LF of the last reply comes late")
            << QByteArray("MC2\r") << QList<QByteArray>{"\n", "AT1\r"} << QByteArray("AT1") << complete;
        QTest::addRow("stale input is dropped")
            << QByteArray("RXRF0145500000 MD1 ST012500\rAT0") << QList<QByteArray>{"AT1\r"} << QByteArray("AT1")
            << complete;
        QTest::addRow("empty lines are no reply")
            << QByteArray() << QList<QByteArray>{"\r\r", "AT1\r"} << QByteArray("AT1") << complete;
        QTest::addRow("cut off by the wait") << QByteArray() << QList<QByteArray>{"AT"} << QByteArray()
                                             << int(ReplyStatus::Incomplete);
        QTest::addRow("nothing") << QByteArray() << QList<QByteArray>{} << QByteArray() << int(ReplyStatus::None);
    }
    void ask_framesTheReply()
    {
        QFETCH(QByteArray, before);
        QFETCH(QList<QByteArray>, pieces);
        QFETCH(QByteArray, reply);
        QFETCH(int, status);
        SimRig rig;
        QVERIFY(rig.started);
        rig.sim->setSilent(true);
        if (!before.isEmpty()) {
            rig.sim->inject(before.toStdString());
            rig.settle();
        }
        std::vector<Piece> timed;
        for (qsizetype i = 0; i < pieces.size(); ++i)
            timed.push_back({10 + 20 * int(i), pieces[i].toStdString()});
        const QueryReply answer = askWith(rig, "AT", timed);
        QCOMPARE(QByteArray::fromStdString(answer.text), reply);
        QCOMPARE(int(answer.status), status);
        // The plain query hands on nothing but a whole reply either.
        if (status != int(ReplyStatus::Complete))
            QCOMPARE(rig.rx.channel.Query("AT", 150), std::string());
    }

    void ask_skipsLinesTheQueryDoesNotAccept()
    {
        SimRig rig;
        QVERIFY(rig.started);
        rig.sim->setSilent(true);
        const auto accept = [](std::string_view line) { return line.substr(0, 5) == "MXA05"; };
        QTimer::singleShot(10, [&] { rig.sim->inject("MXA04 PS0 RF0145500000\r\x93\x17garbage\r"); });
        QTimer::singleShot(40, [&] { rig.sim->inject("MXA05 PS0 RF0145500000\r"); });
        const QueryReply answer = rig.rx.channel.Ask("MRA05", 250, accept);
        QCOMPARE(answer.text, std::string("MXA05 PS0 RF0145500000"));
        QTimer::singleShot(10, [&] { rig.sim->inject("MXA04 PS0 RF0145500000\r"); });
        QCOMPARE(int(rig.rx.channel.Ask("MRA05", 100, accept).status), int(ReplyStatus::Unmatched));
    }

    // A caller that says how short an accepted reply can be gets the same reply on a
    // line that hands the bytes over as a UART does and one that hands over each byte.
    void ask_withTheShortestLine_readsTheSameReply_data()
    {
        QTest::addColumn<QByteArray>("command");
        QTest::addColumn<int>("shortest");
        QTest::addColumn<bool>("bytes");
        QTest::addColumn<int>("baud");
        QTest::addRow("status, FIFO") << QByteArray("RX") << 30 << false << 9600;
        QTest::addRow("status, a byte at a time") << QByteArray("RX") << 30 << true << 9600;
        QTest::addRow("memory dump, FIFO") << QByteArray("DM7800") << 52 << false << 9600;
        QTest::addRow("memory dump, a byte at a time") << QByteArray("DM7800") << 52 << true << 9600;
        QTest::addRow("memory dump at 2400, FIFO") << QByteArray("DM7800") << 52 << false << 2400;
    }
    void ask_withTheShortestLine_readsTheSameReply()
    {
        QFETCH(QByteArray, command);
        QFETCH(int, shortest);
        QFETCH(bool, bytes);
        QFETCH(int, baud);
        SimRigOptions options;
        options.paced = true;
        options.baud = baud;
        options.latencyMs = 5;
        options.prepare = [](rxsim::State &s) { s.memoryAccess = true; };
        SimRig rig(options);
        QVERIFY(rig.started);
        rig.sim->setDelivery(bytes ? rxsim::Delivery::Byte : rxsim::Delivery::Fifo);
        const bool dump = command.startsWith("DM");
        const ReplyShape shape = dump ? ReplyShape::DumpLines : ReplyShape::Line;
        const std::string plain = rig.rx.channel.Query(command.toStdString(), dump ? 1000 : 150, shape, 500);
        QVERIFY(!plain.empty());
        if (dump)
            QCOMPARE(std::count(plain.begin(), plain.end(), '\r'), 8);  // its last LF is not handed on
        const std::string hinted =
            rig.rx.channel.Query(command.toStdString(), dump ? 1000 : 150, shape, 500, std::size_t(shortest));
        QCOMPARE(hinted, plain);
    }

    // A shortest line told by the reply's head (a channel's fields, once "MXA05 " shows
    // that the channel holds one) reads the same reply as a plain query: with a comment
    // past the promised length, without one, and for an empty channel.
    void ask_withAShortestLineFromTheHead_readsTheSameReply_data()
    {
        QTest::addColumn<QByteArray>("comment");  // empty: no comment; "-": an empty channel
        QTest::addColumn<bool>("bytes");
        QTest::addColumn<int>("baud");
        QTest::addRow("comment, FIFO") << QByteArray("BBC 2") << false << 9600;
        QTest::addRow("comment, a byte at a time") << QByteArray("BBC 2") << true << 9600;
        QTest::addRow("no comment, FIFO") << QByteArray() << false << 9600;
        QTest::addRow("no comment, a byte at a time") << QByteArray() << true << 9600;
        QTest::addRow("empty channel, FIFO") << QByteArray("-") << false << 9600;
        QTest::addRow("comment at 2400, FIFO") << QByteArray("SEVENCH") << false << 2400;
    }
    void ask_withAShortestLineFromTheHead_readsTheSameReply()
    {
        QFETCH(QByteArray, comment);
        QFETCH(bool, bytes);
        QFETCH(int, baud);
        SimRigOptions options;
        options.paced = true;
        options.baud = baud;
        options.latencyMs = 5;
        options.prepare = [&](rxsim::State &s) {
            rxsim::MemoryChannel &ch = s.channels[5];
            ch.used = comment != "-";
            ch.freqHz = 145500000;
            ch.stepHz = 12500;
            ch.mode = 1;
            ch.comment = comment.toStdString();
        };
        SimRig rig(options);
        QVERIFY(rig.started);
        rig.sim->setDelivery(bytes ? rxsim::Delivery::Byte : rxsim::Delivery::Fifo);
        const auto accept = [](std::string_view line) { return line.substr(0, 5) == "MXA05"; };
        const QueryReply plain = rig.rx.channel.Ask("MRA05", 250, accept);
        QVERIFY(plain.complete());
        const ReplyLength head = [](std::string_view partial) -> std::size_t {
            return partial.size() > 5 && partial.substr(0, 5) == "MXA05" ? 40 : 0;
        };
        const QueryReply hinted = rig.rx.channel.Ask("MRA05", 250, accept, 80, head);
        QCOMPARE(int(hinted.status), int(ReplyStatus::Complete));
        QCOMPARE(hinted.text, plain.text);
    }

    // The hint is a promise about the reply, not a filter: a shorter reply still comes
    // whole within the wait, and a cut one is still no reply.
    void ask_withTheShortestLine_keepsShortAndCutRepliesApart_data()
    {
        QTest::addColumn<QList<QByteArray>>("pieces");  // 20 ms apart, from 10 ms on
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("status");
        QTest::addRow("shorter than promised")
            << QList<QByteArray>{"MXA05 PS0 ", "RF0145500000\r"} << QByteArray("MXA05 PS0 RF0145500000")
            << int(ReplyStatus::Complete);
        QTest::addRow("cut off") << QList<QByteArray>{"MXA05 PS0 ", "RF01455"} << QByteArray()
                                 << int(ReplyStatus::Incomplete);
    }
    void ask_withTheShortestLine_keepsShortAndCutRepliesApart()
    {
        QFETCH(QList<QByteArray>, pieces);
        QFETCH(QByteArray, reply);
        QFETCH(int, status);
        SimRig rig;
        QVERIFY(rig.started);
        rig.sim->setSilent(true);
        for (qsizetype i = 0; i < pieces.size(); ++i)
            QTimer::singleShot(10 + 20 * int(i), [&rig, bytes = pieces[i].toStdString()] { rig.sim->inject(bytes); });
        const auto accept = [](std::string_view line) { return line.substr(0, 5) == "MXA05"; };
        const QueryReply answer = rig.rx.channel.Ask("MRA05", 150, accept, 80, 60);
        QCOMPARE(QByteArray::fromStdString(answer.text), reply);
        QCOMPARE(int(answer.status), status);
        // The same promise made by the reply's head.
        for (qsizetype i = 0; i < pieces.size(); ++i)
            QTimer::singleShot(10 + 20 * int(i), [&rig, bytes = pieces[i].toStdString()] { rig.sim->inject(bytes); });
        const ReplyLength head = [](std::string_view partial) -> std::size_t { return partial.size() > 5 ? 60 : 0; };
        const QueryReply told = rig.rx.channel.Ask("MRA05", 150, accept, 80, head);
        QCOMPARE(QByteArray::fromStdString(told.text), reply);
        QCOMPARE(int(told.status), status);
    }
};

QTEST_GUILESS_MAIN(TestFraming)
#include "tst_framing.moc"
