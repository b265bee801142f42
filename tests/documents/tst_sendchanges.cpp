// Send Changes to RX without a receiver: which writes and bank clears take the receiver
// from what it holds to what a whole Send of the document would leave, what the
// progress window says about them, and what the store of known content keeps.
#include "autoline.h"
#include "documentlines.h"
#include "memorychannel.h"
#include "receiver.h"
#include "receivercontent.h"
#include "passline.h"
#include "searchbank.h"
#include "sendchanges.h"
#include "verifiedwrite.h"

#include <QTest>

namespace {

const LineFormat zelkan = FormatFor(rmZELKAN);
const LineFormat morvid = FormatFor(rmMORVID);

// Lines of a full document, empty but for the given file lines ("MXA05 RF...").
std::vector<std::string> memory(const LineFormat &format, const QStringList &fileLines)
{
    std::vector<std::string> lines;
    const int count = LineCount(dkMemory, format.model);
    for (int p = 0; p < count; ++p)
        lines.push_back(EmptyLine(dkMemory, format.model, p));
    for (const QString &file : fileLines) {
        const std::string text = file.toStdString();
        const int p = ChannelPosition(format.model, text.substr(2, 3));
        lines[std::size_t(p)] = ChannelLineFromFile(text, format);
    }
    return lines;
}

DocumentLines storeOf(const std::vector<std::string> &lines)
{
    DocumentLines store;
    for (const std::string &line : lines)
        store.append(line);
    return store;
}

// "A05" for a write, "clear c" for a bank clear.
QStringList stepsOf(const MemoryChangePlan &plan, const LineFormat &format)
{
    QStringList out;
    for (const ChangeStep &s : plan.steps)
        out << (s.isClear() ? QStringLiteral("clear ") + QChar::fromLatin1(BankChar(format.model, s.bank))
                            : QString::fromStdString(ChannelId(format.model, s.position)));
    return out;
}

const QString a05 = QStringLiteral("MXA05 RF0145500000 ST01250 MD1 AT0 TMBBC");
const QString a05moved = QStringLiteral("MXA05 RF0145512500 ST01250 MD1 AT0 TMBBC");
const QString b12 = QStringLiteral("MXb12 RF0433100000 ST00250 MD2 AT1 TMPMR");
const QString c03 = QStringLiteral("MXc03 RF0118700000 ST00833 MD2 AT0 TMTOWER");
const QString c07 = QStringLiteral("MXc07 RF0121500000 ST00833 MD2 AT0 TMGUARD");
const QString c20 = QStringLiteral("MXc20 RF0124000000 ST00833 MD2 AT0 TMAPP");

// A ZELKAN table of 128 entries, empty but for the given lines ("3, 144.000, NFM, 12.5, N"),
// as the modify commands a Send would write.
std::vector<std::string> autoCommands(const QStringList &filled)
{
    std::vector<std::string> lines;
    for (int p = 0; p < 128; ++p)
        lines.push_back(EmptyLine(dkAuto, rmZELKAN, p));
    for (const QString &line : filled)
        lines[std::size_t(line.section(QLatin1Char(','), 0, 0).toInt())] = line.toStdString();
    std::vector<std::string> out;
    for (int p = 0; p < 128; ++p)
        out.push_back(EncodeAutoLine(lines[std::size_t(p)], p, zelkan, 128).command);
    return out;
}

const QStringList autoTable{"0, 88.000, WFM, 100, N", "1, 108.000, AM, 25, N", "2, 137.000, NFM, 12.5, N",
                            "3, 144.000, NFM, 12.5, N"};

} // namespace

