// Send Changes to RX against the simulator: the receiver ends up holding the document,
// with only what differed written, whether its content was known from a Get or read
// afresh; and Verify as it goes with a receiver that is busy after each write confirms
// only what the receiver stored.
#include "autoline.h"
#include "autotransfer.h"
#include "documentlines.h"
#include "getall.h"
#include "memorychannel.h"
#include "memorytransfer.h"
#include "progresslog.h"
#include "receivercompare.h"
#include "receivercontent.h"
#include "passline.h"
#include "passtransfer.h"
#include "searchbank.h"
#include "searchtransfer.h"
#include "sendchanges.h"
#include "verifiedwrite.h"

#include <QRegularExpression>
#include <QTest>

namespace {

// MORVID: bank 0 full, bank 2 with 21 channels, the rest empty.
void fillBanks(rxsim::State &s)
{
    for (int p = 0; p < 50; ++p)
        s.channels[std::size_t(p)] = rxsim::MemoryChannel{true, 145000000 + p * 12500LL, 12500, 1, 0, {}, false};
    for (int p = 100; p <= 120; ++p)
        s.channels[std::size_t(p)] = rxsim::MemoryChannel{true, 430000000 + p * 25000LL, 25000, 2, p % 2, {}, false};
}

// Channel p of the simulator as a file line (step in 10 Hz).
std::string fileLine(const rxsim::State &s, int p)
{
    const rxsim::MemoryChannel &ch = s.channels[std::size_t(p)];
    const std::string id = rxsim::channelId(s.model, p);
    if (!ch.used)
        return "MX" + id;
    char text[64];
    std::snprintf(text, sizeof text, "MX%s RF%010lld ST%05d MD%d AT%d", id.c_str(), static_cast<long long>(ch.freqHz),
                  ch.stepHz / 10, ch.mode, ch.attenuator);
    return text;
}

// A MORVID channel's file line.
std::string channel(int p, long long hz, int step10Hz, int mode, int attenuator)
{
    char text[64];
    std::snprintf(text, sizeof text, "MX%03d RF%010lld ST%05d MD%d AT%d", p / 50 * 100 + p % 50, hz, step10Hz, mode,
                  attenuator);
    return text;
}

// The document as the receiver holds it, made without reading it.
void documentFromSimulator(DocRig &d)
{
    const rxsim::State s = d.rig.sim->state();
    const LineFormat format = FormatOf(d.rig.rx);
    d.lines.clear();
    for (int i = 0; i < d.state.LineCount; ++i)
        d.lines.append(ChannelLineFromFile(fileLine(s, i), format));
}

int countOf(const QStringList &sent, const char *prefix)
{
    return int(std::count_if(sent.begin(), sent.end(), [prefix](const QString &c) { return c.startsWith(QLatin1String(prefix)); }));
}

void edit(DocRig &d, const QString &how)
{
    const LineFormat format = FormatOf(d.rig.rx);
    if (how == QLatin1String("edit")) {
        d.lines.setText(7, ChannelLineFromFile("MX007 RF0146012500 ST01250 MD2 AT1", format));
    } else if (how == QLatin1String("addition")) {
        d.lines.setText(300, ChannelLineFromFile("MX600 RF0446006250 ST00625 MD1 AT0", format));
    } else if (how == QLatin1String("emptied")) {
        d.lines.setText(105, "205");
    } else if (how == QLatin1String("bank")) {
        for (int p = 0; p < 50; ++p)
            d.lines.setText(p, ChannelLineFromFile(channel(p, 150000000 + p * 5000LL, 500, 0, 0), format));
    }
}

// Identifiers the report names as not confirmed.
QStringList notConfirmed(const std::string &report)
{
    QStringList ids;
    const auto at = report.find("not confirmed: ");
    if (at == std::string::npos)
        return ids;
    static const QRegularExpression id(QStringLiteral("(?:^|, )([0-9A-Ja-j][0-9]{0,2}) \\("));
    auto it = id.globalMatch(QString::fromStdString(report.substr(at + 15)));
    while (it.hasNext())
        ids << it.next().captured(1);
    return ids;
}

// A ZELKAN auto-mode table of six segments, in the simulator and as document lines.
const QStringList autoLines{"0, 88.000, WFM, 100, N",  "1, 108.000, AM, 25, N",   "2, 137.000, NFM, 12.5, N",
                            "3, 144.000, NFM, 12.5, N", "4, 146.000, NFM, 25, N", "5, 430.000, NFM, 12.5, Y"};

void fillAutoTable(rxsim::State &s)
{
    const rxsim::AutoEntry entries[] = {{true, 88000000, 100000, 0, false},  {true, 108000000, 25000, 2, false},
                                        {true, 137000000, 12500, 1, false},  {true, 144000000, 12500, 1, false},
                                        {true, 146000000, 25000, 1, false},  {true, 430000000, 12500, 1, true}};
    for (int n = 0; n < 6; ++n)
        s.setAutoEntry(n, entries[n]);
}

// The first entry whose bytes in the simulator are not what the document's line writes.
QString autoDifference(const DocRig &d)
{
    const rxsim::State s = d.rig.sim->state();
    const LineFormat format = FormatOf(d.rig.rx);
    for (int n = 0; n < d.state.LineCount; ++n) {
        std::string held;
        for (int j = 0; j < 16; ++j) {
            char hex[3];
            std::snprintf(hex, sizeof hex, "%02X", s.memoryByte(s.autoBase() + 16 * n + j));
            held += hex;
        }
        const std::string want = EncodeAutoLine(d.lines.text(n), n, format, d.state.LineCount).command.substr(6);
        if (held != want)
            return QStringLiteral("entry %1: %2, the document %3").arg(n).arg(QString::fromStdString(held), QString::fromStdString(want));
    }
    return {};
}

void editAuto(DocRig &d, const QString &how)
{
    if (how == QLatin1String("edit"))
        d.lines.setText(3, "3, 144.000, NFM, 6.25, N");
    else if (how == QLatin1String("addition"))
        d.lines.setText(6, "6, 440.000, AM, 25, N");
    else if (how == QLatin1String("emptied"))
        d.lines.setText(5, "5, ");
}

// An auto-mode document on a ZELKAN holding the six segments: read by a Get, or typed.
void autoRig(DocRig &d, bool known)
{
    rxsim::State s = d.rig.sim->state();
    fillAutoTable(s);
    d.rig.sim->setState(s);
    d.rig.rx.channel.setTimeScale(0.05);
    if (known) {
        QVERIFY(AutoGet(d.lines, d.state, d.rig.rx, &d.boxes, nullptr));
        for (int n = 0; n < 6; ++n)
            QCOMPARE(QString::fromStdString(d.lines.text(n)), autoLines[n]);
    } else {
        for (int n = 0; n < 6; ++n)
            d.lines.setText(n, autoLines[n].toStdString());
    }
}

} // namespace

