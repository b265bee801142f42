// Memory channel documents without a receiver: file lines and display lines, the
// write command, loading (gaps, foreign models, TASKET, bad input), saving, and the
// add and modify records.
#include "bytes.h"
#include "boxrecorder.h"
#include "documentfile.h"
#include "documentlines.h"
#include "memorychannel.h"
#include "memoryedit.h"
#include "memoryfile.h"
#include "receiver.h"

#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// With comments given, ChannelLine also appends the full comment text that belongs to a short
// comment.
LineFormat zelkan(const LineArray *comments = nullptr)
{
    return FormatFor(rmZELKAN, comments);
}

// A TASKET line: number in 0-2, frequency in 7-17, step (kHz) in 19-24, mode in 32-34,
// then free text from 35 and, on long lines, the comment in 47-53.
std::string tasket(const char *number, const char *mhz, const char *khz, const char *mode, const char *rest,
                   const char *comment = "")
{
    // The number must be three characters long: with the four blanks it puts the frequency at
    // column 7. A longer or shorter one shifts every field after it.
    std::string line = number;
    line += "    ";
    line += PadLeft(mhz, 11) + " " + PadRight(khz, 6) + "       " + PadRight(mode, 3);
    line += PadRight(rest, 12);
    line += comment;
    return line;
}

// A file of every ZELKAN channel with varied steps, modes, attenuators and comments;
// every tenth channel empty.
std::string fullZelkanFile()
{
    // File steps are five digits in units of 10 Hz: 01250 is 12.5 kHz and 00005 is 50 Hz.
    const char *steps[] = {"00005", "00250", "00500", "01250", "02500", "10000", "00833"};
    std::string text;
    for (int i = 0; i < 1000; ++i) {
        const std::string id = ChannelId(rmZELKAN, i);
        if (i % 10 == 9) {
            text += "MX" + id + "\n";
            continue;
        }
        // The largest value used, at i = 998, is 1232197866. It fits an int and the ten digits of
        // the RF field, so the padding count below cannot go negative.
        const int hz = 100000 + i * 1234567;
        std::string digits = std::to_string(hz);
        digits.insert(0, 10 - digits.size(), '0');
        // Fields, blanks and the bare TM match what saving writes, because the save test compares
        // the whole text byte for byte. Changing the form here breaks that test.
        text += "MX" + id + " RF" + digits + " ST" + steps[i % 7] + " MD" + std::to_string(i % 6) + " AT"
            + std::to_string(i % 2) + " TM" + (i % 3 ? "C" + std::to_string(i) : std::string()) + "\n";
    }
    return text;
}

// Logs the notices in the order they come, so a test can check that each one shown is closed
// again. The cancel window is ignored.
struct Notices final : ProgressWindows {
    void showCancel(const std::string &) override {}
    void closeCancel() override {}
    void showNotice(const std::string &text) override { log.push_back("show notice: " + text); }
    void closeNotice() override { log.push_back("close notice"); }
    std::vector<std::string> log;
};

struct MemDoc {
    explicit MemDoc(ReceiverModel model = rmZELKAN) : state(dkMemory, model)
    {
        rx.model = model;
        rx.limits = LimitsFor(model);
    }
    LineFormat format() const { return FormatOf(rx); }
    void load(const std::string &text, ui::Questions *questions = nullptr)
    {
        LoadMemoryText(text, lines, state, format(), questions);
    }
    DocumentLines lines;
    ViewState state;
    Receiver rx;
};

} // namespace

