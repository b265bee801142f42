// Loading memory and search files that list only some positions, in any line end, and
// steps at the top of the range through display, save, reload and send.
#include "boxrecorder.h"
#include "bytes.h"
#include "columns.h"
#include "documentfile.h"
#include "documentlines.h"
#include "editing.h"
#include "linestore.h"
#include "memorychannel.h"
#include "memoryfile.h"
#include "memorytransfer.h"
#include "searchbank.h"
#include "searchfile.h"
#include "viewstate.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <climits>
#include <random>
#include <utility>

#include <sys/stat.h>

namespace {

// Shared by the tests that load, save or build commands. It is const and belongs to the same model
// as the state in Loaded; a format of the other model would place channels by different bank
// characters.
const LineFormat zelkan = FormatFor(rmZELKAN);

struct Loaded {
    DocumentLines lines;
    ViewState state{dkMemory, rmZELKAN};
};

void loadMemory(Loaded &doc, const std::string &text, ui::Questions *questions = nullptr)
{
    LoadMemoryText(text, doc.lines, doc.state, zelkan, questions);
}

// Random bytes as a file would hold them: 18 lines of junk.
std::string junk()
{
    std::mt19937 random(32);
    std::string text;
    for (int line = 0; line < 18; ++line) {
        for (int k = 0; k < 40; ++k) {
            char c = char(random() % 256);
            text += c == '\n' || c == '\r' ? 'x' : c;
        }
        text += '\n';
    }
    text[2] = char(0xd9);  // outside A-j: the model warning, as most junk gives
    return text;
}

} // namespace

