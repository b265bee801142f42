// CHIRP CSV channel lists: a full document out and back, hand-written lists in CHIRP's
// order, shuffled with extra columns, with a BOM and CR LF, and with bad rows; the mode
// mapping both ways; the report; writing into a document.
#include "bytes.h"
#include "chirpcsv.h"
#include "chirpplacement.h"
#include "documentlines.h"
#include "memoryfile.h"

#include <QTest>

namespace {

// These are the 21 columns in CHIRP's order, without a line end, so that callers can append one or
// a further column. The export test adds ",Attenuator", and the short-row message counts against
// these 21.
const char *const Header = "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,"
                           "RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE";

// Every channel programmed, with the steps, modes, attenuators and comments a model takes.
std::string fullFile(ReceiverModel model)
{
    // The two models differ in channel count, frequency range, steps and modes, and only the
    // ZELKAN gets TM names. A value outside the model's limits would turn up as an import problem
    // and break the round trip.
    const bool z = model == rmZELKAN;
    // Step digits count units of 10 Hz: "01250" is 12.50 kHz and "00005" is 0.05 kHz. The values
    // from 100 kHz up are multiples of 0.1 kHz, because the document's step column has no room for
    // finer ones.
    const char *steps[] = {"00005", "00250", "00500", "01250", "02500", "10000", "00833", "50000"};
    const char *morvidSteps[] = {"00500", "00625", "01250", "02500", "10000"};
    // These counts must equal LineCount for the model; the round trip checks that before it
    // exports.
    const int count = z ? 1000 : 500;
    std::string text;
    for (int i = 0; i < count; ++i) {
        // Spreads the channels from 0.1 MHz upwards and varies the tens of Hz. The last ZELKAN
        // channel is 100000 + 999 * 1949000 + 5 * 10 = 1947151050 Hz, below its 1950 MHz limit;
        // the last MORVID channel is 648301020 Hz, below 1300 MHz.
        const int64_t hz = 100000 + int64_t(i) * (z ? 1949000 : 1299000) + i % 7 * 10;
        std::string digits = std::to_string(hz);
        // The RF field has ten digits, so channel 0 becomes "0000100000". A number of more than
        // ten digits would make the unsigned subtraction wrap round; the largest one here has
        // exactly ten.
        digits.insert(0, 10 - digits.size(), '0');
        text += "MX" + ChannelId(model, i) + " RF" + digits + " ST" + (z ? steps[i % 8] : morvidSteps[i % 5])
            + " MD" + std::to_string(i % (z ? 6 : 3)) + " AT" + std::to_string(i % 2);
        // Names take three shapes: channel 1 gets "C1", channel 3 gets a,"b" and channel 6 an
        // empty one. The comma and the quotes force the CSV writer to quote and the reader to undo
        // it.
        if (z)
            text += " TM" + (i % 3 ? "C" + std::to_string(i) : std::string(i % 2 ? "a,\"b\"" : ""));
        text += "\n";
    }
    return text;
}

DocumentLines documentOf(const std::string &file, const LineFormat &format)
{
    DocumentLines lines;
    ViewState state(dkMemory, format.model);
    LoadMemoryText(file, lines, state, format, nullptr);
    return lines;
}

DocumentLines emptyDocument(const LineFormat &format)
{
    DocumentLines lines;
    for (int i = 0; i < LineCount(dkMemory, format.model); ++i)
        lines.append(EmptyLine(dkMemory, format.model, i));
    return lines;
}

// Builds one row that fits Header: 14 fields up to the step, then seven empty ones from Skip to
// DVCODE. The values go in without quoting, so a name with a comma would shift the columns after
// it.
std::string row(const std::string &location, const std::string &name, const std::string &mhz,
                const std::string &mode, const std::string &step)
{
    return location + "," + name + "," + mhz + ",,0.000000,,88.5,88.5,023,NN,023,Tone->Tone," + mode + "," + step
        + ",,,,,,,";
}

// Shows each imported channel as its position followed by the document line it would become, so
// one string comparison covers position, frequency, step, mode, attenuator and name.
QStringList linesAt(const ChirpImport &import, const LineFormat &format)
{
    QStringList out;
    for (const auto &[position, info] : import.channels)
        out << QString::number(position) + QStringLiteral(" ") + QString::fromLatin1(ChannelLine(info, format).c_str());
    return out;
}

QStringList issues(const std::vector<ChirpIssue> &list)
{
    QStringList out;
    for (const ChirpIssue &issue : list)
        out << QString::number(issue.line) + QStringLiteral(": ") + QString::fromStdString(issue.text);
    return out;
}

} // namespace

