// Identifiers and column formats of the channel documents.
#include "bytes.h"
#include "columns.h"

#include <QTest>

// Checks how positions, bank letters, frequencies, steps and modes turn into the fixed-width text
// of a document line, and back where an inverse exists. A slot whose name ends in _data supplies
// rows, and the slot of the same name without that ending runs once per row and fetches the values
// by column name. The remaining slots compare literal values directly. The test class has no
// fields, so no row or slot depends on what ran before it.
Q_DECLARE_METATYPE(std::string)

namespace {
} // namespace

class TestColumns : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void channelId_isBankAndTwoDigits_data()
    {
        // The values streamed into a row must follow the order and exact types of these columns.
        // QFETCH looks a column up by its name, so renaming one here means renaming the fetched
        // variable too.
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("position");
        QTest::addColumn<QByteArray>("id");
        QTest::addRow("ZELKAN first") << int(rmZELKAN) << 0 << QByteArray("A00");
        QTest::addRow("ZELKAN A05") << int(rmZELKAN) << 5 << QByteArray("A05");
        // A bank holds 50 channels, so J49 is 9 * 50 + 49 = 499. The next position, 500, starts
        // the lower-case banks with a00.
        QTest::addRow("ZELKAN J49") << int(rmZELKAN) << 499 << QByteArray("J49");
        QTest::addRow("ZELKAN a00") << int(rmZELKAN) << 500 << QByteArray("a00");
        QTest::addRow("ZELKAN a49") << int(rmZELKAN) << 549 << QByteArray("a49");
        QTest::addRow("ZELKAN last") << int(rmZELKAN) << 999 << QByteArray("j49");
        QTest::addRow("MORVID 000") << int(rmMORVID) << 0 << QByteArray("000");
        // MORVID has ten banks named by digits: 462 is bank 9, channel 12, since 9 * 50 + 12 =
        // 462.
        QTest::addRow("MORVID 912") << int(rmMORVID) << 462 << QByteArray("912");
        QTest::addRow("MORVID last") << int(rmMORVID) << 499 << QByteArray("949");
    }
    void channelId_isBankAndTwoDigits()
    {
        QFETCH(int, model);
        QFETCH(int, position);
        QFETCH(QByteArray, id);
        QCOMPARE(b(ChannelId(ReceiverModel(model), position)), id);
        // The way back must return the same position, so the two functions stay exact inverses for
        // valid identifiers.
        QCOMPARE(ChannelPosition(ReceiverModel(model), id.toStdString()), position);
    }

    void channelPosition_foreignIdLiesOutsideTheDocument_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<QByteArray>("id");
        QTest::addColumn<int>("position");
        // The bank is found by subtracting the model's first bank character. For MORVID that is
        // '0', and 'A' - '0' is 17, so A05 gives 855, past the 500 channels of that model.
        QTest::addRow("ZELKAN id in MORVID") << int(rmMORVID) << QByteArray("A05") << 17 * 50 + 5;
        // '9' lies before 'A' in ASCII, so the bank is -8 and the position -8 * 50 + 12 = -388.
        // Callers have to expect negative results.
        QTest::addRow("MORVID id in ZELKAN") << int(rmZELKAN) << QByteArray("912") << ('9' - 'A') * 50 + 12;
        QTest::addRow("bank past j") << int(rmZELKAN) << QByteArray("k00") << 1000;
        // The channel number is not limited to 49: bank 0 plus 99 gives 99, the position that B49
        // has as well.
        QTest::addRow("channel 99") << int(rmZELKAN) << QByteArray("A99") << 99;
        // A missing bank character counts as code 0, which gives -65 * 50 = -3250, again negative
        // and not mistaken for A00.
        QTest::addRow("empty") << int(rmZELKAN) << QByteArray("") << -'A' * 50;
        // Text that is no number counts as channel 0, so only the bank remains: 1 * 50.
        QTest::addRow("no number") << int(rmZELKAN) << QByteArray("Bxx") << 50;
    }
    void channelPosition_foreignIdLiesOutsideTheDocument()
    {
        QFETCH(int, model);
        QFETCH(QByteArray, id);
        QFETCH(int, position);
        QCOMPARE(ChannelPosition(ReceiverModel(model), id.toStdString()), position);
    }

    void bankChar_followsTheModel()
    {
        QCOMPARE(BankChar(rmZELKAN, 0), 'A');
        QCOMPARE(BankChar(rmZELKAN, 9), 'J');
        // The letters of ZELKAN are not one run of codes: after J the count jumps to a, so
        // position 10 needs its own base character. BankPosition has to undo the same jump, which
        // makes j 10 + 9 = 19.
        QCOMPARE(BankChar(rmZELKAN, 10), 'a');
        QCOMPARE(BankChar(rmZELKAN, 19), 'j');
        QCOMPARE(BankChar(rmMORVID, 0), '0');
        QCOMPARE(BankChar(rmMORVID, 9), '9');
        QCOMPARE(BankPosition(rmZELKAN, 'j'), 19);
        QCOMPARE(BankPosition(rmMORVID, '7'), 7);
    }

    void lineCount_perKindAndModel()
    {
        // Memory documents have a line per channel, 20 * 50 or 10 * 50, while search documents
        // have one per bank.
        QCOMPARE(LineCount(dkMemory, rmZELKAN), 1000);
        QCOMPARE(LineCount(dkMemory, rmMORVID), 500);
        QCOMPARE(LineCount(dkSearch, rmZELKAN), 20);
        QCOMPARE(LineCount(dkSearch, rmMORVID), 10);
        QCOMPARE(LineCount(dkAuto, rmZELKAN), 128);
        QCOMPARE(LineCount(dkAuto, rmMORVID), 112);
        QCOMPARE(LineCount(dkPass, rmZELKAN), 1000);
        QCOMPARE(LineCount(dkPass, rmMORVID), 50);
        // An empty line is the identifier and one blank. Its width depends on kind and model:
        // three characters for a channel, one for a bank, two digits for a MORVID pass line. Auto
        // lines put a comma before the blank.
        QCOMPARE(b(EmptyLine(dkMemory, rmZELKAN, 999)), QByteArray("j49 "));
        QCOMPARE(b(EmptyLine(dkSearch, rmMORVID, 3)), QByteArray("3 "));
        QCOMPARE(b(EmptyLine(dkPass, rmMORVID, 7)), QByteArray("07 "));
        QCOMPARE(b(EmptyLine(dkAuto, rmZELKAN, 12)), QByteArray("12, "));
    }

    void freqFromHz_givesElevenCharacters_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("column");
        // The input is in hertz and the result in megahertz, four places before the point and six
        // after it. A blank after the digits does no harm.
        QTest::addRow("145.5 MHz") << QByteArray("0145500000 ") << QByteArray(" 145.500000");
        QTest::addRow("0.5 MHz") << QByteArray("0000500000") << QByteArray("   0.500000");
        QTest::addRow("1950 MHz") << QByteArray("1950000000") << QByteArray("1950.000000");
        QTest::addRow("exactly 1 MHz") << QByteArray("1000000") << QByteArray("   1.000000");
        // Below 0.1 MHz the ten-character form keeps its blanks.
        QTest::addRow("50 kHz") << QByteArray("0000050000") << QByteArray("   0. 50000");
        // Text without digits counts as 0 Hz and still fills the eleven characters, so the columns
        // after it stay in place.
        QTest::addRow("no digits") << QByteArray("xyz") << QByteArray("   0.     0");
    }
    void freqFromHz_givesElevenCharacters()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, column);
        QCOMPARE(b(FreqFromHz(text.toStdString())), column);
    }

    void freqColumn_formatsMegahertz_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("column");
        QTest::addRow("145.5") << QByteArray("145.5") << QByteArray(" 145.500000");
        QTest::addRow("whole MHz") << QByteArray("145") << QByteArray(" 145.000000");
        // Formatting a finished column again changes nothing, so text can pass through more than
        // once.
        QTest::addRow("column again") << QByteArray(" 145.500000") << QByteArray(" 145.500000");
        QTest::addRow("highest") << QByteArray("1950") << QByteArray("1950.000000");
        // Not above the lowest frequency: the text stays, only completed and padded.
        QTest::addRow("below lowest") << QByteArray("0.05") << QByteArray("   0.050000");
        QTest::addRow("zero without point") << QByteArray("0") << QByteArray("   0.000000");
    }
    void freqColumn_formatsMegahertz()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, column);
        // The second argument is the lowest frequency in megahertz. The rows 0.05 and 0 do not
        // exceed it and so take the other path.
        QCOMPARE(b(FreqColumn(text.toStdString(), 0.1)), column);
    }

    // Text and hertz agree: the number behind a column draws that column again, and
    // every hertz a reply carries is kept.
    void frequencyText_andHertz_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<qint64>("hz");  // -1: no frequency
        QTest::addColumn<QByteArray>("column");
        QTest::addRow("typed") << QByteArray("145.5") << qint64(145500000) << QByteArray(" 145.500000");
        QTest::addRow("column") << QByteArray(" 145.012500") << qint64(145012500) << QByteArray(" 145.012500");
        QTest::addRow("every hertz") << QByteArray("1296.012345") << qint64(1296012345) << QByteArray("1296.012345");
        QTest::addRow("ten digits") << QByteArray("9999.999999") << qint64(9999999999) << QByteArray("9999.999999");
        QTest::addRow("below 1 MHz") << QByteArray("0.5") << qint64(500000) << QByteArray("   0.500000");
        QTest::addRow("seventh decimal rounds") << QByteArray("145.0000126") << qint64(145000013) << QByteArray(" 145.000013");
        QTest::addRow("words") << QByteArray("BBC") << qint64(-1) << QByteArray();
        QTest::addRow("blank") << QByteArray("           ") << qint64(-1) << QByteArray();
    }
    void frequencyText_andHertz()
    {
        QFETCH(QByteArray, text);
        QFETCH(qint64, hz);
        QFETCH(QByteArray, column);
        const std::optional<int64_t> read = FrequencyHzOfText(text.toStdString());
        QCOMPARE(read, hz < 0 ? std::nullopt : std::optional<int64_t>(hz));
        if (hz < 0)
            return;
        QCOMPARE(b(FrequencyColumnOf(hz)), column);
        QCOMPARE(b(FrequencyColumnOf(hz)), b(FreqColumn(text.toStdString(), 0.1)));
        QCOMPARE(FrequencyHzOfText(FrequencyColumnOf(hz)), read);
        QCOMPARE(b(FrequencyDigitsOf(hz)), b(FreqDigits(column.toStdString())));
    }

    void stepColumn_hertzOrKilohertz_data()
    {
        QTest::addColumn<double>("hz");
        QTest::addColumn<int>("smallest");
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QByteArray>("column");
        // The source text counts tens of hertz, so 00005 is 50 Hz. A column without a point means
        // hertz, one with a point kilohertz.
        QTest::addRow("50 Hz") << 50.0 << 50 << QByteArray("00005") << QByteArray("   50");
        QTest::addRow("12.5 kHz") << 12500.0 << 50 << QByteArray("01250") << QByteArray("12.50");
        QTest::addRow("5 kHz") << 5000.0 << 5000 << QByteArray("") << QByteArray(" 5.00");
        // From 100 kHz one decimal is dropped, as 100.00 would need six characters.
        QTest::addRow("100 kHz") << 100000.0 << 50 << QByteArray("10000") << QByteArray("100.0");
        QTest::addRow("999.9 kHz") << 999900.0 << 50 << QByteArray("") << QByteArray("999.9");
        // 50 Hz is under the smallest step of 5000, so the source text is returned as it stands.
        // The next row shows that a shorter text is padded to five blanks.
        QTest::addRow("below smallest keeps its text") << 50.0 << 5000 << QByteArray("00005") << QByteArray("00005");
        QTest::addRow("below smallest, short text") << 0.0 << 50 << QByteArray("") << QByteArray("     ");
        // "%5.1f" would give "1000.0" and push the following columns.
        QTest::addRow("too wide for five") << 999995.0 << 50 << QByteArray("") << QByteArray("-----");
    }
    void stepColumn_hertzOrKilohertz()
    {
        QFETCH(double, hz);
        QFETCH(int, smallest);
        QFETCH(QByteArray, source);
        QFETCH(QByteArray, column);
        QCOMPARE(b(StepColumn(hz, smallest, source.toStdString())), column);
    }

    // What a record holds of a list line's step column, and the column it draws again.
    void stepOfColumn_andBackToTheColumn_data()
    {
        QTest::addColumn<QByteArray>("column");
        QTest::addColumn<int>("smallest");
        QTest::addColumn<qint64>("hz");  // -1: no step
        QTest::addColumn<bool>("kept");
        QTest::addColumn<QByteArray>("again");
        QTest::addRow("kHz with a point") << QByteArray("12.50") << 50 << qint64(12500) << false << QByteArray("12.50");
        QTest::addRow("airband") << QByteArray(" 8.33") << 50 << qint64(8330) << false << QByteArray(" 8.33");
        QTest::addRow("hertz without one") << QByteArray("   50") << 50 << qint64(50) << false << QByteArray("   50");
        QTest::addRow("tenths from 100 kHz") << QByteArray("100.0") << 50 << qint64(100000) << false
                                             << QByteArray("100.0");
        QTest::addRow("field kept below the smallest") << QByteArray("00005") << 5000 << qint64(50) << true
                                                       << QByteArray("00005");
        QTest::addRow("zero field kept") << QByteArray("00000") << 50 << qint64(0) << true << QByteArray("00000");
        QTest::addRow("dialog step below the smallest") << QByteArray("  1.0") << 5000 << qint64(1000) << false
                                                        << QByteArray("  1.0");
        QTest::addRow("blank") << QByteArray("     ") << 50 << qint64(-1) << false << QByteArray("     ");
        QTest::addRow("too wide to show") << QByteArray("-----") << 50 << qint64(-1) << false << QByteArray("     ");
    }
    void stepOfColumn_andBackToTheColumn()
    {
        QFETCH(QByteArray, column);
        QFETCH(int, smallest);
        QFETCH(qint64, hz);
        QFETCH(bool, kept);
        QFETCH(QByteArray, again);
        const std::optional<int64_t> read = StepOfColumn(column.toStdString());
        QCOMPARE(read, hz < 0 ? std::nullopt : std::optional<int64_t>(hz));
        QCOMPARE(IsRawStepField(column.toStdString()), kept);
        QCOMPARE(b(StepColumnOf(read, kept, smallest)), again);
    }

    void stepFitsFile_onlyTensOfHertzUpTo999_99kHz_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("fits");
        QTest::addRow("12.50 kHz") << QByteArray("12.50") << true;
        QTest::addRow("50 Hz column") << QByteArray("   50") << true;
        // The file has five digits for tens of hertz: 999.99 kHz is 99999 of them, the largest
        // that fits. 999.995 kHz is not a whole number of tens, and 1000 kHz would need a sixth
        // digit.
        QTest::addRow("999.99 kHz") << QByteArray("999.99") << true;
        QTest::addRow("999.995 kHz") << QByteArray("999.995") << false;
        // The point makes this kilohertz; without one the text would be read as 1000 Hz.
        QTest::addRow("1000 kHz") << QByteArray("1000.") << false;
        // 6255 Hz is no multiple of ten, while the 8330 Hz of the next row is 833 tens.
        QTest::addRow("6.255 kHz") << QByteArray("6.255") << false;
        QTest::addRow("8.33 kHz") << QByteArray("8.33") << true;
    }
    void stepFitsFile_onlyTensOfHertzUpTo999_99kHz()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, fits);
        QCOMPARE(StepFitsFile(text.toStdString()), fits);
    }

    void modeColumn_andBack_data()
    {
        QTest::addColumn<int>("digit");
        QTest::addColumn<QByteArray>("column");
        QTest::addRow("WFM") << 0 << QByteArray("WFM");
        QTest::addRow("NFM") << 1 << QByteArray("NFM");
        QTest::addRow("AM") << 2 << QByteArray(" AM");
        QTest::addRow("USB") << 3 << QByteArray("USB");
        QTest::addRow("LSB") << 4 << QByteArray("LSB");
        QTest::addRow("CW") << 5 << QByteArray(" CW");
        QTest::addRow("other") << 7 << QByteArray("   ");
    }
    void modeColumn_andBack()
    {
        QFETCH(int, digit);
        QFETCH(QByteArray, column);
        QCOMPARE(b(ModeColumn(digit)), column);
        QCOMPARE(ModeDigit(column.toStdString()), digit > 5 ? -1 : digit);
        // The record's mode: the same column and field, none for a column without one.
        const std::optional<int> mode = ModeOfColumn(column.toStdString());
        QCOMPARE(mode, digit > 5 ? std::nullopt : std::optional<int>(digit));
        QCOMPARE(b(ModeColumnOf(mode)), column);
        QCOMPARE(b(ModeFields(mode)), digit > 5 ? QByteArray() : "MD" + QByteArray::number(digit));
    }

    void modeDigit_lastNameFoundWins()
    {
        // " AM" without its blank is not found; "WFM" and " CW" both: the later one.
        QCOMPARE(ModeDigit("AM"), -1);
        QCOMPARE(ModeDigit("WFM CW"), 5);
        QCOMPARE(b(ModeFields("NFM")), QByteArray("MD1"));
        // An unknown mode gives no field at all, not one with a made-up digit.
        QCOMPARE(b(ModeFields("xyz")), QByteArray());
    }

    void readNumbers_ignoreTheLocale()
    {
        // Each fallback differs from the expected number, so a failed read cannot pass as a
        // correct one.
        QCOMPARE(ReadReal(" 12.50").value_or(-1), 12.5);
        // Reading stops at the first character that does not belong to the number and keeps what
        // came before.
        QCOMPARE(ReadReal("-1.5x").value_or(0), -1.5);
        // This is what StepColumn writes for a step too wide for its column; it must read as no
        // number, not as zero.
        QVERIFY(!ReadReal("-----"));
        QCOMPARE(ReadInteger("00005").value_or(-1), 5);
        QVERIFY(!ReadInteger(""));
        QCOMPARE(b(FormatFixed(12.5, 5, 2)), QByteArray("12.50"));
    }
};

QTEST_GUILESS_MAIN(TestColumns)
#include "tst_columns.moc"