class TestSendChanges : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sendChanges_receiverEndsAsTheDocument_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("known");
        QTest::addColumn<int>("writes");
        QTest::addColumn<int>("clears");
        for (bool known : {true, false}) {
            const char *how = known ? "after a Get" : "with a fresh read";
            QTest::addRow("an edit, %s", how) << "edit" << known << 1 << 0;
            QTest::addRow("an addition, %s", how) << "addition" << known << 1 << 0;
            QTest::addRow("an emptied channel, %s", how) << "emptied" << known << 20 << 1;
            QTest::addRow("a changed bank, %s", how) << "bank" << known << 50 << 0;
        }
    }
    void sendChanges_receiverEndsAsTheDocument()
    {
        QFETCH(QString, change);
        QFETCH(bool, known);
        QFETCH(int, writes);
        QFETCH(int, clears);
        DocRig d(rxsim::Model::Morvid);
        QVERIFY(d.rig.started);
        rxsim::State s = d.rig.sim->state();
        fillBanks(s);
        d.rig.sim->setState(s);
        d.rig.rx.channel.setTimeScale(0.05);
        if (known)
            QVERIFY(MemoryGet(d.lines, d.state, d.rig.rx, &d.boxes, nullptr));
        else
            documentFromSimulator(d);
        edit(d, change);
        d.boxes.clear();
        d.rig.sim->clearLog();

        QVERIFY(MemorySendChanges(d.lines, d.state, d.rig.rx, &d.boxes, nullptr));

        QVERIFY2(d.firstDifference().isEmpty(), qPrintable(d.firstDifference()));
        const QStringList sent = d.rig.sent();
        QCOMPARE(countOf(sent, "MX"), writes);
        QCOMPARE(countOf(sent, "MQ"), clears);
        QCOMPARE(countOf(sent, "MR") > 400, !known);  // the fresh read
        const std::string question = d.boxes.texts().front();
        QVERIFY2(question.find(known ? "as read by the Get at " : "No read of the receiver's memory") != std::string::npos,
                 question.c_str());
        QCOMPARE(d.boxes.boxes().size(), std::size_t(1));  // nothing more to tell

        // What it wrote is known now: another Send Changes relies on it and sends nothing.
        d.boxes.clear();
        d.rig.sim->clearLog();
        QVERIFY(!MemorySendChanges(d.lines, d.state, d.rig.rx, &d.boxes, nullptr));
        QVERIFY(d.boxes.texts().at(0).find("as written by the last Send Changes at ") != std::string::npos);
        QCOMPARE(d.boxes.texts().at(1), std::string("The receiver already holds what the document holds: nothing was sent."));
        QVERIFY(d.rig.sent().isEmpty());
    }

    void sendChanges_noOffersAFreshReadAndCancelSendsNothing()
    {
        DocRig d(rxsim::Model::Morvid);
        QVERIFY(d.rig.started);
        rxsim::State s = d.rig.sim->state();
        fillBanks(s);
        d.rig.sim->setState(s);
        d.rig.rx.channel.setTimeScale(0.05);
        QVERIFY(MemoryGet(d.lines, d.state, d.rig.rx, &d.boxes, nullptr));
        // Changed on the receiver's own keys: the Get's copy does not see it, a fresh read does.
        s.channels[7].freqHz += 5000;
        d.rig.sim->setState(s);
        d.boxes.clear();
        d.boxes.answer(ui::idCancel);
        d.rig.sim->clearLog();
        QVERIFY(!MemorySendChanges(d.lines, d.state, d.rig.rx, &d.boxes, nullptr));
        QVERIFY(d.rig.sent().isEmpty());

        d.boxes.answer(ui::idNo);
        ProgressLog windows;
        windows.logProgress = true;
        QVERIFY(MemorySendChanges(d.lines, d.state, d.rig.rx, &d.boxes, &windows));
        QVERIFY2(d.firstDifference().isEmpty(), qPrintable(d.firstDifference()));
        QCOMPARE(countOf(d.rig.sent(), "MX"), 1);
        // The fresh read's window, then the one of the writes, which says what it writes.
        QCOMPARE(windows.log.back(), std::string("close cancel"));
        QCOMPARE(windows.log.at(windows.log.size() - 2), std::string("progress: 1 channel in bank 0: channel 1 of 1 (007)"));
    }

    void aWriteForgetsWhatTheReceiverHolds()
    {
        DocRig d(rxsim::Model::Morvid);
        QVERIFY(d.rig.started);
        d.rig.rx.channel.setTimeScale(0.05);
        QVERIFY(MemoryGet(d.lines, d.state, d.rig.rx, &d.boxes, nullptr));
        QVERIFY(ReceiverContent::of(d.rig.rx).known(dkMemory));
        d.rig.rx.channel.SendCommand("MX012 RF0145500000 ST12500 MD1 AT0");
        QVERIFY(!ReceiverContent::of(d.rig.rx).known(dkMemory));
    }

    void verifyAsItGoes_busyReceiverConfirmsOnlyWhatItStored_data()
    {
        QTest::addColumn<int>("busyMs");
        QTest::addColumn<bool>("late");
        QTest::addRow("busy 60 ms, ignoring") << 60 << false;
        QTest::addRow("busy 60 ms, answering late") << 60 << true;
        QTest::addRow("busy 300 ms, answering late") << 300 << true;
        QTest::addRow("busy 600 ms, ignoring") << 600 << false;
        QTest::addRow("busy 900 ms, ignoring") << 900 << false;
    }
    void verifyAsItGoes_busyReceiverConfirmsOnlyWhatItStored()
    {
        QFETCH(int, busyMs);
        QFETCH(bool, late);
        DocRig d(rxsim::Model::Morvid);
        QVERIFY(d.rig.started);
        rxsim::State s = d.rig.sim->state();
        fillBanks(s);
        d.rig.sim->setState(s);
        d.rig.rx.channel.setTimeScale(0.05);
        QVERIFY(MemoryGet(d.lines, d.state, d.rig.rx, &d.boxes, nullptr));
        // Eight edits and an emptied channel in bank 2, which is cleared and written again.
        const LineFormat format = FormatOf(d.rig.rx);
        for (int p = 10; p < 18; ++p)
            d.lines.setText(p, ChannelLineFromFile(channel(p, 147000000 + p * 100000LL, 1250, 1, 1), format));
        d.lines.setText(110, "210");
        d.rig.rx.channel.setTimeScale(1.0);
        SetVerifyAsItGoes(d.rig.rx, true);
        QVERIFY(VerifyAsItGoes(d.rig.rx));
        d.rig.sim->setBusyAfterWrite(busyMs, late ? rxsim::BusyMode::Late : rxsim::BusyMode::Ignore);
        d.boxes.clear();
        d.rig.sim->clearLog();

        QVERIFY(MemorySendChanges(d.lines, d.state, d.rig.rx, &d.boxes, nullptr));

        QCOMPARE(d.boxes.boxes().size(), std::size_t(2));
        const std::string report = d.boxes.texts().at(1);
        const QStringList reported = notConfirmed(report);
        const rxsim::State now = d.rig.sim->state();
        // 8 edits, 20 channels of bank 2 written again, the emptied one read back.
        const int items = 29;
        int confirmed = 0;
        for (int p : {10, 11, 12, 13, 14, 15, 16, 17, 110}) {
            const QString id = QString::fromStdString(ChannelId(rmMORVID, p));
            if (!reported.contains(id)) {
                ++confirmed;
                QVERIFY2(d.expected(now, p) == d.written(p), qPrintable(id + QStringLiteral(" confirmed but wrong: ") + QString::fromStdString(d.expected(now, p) + " / " + d.written(p) + "\n" + report)));
            }
        }
        for (int p = 100; p <= 120; ++p) {
            const QString id = QString::fromStdString(ChannelId(rmMORVID, p));
            if (p != 110 && !reported.contains(id)) {
                ++confirmed;
                QVERIFY2(d.expected(now, p) == d.written(p), qPrintable(id + QStringLiteral(" confirmed but wrong: ") + QString::fromStdString(d.expected(now, p) + " / " + d.written(p) + "\n" + report)));
            }
        }
        QCOMPARE(confirmed + int(reported.size()), items);
        if (reported.isEmpty())
            QCOMPARE(report, std::to_string(items) + " channels written and confirmed by reading them back.");
        else
            QVERIFY2(report.find(std::to_string(confirmed) + " of " + std::to_string(items) + " channels confirmed") !=
                         std::string::npos,
                     report.c_str());
        // Anything not confirmed leaves the receiver's content unknown.
        QCOMPARE(ReceiverContent::of(d.rig.rx).known(dkMemory) != nullptr, reported.isEmpty());
        d.rig.sim->setBusyAfterWrite(0);
    }

    void searchBanks_sendChangesWritesTheChangedBankAndConfirmsIt()
    {
        DocRig d(rxsim::Model::Zelkan, dkSearch);
        QVERIFY(d.rig.started);
        rxsim::State s = d.rig.sim->state();
        s.banks[0] = TwoMetreBank();
        s.banks[12] = TwoMetreBank();
        d.rig.sim->setState(s);
        QVERIFY(SearchGet(d.lines, d.state, d.rig.rx, &d.boxes, nullptr));
        const LineFormat format = FormatOf(d.rig.rx);
        SearchBankInfo info = ParseBankLine(d.lines.text(12));
        QCOMPARE(info.bank, std::string("c"));
        info.upperHz = 145500000;
        info.comment = "2M LOW";
        d.lines.setText(12, BankLine(info, format));
        d.lines.setText(5, BankLine([&] { SearchBankInfo n = info; n.bank = "F"; n.mode = mdAM; return n; }(), format));
        SetVerifyAsItGoes(d.rig.rx, true);
        d.rig.sim->setBusyAfterWrite(80, rxsim::BusyMode::Late);
        d.boxes.clear();
        d.rig.sim->clearLog();

        QVERIFY(SearchSendChanges(d.lines, d.state, d.rig.rx, &d.boxes, nullptr));

        QCOMPARE(countOf(d.rig.sent(), "SE"), 2);
        QVERIFY2(d.boxes.texts().at(0).find("search banks as read by the Get at ") != std::string::npos,
                 d.boxes.texts().at(0).c_str());
        QCOMPARE(d.boxes.texts().at(1), std::string("2 banks written and confirmed by reading them back."));
        d.rig.sim->setBusyAfterWrite(0);
        DocumentLines receiver;
        QVERIFY(ReadFromReceiver(receiver, d.state, d.rig.rx, &d.boxes, nullptr, SearchGetLoop, "Compare").complete);
        for (int b = 0; b < 20; ++b)
            QCOMPARE(SearchSetCommand(ParseBankLine(receiver.text(b)), format),
                     SearchSetCommand(ParseBankLine(d.lines.text(b)), format));
    }

    void passFrequencies_sendChangesRewritesOnlyTheBanksThatDiffer()
    {
        DocRig d(rxsim::Model::Zelkan, dkPass);
        QVERIFY(d.rig.started);
        rxsim::State s = d.rig.sim->state();
        s.passes[0] = {145500000, 145600000};
        s.passes[3] = {430000000};
        s.passes[5] = {118000000, 118100000, 118200000};
        d.rig.sim->setState(s);
        d.rig.rx.channel.setTimeScale(0.05);
        QVERIFY(PassGet(d.lines, d.state, d.rig.rx, &d.boxes, nullptr));
        const LineFormat format = FormatOf(d.rig.rx);
        const auto at = [&](int position, const char *mhz) {
            d.lines.setText(position, PassLine(PassRecord{Identifier(dkPass, rmZELKAN, position), mhz}, format));
        };
        at(1, "145.7");      // changed in bank A
        at(251, "");         // emptied in bank F: the rest moves up
        at(950, "446.00625"); // new in bank j
        d.rig.rx.channel.setTimeScale(1.0);
        SetVerifyAsItGoes(d.rig.rx, true);
        d.boxes.clear();
        d.rig.sim->clearLog();

        QVERIFY(PassSendChanges(d.lines, d.state, d.rig.rx, &d.boxes, nullptr));

        const QStringList sent = d.rig.sent();
        QCOMPARE(sent.filter(QRegularExpression(QStringLiteral("^BN"))), (QStringList{"BNA", "BNF", "BNj"}));
        QCOMPARE(countOf(sent, "PD"), 3);
        QCOMPARE(countOf(sent, "PS"), 5);
        const rxsim::State now = d.rig.sim->state();
        QCOMPARE(now.passes[0], (std::vector<qint64>{145500000, 145700000}));
        QCOMPARE(now.passes[3], (std::vector<qint64>{430000000}));
        QCOMPARE(now.passes[5], (std::vector<qint64>{118000000, 118200000}));
        QCOMPARE(now.passes[19], (std::vector<qint64>{446006250}));
        QCOMPARE(d.boxes.texts().back(), std::string("5 pass frequencies written and confirmed by reading them back."));
    }

    void autoMode_sendChangesWritesOnlyTheEntryThatDiffers_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("known");
        QTest::addColumn<int>("entry");
        for (bool known : {true, false}) {
            const char *how = known ? "after a Get" : "with a fresh read";
            QTest::addRow("an edit, %s", how) << "edit" << known << 3;
            QTest::addRow("an addition, %s", how) << "addition" << known << 6;
            QTest::addRow("an emptied entry, %s", how) << "emptied" << known << 5;
        }
    }
    void autoMode_sendChangesWritesOnlyTheEntryThatDiffers()
    {
        QFETCH(QString, change);
        QFETCH(bool, known);
        QFETCH(int, entry);
        DocRig d(rxsim::Model::Zelkan, dkAuto);
        QVERIFY(d.rig.started);
        autoRig(d, known);
        editAuto(d, change);
        // Send Changes, as Send, takes only checked data.
        QVERIFY(AutoCheck(d.lines, d.state, d.rig.rx, &d.boxes));
        d.boxes.clear();
        d.rig.sim->clearLog();
        ProgressLog windows;
        windows.logProgress = true;

        QVERIFY(AutoSendChanges(d.lines, d.state, d.rig.rx, &d.boxes, &windows));

        QVERIFY2(autoDifference(d).isEmpty(), qPrintable(autoDifference(d)));
        const QStringList sent = d.rig.sent();
        const std::string command = EncodeAutoLine(d.lines.text(entry), entry, FormatOf(d.rig.rx), 128).command;
        QCOMPARE(sent.filter(QRegularExpression(QStringLiteral("^MM"))), QStringList{QString::fromStdString(command)});
        QCOMPARE(countOf(sent, "DM"), known ? 0 : 16);  // the fresh read
        QVERIFY(sent.indexOf(QStringLiteral("KPV9D4"), known ? 0 : 1) < sent.indexOf(QString::fromStdString(command)));
        const std::string question = d.boxes.texts().front();
        QVERIFY2(question.find(known ? "auto-mode data as read by the Get at " : "No read of the receiver's auto-mode data")
                     != std::string::npos,
                 question.c_str());
        QCOMPARE(d.boxes.boxes().size(), std::size_t(1));
        QCOMPARE(windows.log.at(windows.log.size() - 2),
                 "progress: Entry " + std::to_string(entry) + ": entry 1 of 1 (" + std::to_string(entry) + ")");

        d.boxes.clear();
        d.rig.sim->clearLog();
        QVERIFY(!AutoSendChanges(d.lines, d.state, d.rig.rx, &d.boxes, nullptr));
        QVERIFY(d.boxes.texts().at(0).find("as written by the last Send Changes at ") != std::string::npos);
        QCOMPARE(d.boxes.texts().at(1), std::string("The receiver already holds what the document holds: nothing was sent."));
        QVERIFY(d.rig.sent().isEmpty());
    }

    void autoMode_sendChangesNeedsTheCheckAndAWholeRead()
    {
        DocRig d(rxsim::Model::Zelkan, dkAuto);
        QVERIFY(d.rig.started);
        autoRig(d, true);
        d.lines.setText(3, "3, 144.001, NFM, 12.5, N");  // not on the step's grid
        d.state.NotChecked = 1;
        d.boxes.clear();
        d.rig.sim->clearLog();
        QVERIFY(!AutoSendChanges(d.lines, d.state, d.rig.rx, &d.boxes, nullptr));
        QCOMPARE(d.boxes.texts().at(1), AutoCheckMessage(acNotDivisible, 3));
        QCOMPARE(d.boxes.texts().back(), std::string("Aborted!"));
        QVERIFY(d.rig.sent().isEmpty());

        // A read the receiver was written after is no read to rely on.
        d.lines.setText(3, "3, 144.000, NFM, 6.25, N");
        QVERIFY(AutoCheck(d.lines, d.state, d.rig.rx, &d.boxes));
        const std::string write = "MM7B0F" + std::string(32, 'F');
        d.rig.rx.channel.SendCommand(write);
        QVERIFY(!ReceiverContent::of(d.rig.rx).known(dkAuto));
        QTRY_VERIFY_WITH_TIMEOUT(d.rig.sent().contains(QString::fromStdString(write)), 5000);
        d.boxes.clear();
        d.boxes.answer(ui::idCancel);
        d.rig.sim->clearLog();
        QVERIFY(!AutoSendChanges(d.lines, d.state, d.rig.rx, &d.boxes, nullptr));
        QVERIFY(d.boxes.texts().at(0).find("No read of the receiver's auto-mode data") != std::string::npos);
        QVERIFY(d.rig.sent().isEmpty());
        // The whole Send counts as what the receiver holds.
        QVERIFY(AutoSend(d.lines, d.state, d.rig.rx, &d.boxes, nullptr));
        QCOMPARE(ReceiverContent::of(d.rig.rx).known(dkAuto)->source, std::string("written by the last Send"));
        d.boxes.clear();
        QVERIFY(!AutoSendChanges(d.lines, d.state, d.rig.rx, &d.boxes, nullptr));
        QCOMPARE(d.boxes.texts().at(1), std::string("The receiver already holds what the document holds: nothing was sent."));
    }

    void autoMode_verifyAsItGoesReadsTheEntriesBack_data()
    {
        QTest::addColumn<int>("busyMs");
        QTest::addColumn<bool>("late");
        QTest::addRow("not busy") << 0 << false;
        QTest::addRow("busy 60 ms, answering late") << 60 << true;
        QTest::addRow("busy 600 ms, ignoring") << 600 << false;
    }
    void autoMode_verifyAsItGoesReadsTheEntriesBack()
    {
        QFETCH(int, busyMs);
        QFETCH(bool, late);
        DocRig d(rxsim::Model::Zelkan, dkAuto);
        QVERIFY(d.rig.started);
        autoRig(d, true);
        // Two entries next to each other: the second's read-back must not take the line of
        // it that came in the first one's dump, from before it was written.
        editAuto(d, QStringLiteral("edit"));
        d.lines.setText(4, "4, 146.000, NFM, 6.25, N");
        d.state.NotChecked = 0;
        d.rig.rx.channel.setTimeScale(1.0);
        SetVerifyAsItGoes(d.rig.rx, true);
        d.rig.sim->setBusyAfterWrite(busyMs, late ? rxsim::BusyMode::Late : rxsim::BusyMode::Ignore);
        d.boxes.clear();
        d.rig.sim->clearLog();

        QVERIFY(AutoSendChanges(d.lines, d.state, d.rig.rx, &d.boxes, nullptr));

        d.rig.sim->setBusyAfterWrite(0);
        const std::string report = d.boxes.texts().back();
        const QStringList reported = notConfirmed(report);
        for (const QString &id : {QStringLiteral("3"), QStringLiteral("4")})
            QVERIFY2(reported.contains(id) || autoDifference(d).isEmpty(), (report + "\n" + autoDifference(d).toStdString()).c_str());
        if (reported.isEmpty()) {
            QCOMPARE(report, std::string("2 entries written and confirmed by reading them back."));
            QVERIFY(countOf(d.rig.sent(), "DM7830") >= 1);
            QVERIFY(countOf(d.rig.sent(), "DM7840") >= 1);
        }
        QCOMPARE(ReceiverContent::of(d.rig.rx).known(dkAuto) != nullptr, reported.isEmpty());
        if (busyMs == 0)
            QVERIFY(reported.isEmpty());
    }

    void verifyAsItGoes_wholeSendReportsTheConfirmedCount()
    {
        DocRig d(rxsim::Model::Morvid);
        QVERIFY(d.rig.started);
        const LineFormat format = FormatOf(d.rig.rx);
        d.lines.setText(3, ChannelLineFromFile("MX003 RF0145500000 ST01250 MD1 AT0", format));
        d.lines.setText(260, ChannelLineFromFile("MX510 RF0433100000 ST01250 MD2 AT1", format));
        d.rig.rx.channel.setTimeScale(0.05);
        SetVerifyAsItGoes(d.rig.rx, true);
        d.rig.sim->setBusyAfterWrite(30, rxsim::BusyMode::Late);
        QVERIFY(MemorySend(d.lines, d.state, d.rig.rx, &d.boxes, nullptr));
        QVERIFY2(d.firstDifference().isEmpty(), qPrintable(d.firstDifference()));
        QVERIFY(!d.boxes.texts().empty());
        QCOMPARE(d.boxes.texts().back(), std::string("2 channels written and confirmed by reading them back."));
        QVERIFY(countOf(d.rig.sent(), "MR003") >= 1);
        QVERIFY(countOf(d.rig.sent(), "MR510") >= 1);
        // The Send that went through counts as what the receiver holds.
        const KnownContent *known = ReceiverContent::of(d.rig.rx).known(dkMemory);
        QVERIFY(known);
        QCOMPARE(known->source, std::string("written by the last Send"));
    }
};

QTEST_GUILESS_MAIN(TestSendChanges)
#include "tst_sendchanges.moc"