class TestChirpCsv : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roundTrip_fullDocumentImportsBackEqual_data()
    {
        QTest::addColumn<int>("model");
        QTest::addRow("ZELKAN, 1000 channels") << int(rmZELKAN);
        QTest::addRow("MORVID, 500 channels") << int(rmMORVID);
    }
    void roundTrip_fullDocumentImportsBackEqual()
    {
        QFETCH(int, model);
        LineArray comments = {"[Full Comments]\n", "C1=First full comment\n"};
        const LineFormat format = FormatFor(ReceiverModel(model), &comments);
        const DocumentLines original = documentOf(fullFile(ReceiverModel(model)), format);
        const int count = LineCount(dkMemory, ReceiverModel(model));
        QCOMPARE(original.count(), count);

        const ChirpExport csv = ChirpCsvText(original, format, count);
        QVERIFY(csv.skipped.empty());
        const ChirpImport back = ReadChirpCsv(csv.text, format, count);
        QCOMPARE(issues(back.problems), QStringList());
        QCOMPARE(int(back.channels.size()), count);

        DocumentLines copy = emptyDocument(format);
        ViewState state(dkMemory, ReceiverModel(model));
        ApplyChirpImport(copy, state, back, format);
        QCOMPARE(copy.lines(), original.lines());
        QCOMPARE(state.DirtyFlag, int16_t(1));
        // The same document's file, byte for byte.
        QCOMPARE(b(MemoryFileText(copy, format)), b(MemoryFileText(original, format)));
    }

    // What a list imports, exported and read again, is the same channels without a problem.
    void roundTrip_importedListExportsBackEqual_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("problem");
        const QString morvidSteps = QStringLiteral(" kHz is not one the MORVID can take (5.00 - 100.00 kHz in 10 Hz).");
        QTest::addRow("a step of 2.6e15 kHz") << int(rmMORVID)
                                              << QByteArray(",e,Frequency,,TStep\na,b\",1,,2599999999999995,\n")
                                              << QStringLiteral("2: Step 2599999999999995") + morvidSteps;
        QTest::addRow("a step beyond what a 64-bit count of Hz holds")
            << int(rmMORVID) << QByteArray("Frequency,TStep\n145.5,99999999999999999999\n")
            << QStringLiteral("2: Step 99999999999999999999") + morvidSteps;
        QTest::addRow("a negative step") << int(rmMORVID) << QByteArray("Frequency,TStep\n145.5,-12.5\n")
                                         << QStringLiteral("2: Step -12.5") + morvidSteps;
        QTest::addRow("a good step") << int(rmMORVID) << QByteArray("Frequency,TStep\n145.5,12.5\n") << QString();
    }
    void roundTrip_importedListExportsBackEqual()
    {
        QFETCH(int, model);
        QFETCH(QByteArray, file);
        QFETCH(QString, problem);
        LineArray comments = {"[Full Comments]\n", "BBC=BBC Radio Four\n"};
        const LineFormat format = FormatFor(ReceiverModel(model), &comments);
        const int count = LineCount(dkMemory, ReceiverModel(model));
        const ChirpImport first = ReadChirpCsv(s(file), format, count);
        QCOMPARE(issues(first.problems), problem.isEmpty() ? QStringList() : QStringList{problem});
        QCOMPARE(int(first.channels.size()), problem.isEmpty() ? 1 : 0);
        DocumentLines document;
        ViewState state(dkMemory, ReceiverModel(model));
        ApplyChirpImport(document, state, first, format);
        const ChirpExport csv = ChirpCsvText(document, format, state.LineCount);
        const ChirpImport again = ReadChirpCsv(csv.text, format, state.LineCount);
        QCOMPARE(issues(again.problems), QStringList());
        QCOMPARE(linesAt(again, format), linesAt(first, format));
    }

    void export_rowsOfProgrammedChannelsWithNeutralValues()
    {
        LineArray comments = {"[Full Comments]\n", "BBC=BBC World Service\n"};
        const LineFormat format = FormatFor(rmZELKAN, &comments);
        const DocumentLines lines = documentOf("MXA00\nMXA01 RF0145500000 ST01250 MD1 AT1 TMBBC\n"
                                                "MXA02 RF0000100000 ST00005 MD3 AT0 TM\n"
                                                "MXA03 ST01250 MD1\n"
                                                "MXA04 RF0145500000 ST-----  MD1 AT0 TM\n",
                                                format);
        const ChirpExport csv = ChirpCsvText(lines, format, 1000);
        QCOMPARE(b(csv.text), b(std::string(Header) + ",Attenuator\r\n"
                               "1,BBC,145.500000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,12.50,,,BBC World Service,,,,,On\r\n"
                               "2,,0.100000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,USB,0.05,,,,,,,,\r\n"));
        // The line that was not understood and the step that no longer says what it was have
        // no row, and the user hears of them.
        QCOMPARE(csv.skipped, (std::vector<int>{3, 4}));
    }

    void modes_mapBothWays_data()
    {
        // The third column is the name written back for the digit. It differs from the first where
        // several spellings share a digit: NFM and FM both give 1, which is written as FM.
        QTest::addColumn<QString>("chirp");
        QTest::addColumn<int>("digit");
        QTest::addColumn<QString>("back");
        QTest::addRow("WFM") << "WFM" << 0 << "WFM";
        QTest::addRow("FM is the receiver's NFM") << "FM" << 1 << "FM";
        QTest::addRow("NFM") << "NFM" << 1 << "FM";
        QTest::addRow("AM") << "AM" << 2 << "AM";
        QTest::addRow("USB") << "USB" << 3 << "USB";
        QTest::addRow("LSB") << "LSB" << 4 << "LSB";
        QTest::addRow("CW") << "CW" << 5 << "CW";
        QTest::addRow("lower case") << "usb" << 3 << "USB";
        // A mode without a counterpart gives -1, and ChirpModeName must answer -1 with an empty
        // string.
        QTest::addRow("narrow AM: none") << "NAM" << -1 << "";
        QTest::addRow("CW reverse: none") << "CWR" << -1 << "";
        QTest::addRow("digital voice: none") << "DV" << -1 << "";
    }
    void modes_mapBothWays()
    {
        QFETCH(QString, chirp);
        QFETCH(int, digit);
        QFETCH(QString, back);
        QCOMPARE(ModeDigitOfChirp(chirp.toStdString()), digit);
        QCOMPARE(QString::fromStdString(ChirpModeName(digit)), back);
    }

    void import_handWrittenLists_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("channels");
        QTest::addColumn<QStringList>("problems");
        QTest::addColumn<QStringList>("notes");

        const std::string chirpOrder = std::string(Header) + "\n" + row("0", "Tower", "118.100000", "AM", "25.00")
            + "\n" + row("7", "Marine16", "156.800000", "FM", "12.50") + "\n" + row("999", "Radio 3", "91.300000", "WFM", "100.00")
            + "\n";
        QTest::addRow("CHIRP's column order")
            << int(rmZELKAN) << b(chirpOrder)
            << QStringList{"0 A00  118.100000 25.00  AM      Tower", "7 A07  156.800000 12.50 NFM      Marine1",
                           "999 j49   91.300000 100.0 WFM      Radio 3"}
            << QStringList() << QStringList{"3: Name \"Marine16\" cut to \"Marine1\"."};

        QTest::addRow("columns shuffled, extra columns, some missing")
            << int(rmZELKAN)
            << raw("Mode,Frequency,Extra,Name,Location,Attenuator,Power\n"
                   "USB,14.250000,x,Ham,12,On,5W\n"
                   "CW,7.030000,y,\"Q,\"\"1\"\"\",3,,\n")
            << QStringList{"3 A03    7.030000  5.00  CW      Q,\"1\"", "12 A12   14.250000  5.00 USB ATT  Ham"}
            << QStringList() << QStringList();

        QTest::addRow("BOM and CR LF, no Location: placed in order")
            << int(rmMORVID)
            << raw("\xEF\xBB\xBF" "Frequency,Mode,TStep\r\n145.500000,NFM,12.50\r\n\r\n446.006250,FM,6.25\r\n")
            << QStringList{"0 000  145.500000 12.50 NFM      ", "1 001  446.006250  6.25 NFM      "}
            << QStringList() << QStringList();

        const std::string bad = std::string(Header) + "\n"           // 1
            + row("0", "ok", "145.500000", "FM", "12.50") + "\n"     // 2
            + "1,short,146.0\n"                                      // 3
            + row("x", "", "145.500000", "FM", "12.50") + "\n"       // 4
            + row("2", "", "abc", "FM", "12.50") + "\n"              // 5
            + row("3", "", "2400.000000", "FM", "12.50") + "\n"      // 6
            + row("4", "", "145.500000", "DV", "12.50") + "\n"       // 7
            + row("5", "", "145.500000", "FM", "8.333") + "\n"       // 8
            + row("0", "", "146.500000", "FM", "12.50") + "\n"       // 9
            + row("1000", "", "146.500000", "FM", "12.50") + "\n"    // 10
            + row("7", "", "146.500000", "FM", "123.45") + "\n"      // 11
            + "6,\"open,145.5\n";                                    // 12
        QTest::addRow("bad rows, each with its line")
            << int(rmZELKAN) << b(bad)
            << QStringList{"0 A00  145.500000 12.50 NFM      ok", "7 A07  146.500000 123.5 NFM      "}
            << QStringList{"3: the row is short: 3 fields, the header has 21.",
                           "4: Location \"x\" is not a number.",
                           "5: Frequency \"abc\" is not a number of MHz.",
                           "6: Frequency 2400.000000 MHz is outside the ZELKAN's range 0.1 - 1950 MHz.",
                           "7: Mode \"DV\" is not one the receiver has.",
                           "8: Step 8.333 kHz is not one the ZELKAN can take (0.05 - 999.995 kHz in 10 Hz).",
                           "9: Location 0 was given before, on line 2.",
                           "10: Location 1000 is outside the document (0-999).",
                           "12: the row is malformed: a quoted field is not closed."}
            << QStringList();

        const std::string morvid = std::string(Header) + "\n" + row("0", "Air", "118.100000", "AM", "25.00") + "\n"
            + row("1", "", "1400.000000", "FM", "12.50") + "\n" + row("2", "", "14.250000", "USB", "5.00") + "\n"
            + row("3", "", "145.500000", "FM", "2.50") + "\n";
        QTest::addRow("MORVID: its range, modes and steps")
            << int(rmMORVID) << b(morvid) << QStringList{"0 000  118.100000 25.00  AM      "}
            << QStringList{"3: Frequency 1400.000000 MHz is outside the MORVID's range 0.1 - 1300 MHz.",
                           "4: Mode USB is not one the MORVID has.",
                           "5: Step 2.50 kHz is not one the MORVID can take (5.00 - 100.00 kHz in 10 Hz)."}
            << QStringList{"0: The MORVID keeps no names: 1 names were left out."};

        QTest::addRow("no Frequency column")
            << int(rmZELKAN) << raw("Location,Name\n0,x\n") << QStringList()
            << QStringList{"1: The header has no Frequency column: this is not a CHIRP channel list."} << QStringList();
    }
    void import_handWrittenLists()
    {
        QFETCH(int, model);
        QFETCH(QByteArray, file);
        QFETCH(QStringList, channels);
        QFETCH(QStringList, problems);
        QFETCH(QStringList, notes);
        const LineFormat format = FormatFor(ReceiverModel(model));
        const ChirpImport import = ReadChirpCsv(s(file), format, LineCount(dkMemory, ReceiverModel(model)));
        QCOMPARE(linesAt(import, format), channels);
        QCOMPARE(issues(import.problems), problems);
        QCOMPARE(issues(import.notes), notes);
    }

    void import_nameOutsideAsciiBecomesQuestionMarkOrLatin1()
    {
        const LineFormat format = FormatFor(rmZELKAN);
        // The UTF-8 é exists in Latin-1 and becomes the single byte E9 without a note. The euro
        // sign does not, so its three bytes become one "?" with a note. Its literal is split so
        // that the 5 is not read as part of the hex escape.
        const ChirpImport import = ReadChirpCsv("Location,Name,Frequency\n0,Caf\xC3\xA9,145.5\n1,\xE2\x82\xAC" "5,145.5\n",
                                                format, 1000);
        QCOMPARE(int(import.channels.size()), 2);
        QCOMPARE(b(import.channels[0].second.comment), raw("Caf\xE9"));
        QCOMPARE(b(import.channels[1].second.comment), QByteArray("?5"));
        QCOMPARE(issues(import.notes), QStringList{"3: Name \"\xE2\x82\xAC" "5\": characters the receiver cannot show became \"?\"."});
    }

    void apply_writesOnlyListedChannelsAndGrowsShortDocument()
    {
        const LineFormat format = FormatFor(rmZELKAN);
        DocumentLines lines = documentOf("MXA00 RF0145500000 ST01250 MD1 AT0 TMKEEP\n", format);
        while (lines.count() > 3)
            lines.remove(lines.count() - 1);
        lines.select(1);
        ViewState state(dkMemory, rmZELKAN);
        const ChirpImport import = ReadChirpCsv("Location,Frequency,Mode\n5,118.1,AM\n", format, 1000);
        ApplyChirpImport(lines, state, import, format);
        QCOMPARE(lines.count(), 6);
        QCOMPARE(b(lines.text(0)), QByteArray("A00  145.500000 12.50 NFM      KEEP"));
        QCOMPARE(b(lines.text(4)), QByteArray("A04 "));
        QCOMPARE(b(lines.text(5)), QByteArray("A05  118.100000  5.00  AM      "));
        QCOMPARE(lines.focus(), 1);
        QCOMPARE(state.DirtyFlag, int16_t(1));
    }

    void report_summaryAndDetails()
    {
        const LineFormat format = FormatFor(rmZELKAN);
        // One good row with a name that is too long and one with an unknown mode give a count of
        // one for channels, problems and notes, which checks the singular wording.
        const ChirpImport import = ReadChirpCsv(std::string(Header) + "\n" + row("0", "LongName", "145.5", "FM", "12.50")
                                                    + "\n" + row("1", "", "1", "RTTY", "12.50") + "\n",
                                                format, 1000);
        QCOMPARE(QString::fromStdString(ChirpImportSummary(import)),
                 QStringLiteral("1 channel can be imported.\n1 problem: those rows are not imported.\n1 note.\n\n"
                                "Write the channels into the document?"));
        QCOMPARE(QString::fromStdString(ChirpImportDetails(import)),
                 QStringLiteral("Line 3: Mode \"RTTY\" is not one the receiver has.\n"
                                "Line 2: note: Name \"LongName\" cut to \"LongNam\".\n"));
    }

    // Names the same before they were cut are the user's own choice; only names that
    // cutting made the same are told, with their rows.
    void collisions_onlyOfNamesThatCuttingMadeTheSame()
    {
        const std::string file = "Location,Name,Frequency\n"
                                 "0,NOAA,162.55\n1,NOAA,162.4\n"
                                 "2,Tower North 1,118.1\n3,Tower North 2,118.2\n4,Tower N,118.3\n5,Tower,118.4\n"
                                 "9,Repeater,145.6\n";
        const ChirpImport import = ReadChirpCsv(file, FormatFor(rmZELKAN), 1000);
        QCOMPARE(import.channels.size(), std::size_t(7));
        const std::vector<ChirpIssue> notes = ChirpNameCollisions(import);
        QCOMPARE(notes.size(), std::size_t(1));
        QCOMPARE(notes[0].text, std::string("Names cut to 7 characters are the same, \"Tower N\", on lines 4-6: the "
                                            "receiver shows these 3 channels by the same name."));
        QVERIFY(ChirpNameCollisions(ReadChirpCsv(file, FormatFor(rmMORVID), 500)).empty());  // no names at all
    }

    void placement_emptyChannelsInOrderLocationsNamed()
    {
        const ChirpImport import = ReadChirpCsv("Location,Frequency\n3,145.5\n1,145.6\n", FormatFor(rmZELKAN), 1000);
        DocumentLines lines;
        for (int i = 0; i < 6; ++i)
            lines.append(EmptyLine(dkMemory, rmZELKAN, i));
        lines.setText(0, "A00  145.500000 12.50 NFM      ");
        lines.setText(1, "A01 ? MXA01 kept text");
        lines.setText(2, "A02");  // cleared: empty
        const ChirpPlan empty = PlanChirpImport(import, &lines, 1000, ChirpPlacement::EmptyChannels, FormatFor(rmZELKAN));
        QCOMPARE(empty.filled, (std::vector<int>{2, 3}));
        QVERIFY(empty.replaced.empty());
        QCOMPARE(b(empty.import.channels[0].second.identifier), QByteArray("A02"));
        QCOMPARE(ChirpPlacementText(empty, ChirpPlacement::EmptyChannels, rmZELKAN),
                 std::string("They go into the empty channels A02-A03; no channel is replaced."));
        const ChirpPlan at = PlanChirpImport(import, &lines, 1000, ChirpPlacement::Locations, FormatFor(rmZELKAN));
        QCOMPARE(at.replaced, std::vector<int>{1});
        QCOMPARE(ChirpPlacementText(at, ChirpPlacement::Locations, rmZELKAN),
                 std::string("They go to the file's Locations: A01 is replaced; A03 was empty."));
        QCOMPARE(PositionRanges({0, 1, 2, 3, 7, 60, 61}, rmZELKAN), std::string("A00-A03, A07, B10-B11"));
        QCOMPARE(NumberRanges({2, 4, 6, 8, 10, 12, 14, 16, 18, 20}), std::string("2, 4, 6, 8, 10, 12, 14, 16, and 2 more"));
    }
};

// Runs the tests without a GUI application. The .moc include below is needed because a class with
// Q_OBJECT is defined in this .cpp file and not in a header.
QTEST_GUILESS_MAIN(TestChirpCsv)
#include "tst_chirpcsv.moc"
