// The hit message the receiver sends on a search or scan stop: which fields read and
// which are left out, for the messages both models send and for broken ones.
#include "bytes.h"
#include "hitmessage.h"
#include "replies.h"
#include "state.h"

#include <QTest>

// Checks ParseHitMessage in two ways. The table feeds it one byte string per row and compares
// every field of the result, so a broken field has to vanish without taking its readable
// neighbours along. The loop test goes the other way round: it has the simulator build messages
// from known values and expects those values back. No state passes from one message to the next,
// so rows can be added or moved freely.
class TestHitMessage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // -1 and empty: the field is left out.
    void parse_data()
    {
        // Each row streams its values in this column order, and Qt Test checks the type of each
        // one. That is why the frequencies are wrapped in qint64: a plain int literal would not
        // match the column.
        QTest::addColumn<QByteArray>("hit");
        QTest::addColumn<qint64>("hz");
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QByteArray>("bank");
        QTest::addColumn<QByteArray>("channel");

        // The level is two hexadecimal digits and the frequency ten decimal digits in Hz: LC3F
        // gives 63 and RF0145500000 gives 145500000. The line end must not become part of the last
        // field.
        QTest::addRow("ZELKAN search, CR") << QByteArray("LC3F RF0145500000 MD1 BKA\r") << qint64(145500000) << 0x3F << 1
                                           << QByteArray("A") << QByteArray();
        QTest::addRow("ZELKAN search, lower-case bank, CR LF")
            << QByteArray("LC5A RF0118100000 MD2 BKc\r\n") << qint64(118100000) << 0x5A << 2 << QByteArray("c") << QByteArray();
        QTest::addRow("ZELKAN scan, LF") << QByteArray("LC40 RF1240012500 MD2 CHA05\n") << qint64(1240012500) << 0x40 << 2
                                         << QByteArray() << QByteArray("A05");
        QTest::addRow("ZELKAN scan, last channel, no line end")
            << QByteArray("LC08 RF0430000000 MD4 CHj49") << qint64(430000000) << 8 << 4 << QByteArray() << QByteArray("j49");
        QTest::addRow("MORVID search, CR") << QByteArray("LC7F RF0088500000 MD0 BK3\r") << qint64(88500000) << 0x7F << 0
                                           << QByteArray("3") << QByteArray();
        // Level 0 is a real reading here and must stay distinct from a level that was left out,
        // which shows as -1.
        QTest::addRow("MORVID scan, lowest frequency, CR LF")
            << QByteArray("LC00 RF0000100000 MD5 CH949\r\n") << qint64(100000) << 0 << 5 << QByteArray() << QByteArray("949");
        QTest::addRow("lower-case level digits") << QByteArray("LCff RF0145500000 MD3 CH312") << qint64(145500000) << 0xFF
                                                 << 3 << QByteArray() << QByteArray("312");
        QTest::addRow("neither bank nor channel") << QByteArray("LC10 RF0145500000 MD1\r") << qint64(145500000) << 0x10 << 1
                                                  << QByteArray() << QByteArray();

        // Cut short: the poll step hands on whatever it holds from 20 characters.
        QTest::addRow("cut after the mode tag") << QByteArray("LC3F RF0145500000 MD") << qint64(145500000) << 0x3F << -1
                                                << QByteArray() << QByteArray();
        // Fields stand or fall alone: the six digits 014550 are too few for a frequency, yet the
        // level before them is still read.
        QTest::addRow("cut in the frequency") << QByteArray("LC3F RF014550") << qint64(-1) << 0x3F << -1 << QByteArray()
                                              << QByteArray();
        QTest::addRow("cut in the level") << QByteArray("LC3") << qint64(-1) << -1 << -1 << QByteArray() << QByteArray();
        // A channel takes three characters, so A0 is left out instead of being handed on as a
        // shorter name.
        QTest::addRow("cut in the channel") << QByteArray("LC3F RF0145500000 MD1 CHA0") << qint64(145500000) << 0x3F << 1
                                            << QByteArray() << QByteArray();
        // Read as a number, 014550000 would be 14.55 MHz, a believable but wrong frequency. The
        // digit count is what rules it out.
        QTest::addRow("nine frequency digits") << QByteArray("LC3F RF014550000 MD1 BKA") << qint64(-1) << 0x3F << 1
                                               << QByteArray("A") << QByteArray();

        QTest::addRow("level not hexadecimal") << QByteArray("LCxx RF0145500000 MD1 BKA") << qint64(145500000) << -1 << 1
                                               << QByteArray("A") << QByteArray();
        // A conversion that stops at the first bad character would return 3 for 3G. Both digits
        // have to be hexadecimal.
        QTest::addRow("level half hexadecimal") << QByteArray("LC3G RF0145500000 MD1 BKA") << qint64(145500000) << -1 << 1
                                                << QByteArray("A") << QByteArray();
        QTest::addRow("level with a sign") << QByteArray("LC-1 RF0145500000 MD1 BKA") << qint64(145500000) << -1 << 1
                                           << QByteArray("A") << QByteArray();
        QTest::addRow("three level digits") << QByteArray("LC3F0 RF0145500000 MD1 BKA") << qint64(145500000) << -1 << 1
                                            << QByteArray("A") << QByteArray();
        // The fifth-last character is the letter O, not a zero. The length is still ten, so only a
        // check of each character catches it.
        QTest::addRow("frequency with a letter") << QByteArray("LC3F RF01455O0000 MD1 BKA") << qint64(-1) << 0x3F << 1
                                                 << QByteArray("A") << QByteArray();
        // The sign brings the value up to ten characters, so the length check alone would pass it
        // and a signed conversion would give -145500000.
        QTest::addRow("frequency with a sign") << QByteArray("LC3F RF-145500000 MD1 BKA") << qint64(-1) << 0x3F << 1
                                               << QByteArray("A") << QByteArray();
        // Too many digits also void the field; taking the first ten would give 145500000 and hide
        // the damage.
        QTest::addRow("eleven frequency digits") << QByteArray("LC3F RF01455000000 MD1 BKA") << qint64(-1) << 0x3F << 1
                                                 << QByteArray("A") << QByteArray();
        QTest::addRow("mode beyond CW") << QByteArray("LC3F RF0145500000 MD6 BKA") << qint64(145500000) << 0x3F << -1
                                        << QByteArray("A") << QByteArray();
        // Both values have the right length, one character and three, but their letters lie
        // outside the bank range.
        QTest::addRow("bank beyond j, channel beyond j")
            << QByteArray("LC3F RF0145500000 MD1 BKK CHk05") << qint64(145500000) << 0x3F << 1 << QByteArray() << QByteArray();

        // The layout's positions do not matter, the tags do.
        QTest::addRow("no RF, digits where they would stand") << QByteArray("LC3F XX0145500000 MD1 BKA") << qint64(-1) << 0x3F
                                                              << 1 << QByteArray("A") << QByteArray();
        QTest::addRow("no LC") << QByteArray("xx RF0145500000 MD1 xxx") << qint64(145500000) << -1 << 1 << QByteArray()
                               << QByteArray();
        QTest::addRow("extra blanks") << QByteArray("LC3F  RF0145500000  MD1  BKA \r") << qint64(145500000) << 0x3F << 1
                                      << QByteArray("A") << QByteArray();
        // The stray line feed shifts every tag by one position, so reading at fixed offsets would
        // miss all the fields.
        QTest::addRow("line feed left from the last hit") << QByteArray("\nLC3F RF0145500000 MD1 CHA05\r")
                                                          << qint64(145500000) << 0x3F << 1 << QByteArray()
                                                          << QByteArray("A05");
        // A value must follow its tag directly. With a blank between them the tag has no value,
        // and the digits after the blank belong to no tag.
        QTest::addRow("blank between tag and value") << QByteArray("LC 3F RF 0145500000 MD 1 BK A") << qint64(-1) << -1 << -1
                                                     << QByteArray() << QByteArray();
        // An unreadable first LC is not replaced by a later good one: the level stays left out
        // although LC3F follows.
        QTest::addRow("the first of two tags counts") << QByteArray("LCzz LC3F RF0145500000 MD1") << qint64(145500000) << -1
                                                      << 1 << QByteArray() << QByteArray();

        QTest::addRow("empty") << QByteArray() << qint64(-1) << -1 << -1 << QByteArray() << QByteArray();
        QTest::addRow("digits without tags") << QByteArray("XX12345678901234567890\r") << qint64(-1) << -1 << -1
                                             << QByteArray() << QByteArray();
        // Tags count only in capitals, unlike level digits and bank letters, which may be lower
        // case.
        QTest::addRow("lower-case tags") << QByteArray("lc3f rf0145500000 md1 bka") << qint64(-1) << -1 << -1 << QByteArray()
                                         << QByteArray();
        // The bytes include zeros, the very first one among them. A QByteArray made from the bare
        // literal would end there and test only an empty message.
        QTest::addRow("control bytes") << raw("\0\xffLC\x01\x02RF\0\0\0\0\0\0\0\0\0\0") << qint64(-1) << -1 << -1
                                       << QByteArray() << QByteArray();
    }
    // Runs once per table row. Missing fields are mapped to the table's -1 or empty value, so one
    // comparison covers both a wrong value and a field that should not be there.
    void parse()
    {
        QFETCH(QByteArray, hit);
        QFETCH(qint64, hz);
        QFETCH(int, level);
        QFETCH(int, mode);
        QFETCH(QByteArray, bank);
        QFETCH(QByteArray, channel);
        const HitMessage m = ParseHitMessage(s(hit));
        QCOMPARE(qint64(m.frequencyHz.value_or(-1)), hz);
        QCOMPARE(m.level.value_or(-1), level);
        QCOMPARE(m.mode.value_or(-1), mode);
        // The bank is dereferenced only when present; QByteArray(1, c) then makes a one-byte
        // string of it.
        QCOMPARE(m.bank ? QByteArray(1, *m.bank) : QByteArray(), bank);
        QCOMPARE(b(m.channel), channel);
    }

    // Every kind of message the simulator sends reads back whole: each bank and channel
    // of both models, every mode, the level's extremes, each line end.
    void parse_readsEverySimulatorMessage()
    {
        using rxsim::Model;
        for (const Model model : {Model::Zelkan, Model::Morvid}) {
            // Bounds the loop to the banks the model has: 20 for ZELKAN, 10 for MORVID.
            const int banks = model == Model::Zelkan ? 20 : 10;
            for (const char *lineEnd : {"", "\r", "\r\n", "\n"}) {
                for (int bank = 0; bank < banks; ++bank) {
                    // Cycles through modes 0 to 5, so even the ten banks of MORVID meet all six;
                    // bank 7, for example, uses mode 1.
                    const int mode = bank % 6;
                    const int level = bank % 2 ? 0xFF : 0;
                    // Spreads the frequencies from 100000 Hz at bank 0 to 1898437500 Hz at bank
                    // 19, all of which fit the ten digits of the field.
                    const qint64 hz = 100000 + qint64(bank) * 99912500;
                    const char bankChar = rxsim::bankChar(model, bank);
                    // Offset 49 within the bank, so the channel name changes with each bank and
                    // has a two-digit number to read back.
                    const std::string channel = rxsim::channelId(model, bank * rxsim::kChannelsPerBank + 49);

                    // The expected values are the same variables that went into the message, which
                    // makes this a round trip through the simulator's own format.
                    const HitMessage search = ParseHitMessage(
                        rxsim::replies::hit(level, hz, mode, std::string("BK") + bankChar) + lineEnd);
                    QCOMPARE(qint64(search.frequencyHz.value_or(-1)), hz);
                    QCOMPARE(search.level.value_or(-1), level);
                    QCOMPARE(search.mode.value_or(-1), mode);
                    // The zero byte stands for a missing bank, as it can never equal a real bank
                    // character.
                    QCOMPARE(search.bank.value_or('\0'), bankChar);
                    QVERIFY(search.channel.empty());

                    // The same values again with a channel in place of the bank. Now the bank must
                    // be absent, the reverse of the search message above.
                    const HitMessage scan = ParseHitMessage(rxsim::replies::hit(level, hz, mode, "CH" + channel) + lineEnd);
                    QCOMPARE(qint64(scan.frequencyHz.value_or(-1)), hz);
                    QCOMPARE(scan.level.value_or(-1), level);
                    QVERIFY(!scan.bank);
                    QCOMPARE(b(scan.channel), b(channel));
                }
            }
        }
    }
};

// The generated moc file has to be included after the class, because a Q_OBJECT class defined in a
// .cpp file has no header for moc output to be built from.
QTEST_GUILESS_MAIN(TestHitMessage)
#include "tst_hitmessage.moc"
