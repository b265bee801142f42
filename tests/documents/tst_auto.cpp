// Auto-mode data without a receiver: the check with every rule, the encoders of both
// models, the dump decoder, and the view's Check, Renumber, Add, Modify and the
// question before a Send.
#include "autoline.h"
#include "autotransfer.h"
#include "autoview.h"
#include "windowboxrecorder.h"
#include "documentlines.h"
#include "modaldriver.h"
#include "bytes.h"
#include "ids.h"
#include "inputdialog.h"
#include "listbox.h"
#include "receiver.h"

#include <QApplication>
#include <QFile>
#include <QClipboard>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

namespace {

DocumentLines storeOf(const QStringList &lines)
{
    DocumentLines store;
    for (const QString &line : lines)
        store.append(line.toStdString());
    return store;
}

// One dump line as the receiver sends it: address, 16 bytes, CR LF.
std::string dumpLine(int address, const std::string &bytes)
{
    // Four hex digits, a blank and the terminating zero take six characters, so addresses up to
    // FFFF fit.
    char head[8];
    std::snprintf(head, sizeof head, "%04X ", address);
    std::string line = head;
    // Takes the digits in pairs and puts a blank after each. 32 digits give 48 characters, so a
    // whole line has 5 + 48 + 2 = 55. Writing the condition as i + 1 < size also copes with an
    // empty string, where size - 1 would wrap around.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        line += bytes.substr(i, 2) + " ";
    return line + "\r\n";
}

// Sixteen bytes of FF, the content an erased entry has in a dump and the one the encoder writes
// for an empty line.
const std::string emptyEntry(32, 'F');

// The model has to be set first, because the limits are looked up from rx.model. The section name
// is the model's name in brackets, for example [ZELKAN].
void setUp(Receiver &rx, const char *model)
{
    rx.setModel(model);
    rx.SectionName = std::string("[") + model + "]";
    rx.limits = LimitsFor(rx.model);
}

} // namespace