class TestFileLoad : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void memoryLoad_everyChannelAtItsOwnPosition_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QList<int>>("filled");
        // b is bank 11, so b10 belongs at 11 * 50 + 10 = 560, and j49 at 19 * 50 + 49 = 999. All
        // other positions must come out as empty lines.
        QTest::addRow("b10 and j49") << QByteArray("MXb10 RF0145500000 ST01250 MD1 AT0 TMONE\n"
                                                   "MXj49 RF0146000000 ST01250 MD1 AT0 TMTWO\n")
                                     << QList<int>{560, 999};
        QTest::addRow("j49 alone") << QByteArray("MXj49 RF0146000000 ST01250 MD1 AT0 TMTWO\n") << QList<int>{999};
        // Two gaps of different size, 1 to 2 and 4 to 559, and a rest after the last channel.
        QTest::addRow("A00, A03 and b10") << QByteArray("MXA00 RF0145500000 ST01250 MD1 AT0 TM\n"
                                                        "MXA03 RF0145500000 ST01250 MD1 AT0 TM\n"
                                                        "MXb10 RF0145500000 ST01250 MD1 AT0 TM\n")
                                          << QList<int>{0, 3, 560};
    }
    void memoryLoad_everyChannelAtItsOwnPosition()
    {
        QFETCH(QByteArray, file);
        QFETCH(QList<int>, filled);
        Loaded doc;
        loadMemory(doc, s(file));
        QCOMPARE(doc.lines.count(), 1000);
        for (int i = 0; i < 1000; ++i) {
            QCOMPARE(b(doc.lines.text(i)).left(3), b(ChannelId(rmZELKAN, i)));
            // An empty line is four characters long. The step column starts at 16, so a length
            // above that means the channel's data arrived.
            QCOMPARE(doc.lines.text(i).size() > 16, filled.contains(i));
        }
        // Saved, it lists each channel once, in its place.
        const std::string saved = MemoryFileText(doc.lines, zelkan);
        // Counting with RF included finds only entries that carry a frequency. A channel saved at
        // two positions would count twice.
        for (int i : filled)
            QCOMPARE(QByteArray::fromStdString(saved).count(b("MX" + ChannelId(rmZELKAN, i) + " RF")), 1);
    }

    void boundedText_readsLikeTheWholeFile_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("maxLines");
        QTest::addColumn<bool>("moreLines");
        QTest::addRow("empty") << QByteArray() << 3 << false;
        QTest::addRow("fewer lines") << QByteArray("a\nb\n") << 3 << false;
        QTest::addRow("exactly the lines") << QByteArray("a\nb\nc\n") << 3 << false;
        // A last line without a line end counts as a full line, so the limit of three is met but
        // not passed.
        QTest::addRow("exactly the lines, the last without a line end") << QByteArray("a\nb\nc") << 3 << false;
        QTest::addRow("exactly the lines in CR LF") << QByteArray("a\r\nb\r\nc\r\n") << 3 << false;
        QTest::addRow("one line more") << QByteArray("a\nb\nc\nd") << 3 << true;
        // An empty line is a line too: the second LF in a row closes a fourth one.
        QTest::addRow("an empty line more") << QByteArray("a\nb\nc\n\n") << 3 << true;
        QTest::addRow("CR alone and mixed ends") << QByteArray("a\rb\r\n\r\rc\n") << 10 << false;
        QTest::addRow("long lines cut") << QByteArray(300, 'x') + "\n" + QByteArray(99, 'y') + "\n" + QByteArray(100, 'z')
                                        << 10 << false;
        // With a limit of 0 the first line is already one too many.
        QTest::addRow("none wanted") << QByteArray("a\n") << 0 << true;
        // After the cut the rest of the long line must be skipped up to the CR. Skipping to the
        // next LF would swallow ab as well.
        QTest::addRow("a long line ended by CR, LF lines after it")
            << QByteArray(300, 'x') + "\rab\ncd\n" << 10 << false;
        // Counted by LF alone this text has exactly two lines. moreLines is true because each CR
        // ends a line as well, which makes four.
        QTest::addRow("CR lines before an LF, more than wanted") << QByteArray("a\rb\rc\nd\n") << 2 << true;
    }

    void boundedText_readsLikeTheWholeFile()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, maxLines);
        QFETCH(bool, moreLines);
        const std::string data = s(file);
        // Splitting the complete data with the limit is the reference. The bounded text is then
        // split without a limit, so a line lost or left over by the bounding shows up as a
        // difference.
        const std::vector<std::string> expected = SplitFileLines(data, maxLines);
        const DocumentText whole = BoundedDocumentText(data, maxLines);
        QCOMPARE(SplitFileLines(whole.text, INT_MAX), expected);
        QCOMPARE(whole.moreLines, moreLines);
        // In pieces of every size, a CR LF split between two of them included.
        for (std::size_t piece = 1; piece <= 4; ++piece) {
            // The reader must carry its state from piece to piece: with pieces of one byte each CR
            // LF is divided, and its LF must not count as another line end.
            DocumentTextReader reader(maxLines);
            for (std::size_t at = 0; at < data.size(); at += piece) {
                // feed returns false once it needs no more data. finish is still called, as it
                // delivers the text and moreLines, also for an empty file that was never fed.
                if (!reader.feed(std::string_view(data).substr(at, piece)))
                    break;
            }
            const DocumentText pieces = reader.finish();
            QCOMPARE(b(pieces.text), b(whole.text));
            QCOMPARE(pieces.moreLines, moreLines);
        }
    }

    void readDocumentText_holdsNoMoreThanItsLines()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("big.txt"));
        {
            // The inner block closes the file before it is read, so buffered data has reached the
            // disk.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            const QByteArray megabyteLine = QByteArray(1024 * 1024, 'x') + "\r\n";
            for (int i = 0; i < 8; ++i)
                file.write(megabyteLine);
        }
        DocumentText text;
        QVERIFY(ReadDocumentText(path.toStdString(), 5, text));
        QVERIFY(text.moreLines);
        // Each of the five lines is cut to FileLineMax characters plus one for its line end, so
        // the CR LF of the file takes a single character. The result stays small although the file
        // has eight lines of a megabyte each.
        QCOMPARE(text.text.size(), std::size_t(5 * (FileLineMax + 1)));
        std::string error;
        // A file that cannot be opened gives false and a message, not an empty document.
        QVERIFY(!ReadDocumentText(dir.filePath(QStringLiteral("missing.txt")).toStdString(), 5, text, &error));
        QVERIFY(!error.empty());
    }

    // A file says its size and is read to the end; a pipe says none, and a Cancel while
    // it has nothing to give ends the read as cancelled, not failed.
    void readDocumentText_tellsHowFarAndStopsOnCancel_data()
    {
        QTest::addColumn<bool>("pipe");
        QTest::addRow("a file") << false;
        QTest::addRow("a pipe without a writer") << true;
    }
    void readDocumentText_tellsHowFarAndStopsOnCancel()
    {
        QFETCH(bool, pipe);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("source.txt"));
        // 50000 lines of 6 bytes make 300000 bytes, enough that the reader reports progress more
        // than once.
        const QByteArray bytes = QByteArray("MXA00\n").repeated(50000);
        if (pipe) {
            // A plain blocking open of a pipe for reading waits until a writer appears. None does
            // here, so the reader has to get as far as calling progress without one, or the test
            // would hang.
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(bytes), bytes.size());
        }
        std::vector<std::pair<long long, long long>> told;
        // Returning false cancels. For the pipe that happens at the third call, after two calls
        // that let the read go on; the file is never cancelled.
        const ReadProgress progress = [&](long long done, long long total) {
            told.emplace_back(done, total);
            return !pipe || told.size() < 3;
        };
        DocumentText text;
        std::string error;
        // Starts as true so that the file row proves a completed read sets it to false.
        bool cancelled = true;
        // The limit of 100000 is above the 50000 lines of the file, so it cannot shorten the text.
        const bool read = ReadDocumentText(path.toStdString(), 100000, text, &error, progress, &cancelled);
        QCOMPARE(read, !pipe);
        QCOMPARE(cancelled, pipe);
        QVERIFY(!told.empty());
        if (pipe) {
            // A total of -1 means the size is unknown, and 0 that nothing was read before the
            // cancel.
            QCOMPARE(told.back(), (std::pair<long long, long long>(0, -1)));
            return;
        }
        // Read in pieces, each told, the file's size known from the start.
        QVERIFY(told.size() > 1);
        for (const auto &step : told)
            QCOMPARE(step.second, (long long)bytes.size());
        QCOMPARE(told.back().first, (long long)bytes.size());
        // The lines are short and end in LF, so nothing is cut or converted and the text is as
        // long as the file.
        QCOMPARE(text.text.size(), std::size_t(bytes.size()));
    }

    // A file that is not a memory file: the warning counts its lines that are not
    // channels and names the file; the document is not modified by loading, and a
    // Send of it is refused.
    void memoryLoad_linesThatAreNoChannelsAreCountedNotModified_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("warning");  // empty: no box
        QTest::addColumn<int>("channels");     // that a Send would write
        const QString zelkanWarning = QStringLiteral("Wrong data format!  Attempting to read data for ZELKAN.\n");
        QTest::addRow("random bytes") << b(junk()) << zelkanWarning + "18 of 18 lines of junk.mem are not channels; they "
                                                                      "are not sent to the receiver." << 0;
        QTest::addRow("two channels, two lines of text")
            << QByteArray("MXA00 RF0145500000 ST01250 MD1 AT0 TMBBC\nMXA01 hello, this is no channel\n"
                          "MXA02 RF0145600000 ST01250 MD1 AT0 TM\nMXA03 RF0145500000 ST01250\n")
            << QStringLiteral("2 of 4 lines of junk.mem are not channels; they are not sent to the receiver.") << 2;
        QTest::addRow("one line of text") << QByteArray("MXA00 RF0145500000 ST01250 MD1 AT0 TMBBC\nMXA01 a note, no channel\n")
                                          << QStringLiteral("1 of 2 lines of junk.mem is not a channel; it is not sent "
                                                            "to the receiver.") << 1;
        QTest::addRow("a MORVID file: channels all the same")
            << QByteArray("MX000 RF0145500000 ST01250 MD1 AT0\nMX001\n") << zelkanWarning.chopped(1) << 1;
        QTest::addRow("TASKET with a line of text")
            << QByteArray("TASKET memory data\n000 ... 145.500000  12.500  ...  FM   0dB\nend of list\n")
            << QStringLiteral("Wrong data format!  Attempting to read TASKET format data.\n1 of 2 lines of junk.mem is "
                              "not a channel; it is not sent to the receiver.") << 1;
        QTest::addRow("a good file") << QByteArray("MXA00 RF0145500000 ST01250 MD1 AT0 TMBBC\nMXA01\n") << QString() << 1;
    }
    void memoryLoad_linesThatAreNoChannelsAreCountedNotModified()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, warning);
        QFETCH(int, channels);
        BoxRecorder boxes;
        Loaded doc;
        LoadMemoryText(s(file), doc.lines, doc.state, zelkan, &boxes, 0, "junk.mem");
        if (warning.isEmpty()) {
            QVERIFY(boxes.boxes().empty());
        } else {
            QCOMPARE(boxes.texts(), std::vector<std::string>{warning.toStdString()});
            QCOMPARE(boxes.boxes()[0].caption, std::string("Warning: Opening memory file"));
        }
        QCOMPARE(doc.state.DirtyFlag, int16_t(0));
        QCOMPARE(doc.lines.count(), 1000);
        QCOMPARE(CountMemorySend(doc.lines, doc.state, zelkan).channels, channels);
    }

    // The Send's question says what it leaves out; a document of no channel is refused.
    void memorySend_questionCountsWhatIsNotSent()
    {
        Loaded doc;
        LoadMemoryText("MXA00 RF0145500000 ST01250 MD1 AT0 TMBBC\nMXA01 RF0145600000 ST01250 MD1 AT0 TM\n", doc.lines,
                       doc.state, zelkan, nullptr);
        const std::string plain = "Warning: THIS WILL OVERWRITE DATA IN YOUR RADIO!\n Are you sure you want to continue?";
        QCOMPARE(MemorySendQuestion(CountMemorySend(doc.lines, doc.state, zelkan)), plain);
        doc.lines.setText(5, "A05 ? MXA05 ST01250 MD1 AT0 TMBBC");
        doc.lines.setText(6, "A06 hello world, this is pasted");
        doc.lines.append("A00  145.500000 12.50 NFM      PAST");  // past the last channel
        doc.lines.append("j49 ");
        const MemorySendCount count = CountMemorySend(doc.lines, doc.state, zelkan);
        QCOMPARE(count.channels, 2);
        QCOMPARE(count.notSent, 3);
        QCOMPARE(MemorySendQuestion(count),
                 plain + "\n\n2 channels will be written; 3 lines are not a channel and will not be sent.");
        QVERIFY(!SendsAsChannel(ParseChannelLine(doc.lines.text(6), zelkan)));
    }

    void searchLoad_gapUpToTheLastBankIsFilled()
    {
        DocumentLines lines;
        ViewState state(dkSearch, rmZELKAN);
        LoadSearchText("SRA SL0118000000 SU0136000000 ST025000  AU0 MD2 AT0 TTAIR\n"
                       "SRj SL0144000000 SU0146000000 ST012500  AU0 MD1 AT0 TT2M\n",
                       lines, state, zelkan, nullptr);
        QCOMPARE(lines.count(), 20);
        QCOMPARE(b(lines.text(19)).left(2), QByteArray("j "));
        QVERIFY(lines.text(19).size() > 31);
        for (int i = 1; i < 19; ++i)
            QCOMPARE(b(lines.text(i)), b(std::string(1, BankChar(rmZELKAN, i)) + ' '));
    }

    void memoryLoad_anyLineEndGivesTheSameDocument_data()
    {
        QTest::addColumn<QByteArray>("lineEnd");
        QTest::addRow("LF") << QByteArray("\n");
        QTest::addRow("CR LF") << QByteArray("\r\n");
        QTest::addRow("CR alone") << QByteArray("\r");
    }
    void memoryLoad_anyLineEndGivesTheSameDocument()
    {
        QFETCH(QByteArray, lineEnd);
        const std::string end = s(lineEnd);
        Loaded doc;
        // The entry in the middle has only its identifier. It must load as an empty line and not
        // take over data from its neighbours.
        loadMemory(doc, "MXA00 RF0145500000 ST01250 MD1 AT0 TMBBC" + end + "MXA01" + end +
                            "MXA02 RF0088100000 ST10000 MD0 AT1 TMTWR 1" + end);
        QCOMPARE(doc.lines.count(), 1000);
        QCOMPARE(b(doc.lines.text(0)), QByteArray("A00  145.500000 12.50 NFM      BBC"));
        QCOMPARE(b(doc.lines.text(1)), QByteArray("A01 "));
        // ST10000 counts tens of hertz, which is 100 kHz and gets one decimal. AT1 appears as ATT,
        // while AT0 in the first channel leaves that column blank.
        QCOMPARE(b(doc.lines.text(2)), QByteArray("A02   88.100000 100.0 WFM ATT  TWR 1"));
    }

    void largeSteps_keepAStepThroughDisplaySaveAndSend_data()
    {
        QTest::addColumn<QByteArray>("fileLine");
        QTest::addColumn<QByteArray>("column");
        QTest::addColumn<QByteArray>("saved");
        QTest::addColumn<QByteArray>("sent");
        QTest::addRow("100 kHz") << QByteArray("MXA00 RF0145500000 ST10000 MD1 AT0 TM") << QByteArray("100.0")
                                 << QByteArray("ST10000") << QByteArray("ST100000");
        QTest::addRow("999.90 kHz") << QByteArray("MXA00 RF0145500000 ST99990 MD1 AT0 TM") << QByteArray("999.9")
                                    << QByteArray("ST99990") << QByteArray("ST999900");
        // The five-character column shows steps from 100 kHz to a tenth of a kilohertz;
        // the line keeps the step it was drawn from (a line that shows the same text
        // from 999.90 kHz would make it read as shown: another frequency here).
        QTest::addRow("999.99 kHz") << QByteArray("MXA00 RF0145525000 ST99999 MD1 AT0 TM") << QByteArray("999.9")
                                    << QByteArray("ST99999") << QByteArray("ST999990");
    }
    void largeSteps_keepAStepThroughDisplaySaveAndSend()
    {
        QFETCH(QByteArray, fileLine);
        QFETCH(QByteArray, column);
        QFETCH(QByteArray, saved);
        QFETCH(QByteArray, sent);
        DocumentLines document(ChannelParser(zelkan));
        InsertLine(document, 0, StoredChannelFromFile(s(fileLine), zelkan));
        const std::string line = document.text(0);
        QCOMPARE(b(line).mid(16, 5), column);
        const std::string file = MemoryFileLineAt(document, 0, zelkan);
        QVERIFY2(file.find(s(saved)) != std::string::npos, file.c_str());
        // Reloaded, it reads the same.
        QCOMPARE(b(StoredChannelFromFile(file, zelkan).text), b(line));
        const std::string command = MemoryWriteCommand(ChannelAt(document, 0, zelkan), zelkan);
        QVERIFY2(command.find(s(sent) + ' ') != std::string::npos, command.c_str());
    }

    // Steps from 100 kHz show in tenths of a kilohertz; the line still carries the
    // whole step through save, reload, renumber and send.
    void wideSteps_keepTheirWholeValue_data()
    {
        QTest::addColumn<bool>("bank");
        QTest::addColumn<QByteArray>("fileLine");
        QTest::addColumn<QByteArray>("column");
        QTest::addColumn<QByteArray>("saved");
        QTest::addColumn<QByteArray>("sent");
        QTest::addRow("channel 125.05 kHz") << false << QByteArray("MXA05 RF0145500000 ST12505 MD1 AT0 TMWIDE")
                                            << QByteArray("125.1") << QByteArray(" ST12505 ") << QByteArray(" ST125050 ");
        QTest::addRow("channel 999.99 kHz") << false << QByteArray("MXA06 RF0433000000 ST99999 MD2 AT1 TMTOP")
                                            << QByteArray("999.9") << QByteArray(" ST99999 ") << QByteArray(" ST999990 ");
        QTest::addRow("channel 100.05 kHz") << false << QByteArray("MXb10 RF1240000000 ST10005 MD3 AT0 TM")
                                            << QByteArray("100.1") << QByteArray(" ST10005 ") << QByteArray(" ST100050 ");
        QTest::addRow("bank 125.05 kHz")
            << true << QByteArray("SRA SL0118000000 SU0136000000 ST125050  AU0 MD2 AT0 TTAIR") << QByteArray("125.1")
            << QByteArray(" ST125050 ") << QByteArray(" ST125050 ");
        QTest::addRow("bank 999.99 kHz")
            << true << QByteArray("SRC SL0400000000 SU0470000000 ST999990  AU0 MD1 AT1 TTUHF") << QByteArray("999.9")
            << QByteArray(" ST999990 ") << QByteArray(" ST999990 ");
    }
    void wideSteps_keepTheirWholeValue()
    {
        QFETCH(bool, bank);
        QFETCH(QByteArray, fileLine);
        QFETCH(QByteArray, column);
        QFETCH(QByteArray, saved);
        QFETCH(QByteArray, sent);
        DocumentLines document(bank ? BankParser() : ChannelParser(zelkan));
        const auto line = [&](const std::string &file) {
            return bank ? StoredBankFromFile(file, zelkan) : StoredChannelFromFile(file, zelkan);
        };
        const auto save = [&](int i) {
            return bank ? SearchFileLineAt(document, i, zelkan) : MemoryFileLineAt(document, i, zelkan);
        };
        const auto send = [&](int i) {
            return bank ? SearchSetCommand(BankAt(document, i), zelkan)
                        : MemoryWriteCommand(ChannelAt(document, i, zelkan), zelkan);
        };
        ViewState state(bank ? dkSearch : dkMemory, rmZELKAN);
        for (int i = 0; i < state.LineCount; ++i)
            document.append(EmptyLine(state.kind, rmZELKAN, i));
        SetLine(document, 0, line(s(fileLine)));
        const std::string shown = document.text(0);
        QCOMPARE(b(shown).mid(bank ? 26 : 16, 5), column);
        const std::string file = save(0);
        QVERIFY2(file.find(s(saved)) != std::string::npos, file.c_str());
        QCOMPARE(b(line(file).text), b(shown));
        QVERIFY2(send(0).find(s(sent)) != std::string::npos, send(0).c_str());
        // Renumbered to another place, the line keeps the step.
        const int last = state.LineCount - 1;
        document.remove(last);
        InsertLine(document, last, LineAt(document, 0));
        RenumberAll(document, state);
        QCOMPARE(b(document.text(last)).left(bank ? 1 : 3), QByteArray(bank ? "j" : "j49"));
        QVERIFY2(send(last).find(s(sent)) != std::string::npos, send(last).c_str());
        QVERIFY2(save(last).find(s(saved)) != std::string::npos, save(last).c_str());
    }

    void wideSteps_fromTheChannelDialog()
    {
        MemoryChannelInfo channel{"A07", 145500000, 125050, mdNFM, 0, "DLG"};
        DocumentLines document(ChannelParser(zelkan));
        InsertLine(document, 0, StoredChannel(channel, zelkan));
        QCOMPARE(b(document.text(0)).mid(16, 5), QByteArray("125.1"));
        const MemoryChannelInfo back = ChannelAt(document, 0, zelkan);
        QVERIFY(MemoryWriteCommand(back, zelkan).find(" ST125050 ") != std::string::npos);
        QVERIFY(MemoryFileLine(back, zelkan).find(" ST12505 ") != std::string::npos);
    }

    void largeSteps_fromTheDialogsStepList()
    {
        // The shipped step list offers 999.99 kHz: a channel and a bank with it.
        MemoryChannelInfo channel{"A05", 145500000, 999990, mdNFM, 0, "BIG"};
        DocumentLines document(ChannelParser(zelkan));
        InsertLine(document, 0, StoredChannel(channel, zelkan));
        QCOMPARE(b(document.text(0)).mid(16, 5), QByteArray("999.9"));
        QVERIFY(MemoryWriteCommand(ChannelAt(document, 0, zelkan), zelkan).find(" ST999990 ") != std::string::npos);

        SearchBankInfo bank;
        bank.bank = "A";
        bank.lowerHz = 118000000;
        bank.upperHz = 136000000;
        bank.stepHz = 999990;
        bank.mode = mdAM;
        DocumentLines banks(BankParser());
        InsertLine(banks, 0, StoredBank(bank, zelkan));
        QCOMPARE(b(banks.text(0)).mid(26, 5), QByteArray("999.9"));
        const std::string set = SearchSetCommand(BankAt(banks, 0), zelkan);
        QVERIFY2(set.find(" ST999990 ") != std::string::npos, set.c_str());
    }
};

QTEST_GUILESS_MAIN(TestFileLoad)
#include "tst_fileload.moc"