class TestSendChanges : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void plan_writesOnlyWhatDiffers_data()
    {
        QTest::addColumn<QStringList>("held");
        QTest::addColumn<QStringList>("document");
        QTest::addColumn<QStringList>("steps");
        QTest::addRow("the same") << QStringList{a05, c07} << QStringList{a05, c07} << QStringList{};
        QTest::addRow("an edit") << QStringList{a05, c07} << QStringList{a05moved, c07} << QStringList{"A05"};
        QTest::addRow("an addition") << QStringList{a05} << QStringList{a05, b12} << QStringList{"b12"};
        QTest::addRow("an emptied channel clears its bank, the others are written again")
            << QStringList{a05, c03, c07, c20} << QStringList{a05, c03, c20} << QStringList{"clear c", "c03", "c20"};
        QTest::addRow("the bank's last channel emptied") << QStringList{a05, c07} << QStringList{a05}
                                                         << QStringList{"clear c"};
        QTest::addRow("bank by bank, in order")
            << QStringList{a05, c03, c07} << QStringList{a05moved, b12, c03} << QStringList{"A05", "b12", "clear c", "c03"};
        QTest::addRow("an empty receiver") << QStringList{} << QStringList{a05, b12} << QStringList{"A05", "b12"};
    }
    void plan_writesOnlyWhatDiffers()
    {
        QFETCH(QStringList, held);
        QFETCH(QStringList, document);
        QFETCH(QStringList, steps);
        const DocumentLines doc = storeOf(memory(zelkan, document));
        const MemoryChangePlan plan = PlanMemoryChanges(doc, 1000, memory(zelkan, held), zelkan);
        QCOMPARE(stepsOf(plan, zelkan), steps);
        // The target is the document: a second plan from it sends nothing.
        QVERIFY(PlanMemoryChanges(doc, 1000, plan.target, zelkan).nothingToSend());
    }

    void plan_followsWhatAWholeSendLeaves()
    {
        // A line added above A05 without Renumber: both carry A05, the later one wins,
        // as it would when a Send writes them in order. A bare identifier (after Clear)
        // is an empty channel; a foreign identifier is no channel and is not sent.
        std::vector<std::string> lines = memory(zelkan, {a05});
        lines.insert(lines.begin() + 3, ChannelLineFromFile(a05moved.toStdString(), zelkan));
        lines.pop_back();
        lines[7] = "A07";
        lines[8] = "Z08 145.500000 12.50 NFM       ";
        const DocumentLines doc = storeOf(lines);
        const MemoryChangePlan plan = PlanMemoryChanges(doc, 1000, memory(zelkan, {a05moved}), zelkan);
        QCOMPARE(stepsOf(plan, zelkan), QStringList{"A05"});
        QCOMPARE(plan.steps.front().line, 6);  // the old A05, one line lower now
        QCOMPARE(plan.foreignLines, 1);
    }

    void plan_morvidBanksAreDigits()
    {
        const QString m305 = QStringLiteral("MX305 RF0145500000 ST01250 MD1 AT0");
        const QString m306 = QStringLiteral("MX306 RF0145525000 ST01250 MD1 AT0");
        const DocumentLines doc = storeOf(memory(morvid, {m306}));
        const MemoryChangePlan plan = PlanMemoryChanges(doc, 500, memory(morvid, {m305, m306}), morvid);
        QCOMPARE(stepsOf(plan, morvid), (QStringList{"clear 3", "306"}));
        QCOMPARE(ChangeSummary(plan, morvid), std::string("bank 3 cleared; 1 channel in bank 3"));
    }

    void summary_saysWhatIsWritten_data()
    {
        QTest::addColumn<QStringList>("held");
        QTest::addColumn<QStringList>("document");
        QTest::addColumn<QString>("summary");
        QTest::addRow("nothing") << QStringList{a05} << QStringList{a05} << "nothing";
        QTest::addRow("one") << QStringList{} << QStringList{a05} << "1 channel in bank A";
        QTest::addRow("two banks") << QStringList{} << QStringList{a05, b12, c03} << "3 channels in banks A, b and c";
        QTest::addRow("a clear") << QStringList{a05, c03, c07} << QStringList{a05moved, c03}
                                 << "bank c cleared; 2 channels in banks A and c";
    }
    void summary_saysWhatIsWritten()
    {
        QFETCH(QStringList, held);
        QFETCH(QStringList, document);
        QFETCH(QString, summary);
        const DocumentLines doc = storeOf(memory(zelkan, document));
        const MemoryChangePlan plan = PlanMemoryChanges(doc, 1000, memory(zelkan, held), zelkan);
        QCOMPARE(QString::fromStdString(ChangeSummary(plan, zelkan)), summary);
    }

    void readBack_holdsOnlyWhatWasWritten_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("holds");
        QTest::addRow("the same channel") << "MXA05 PS0 RF0145500000 ST012500  MD1 AT0 TMBBC" << true;
        QTest::addRow("another frequency") << "MXA05 PS0 RF0145512500 ST012500  MD1 AT0 TMBBC" << false;
        QTest::addRow("another comment") << "MXA05 PS0 RF0145500000 ST012500  MD1 AT0 TMBBD" << false;
        QTest::addRow("attenuator on") << "MXA05 PS0 RF0145500000 ST012500  MD1 AT1 TMBBC" << false;
        QTest::addRow("empty") << "MXA05" << false;
    }
    void readBack_holdsOnlyWhatWasWritten()
    {
        QFETCH(QString, reply);
        QFETCH(bool, holds);
        const std::string command = WriteCommandOf(ChannelLineFromFile(a05.toStdString(), zelkan), zelkan);
        const ReadBack back = MemoryReadBack("A05", command, zelkan);
        QVERIFY(back.names(reply.toStdString()));
        QCOMPARE(back.holds(reply.toStdString()), holds);
    }

    void searchPlan_writesFilledBanksThatDiffer_data()
    {
        QTest::addColumn<QStringList>("held");      // banks programmed in the receiver
        QTest::addColumn<QStringList>("document");  // banks filled in the document
        QTest::addColumn<QStringList>("written");
        QTest::addRow("the same") << QStringList{"A", "c"} << QStringList{"A", "c"} << QStringList{};
        QTest::addRow("a new bank") << QStringList{"A"} << QStringList{"A", "c"} << QStringList{"c"};
        QTest::addRow("a changed bank") << QStringList{"A", "c*"} << QStringList{"A", "c"} << QStringList{"c"};
        // A whole Send does not touch a bank whose line is empty: the receiver keeps it.
        QTest::addRow("an emptied bank") << QStringList{"A", "c"} << QStringList{"A"} << QStringList{};
    }
    void searchPlan_writesFilledBanksThatDiffer()
    {
        QFETCH(QStringList, held);
        QFETCH(QStringList, document);
        QFETCH(QStringList, written);
        // Bank X: 144-146 MHz in 12.5 kHz steps; "X*" the same up to 148 MHz.
        const auto banks = [](const QStringList &filled) {
            std::vector<std::string> lines;
            for (int b = 0; b < 20; ++b)
                lines.push_back(EmptyLine(dkSearch, rmZELKAN, b));
            for (const QString &name : filled) {
                SearchBankInfo info;
                info.bank = name.left(1).toStdString();
                info.lowerHz = 144000000;
                info.upperHz = name.endsWith(QLatin1Char('*')) ? 148000000 : 146000000;
                info.stepHz = 12500;
                info.mode = mdNFM;
                info.comment = "2M";
                lines[std::size_t(BankPosition(rmZELKAN, info.bank[0]))] = BankLine(info, zelkan);
            }
            return lines;
        };
        const DocumentLines doc = storeOf(banks(document));
        QStringList out;
        for (const BankWrite &w : PlanSearchChanges(doc, 20, banks(held), zelkan))
            out << QChar::fromLatin1(BankChar(rmZELKAN, w.position));
        QCOMPARE(out, written);
    }

    void passPlan_rewritesBanksWhoseListDiffers_data()
    {
        QTest::addColumn<QStringList>("held");      // "A00 145.5" ...
        QTest::addColumn<QStringList>("document");
        QTest::addColumn<QStringList>("banks");
        const QStringList two{"A00 145.5", "A01 145.6"};
        QTest::addRow("the same") << two << two << QStringList{};
        QTest::addRow("a change") << two << QStringList{"A00 145.5", "A01 145.7"} << QStringList{"A"};
        QTest::addRow("a gap is no change: the list closes up")
            << two << QStringList{"A00 145.5", "A03 145.6"} << QStringList{};
        QTest::addRow("emptied") << two << QStringList{} << QStringList{"A"};
        QTest::addRow("another bank") << two << (two + QStringList{"c10 433.1"}) << QStringList{"c"};
    }
    void passPlan_rewritesBanksWhoseListDiffers()
    {
        QFETCH(QStringList, held);
        QFETCH(QStringList, document);
        QFETCH(QStringList, banks);
        const auto lines = [](const QStringList &filled) {
            std::vector<std::string> out;
            for (int p = 0; p < 1000; ++p)
                out.push_back(EmptyLine(dkPass, rmZELKAN, p));
            for (const QString &entry : filled) {
                const std::string id = entry.left(3).toStdString();
                const int p = ChannelPosition(rmZELKAN, id);
                out[std::size_t(p)] = PassLine(PassRecord{id, entry.mid(4).toStdString()}, zelkan);
            }
            return out;
        };
        const DocumentLines doc = storeOf(lines(document));
        QStringList out;
        for (const PassBankStep &step : PlanPassChanges(doc, 1000, lines(held), zelkan))
            out << QChar::fromLatin1(BankChar(rmZELKAN, step.bank));
        QCOMPARE(out, banks);
    }

    void autoPlan_writesEachEntryThatDiffers_data()
    {
        QTest::addColumn<QStringList>("document");
        QTest::addColumn<QList<int>>("written");
        QStringList edited = autoTable;
        edited[2] = QStringLiteral("2, 137.000, NFM, 6.25, N");
        QStringList halfStep = autoTable;
        halfStep[3] = QStringLiteral("3, 144.000, NFM, 12.5, Y");
        QStringList retyped = autoTable;
        retyped[1] = QStringLiteral("1,108,AM,25.000,N");
        QTest::addRow("the same") << autoTable << QList<int>{};
        QTest::addRow("the same, typed otherwise") << retyped << QList<int>{};
        QTest::addRow("an edit") << edited << QList<int>{2};
        QTest::addRow("the half-step flag alone") << halfStep << QList<int>{3};
        QTest::addRow("an addition") << (autoTable + QStringList{"4, 430.000, NFM, 12.5, N"}) << QList<int>{4};
        QTest::addRow("the last emptied: written alone") << autoTable.mid(0, 3) << QList<int>{3};
        QTest::addRow("all emptied") << QStringList{} << QList<int>{0, 1, 2, 3};
    }
    void autoPlan_writesEachEntryThatDiffers()
    {
        QFETCH(QStringList, document);
        QFETCH(QList<int>, written);
        const std::vector<std::string> commands = autoCommands(document);
        QList<int> out;
        for (const AutoEntryWrite &w : PlanAutoChanges(commands, autoCommands(autoTable))) {
            out << w.position;
            QCOMPARE(w.command, commands[std::size_t(w.position)]);
        }
        QCOMPARE(out, written);
    }

    void autoPlan_comparesTheBytesTheReceiverHolds_data()
    {
        QTest::addColumn<QString>("dumpLine");  // entry 0 as the receiver holds it
        QTest::addColumn<bool>("written");
        QTest::addRow("as the document") << "7800 00 88 00 00 00 01 00 00 00 00 FF FF FF FF FF FF " << false;
        QTest::addRow("lower-case digits, no last blank")
            << "7800 00 88 00 00 00 01 00 00 00 00 ff ff ff ff ff ff" << false;
        // The dump's line form has 1 kHz at most: 88.000001 MHz reads back as 88.000.
        QTest::addRow("a digit the line drops") << "7800 00 88 00 00 01 01 00 00 00 00 FF FF FF FF FF FF " << true;
        QTest::addRow("a byte no reader looks at") << "7800 00 88 00 00 00 01 00 00 00 00 FF FF FF FF FF 00 " << true;
        QTest::addRow("cut short: unknown") << "7800 00 88 00 00 00 01 00 00 00 00 FF FF FF" << true;
    }
    void autoPlan_comparesTheBytesTheReceiverHolds()
    {
        QFETCH(QString, dumpLine);
        QFETCH(bool, written);
        std::vector<std::string> held = autoCommands(autoTable);
        const auto entry = AutoHeldCommand(dumpLine.toStdString(), 0, rmZELKAN);
        held[0] = entry ? *entry : std::string();
        const auto writes = PlanAutoChanges(autoCommands(autoTable), held);
        QCOMPARE(writes.size(), std::size_t(written ? 1 : 0));
        // The read-back takes the same line for entry 0 only, and holds what was written only.
        const ReadBack back = AutoReadBack(0, autoCommands(autoTable)[0], rmZELKAN);
        QCOMPARE(back.command, std::string("DM7800"));
        QVERIFY(back.names(dumpLine.toStdString()));
        QVERIFY(!back.names("7810 00 88 00 00 00 01 00 00 00 00 FF FF FF FF FF FF "));
        QCOMPARE(back.holds(dumpLine.toStdString()), !written);
    }

    void autoSummary_namesTheEntries_data()
    {
        QTest::addColumn<QList<int>>("positions");
        QTest::addColumn<QString>("summary");
        QTest::addRow("one") << QList<int>{12} << "Entry 12";
        QTest::addRow("three") << QList<int>{3, 12, 40} << "Entries 3, 12 and 40";
        QTest::addRow("many") << QList<int>{0, 1, 2, 3, 4, 5, 6, 7} << "Entries 0, 1, 2, 3, 4, 5 and 2 more";
    }
    void autoSummary_namesTheEntries()
    {
        QFETCH(QList<int>, positions);
        QFETCH(QString, summary);
        std::vector<AutoEntryWrite> writes;
        for (int p : positions)
            writes.push_back(AutoEntryWrite{p, {}});
        QCOMPARE(QString::fromStdString(AutoChangeSummary(writes)), summary);
    }

    void content_aWriteOfTheKindForgetsIt_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("forgotten");
        QTest::addRow("a channel write") << "MXA05 RF0145500000" << true;
        QTest::addRow("a bank erase") << "MQ%%" << true;
        QTest::addRow("a channel read") << "MRA05" << false;
        QTest::addRow("a bank select") << "BNA" << false;
        QTest::addRow("a search bank write") << "SEA SL0118000000" << false;
        QTest::addRow("tuning") << "RF0145500000 ST12500 MD1 AT0" << false;
        QTest::addRow("an auto-mode entry write") << "MM780F01455000000012500001FFFFFFFFFFFF" << false;
    }
    void content_aWriteOfTheKindForgetsIt()
    {
        QFETCH(QString, command);
        QFETCH(bool, forgotten);
        Receiver rx;
        ReceiverContent &content = ReceiverContent::of(rx);
        QCOMPARE(&ReceiverContent::of(rx), &content);
        content.record(dkMemory, memory(zelkan, {a05}), "read by the Get");
        Q_EMIT rx.channel.commandSent(command.toStdString());
        QCOMPARE(content.known(dkMemory) == nullptr, forgotten);
        // A line that went away may come back to another receiver, or one switched off.
        content.record(dkMemory, memory(zelkan, {a05}), "read by the Get");
        Q_EMIT rx.channel.linkLost(QStringLiteral("gone"));
        QVERIFY(!content.known(dkMemory));
    }

    void content_onlyAWholeReadIsKept()
    {
        Receiver rx;
        ReceiverContent &content = ReceiverContent::of(rx);
        content.record(dkMemory, memory(zelkan, {a05}), "read by the Get");
        content.beginRead(dkMemory, 3);
        content.heard(0, "A00 ");
        content.heard(2, "A02 ");
        content.endRead();
        QCOMPARE(content.known(dkMemory)->lines.size(), std::size_t(1000));  // the read missed A01
        {
            ReceiverContent::ReadName name(rx, "read by the Compare");
            content.beginRead(dkMemory, 2);
            content.heard(0, "A00 ");
            content.heard(1, "A01 ");
            content.endRead();
        }
        QCOMPARE(content.known(dkMemory)->lines, (std::vector<std::string>{"A00 ", "A01 "}));
        QCOMPARE(content.known(dkMemory)->source, std::string("read by the Compare"));
        // A write in the middle of a read makes what it heard before stale.
        content.beginRead(dkMemory, 1);
        Q_EMIT rx.channel.commandSent("MXA00 RF0145500000");
        content.heard(0, "A00 ");
        content.endRead();
        QVERIFY(!content.known(dkMemory));
    }
};

QTEST_GUILESS_MAIN(TestSendChanges)
#include "tst_sendchanges.moc"