class TestMemory : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fileLine_showsAsChannelLine_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("display");
        const int z = rmZELKAN, m = rmMORVID;
        // ST01250 is 1250 times 10 Hz, shown as 12.50 kHz. MD1 becomes NFM, AT0 leaves the ATT
        // column blank, and the comment starts at column 31.
        QTest::addRow("A05 example") << z << QByteArray("MXA05 RF0145500000 ST01250 MD1 AT0 TMBBC")
                                     << QByteArray("A05  145.500000 12.50 NFM      BBC");
        // 5 times 10 Hz is 50 Hz. Without a decimal point the column stands for hertz, not kHz.
        QTest::addRow("ST00005 ZELKAN, hertz")
            << z << QByteArray("MXA00 RF0145500000 ST00005 MD0 AT1 TM")
            << QByteArray("A00  145.500000    50 WFM ATT  ");
        // The digits are shown as they stand in the file, so that saving can write the same ones
        // back.
        QTest::addRow("ST00005 MORVID, below the smallest step")
            << m << QByteArray("MX000 RF0145500000 ST00005 MD0 AT1")
            << QByteArray("000  145.500000 00005 WFM ATT  ");
        // One decimal instead of two keeps 100 kHz within the five characters of the step column.
        QTest::addRow("ST10000 ZELKAN") << z << QByteArray("MXA01 RF0145500000 ST10000 MD2 AT0 TM")
                                        << QByteArray("A01  145.500000 100.0  AM      ");
        QTest::addRow("ST10000 MORVID") << m << QByteArray("MX001 RF0145500000 ST10000 MD2 AT0")
                                        << QByteArray("001  145.500000 100.0  AM      ");
        QTest::addRow("MORVID has no comment") << m << QByteArray("MX912 RF0010000000 ST00500 MD5 AT0 TMXYZ")
                                               << QByteArray("912   10.000000  5.00  CW      ");
        // The mode column turns blank but keeps its width, so the columns after it do not move.
        QTest::addRow("unknown mode digit") << z << QByteArray("MXA02 RF0145500000 ST01250 MD9 AT0 TM")
                                            << QByteArray("A02  145.500000 12.50          ");
        QTest::addRow("empty channel") << z << QByteArray("MXa49") << QByteArray("a49 ");
        // A line this short is cut down to its identifier. The longer truncated line below keeps
        // its text.
        QTest::addRow("15 characters is still empty") << z << QByteArray("MXA05 RF0145500") << QByteArray("A05 ");
        // Lines that lack a field keep their text behind a marker, as an empty channel.
        QTest::addRow("no RF field") << z << QByteArray("MXA05 ST01250 MD1 AT0 TMBBC")
                                     << QByteArray("A05 ? MXA05 ST01250 MD1 AT0 TMBBC");
        QTest::addRow("truncated") << z << QByteArray("MXA05 RF0145500000 ST01")
                                   << QByteArray("A05 ? MXA05 RF0145500000 ST01");
    }
    void fileLine_showsAsChannelLine()
    {
        QFETCH(int, model);
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, display);
        QCOMPARE(b(ChannelLineFromFile(s(file), FormatFor(ReceiverModel(model)))), display);
    }

    void channelLine_parsesIntoTheRecord()
    {
        const auto info = ParseChannelLine("A05  145.500000 12.50 NFM ATT  BBC", zelkan());
        QCOMPARE(b(info.identifier), QByteArray("A05"));
        QCOMPARE(info.frequencyHz, std::optional<int64_t>(145500000));
        QCOMPARE(info.stepHz, std::optional<int64_t>(12500));
        QCOMPARE(info.mode, std::optional<int>(mdNFM));
        QCOMPARE(info.attenuator, true);
        QCOMPARE(b(info.comment), QByteArray("BBC"));
        QVERIFY(ParseChannelLine("A05  145.50000", zelkan()).isEmpty());
        QVERIFY(ParseChannelLine("A05 ? MXA05 ST01250 MD1 AT0 TMBBC", zelkan()).isEmpty());
        QVERIFY(ParseChannelLine("A05  145.500000 12.50 NFM ATT  BBC", FormatFor(rmMORVID)).comment.empty());
    }

    // Every hertz of the file's field reaches the record and goes back out unchanged;
    // words typed into the frequency columns are no channel, not a frequency of 0.
    void fileLine_frequencyKeepsEveryHertz()
    {
        const std::string file = "MXA05 RF1296012345 ST01250 MD1 AT0 TMBBC";
        const StoredLine stored = StoredChannelFromFile(file, zelkan());
        const auto &info = std::get<MemoryChannelInfo>(*stored.record);
        QCOMPARE(info.frequencyHz, std::optional<int64_t>(1296012345));
        QCOMPARE(b(stored.text.substr(4, 11)), QByteArray("1296.012345"));
        QCOMPARE(b(MemoryFileLine(info, zelkan())), b(file));
        QCOMPARE(b(MemoryWriteCommand(info, zelkan())), QByteArray("MXA05 RF1296012345 ST12500 MD1 AT0 TMBBC"));
        QVERIFY(ParseChannelLine("A05  words here 12.50 NFM ATT  BBC", zelkan()).isEmpty());
    }

    void writeCommand_carriesTheStepInHertz_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<QByteArray>("display");
        QTest::addColumn<QByteArray>("command");
        QTest::addColumn<QByteArray>("file");
        const int z = rmZELKAN, m = rmMORVID;
        // The receiver is sent plain hertz, the file holds tens of hertz: 12.50 kHz is ST12500 in
        // the command and ST01250 in the file. Mixing up the two would set a step ten times off.
        QTest::addRow("A05 example") << z << QByteArray("A05  145.500000 12.50 NFM      BBC")
                                     << QByteArray("MXA05 RF0145500000 ST12500 MD1 AT0 TMBBC")
                                     << QByteArray("MXA05 RF0145500000 ST01250 MD1 AT0 TMBBC");
        QTest::addRow("50 Hz") << z << QByteArray("A00  145.500000    50 WFM ATT  ")
                               << QByteArray("MXA00 RF0145500000 ST00050 MD0 AT1 TM")
                               << QByteArray("MXA00 RF0145500000 ST00005 MD0 AT1 TM");
        // In hertz this step takes six digits, so the command field can be wider than the five
        // digits of the file.
        QTest::addRow("100 kHz") << z << QByteArray("A01  145.500000 100.0  AM      ")
                                 << QByteArray("MXA01 RF0145500000 ST100000 MD2 AT0 TM")
                                 << QByteArray("MXA01 RF0145500000 ST10000 MD2 AT0 TM");
        // MORVID lines end after AT, while ZELKAN lines carry a bare TM even when the comment is
        // empty.
        QTest::addRow("MORVID without comment") << m << QByteArray("912   10.000000  5.00  CW      ")
                                                << QByteArray("MX912 RF0010000000 ST05000 MD5 AT0")
                                                << QByteArray("MX912 RF0010000000 ST00500 MD5 AT0");
        // The five raw digits go into both the command and the file without conversion.
        QTest::addRow("MORVID step kept as it stood") << m << QByteArray("000  145.500000 00005 WFM ATT  ")
                                                      << QByteArray("MX000 RF0145500000 ST00005 MD0 AT1")
                                                      << QByteArray("MX000 RF0145500000 ST00005 MD0 AT1");
        // No mode: the command sends none, the file keeps the field so it reads back.
        QTest::addRow("no mode") << z << QByteArray("A02  145.500000 12.50          ")
                                 << QByteArray("MXA02 RF0145500000 ST12500  AT0 TM")
                                 << QByteArray("MXA02 RF0145500000 ST01250 MD- AT0 TM");
        // An empty channel is the bare identifier in both forms, with no fields after it.
        QTest::addRow("empty channel") << z << QByteArray("A03 ") << QByteArray("MXA03") << QByteArray("MXA03");
        // The identifier comes from the place, A07, and not from the kept text. The command has no
        // fields to send, while the file line keeps the rest of the text.
        QTest::addRow("kept line") << z << QByteArray("A07 ? MXA05 ST01250 MD1 AT0 TMBBC") << QByteArray("MXA07")
                                   << QByteArray("MXA07 ST01250 MD1 AT0 TMBBC");
    }
    void writeCommand_carriesTheStepInHertz()
    {
        QFETCH(int, model);
        QFETCH(QByteArray, display);
        QFETCH(QByteArray, command);
        QFETCH(QByteArray, file);
        const LineFormat format = FormatFor(ReceiverModel(model));
        // The command is built from the parsed record, the file line from the display line itself.
        // Parsing gives an empty channel for kept text, so the file has to take that text from the
        // line.
        QCOMPARE(b(MemoryWriteCommand(ParseChannelLine(s(display), format), format)), command);
        QCOMPARE(b(MemoryFileLineOf(s(display), format)), file);
    }

    void commands_carryOnlyPrintableText()
    {
        // A CR in a comment (from a reply, file or paste) would end the command there
        // and make "MQ%%" a command of its own: it erases a bank.
        const MemoryChannelInfo info{"A05", 145500000, 12500, mdNFM, 0, "A\rMQ%%\x1e"};
        QCOMPARE(b(MemoryWriteCommand(info, zelkan())), QByteArray("MXA05 RF0145500000 ST12500 MD1 AT0 TMA MQ%% "));
        QCOMPARE(b(MemoryFileLine(info, zelkan())), QByteArray("MXA05 RF0145500000 ST01250 MD1 AT0 TMA MQ%%\x1e"));
        MemoryChannelInfo longComment = info;
        longComment.comment = "ABCDEFGHIJ";
        QCOMPARE(b(MemoryWriteCommand(longComment, zelkan())), QByteArray("MXA05 RF0145500000 ST12500 MD1 AT0 TMABCDEFG"));
    }

    void fileLine_stepThatDoesNotFitReadsBackAsNoStep()
    {
        MemoryChannelInfo info{"A05", 145500000, 999995, mdNFM, 0, ""};
        const std::string file = MemoryFileLine(info, zelkan());
        QCOMPARE(b(file), QByteArray("MXA05 RF0145500000 ST----- MD1 AT0 TM"));
        QCOMPARE(b(ChannelLineFromFile(file, zelkan())), QByteArray("A05  145.500000 ----- NFM      "));
        QVERIFY(!StepFitsFile(*info.stepHz));
    }

    void channelLine_appendsTheFullComment()
    {
        const LineArray comments{"[Full Comments]\n", "BBC=BBC Radio Four, long wave and the rest of a long text\n"};
        MemoryChannelInfo info{"A05", 145500000, 12500, mdNFM, 0, "BBC"};
        const std::string line = ChannelLine(info, zelkan(&comments));
        QCOMPARE(b(line), QByteArray("A05  145.500000 12.50 NFM      BBC       BBC Radio Four, long wav"));
        QCOMPARE(line.size(), std::size_t(65));
        QCOMPARE(b(ParseChannelLine(line, zelkan(&comments)).comment), QByteArray("BBC"));
        QCOMPARE(b(MemoryFileLineOf(line, zelkan(&comments))), QByteArray("MXA05 RF0145500000 ST01250 MD1 AT0 TMBBC"));
        info.comment = "XYZ";
        QCOMPARE(b(ChannelLine(info, zelkan(&comments))), QByteArray("A05  145.500000 12.50 NFM      XYZ"));
    }

    void newAndLoadedDocument_isAlwaysFull()
    {
        MemDoc d;
        d.load("");
        QCOMPARE(d.lines.count(), 1000);
        QCOMPARE(b(d.lines.text(0)), QByteArray("A00 "));
        // Each bank holds 50 channels: A to J take positions 0 to 499 and a to j take 500 to 999,
        // so the last is j49.
        QCOMPARE(b(d.lines.text(999)), QByteArray("j49 "));
        MemDoc m(rmMORVID);
        m.load("");
        QCOMPARE(m.lines.count(), 500);
        // MORVID identifiers run from 00 to 49 within each bank digit: position 499 is 9 times 50
        // plus 49, written 949.
        QCOMPARE(b(m.lines.text(499)), QByteArray("949 "));
    }

    void load_gapFillsMissingChannels()
    {
        BoxRecorder boxes;
        MemDoc d;
        d.load("MXA00 RF0145500000 ST01250 MD1 AT0 TMA\n"
               "MXA03 RF0145600000 ST01250 MD1 AT0 TMB\n"
               "MXb10 RF0145700000 ST01250 MD1 AT0 TMC\n", &boxes);
        QVERIFY(boxes.boxes().empty());
        QCOMPARE(d.lines.count(), 1000);
        QCOMPARE(b(d.lines.text(0)).left(16), QByteArray("A00  145.500000 "));
        QCOMPARE(b(d.lines.text(1)), QByteArray("A01 "));
        QCOMPARE(b(d.lines.text(2)), QByteArray("A02 "));
        QCOMPARE(b(d.lines.text(3)).left(16), QByteArray("A03  145.600000 "));
        QCOMPARE(b(d.lines.text(559)), QByteArray("b09 "));
        QCOMPARE(b(d.lines.text(560)).left(16), QByteArray("b10  145.700000 "));
        QCOMPARE(b(d.lines.text(999)), QByteArray("j49 "));
        QCOMPARE(d.state.DirtyFlag, int16_t(0));
        QCOMPARE(d.lines.selected(), std::vector<int>{0});
    }

    void load_morvidOpeningAZelkanFileWarnsOnceAndRenumbers()
    {
        BoxRecorder boxes;
        MemDoc d(rmMORVID);
        d.load(fullZelkanFile(), &boxes);
        QCOMPARE(boxes.boxes().size(), std::size_t(1));
        QCOMPARE(b(boxes.boxes()[0].text),
                 QByteArray("Wrong data format!  Attempting to read data for MORVID.\nThis means that the data may be truncated."));
        QCOMPARE(b(boxes.boxes()[0].caption), QByteArray("Warning: Opening memory file"));
        QCOMPARE(boxes.boxes()[0].icon, ui::iconStop);
        QCOMPARE(d.lines.count(), 500);
        QCOMPARE(b(d.lines.text(0)).left(16), QByteArray("000    0.100000 "));
        QCOMPARE(b(d.lines.text(462)).left(3), QByteArray("912"));
        QCOMPARE(b(d.lines.text(499)), QByteArray("949 "));  // J49, an empty one
        QCOMPARE(d.state.DirtyFlag, int16_t(0));  // the file as read: nothing to save
    }

    void load_zelkanOpeningAMorvidFileWarns()
    {
        BoxRecorder boxes;
        MemDoc d;
        d.load("MX000 RF0145500000 ST01250 MD1 AT0\nMX001 RF0145600000 ST01250 MD1 AT0\n", &boxes);
        QCOMPARE(boxes.texts(), std::vector<std::string>{"Wrong data format!  Attempting to read data for ZELKAN."});
        QCOMPARE(d.lines.count(), 1000);
        QCOMPARE(b(d.lines.text(1)).left(16), QByteArray("A01  145.600000 "));
    }

    void load_tasketFileImportsAndRenumbers()
    {
        BoxRecorder boxes;
        MemDoc d;
        const std::string text = "TASKET memory data, exported\n"
            + tasket("000", "145.500000", "12.500", " FM", " 110k", "BBC") + "\n"
            + tasket("001", "98.100000", "100.00", " FM", " 0dB") + "\n"
            + tasket("005", "0.198000", "1.000", "SAH", " 0dB", "LW") + "\n";
        d.load(text, &boxes);
        QCOMPARE(boxes.texts(), std::vector<std::string>{"Wrong data format!  Attempting to read TASKET format data."});
        QCOMPARE(d.lines.count(), 1000);
        QCOMPARE(b(d.lines.text(0)), QByteArray("A00  145.500000 12.50 WFM ATT  BBC"));
        QCOMPARE(b(d.lines.text(1)), QByteArray("A01   98.100000 100.0 NFM      "));
        QCOMPARE(b(d.lines.text(2)), QByteArray("A02 "));
        QCOMPARE(b(d.lines.text(4)), QByteArray("A04 "));
        QCOMPARE(b(d.lines.text(5)), QByteArray("A05    0.198000  1.00  AM      LW"));
        QCOMPARE(d.state.DirtyFlag, int16_t(0));  // the file as read: nothing to save
    }

    void save_writesEveryLineAndReadsBackIdentically()
    {
        BoxRecorder boxes;
        const std::string file = fullZelkanFile();
        MemDoc d;
        d.load(file, &boxes);
        QVERIFY(boxes.boxes().empty());
        QCOMPARE(b(MemoryFileText(d.lines, d.format())), b(file));

        QTemporaryDir dir;
        const std::string path = dir.filePath(QStringLiteral("all.mem")).toStdString();
        std::string error;
        QVERIFY(SaveMemoryFile(path, d.lines, d.state, d.format(), &error));
        QCOMPARE(d.state.DirtyFlag, int16_t(2));
        MemDoc again;
        Notices notices;
        QVERIFY(LoadMemoryFile(path, again.lines, again.state, again.format(), &boxes, &notices));
        QCOMPARE(again.lines.lines(), d.lines.lines());
        QCOMPARE(notices.log, (std::vector<std::string>{"show notice: Opening memory bank file...", "close notice"}));
    }

    void save_killedWhileWritingLeavesTheOldOrTheNewFileWhole()
    {
        QTemporaryDir dir;
        const std::string path = dir.filePath(QStringLiteral("kill.mem")).toStdString();
        const std::string oldText = fullZelkanFile();
        std::string newText;
        // At least 30 million bytes, so that writing takes long enough for some of the kills to
        // arrive in the middle of it.
        while (newText.size() < 30000000)
            newText += fullZelkanFile();
        int sawOld = 0, sawNew = 0;
        for (int delayUs : {0, 1000, 3000, 10000, 30000, 100000, 400000}) {
            // The old text is put back for each delay, since an earlier round may have left the
            // new one.
            QVERIFY(WriteDocumentFile(path, oldText));
            // The write runs in a child process, so the kill does not hit the test itself.
            const pid_t child = fork();
            QVERIFY(child >= 0);
            if (child == 0) {
                WriteDocumentFile(path, newText);
                // _exit skips destructors and exit handlers. A normal exit could run cleanup that
                // belongs to the parent.
                _exit(0);
            }
            usleep(useconds_t(delayUs));
            // A child that has already finished stays a zombie until waitpid, so its process
            // number cannot have passed to another process.
            kill(child, SIGKILL);
            // Waiting makes sure that nothing writes any more when the file is read back.
            waitpid(child, nullptr, 0);
            std::string now;
            QVERIFY(ReadDocumentFile(path, now));
            QVERIFY2(now == oldText || now == newText, qPrintable(QString::number(now.size())));
            (now == oldText ? sawOld : sawNew)++;
        }
        // How often each outcome occurs depends on the speed of the machine, so the counts are
        // logged and not checked.
        qInfo("old file kept %d times, new file whole %d times", sawOld, sawNew);
    }

    void save_shortWriteFailsAndKeepsTheOldFile()
    {
        QTemporaryDir dir;
        const std::string path = dir.filePath(QStringLiteral("full.mem")).toStdString();
        QVERIFY(WriteDocumentFile(path, "MXA00\n"));
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            // A file size limit stands in for a full disk.
            signal(SIGXFSZ, SIG_IGN);
            // Set after the fork, so the limit of 1024 bytes holds for the child and not for the
            // test process. With SIGXFSZ ignored above, a write past it returns an error instead
            // of ending the child.
            rlimit limit{1024, 1024};
            setrlimit(RLIMIT_FSIZE, &limit);
            std::string error;
            // Smaller than a write buffer, so the cut comes when the buffer is flushed.
            const bool saved = WriteDocumentFile(path, fullZelkanFile().substr(0, 6000), &error);
            // The child reports through its exit status: 0 means that the write failed and gave a
            // reason. A QVERIFY here would return into a second copy of the test run.
            _exit(!saved && !error.empty() ? 0 : 1);
        }
        int status = -1;
        waitpid(child, &status, 0);
        // The exit status has a meaning only after a normal exit, so a child ended by a signal
        // fails here.
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);
        std::string now;
        QVERIFY(ReadDocumentFile(path, now));
        QCOMPARE(b(now), QByteArray("MXA00\n"));
    }

    void load_missingFileFailsWithAReasonAndKeepsTheLines()
    {
        MemDoc d;
        // One line is put in beforehand, so that a load which clears the lines before opening the
        // file would be noticed.
        d.lines.append("A00 keep");
        std::string error;
        QVERIFY(!LoadMemoryFile("/nonexistent/x.mem", d.lines, d.state, d.format(), nullptr, nullptr, 0, &error));
        QVERIFY(!error.empty());
        QCOMPARE(d.lines.count(), 1);
    }

    void load_badInputIsShownAndKept_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addRow("binary") << raw("MXA00 RF\x00\xff\x01\x02 ST\x80\x81 MD\xfe AT\x00 TM\x07\x08\n");
        QTest::addRow("long line") << QByteArray("MXA00 RF0145500000 ST01250 MD1 AT0 TM") + QByteArray(5000, 'x') + "\n";
        QTest::addRow("foreign ids") << QByteArray("MXz99 RF0145500000 ST01250 MD1 AT0\nMX!!! RF1 ST1 MD1 AT1\nMXA-5 x\n");
        QTest::addRow("huge numbers") << QByteArray("MXA99999999999999999999 RF99999999999999999 ST99999 MD1 AT1\n");
        QTest::addRow("only line ends") << QByteArray("\n\n\r\n\r\r\n");
        QTest::addRow("CR LF file") << QByteArray("MXA00 RF0145500000 ST01250 MD1 AT0 TMBBC\r\n");
    }
    void load_badInputIsShownAndKept()
    {
        QFETCH(QByteArray, file);
        BoxRecorder boxes;
        MemDoc d;
        d.load(std::string(file.constData(), std::size_t(file.size())), &boxes);
        QVERIFY(d.lines.count() >= 1000);
        for (const auto &line : d.lines.lines())
            QVERIFY(line.size() <= 99 + 6);
        // Saving what was loaded never crashes either, and reloads to as many lines.
        MemDoc again;
        again.load(MemoryFileText(d.lines, d.format()), &boxes);
        QCOMPARE(again.lines.count(), d.lines.count());
    }

    void load_lineWithMissingFieldIsSavedBackUnchanged()
    {
        BoxRecorder boxes;
        MemDoc d;
        const std::string odd = "MXA01 RF0145500000 ST01250 AT0 TMNOMODE";
        d.load("MXA00 RF0145500000 ST01250 MD1 AT0 TMBBC\n" + odd + "\n", &boxes);
        QCOMPARE(b(d.lines.text(1)), b("A01 ? " + odd));
        QVERIFY(ParseChannelLine(d.lines.text(1), d.format()).isEmpty());
        QCOMPARE(b(MemoryFileLineOf(d.lines.text(1), d.format())), b(odd));
    }

    // The pane shows a step from 100 kHz with two decimals: all of them reach the channel.
    void add_keepsTheWholeStepOfThePane()
    {
        MemDoc d;
        d.load("");
        d.rx.setReceiverPane(" 145.500000 NFM 125.05");
        d.lines.clearSelection();
        d.lines.select(5);
        auto edit = PrepareMemoryAdd(d.lines, d.rx);
        QVERIFY(edit);
        QCOMPARE(edit->record.stepHz, std::optional<int64_t>(125050));
        FinishMemoryAdd(d.lines, d.state, edit->record, d.format());
        QCOMPARE(b(d.lines.text(5)).mid(16, 5), QByteArray("125.1"));
        const MemoryChannelInfo back = ChannelAt(d.lines, 5, d.format());
        QVERIFY(MemoryWriteCommand(back, d.format()).find(" ST125050 ") != std::string::npos);
    }

    void add_takesTheReceiverPaneAndInsertsBeforeTheFocus()
    {
        MemDoc d;
        d.load("");
        d.rx.setReceiverPane(" 145.500000 NFM  12.50 A");
        d.lines.clearSelection();
        d.lines.select(5);
        auto edit = PrepareMemoryAdd(d.lines, d.rx);
        QVERIFY(edit);
        QCOMPARE(b(edit->caption), QByteArray("Add Channel: A05"));
        QCOMPARE(edit->record.frequencyHz, std::optional<int64_t>(145500000));
        QCOMPARE(edit->record.mode, std::optional<int>(mdNFM));
        QCOMPARE(edit->record.stepHz, std::optional<int64_t>(12500));
        QCOMPARE(edit->record.attenuator, false);
        FinishMemoryAdd(d.lines, d.state, edit->record, d.format());
        QCOMPARE(d.lines.count(), 1001);
        QCOMPARE(b(d.lines.text(5)), QByteArray("A05  145.500000 12.50 NFM      "));
        QCOMPARE(b(d.lines.text(6)), QByteArray("A05 "));  // keeps its id until Renumber
        QCOMPARE(d.lines.selected(), std::vector<int>{5});
        QCOMPARE(d.state.DirtyFlag, int16_t(1));
    }

    void addAndModify_needOneSelectedLineAndAFreeLink()
    {
        MemDoc d;
        d.load("");
        d.lines.select(3);
        QVERIFY(!PrepareMemoryAdd(d.lines, d.rx));
        QVERIFY(!PrepareMemoryModify(d.lines, d.rx));
        d.lines.clearSelection();
        d.lines.select(3);
        LinkLease linkBusy = d.rx.session.take(Conversation::Transfer);
        QVERIFY(!PrepareMemoryAdd(d.lines, d.rx));
        QVERIFY(!PrepareMemoryModify(d.lines, d.rx));
    }

    void next_storesAndMovesDown()
    {
        MemDoc d;
        d.load("MXA00 RF0145500000 ST01250 MD1 AT0 TMBBC\n");
        d.lines.clearSelection();
        d.lines.select(0);
        auto edit = PrepareMemoryModify(d.lines, d.rx);
        QVERIFY(edit);
        QCOMPARE(b(edit->caption), QByteArray("Modify Channel: A00"));
        edit->record.comment = "ONE";
        ReplaceFocusRecord(d.lines, d.state, edit->record, d.format());
        QCOMPARE(d.lines.selected(), std::vector<int>{1});
        QVERIFY(RecordAt(d.lines, 1, d.format()).isEmpty());
        MemoryChannelInfo two{"A01", 146000000, 25000, mdWFM, 1, "TWO"};
        InsertRecordBeforeFocus(d.lines, d.state, two, d.format());
        QCOMPARE(d.lines.selected(), std::vector<int>{2});
        FinishMemoryModify(d.lines, d.state, MemoryChannelInfo{"A02", 147000000, 5000, mdAM, 0, ""}, d.format());
        QCOMPARE(b(d.lines.text(0)), QByteArray("A00  145.500000 12.50 NFM      ONE"));
        QCOMPARE(b(d.lines.text(1)), QByteArray("A01  146.000000 25.00 WFM ATT  TWO"));
        QCOMPARE(b(d.lines.text(2)), QByteArray("A02  147.000000  5.00  AM      "));
        QCOMPARE(d.lines.count(), 1001);
        QCOMPARE(d.state.DirtyFlag, int16_t(1));
    }
};

QTEST_GUILESS_MAIN(TestMemory)
#include "tst_memory.moc"
