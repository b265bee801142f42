// The settings line arrays: lookups, changes, reading and writing, and the
// communication settings loaded from a model section.
#include "boxrecorder.h"
#include "commalocale.h"
#include "decimaltext.h"
#include "files.h"
#include "receiver.h"
#include "settingsfile.h"
#include "simrig.h"

#include <QTemporaryDir>
#include <QTest>

#include <fstream>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The order of the lines matters to the lookups below: comport= stands before port= and step10=
// before step1=, so a substring search for port gives 3 and one for step1 gives 100. The last line
// has no newline, which covers the entry with nothing to strip at its end. Sorting or tidying this
// text would change the expected results.
const char *const Zelkan = "[ZELKAN]\n"
                           "comport=3\n"
                           "port=1\n"
                           "baud=9600\n"
                           "delimiter=CR,LF\n"
                           "nosteps=3\n"
                           "step10=100\n"
                           "step1=5\n"
                           "nomodes=2\n"
                           "[MORVID]\n"
                           "port=2\n"
                           "handshake=NONE";

} // namespace

// Qt Test runs each private slot as a test, and a slot whose name ends in _data fills the table
// for the slot of the same name without that ending. The lookup and change tests work on line
// arrays built in memory by linesOf, the reading and writing tests on files in a temporary folder,
// and the communication tests on a Receiver whose SettingsLines they fill themselves. No slot
// relies on what another one left behind, so they can be run singly.
class TestSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readDecimal_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("error");  // 0, or the std::errc
        QTest::addColumn<double>("value");
        QTest::addRow("blanks and a point") << " \t1.5" << 0 << 1.5;
        QTest::addRow("minus") << "-2.25x" << 0 << -2.25;
        QTest::addRow("plus") << "+3" << 0 << 3.0;
        // Reading stops at the comma and still counts as a success. With a comma locale in force,
        // a reader that followed the locale would give 1.5 here instead of 1.0.
        QTest::addRow("a comma ends the number") << "1,5" << 0 << 1.0;
        // One leading sign is accepted, a second is not. The 7.0 in this and the other failure
        // rows is the value the test puts in the variable beforehand, so it shows that nothing was
        // stored.
        QTest::addRow("two signs") << "--5" << int(std::errc::invalid_argument) << 7.0;
        QTest::addRow("no number") << "MHz" << int(std::errc::invalid_argument) << 7.0;
        QTest::addRow("empty") << "" << int(std::errc::invalid_argument) << 7.0;
        // The largest double is about 1.8e308, so this text is a well-formed number that cannot be
        // held. It gives a different error from text that is no number at all.
        QTest::addRow("too large") << "1e999" << int(std::errc::result_out_of_range) << 7.0;
    }
    // The same whatever the session's locale: files and receiver know only points.
    void readDecimal()
    {
        QFETCH(QString, text);
        QFETCH(int, error);
        QFETCH(double, value);
        // Kept as a named object so that it lives to the end of the slot and covers both the
        // reading and the formatting below.
        const CommaLocale comma;
        double read = 7.0;  // left alone on failure
        // A std::errc without an error converts to 0, which is why the rows that succeed carry a
        // plain 0.
        QCOMPARE(int(ReadDecimal(text.toStdString(), read).ec), error);
        QCOMPARE(read, value);
        // Fixed format with two digits pads 1234.5 to 1234.50 and puts no separator between the
        // thousands. Without a format, as in the next check, 0.1 comes out in its short form and
        // not as a long binary expansion.
        QCOMPARE(FormatDecimal(1234.5, std::chars_format::fixed, 2), std::string("1234.50"));
        QCOMPARE(FormatDecimal(0.1), std::string("0.1"));
    }

    void findValue_text_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("value");

        // The search meets comport=3 before port=1, and "port" is part of "comport", so the result
        // is 3 and not 1.
        QTest::addRow("keys match by substring, first wins") << Zelkan << "[ZELKAN]" << "port" << 0 << "3";
        QTest::addRow("step1 takes the step10 line that comes first") << Zelkan << "[ZELKAN]" << "step1" << 0 << "100";
        QTest::addRow("modes finds nomodes") << Zelkan << "[ZELKAN]" << "modes" << 0 << "2";
        QTest::addRow("one trailing newline removed") << Zelkan << "[ZELKAN]" << "delimiter" << 0 << "CR,LF";
        QTest::addRow("last line of the last section") << Zelkan << "[MORVID]" << "handshake" << 0 << "NONE";
        // The key handshake exists only under [MORVID]. The result -1 shows that a lookup in
        // [ZELKAN] stops at the next header and does not run on into a later section.
        QTest::addRow("a [ line ends the section") << Zelkan << "[ZELKAN]" << "handshake" << -1 << "";
        QTest::addRow("missing section") << Zelkan << "[RX9000]" << "port" << -1 << "";
        QTest::addRow("header with more text") << "[ZELKAN] receiver\nport=4\n" << "[ZELKAN]" << "port" << 0 << "4";
        // The first line holds the key but has no value to give. The search goes on to port=7
        // instead of failing there.
        QTest::addRow("line without = is skipped") << "[A]\nport\nport=7\n" << "[A]" << "port" << 0 << "7";
        QTest::addRow("empty file") << "" << "[ZELKAN]" << "port" << -1 << "";
    }
    void findValue_text()
    {
        QFETCH(QString, file);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(int, result);
        QFETCH(QString, value);
        // Starts non-empty because the rows with result -1 expect an empty text: a failed lookup
        // must clear the output and not leave the old value in it.
        std::string found = "stale";
        QCOMPARE(FindValue(linesOf(file.toStdString()), section.toStdString(), key.toStdString(), found), result);
        QCOMPARE(QString::fromStdString(found), value);
    }

    void findValue_numbers()
    {
        const LineArray lines = linesOf("[A]\nbaud=9600\nbad=abc\nreal=1.5\n");
        // The same variable serves every integer lookup in this slot, so each result has to
        // replace the one before it.
        int16_t number = 5;
        QCOMPARE(FindValue(lines, "[A]", "baud", number), 0);
        QCOMPARE(number, int16_t(9600));
        // A number that cannot be read leaves the setting 0, and the key still counts as found.
        QCOMPARE(FindValue(lines, "[A]", "bad", number), 0);
        // The variable held 9600 from the lookup before, so the 0 proves that it was overwritten.
        // A caller cannot tell bad=abc from bad=0 by the return value; only a missing key gives
        // -1.
        QCOMPARE(number, int16_t(0));
        float real = 0;
        QCOMPARE(FindValue(lines, "[A]", "real", real), 0);
        // 1.5 has an exact binary form, so the float can be compared without rounding trouble.
        QCOMPARE(real, 1.5f);
        QCOMPARE(FindValue(lines, "[A]", "none", number), -1);
    }

    // A German desktop session: reals are still read and written with a decimal point.
    void numbers_sameUnderADecimalCommaLocale()
    {
        const CommaLocale comma;
        // Some systems have no such locale. The skip leaves the slot at once, so the two calls
        // below never pass merely because the ordinary locale was in use.
        if (!comma.active())
            QSKIP("no locale with a decimal comma can be made here");
        // Both number tests are called as plain functions while the comma locale is in place. A
        // failed check inside one returns only from that function, but Qt Test still records the
        // failure against this slot.
        findValue_numbers();
        modifyValue_numbers();
    }

    void modifyValue_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("after");

        QTest::addRow("text gains a newline") << "[Z]\ndelimiter=CR\n" << "delimiter" << "CR,LF" << 0 << "[Z]\ndelimiter=CR,LF\n";
        QTest::addRow("text keeps its own newline") << "[Z]\ndelimiter=CR\n" << "delimiter" << "LF\n" << 0 << "[Z]\ndelimiter=LF\n";
        // The replaced entry ends in a newline even though the old one had none, so the text after
        // the change is one character longer than the new value alone would make it.
        QTest::addRow("last line without newline") << "[Z]\nhandshake=NONE" << "handshake" << "XON/XOFF" << 0 << "[Z]\nhandshake=XON/XOFF\n";
        // When the result is -1, the array must come back exactly as it was; the rows for a
        // missing section and a refused entry check the same.
        QTest::addRow("missing key") << "[Z]\nport=1\n" << "baud" << "x" << -1 << "[Z]\nport=1\n";
        QTest::addRow("missing section") << "[Y]\nport=1\n" << "port" << "x" << -1 << "[Y]\nport=1\n";
        // The key stands after the = here, and only text before the = can name a key, so the line
        // does not match and stays as it is.
        QTest::addRow("no = after the key") << "[Z]\n=port\n" << "port" << "x" << -1 << "[Z]\n=port\n";
        QTest::addRow("a line naming the key without = is passed over")
            << "[Z]\n; port of the receiver\nport=1\n" << "port" << "2" << 0 << "[Z]\n; port of the receiver\nport=2\n";
        // In name=port=1 the first = ends the key, so "port" belongs to the value. The change must
        // pass this line and reach the real port= line below it.
        QTest::addRow("the key in another key's value is not the key")
            << "[Z]\nname=port=1\nport=1\n" << "port" << "2" << 0 << "[Z]\nname=port=1\nport=2\n";
        // device= takes 7 characters, the value 80 and the newline 1, so the entry would be 88
        // characters long. It is refused whole, not cut to fit.
        QTest::addRow("a longer entry than 79 is refused") << "[Z]\ndevice=\n" << "device" << QString(80, u'x') << -1 << "[Z]\ndevice=\n";
    }
    void modifyValue()
    {
        QFETCH(QString, file);
        QFETCH(QString, key);
        QFETCH(QString, text);
        QFETCH(int, result);
        QFETCH(QString, after);
        LineArray lines = linesOf(file.toStdString());
        QCOMPARE(ModifyValue(lines, "[Z]", key.toStdString(), text.toStdString()), result);
        // Every entry carries its own newline, so plain joining gives the text as it would stand
        // in a file and shows missing or doubled newlines.
        std::string joined;
        for (const auto &entry : lines)
            joined += entry;
        QCOMPARE(QString::fromStdString(joined), after);
    }

    void modifyValue_numbers()
    {
        LineArray lines = linesOf("[Z]\nport=1\nlevel=0\n");
        QCOMPARE(ModifyValue(lines, "[Z]", "port", 3), 0);
        // The integer above is written without a decimal point, while a double gets six decimals:
        // 2.5 becomes 2.500000.
        QCOMPARE(ModifyValue(lines, "[Z]", "level", 2.5), 0);
        QCOMPARE(lines[1], std::string("port=3\n"));
        QCOMPARE(lines[2], std::string("level=2.500000\n"));
    }

    void readLineArray_splitsLongLinesAndTranslatesCrLf()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("quorlin.ini"));
        // The first line is 200 letters and a newline, 201 characters. Cut at 79 it gives entries
        // of 79, 79 and 43, the last being 42 letters with the newline. With the two short lines
        // that makes the five entries checked below.
        QVERIFY(writeFile(path, std::string(200, 'a') + "\nport=1\r\nbaud=9600"));
        const LineArray lines = ReadLineArray(path.toStdString());
        QCOMPARE(lines.size(), std::size_t(5));
        QCOMPARE(lines[0].size(), std::size_t(79));
        QCOMPARE(lines[1].size(), std::size_t(79));
        QCOMPARE(lines[2], std::string(42, 'a') + "\n");
        QCOMPARE(lines[3], std::string("port=1\n"));
        // The file does not end in a newline and none is added on reading, so writing the array
        // back does not change the end of the file.
        QCOMPARE(lines[4], std::string("baud=9600"));
    }

    void readLineArray_badFiles()
    {
        QTemporaryDir dir;
        // A missing file and an empty one give the same result, an empty array, so a caller cannot
        // tell them apart by it.
        QVERIFY(ReadLineArray(dir.filePath(QStringLiteral("missing")).toStdString()).empty());
        const QString empty = dir.filePath(QStringLiteral("empty"));
        QVERIFY(writeFile(empty, ""));
        QVERIFY(ReadLineArray(empty.toStdString()).empty());
        // Binary bytes, NULs and a huge line: entries stay within 79 characters.
        std::string binary;
        // 37 is odd, so i * 37 runs through all 256 byte values in every 256 steps. The 5000 bytes
        // therefore hold NUL, CR and LF many times over, at regular distances.
        for (int i = 0; i < 5000; ++i)
            binary.push_back(char(i * 37));
        const QString bin = dir.filePath(QStringLiteral("binary"));
        QVERIFY(writeFile(bin, binary));
        const LineArray lines = ReadLineArray(bin.toStdString());
        QVERIFY(!lines.empty());
        for (const auto &entry : lines)
            QVERIFY(entry.size() <= SettingsEntryMax);
        std::string value;
        // A lookup in such entries ends in the ordinary "not found" result.
        QCOMPARE(FindValue(lines, "[ZELKAN]", "port", value), -1);
    }

    void writeLineArray_replacesWholeOrKeepsOld()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("quorlin.ini"));
        QVERIFY(writeFile(path, "old\n"));
        const LineArray lines = linesOf("[ZELKAN]\nport=2\n");
        QVERIFY(WriteLineArray(path.toStdString(), lines));
        // Reading back exactly these lines shows that the old content is gone and nothing was
        // appended to it.
        QCOMPARE(ReadLineArray(path.toStdString()), lines);

        std::string error;
        // The folder does not exist, so the write must return false and also fill in the reason.
        // The error argument may be left out, as in the call above.
        QVERIFY(!WriteLineArray(dir.filePath(QStringLiteral("no/such/dir/x.ini")).toStdString(), lines, &error));
        QVERIFY(!error.empty());
    }

    void writeLineArray_shortWriteKeepsTheOldFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("quorlin.ini"));
        QVERIFY(writeFile(path, "[ZELKAN]\nport=1\n"));
        // A file size limit cuts the write short, as a full disk would.
        LineArray lines(200, std::string(60, 'x') + "\n");
        // The limit holds for a whole process and its hard value cannot be raised again without
        // privileges. Setting it in a child keeps the test process able to write files.
        const pid_t child = fork();
        if (child == 0) {
            // By default this signal ends the process when the limit is passed. Once it is
            // ignored, the write returns an error instead, and that error is what the test is
            // about.
            signal(SIGXFSZ, SIG_IGN);
            rlimit limit{4096, 4096};
            setrlimit(RLIMIT_FSIZE, &limit);
            // _exit ends the child here, so its copy of dir never deletes the folder the parent
            // still needs. The code is turned round: 1 if the write claimed success, 0 if it
            // reported the failure.
            _exit(WriteLineArray(path.toStdString(), lines) ? 1 : 0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        // The exit code means something only if the child ended by itself. A child killed by a
        // signal fails here and is not mistaken for a result.
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);  // the write reported its failure
        QCOMPARE(ReadLineArray(path.toStdString()), linesOf("[ZELKAN]\nport=1\n"));
    }

    void commSettings_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("section");
        QTest::addColumn<int>("delimiter");
        QTest::addColumn<int>("handshake");
        QTest::addColumn<QStringList>("messages");

        const QString base = QStringLiteral("port=1\nbaud=9600\n");
        QTest::addRow("CR") << "ZELKAN" << base + "delimiter=CR\nhandshake=NONE\n" << int(dlCR) << int(hsNone) << QStringList();
        QTest::addRow("LF") << "ZELKAN" << base + "delimiter=LF\nhandshake=XON/XOFF\n" << int(dlLF) << int(hsXonXoff) << QStringList();
        QTest::addRow("CR,LF") << "ZELKAN" << base + "delimiter=CR,LF\nhandshake=NONE\n" << int(dlCRLF) << int(hsNone) << QStringList();
        QTest::addRow("NONE") << "ZELKAN" << base + "delimiter=NONE\nhandshake=NONE\n" << int(dlNone) << int(hsNone) << QStringList();
        // Only the exact text NONE switches the handshake off. Any other spelling tried here falls
        // to XON/XOFF, and so does the missing key in the last row.
        QTest::addRow("lower-case none is XON/XOFF") << "ZELKAN" << base + "delimiter=CR\nhandshake=none\n" << int(dlCR) << int(hsXonXoff) << QStringList();
        // The key is found, so no message appears even though its value is not known; messages are
        // for missing keys.
        QTest::addRow("unknown delimiter sends none") << "ZELKAN" << base + "delimiter=ETX\nhandshake=NONE\n" << 0 << int(hsNone) << QStringList();
        QTest::addRow("MORVID reads no handshake") << "MORVID" << base + "delimiter=LF\nhandshake=NONE\n" << int(dlLF) << 0 << QStringList();
        // The messages are expected in the order the keys are looked up: port, baud, delimiter,
        // handshake. The optional device key is missing too but is not reported.
        QTest::addRow("missing keys, each reported once")
            << "ZELKAN" << QString() << 0 << int(hsXonXoff)
            << QStringList{QStringLiteral("Failed to find 'port' in section [ZELKAN]"),
                           QStringLiteral("Failed to find 'baud' in section [ZELKAN]"),
                           QStringLiteral("Failed to find 'delimiter' in section [ZELKAN]"),
                           QStringLiteral("Failed to find 'handshake' in section [ZELKAN]")};
    }
    void commSettings()
    {
        QFETCH(QString, model);
        QFETCH(QString, section);
        QFETCH(int, delimiter);
        QFETCH(int, handshake);
        QFETCH(QStringList, messages);
        BoxRecorder boxes;
        Receiver rx;
        // Must come before the load, since the messages are raised while the settings are being
        // read.
        boxes.watch(rx);
        rx.setModel(model.toStdString());
        // The section that follows gives the lookups a header to stop at, so that missing keys
        // have to be reported even though the array goes on.
        rx.SettingsLines = linesOf("[" + model.toStdString() + "]\n" + section.toStdString() + "[Full Comments]\nfile=x\n");
        rx.LoadCommSettings();
        QCOMPARE(rx.SectionName, "[" + model.toStdString() + "]");
        QCOMPARE(int(rx.channel.settings().CommDelimiter), delimiter);
        QCOMPARE(int(rx.channel.settings().CommHandshake), handshake);
        QStringList texts;
        for (const auto &box : boxes.boxes()) {
            texts << QString::fromStdString(box.text);
            QCOMPARE(box.caption, std::string("ERROR: Initial Values File"));
        }
        QCOMPARE(texts, messages);
        // The rows use two models only, so anything other than ZELKAN is MORVID here, with its
        // upper limit of 1300 MHz.
        QCOMPARE(rx.limits.HighestMHz, model == u"ZELKAN" ? 1950.0 : 1300.0);
    }

    void commSettings_deviceKeyIsOptional()
    {
        BoxRecorder boxes;
        Receiver rx;
        boxes.watch(rx);
        // No model is set, so this also relies on a new Receiver reading [ZELKAN]. The port= line
        // comes before the device= line, whose value contains the word port as well.
        rx.SettingsLines = linesOf("[ZELKAN]\nport=1\ndevice=/dev/serial/by-id/usb-port0\nbaud=4800\n"
                                   "delimiter=CR\nhandshake=NONE\n");
        rx.LoadCommSettings();
        QCOMPARE(rx.channel.settings().device, std::string("/dev/serial/by-id/usb-port0"));
        QCOMPARE(rx.channel.settings().CommPort, int16_t(1));
        QCOMPARE(rx.channel.settings().CommBaud, int16_t(4800));
        QVERIFY(boxes.boxes().empty());
        // Both a port number and a device are set. The device wins; port 1 alone would give
        // /dev/ttyS0.
        QCOMPARE(DevicePath(rx.channel.settings()), std::string("/dev/serial/by-id/usb-port0"));
    }

    void devicePath_data()
    {
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("path");
        // Port numbers count from 1 and device names from 0, so port n becomes ttyS(n-1). Only 1
        // to 4 have a path; 0 and 5 on either side give an empty text.
        QTest::addRow("none") << 0 << "";
        QTest::addRow("COM1") << 1 << "/dev/ttyS0";
        QTest::addRow("COM4") << 4 << "/dev/ttyS3";
        QTest::addRow("out of range") << 5 << "";
    }
    void devicePath()
    {
        QFETCH(int, port);
        QFETCH(QString, path);
        CommSettings settings;
        settings.CommPort = int16_t(port);
        QCOMPARE(QString::fromStdString(DevicePath(settings)), path);
    }
};

// Runs the slots under a QCoreApplication, so no display is needed. The .moc include below is
// required because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