class TestAuto : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void encode_writesTheEntryOfItsPosition_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("position");
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QByteArray>("command");
        // The address in a command is the table's base plus 16 per entry plus 15. For the ZELKAN,
        // entry 16 gives 7800 + 100 + F = 790F in hex, and for the MORVID, entry 3 gives 1900 + 30
        // + F = 193F.
        const int z = rmZELKAN, m = rmMORVID;
        // The data starts with the frequency in Hz as ten digits, 0145500000, then the step in
        // units of 10 Hz as six digits, 001250 for 12.5 kHz, then 0001 with the mode in the last
        // digit. FF bytes fill the rest of the entry.
        QTest::addRow("ZELKAN entry 0") << z << 0 << QByteArray("0, 145.500, NFM, 12.5, N")
                                        << QByteArray("MM780F01455000000012500001FFFFFFFFFFFF");
        // Only the byte with the mode changes against the row before: a half step turns 01 into
        // 21.
        QTest::addRow("ZELKAN half step") << z << 0 << QByteArray("0, 145.500, NFM, 12.5, Y")
                                          << QByteArray("MM780F01455000000012500021FFFFFFFFFFFF");
        // The MORVID's frequency has eight digits, in units of 100 Hz, so 145.5 MHz is 01455000.
        // The step and the mode follow directly, and there is no half step field.
        QTest::addRow("MORVID entry 3") << m << 3 << QByteArray("3, 145.500, NFM, 12.5")
                                        << QByteArray("MM193F0145500000125001FFFFFFFFFFFFFFFF");
        // 100 kHz is 10000 units of 10 Hz, written as 010000.
        QTest::addRow("MORVID step 100") << m << 3 << QByteArray("3, 145.500, NFM, 100")
                                         << QByteArray("MM193F0145500001000001FFFFFFFFFFFFFFFF");
        QTest::addRow("ZELKAN empty entry 5") << z << 5 << QByteArray("5, ") << QByteArray("MM785F") + QByteArray(32, 'F');
        QTest::addRow("ZELKAN last entry") << z << 127 << QByteArray("127, ") << QByteArray("MM7FFF") + QByteArray(32, 'F');
        // An empty line is recognised with or without the blank after its comma.
        QTest::addRow("MORVID last entry") << m << 111 << QByteArray("111,") << QByteArray("MM1FFF") + QByteArray(32, 'F');
        // 999.99 kHz is 99999 units of 10 Hz and still fits the six digits as 099999.
        QTest::addRow("ZELKAN entry 16") << z << 16 << QByteArray("16, 1950, CW, 999.99, N")
                                         << QByteArray("MM790F19500000000999990005FFFFFFFFFFFF");
        // Ten characters without blanks: a filled entry, not an erased one.
        QTest::addRow("short filled line") << z << 0 << QByteArray("0,1,AM,5,N")
                                           << QByteArray("MM780F00010000000005000002FFFFFFFFFFFF");
        QTest::addRow("no line there") << z << 9 << QByteArray("9,") << QByteArray("MM789F") + QByteArray(32, 'F');
    }
    void encode_writesTheEntryOfItsPosition()
    {
        QFETCH(int, model);
        QFETCH(int, position);
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, command);
        const ReceiverModel mo = ReceiverModel(model);
        // Format and table size both come from the model, so the same line can be encoded for one
        // model and refused for the other.
        const AutoEncoding got = EncodeAutoLine(s(line), position, FormatFor(mo), LineCount(dkAuto, mo));
        QCOMPARE(got.code, int(acPassed));
        QCOMPARE(b(got.command), command);
    }

    void encode_refusesWhatItCannotWriteRight_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("position");
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("code");
        const int z = rmZELKAN, m = rmMORVID;
        QTest::addRow("3 at position 7") << z << 7 << QByteArray("3, ") << int(acOrder);
        QTest::addRow("300") << z << 0 << QByteArray("300, ") << int(acNumber);
        QTest::addRow("MORVID 120") << m << 111 << QByteArray("120, ") << int(acNumber);
        QTest::addRow("position past the table") << z << 128 << QByteArray("128, ") << int(acNumber);
        QTest::addRow("no number") << z << 0 << QByteArray("x, 145.5, NFM, 12.5, N") << int(acNumber);
        QTest::addRow("no frequency") << z << 0 << QByteArray("0, abc, NFM, 12.5, N") << int(acFrequency);
        QTest::addRow("FM alone") << z << 0 << QByteArray("0, 145.5, FM, 12.5, N") << int(acMode);
        QTest::addRow("MORVID USB") << m << 0 << QByteArray("0, 14.5, USB, 5") << int(acMode);
        QTest::addRow("step below 10 Hz units") << z << 0 << QByteArray("0, 145.5, NFM, 0.005, N") << int(acStep);
        // 55 Hz divides 145.53 MHz, but the receiver keeps steps in 10 Hz.
        QTest::addRow("step not in 10 Hz units") << z << 0 << QByteArray("0, 145.530, NFM, 0.055, N") << int(acStep);
    }
    void encode_refusesWhatItCannotWriteRight()
    {
        QFETCH(int, model);
        QFETCH(int, position);
        QFETCH(QByteArray, line);
        QFETCH(int, code);
        const ReceiverModel mo = ReceiverModel(model);
        const AutoEncoding got = EncodeAutoLine(s(line), position, FormatFor(mo), LineCount(dkAuto, mo));
        QCOMPARE(got.code, code);
        QCOMPARE(b(got.command), QByteArray());
    }

    void check_findsTheFirstBrokenRule_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("position");
        const int z = rmZELKAN, m = rmMORVID;
        QTest::addRow("passes") << z << QStringList{"0, 118.000, AM, 25, N", "1, 136.000, AM, 25, Y", "2, ", "3, "}
                                << int(acPassed) << -1;
        QTest::addRow("MORVID passes") << m << QStringList{"0, 88.000, WFM, 100", "1, 108.000, NFM, 12.5"}
                                       << int(acPassed) << -1;
        QTest::addRow("-11: 136 MHz on 8.33 kHz")
            << z << QStringList{"0, 118.000, AM, 25, N", "1, 136.000, AM, 8.33, N"} << int(acNotDivisible) << 1;
        QTest::addRow("-2: numbered 0, 1, 3") << z
                                              << QStringList{"0, 118.000, AM, 25, N", "1, 136.000, AM, 25, N",
                                                             "3, 140.000, AM, 25, N"}
                                              << int(acOrder) << 2;
        QTest::addRow("-4: below the smallest step")
            << z << QStringList{"0, 0.100025, AM, 0.025, N"} << int(acStep) << 0;
        QTest::addRow("-5: FM alone") << z << QStringList{"0, 145.5, FM, 12.5, N"} << int(acMode) << 0;
        QTest::addRow("-5: USB on the MORVID") << m << QStringList{"0, 14.5, USB, 5"} << int(acMode) << 0;
        QTest::addRow("-1: above 127") << z << QStringList{"200, 145.5, NFM, 12.5, N"} << int(acNumber) << 0;
        QTest::addRow("-3: above the range") << m << QStringList{"0, 1400, NFM, 12.5"} << int(acFrequency) << 0;
        QTest::addRow("-3: no comma after") << z << QStringList{"0, 145.5"} << int(acFrequency) << 0;
        QTest::addRow("-10: descending")
            << z << QStringList{"0, 145.5, NFM, 12.5, N", "1, 140, NFM, 12.5, N"} << int(acFrequencyOrder) << 1;
        QTest::addRow("equal frequency passes")
            << z << QStringList{"0, 145.5, NFM, 12.5, N", "1, 145.5, AM, 12.5, N"} << int(acPassed) << -1;
        QTest::addRow("-12: not on the previous grid")
            << z << QStringList{"0, 145.000, NFM, 25, N", "1, 145.010, NFM, 5, N"} << int(acNotDivisiblePrevious) << 1;
        QTest::addRow("-13: no half step") << z << QStringList{"0, 145.5, NFM, 12.5, maybe"} << int(acHalfStep) << 0;
        QTest::addRow("2.3 kHz is 2300 Hz") << z << QStringList{"0, 2.3, AM, 2.3, N"} << int(acPassed) << -1;
        // One rule for "empty" with the encoder: a short line with data is checked.
        QTest::addRow("short filled line is checked") << z << QStringList{"0,1,AM,5,N"} << int(acPassed) << -1;
        QTest::addRow("short line without a step") << z << QStringList{"0, 1, AM"} << int(acMode) << 0;
        // Entries are addressed by position: an empty line's number must be it too.
        QTest::addRow("3, at position 1") << z << QStringList{"0, 145.5, NFM, 12.5, N", "3, "} << int(acOrder) << 1;
        QTest::addRow("filled after an empty line")
            << z << QStringList{"0, ", "0, 145.5, NFM, 12.5, N"} << int(acOrder) << 1;
        QTest::addRow("numbered on after an empty line")
            << z << QStringList{"0, ", "1, 145.5, NFM, 12.5, N"} << int(acOrder) << 1;
        QTest::addRow("step not in 10 Hz units") << z << QStringList{"0, 145.530, NFM, 0.055, N"} << int(acStep) << 0;
        QTest::addRow("blank line") << z << QStringList{"0, 145.5, NFM, 12.5, N", ""} << int(acPassed) << -1;
        QTest::addRow("words") << z << QStringList{"hello"} << int(acNumber) << 0;
    }
    void check_findsTheFirstBrokenRule()
    {
        QFETCH(int, model);
        QFETCH(QStringList, lines);
        QFETCH(int, code);
        QFETCH(int, position);
        const ReceiverModel mo = ReceiverModel(model);
        const DocumentLines store = storeOf(lines);
        const AutoCheckResult got = CheckAutoLines(store, LineCount(dkAuto, mo), FormatFor(mo));
        QCOMPARE(got.code, code);
        QCOMPARE(got.position, position);
    }

    void check_messages_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("message");
        // The codes are written as numbers and not as enumerators, so a change to the enumerators'
        // values without the matching change to the messages shows up in this table.
        QTest::addRow("-1") << -1 << QByteArray("Invalid channel number in line 2");
        QTest::addRow("-2") << -2 << QByteArray("Channel number not in ascending order at line 2");
        QTest::addRow("-3") << -3 << QByteArray("Invalid frequency in line 2");
        QTest::addRow("-4") << -4 << QByteArray("Invalid step size in line 2");
        QTest::addRow("-5") << -5 << QByteArray("Invalid mode type in line 2");
        QTest::addRow("-10") << -10 << QByteArray("Frequency not in ascending order in line 2");
        QTest::addRow("-11") << -11 << QByteArray("Frequency not divisible by step in line 2");
        QTest::addRow("-12") << -12 << QByteArray("Frequency not divisible by previous step in line 2");
        QTest::addRow("-13") << -13 << QByteArray("Invalid half step value in line 2");
    }
    void check_messages()
    {
        QFETCH(int, code);
        QFETCH(QByteArray, message);
        // The second argument goes into the text as it is; no 1 is added to it.
        QCOMPARE(b(AutoCheckMessage(code, 2)), message);
    }

    void decode_readsEightEntriesWithinTheReply_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("k");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QStringList>("lines");  // "-" keeps the line; "3, " an entry empty in the receiver
        const int z = rmZELKAN, m = rmMORVID;
        std::string zelkan = dumpLine(0x7800, "01455000000012500001FFFFFFFFFFFF")
                           + dumpLine(0x7810, "12400000000025000022FFFFFFFFFFFF")
                           + dumpLine(0x7820, "04460062500006250001FFFFFFFFFFFF");
        for (int j = 3; j < 8; ++j)
            zelkan += dumpLine(0x7800 + 16 * j, emptyEntry);
        zelkan.pop_back();  // ReadReply keeps the last line's CR, not its LF
        QTest::addRow("ZELKAN") << z << 0 << b(zelkan)
                                << QStringList{"0, 145.500, NFM, 12.5, N", "1, 1240.000, AM, 25, Y",
                                               "2, 446.00625, NFM, 6.25, N", "3, ", "4, ", "5, ", "6, ", "7, "};
        std::string morvid = dumpLine(0x1930, "01455000001250010000000000000000")
                           + dumpLine(0x1940, "00880000010000000000000000000000");
        QTest::addRow("MORVID, 100 kHz") << m << 3 << b(morvid)
                                         << QStringList{"3, 145.500, NFM, 12.5", "4, 88.000, WFM, 100", "-", "-", "-",
                                                        "-", "-", "-"};
        // Cut in the middle of the third line: the rest keeps its content.
        const std::string cut = zelkan.substr(0, dumpLine(0, emptyEntry).size() * 2 + 20);
        QTest::addRow("cut short") << z << 0 << b(cut)
                                   << QStringList{"0, 145.500, NFM, 12.5, N", "1, 1240.000, AM, 25, Y", "-", "-", "-",
                                                  "-", "-", "-"};
        QTest::addRow("another block's lines") << z << 8 << b(zelkan) << QStringList{"-", "-", "-", "-", "-", "-", "-", "-"};
        QTest::addRow("nothing") << z << 0 << QByteArray() << QStringList{"-", "-", "-", "-", "-", "-", "-", "-"};
        QTest::addRow("one short line") << z << 0 << QByteArray("7800 01 45\r") << QStringList{"-", "-", "-", "-", "-", "-", "-", "-"};
    }
    void decode_readsEightEntriesWithinTheReply()
    {
        QFETCH(int, model);
        QFETCH(int, k);
        QFETCH(QByteArray, reply);
        QFETCH(QStringList, lines);
        // An exact-size copy, so that a read past the end shows under ASan.
        const std::unique_ptr<char[]> exact(new char[std::size_t(reply.size()) + 1]);
        std::memcpy(exact.get(), reply.constData(), std::size_t(reply.size()));
        const auto got = DecodeAutoDump(std::string_view(exact.get(), std::size_t(reply.size())), k, ReceiverModel(model));
        QCOMPARE(got.size(), std::size_t(8));
        QStringList texts;
        for (const auto &line : got)
            texts << (line ? QString::fromStdString(*line) : QStringLiteral("-"));
        QCOMPARE(texts, lines);
    }

    // Reading entries and writing them back must not change the receiver. The second entry has a
    // step of 6.25 kHz and the half step set, the parts most easily lost on the way through the
    // text form.
    void decodedLines_encodeBackToTheSameBytes()
    {
        const std::string reply = dumpLine(0x7800, "01455000000012500001FFFFFFFFFFFF")
                                + dumpLine(0x7810, "04460062500006250021FFFFFFFFFFFF");
        // The reply holds two of the eight entries, and those are the only two places that may be
        // dereferenced below.
        const auto lines = DecodeAutoDump(reply, 0, rmZELKAN);
        QCOMPARE(b(EncodeAutoLine(*lines[0], 0, FormatFor(rmZELKAN), 128).command),
                 QByteArray("MM780F01455000000012500001FFFFFFFFFFFF"));
        QCOMPARE(b(EncodeAutoLine(*lines[1], 1, FormatFor(rmZELKAN), 128).command),
                 QByteArray("MM781F04460062500006250021FFFFFFFFFFFF"));
    }

    void dumpCommand_addressesEightEntries()
    {
        QCOMPARE(b(AutoDumpCommand(rmZELKAN, 0)), QByteArray("DM7800"));
        // 7800 plus 16 times 120 is 7F80 in hex, the last block of eight in a table of 128
        // entries. For the MORVID the last block starts at 104, giving 1F80.
        QCOMPARE(b(AutoDumpCommand(rmZELKAN, 120)), QByteArray("DM7F80"));
        QCOMPARE(b(AutoDumpCommand(rmMORVID, 104)), QByteArray("DM1F80"));
    }

    void view_fileLongerThanTheKindIsCutWithAMessage_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("lineLength");
        QTest::addColumn<bool>("cut");
        // 128 lines is the exact limit for the ZELKAN and must load without a message; the next
        // row goes one over it.
        QTest::addRow("as many lines as it holds") << 128 << 10 << false;
        QTest::addRow("one line more") << 129 << 10 << true;
        QTest::addRow("a million lines") << 1000000 << 10 << true;
        // Few lines but very long ones: the number of lines is fine and no message is due, while
        // the length of each stored line still has to be limited.
        QTest::addRow("three lines of a megabyte") << 3 << 1024 * 1024 << false;
    }

    void view_fileLongerThanTheKindIsCutWithAMessage()
    {
        QFETCH(int, lines);
        QFETCH(int, lineLength);
        QFETCH(bool, cut);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("long.aut"));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            const QByteArray line = QByteArray("0, 145.500") + QByteArray(lineLength - 10, '0') + '\n';
            QByteArray block;
            for (int i = 0; i < 1000 && i < lines; ++i)
                block += line;
            for (int written = 0; written < lines; written += 1000)
                file.write(written + 1000 <= lines ? block : line.repeated(lines - written));
        }
        Receiver rx;
        setUp(rx, "ZELKAN");
        WindowBoxRecorder boxes;
        TAutoView view(rx);
        QVERIFY(view.create(path, nullptr));
        QCOMPARE(view.lines().count(), std::min(lines, 128));
        for (int i = 0; i < view.lines().count(); ++i)
            QVERIFY(view.lines().text(i).size() <= 99);
        if (cut) {
            QCOMPARE(boxes.texts(), std::vector<std::string>{"The file " + path.toStdString()
                                                              + " holds more lines than this document can: only the first 128 were read."});
            QCOMPARE(boxes.boxes()[0].icon, ui::iconExclamation);
        } else {
            QCOMPARE(boxes.texts(), std::vector<std::string>{});
        }
    }

    void view_everyEditMakesTheDataUnchecked()
    {
        Receiver rx;
        setUp(rx, "ZELKAN");
        WindowBoxRecorder boxes;
        TAutoView view(rx);
        QVERIFY(view.create(QString(), nullptr));
        CommandTable &t = view.commandTable();
        QCOMPARE(view.lines().count(), 128);
        QCOMPARE(view.lines().text(127), std::string("127, "));
        QVERIFY(t.enabled(ids::cmd::Check) && t.enabled(ids::cmd::Renumber));
        QVERIFY(t.handles(ids::cmd::Clear) && !t.enabled(ids::cmd::Clear));
        QVERIFY(t.handles(ids::cmd::SendChangesToRx) && t.enabled(ids::cmd::SendChangesToRx));

        view.lines().setText(0, "0, 145.500, NFM, 12.5, N");
        QVERIFY(t.execute(ids::cmd::Check));
        QCOMPARE(boxes.texts(), std::vector<std::string>{"No errors found in auto mode data"});
        QVERIFY(!t.enabled(ids::cmd::Check) && !t.enabled(ids::cmd::Renumber));

        // Paste, Delete and Add each make Check and Renumber available again.
        // Checked first, so that the edit alone makes it unchecked.
        const auto uncheckedAfter = [&](const std::function<void()> &edit) -> bool {
            if (t.enabled(ids::cmd::Check) && !t.execute(ids::cmd::Check))
                return false;
            if (t.enabled(ids::cmd::Check))
                return false;
            edit();
            return t.enabled(ids::cmd::Check) && t.enabled(ids::cmd::Renumber);
        };
        QVERIFY(uncheckedAfter([&] {
            view.lines().clearSelection();
            view.lines().select(5);
            QGuiApplication::clipboard()->setText(QStringLiteral("5, \r\n"));
            QVERIFY(t.execute(ids::cmd::Paste));
        }));
        QVERIFY(t.execute(ids::cmd::Renumber));
        QVERIFY(uncheckedAfter([&] {
            view.lines().clearSelection();
            view.lines().select(3);
            QVERIFY(t.execute(ids::cmd::Delete));
        }));
        QVERIFY(t.execute(ids::cmd::Renumber));
        QString title;
        QVERIFY(uncheckedAfter([&] {
            ModalDriver driver([&title](QDialog &d) {
                auto *input = qobject_cast<TInputDialog *>(&d);
                if (!input)
                    return int(ui::idCancel);
                title = d.windowTitle();
                ui::FindControl<QLineEdit>(&d, ids::ctl::input::Edit)->setText(QStringLiteral("1, 146, NFM, 12.5, N"));
                input->accept();
                return int(ui::idOk);
            });
            view.lines().clearSelection();
            view.lines().select(0);
            QVERIFY(t.execute(ids::cmd::AddItem));
            // After the focus line, and selected.
            QCOMPARE(view.lines().text(1), std::string("1, 146, NFM, 12.5, N"));
            QCOMPARE(view.lines().selected(), std::vector<int>{1});
        }));
        QCOMPARE(title, QStringLiteral("Modify/Add Item"));
    }

    void send_uncheckedDataAsksAndAbortsWithoutSending_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("texts");
        const QString question = QStringLiteral("Data is not checked.\n Do you want to check it before sending?");
        QTest::addRow("Cancel") << int(ui::idCancel) << QStringList{question, QStringLiteral("Aborted!")};
        QTest::addRow("No") << int(ui::idNo) << QStringList{question, QStringLiteral("Aborted!")};
        QTest::addRow("Yes, the check fails")
            << int(ui::idYes)
            << QStringList{question, QStringLiteral("Channel number not in ascending order at line 1"),
                           QStringLiteral("Aborted!")};
    }
    void send_uncheckedDataAsksAndAbortsWithoutSending()
    {
        QFETCH(int, answer);
        QFETCH(QStringList, texts);
        Receiver rx;
        setUp(rx, "ZELKAN");
        DocumentLines lines = storeOf({QStringLiteral("0, 145.5, NFM, 12.5, N"), QStringLiteral("7, ")});
        ViewState state(dkAuto, rmZELKAN);
        state.NotChecked = 1;
        WindowBoxRecorder boxes;
        boxes.answer(answer);
        QVERIFY(!AutoSend(lines, state, rx, &boxes, nullptr));
        QStringList got;
        for (const std::string &text : boxes.texts())
            got << QString::fromStdString(text);
        QCOMPARE(got, texts);
        QVERIFY(!rx.LinkBusy());
        QCOMPARE(state.NotChecked, int16_t(1));
    }
};

// Creates the application object before any slot runs; the views, the dialog and the clipboard
// depend on it.
QTEST_MAIN(TestAuto)
#include "tst_auto.moc"
