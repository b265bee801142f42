// How a query frames its reply, whatever the line does with the bytes: CR, LF and
// CR LF each end one reply however they are split, a late second byte of a line end
// never starts the next reply, input left from before is dropped, and a reply without
// its line end is never handed on.
#include "simrig.h"

#include <QTest>
#include <QTimer>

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
};

QTEST_GUILESS_MAIN(TestFraming)
#include "tst_framing.moc"
