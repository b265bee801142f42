// Generated channels and banks of both models through every form they take: the
// receiver's reply into the document, the file and back, the command to the receiver
// (read by the simulator's own interpreter), and CHIRP's CSV out and in. Each path
// must give back the record it started from.
#include "bytes.h"
#include "chirpcsv.h"
#include "columns.h"
#include "commandinterpreter.h"
#include "documentlines.h"
#include "linestore.h"
#include "memorychannel.h"
#include "memoryfile.h"
#include "replies.h"
#include "searchbank.h"
#include "shippedsteps.h"
#include "state.h"
#include "viewstate.h"

#include <QTest>

#include <random>
#include <string>
#include <vector>

namespace {

struct Model {
    rxsim::Model sim;
    ReceiverModel ours;
    int modes;
    const std::vector<int> *steps;
    int fewestTens, mostTens;  // the model's step range in 10 Hz units
};

const Model Zelkan{rxsim::Model::Zelkan, rmZELKAN, 6, &ZelkanSteps, 5, 99999};
const Model Morvid{rxsim::Model::Morvid, rmMORVID, 3, &MorvidSteps, 500, 10000};

// Comments of every length up to seven, some with blanks at either end.
std::string comment(std::mt19937 &random, int length)
{
    static const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-/.";
    std::string text;
    for (int i = 0; i < length; ++i)
        text += letters[std::size_t(random() % letters.size())];
    if (length > 0) {
        switch (random() % 4) {
        case 1: text.front() = ' '; break;
        case 2: text.back() = ' '; break;
        case 3: text.front() = ' ', text.back() = ' '; break;
        default: break;
        }
    }
    return text;
}

// Records enough to meet every step of the list, every mode, both attenuator states
// and every comment length; the rest of the steps and the frequencies drawn across the
// model's range.
std::vector<rxsim::MemoryChannel> channels(const Model &model, std::mt19937 &random, int count)
{
    const rxsim::State blank = rxsim::State::blank(model.sim);
    std::uniform_int_distribution<qint64> frequency(blank.lowestHz(), blank.highestHz());
    std::uniform_int_distribution<int> tens(model.fewestTens, model.mostTens);
    std::vector<rxsim::MemoryChannel> out;
    for (int i = 0; i < count; ++i) {
        rxsim::MemoryChannel ch;
        ch.used = true;
        ch.freqHz = i == 0 ? blank.lowestHz() : i == 1 ? blank.highestHz() : frequency(random);
        const std::size_t listed = model.steps->size();
        ch.stepHz = 10 * (std::size_t(i) < listed ? (*model.steps)[std::size_t(i)] : tens(random));
        ch.mode = i % model.modes;
        ch.attenuator = (i / model.modes) % 2;
        if (model.ours == rmZELKAN)
            ch.comment = comment(random, i % 8);
        out.push_back(ch);
    }
    return out;
}

std::string id(const Model &model, int position)
{
    return ChannelId(model.ours, position);
}

QByteArray describe(const rxsim::MemoryChannel &ch)
{
    return QByteArray::number(ch.freqHz) + " Hz, step " + QByteArray::number(ch.stepHz) + " Hz, mode "
        + QByteArray::number(ch.mode) + ", AT" + QByteArray::number(ch.attenuator) + ", '"
        + QByteArray::fromStdString(ch.comment) + "'";
}


// "%0*lld" of a value, as the files and commands write their numbers.
std::string digits(int64_t value, int width)
{
    std::string text = std::to_string(value);
    if (int(text.size()) < width)
        text.insert(0, std::size_t(width) - text.size(), '0');
    return text;
}

// One generated record of the step loop below: a frequency spread across the model's
// range, its mode, attenuator, auto mode and comment drawn from the step's number so
// that every mode, both flags and every comment length meet many steps.
struct Generated {
    int64_t lowerHz = 0, upperHz = 0;
    int64_t stepHz = 0;
    int mode = 0;
    bool attenuator = false;
    bool autoMode = false;
    std::string comment;
};

Generated generated(const Model &model, std::mt19937 &random, int tens)
{
    const rxsim::State blank = rxsim::State::blank(model.sim);
    std::uniform_int_distribution<qint64> frequency(blank.lowestHz(), blank.highestHz());
    Generated g;
    g.lowerHz = tens % 97 == 0 ? blank.lowestHz() : tens % 97 == 1 ? blank.highestHz() : frequency(random);
    g.upperHz = frequency(random);
    g.stepHz = 10 * int64_t(tens);
    g.mode = tens % model.modes;
    g.attenuator = (tens / model.modes) % 2 != 0;
    g.autoMode = tens % 7 == 3;
    if (model.ours == rmZELKAN)
        g.comment = tens % 101 == 0 ? std::string("AU1") : comment(random, tens % 8);
    return g;
}

} // namespace

class TestRoundTrip : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void memory_replyDocumentFileReloadCommand_data()
    {
        QTest::addColumn<int>("model");
        QTest::addRow("ZELKAN") << 0;
        QTest::addRow("MORVID") << 1;
    }
    void memory_replyDocumentFileReloadCommand()
    {
        QFETCH(int, model);
        const Model &m = model == 0 ? Zelkan : Morvid;
        const LineFormat format = FormatFor(m.ours);
        std::mt19937 random(20270102u + unsigned(model));
        const int lineCount = LineCount(dkMemory, m.ours);
        const std::vector<rxsim::MemoryChannel> records = channels(m, random, lineCount);

        rxsim::State sent = rxsim::State::blank(m.sim);
        rxsim::State held = sent;
        DocumentLines document;
        for (int p = 0; p < lineCount; ++p) {
            held.channels[std::size_t(p)] = records[std::size_t(p)];
            const std::string reply = rxsim::replies::memoryChannel(held, p);
            const StoredLine line = StoredChannelFromFile(RebuildMemoryReply(reply, m.ours), format);
            InsertLine(document, p, line);
            const std::string file = MemoryFileLineAt(document, p, format);
            const StoredLine reloaded = StoredChannelFromFile(file, format);
            QVERIFY2(reloaded.text == line.text && reloaded.record == line.record,
                     QByteArray(describe(records[std::size_t(p)]) + ": " + b(line.text) + " / " + b(reloaded.text)).constData());
            const std::string command = MemoryWriteCommand(std::get<MemoryChannelInfo>(*reloaded.record), format);
            QVERIFY2(command.rfind("MX" + id(m, p) + ' ', 0) == 0, command.c_str());
            sent.channels[std::size_t(p)] = records[std::size_t(p)];
        }

        // The commands, as the receiver reads them, give back every channel.
        rxsim::CommandInterpreter receiver(m.sim);
        std::vector<rxsim::Reply> replies;
        for (int p = 0; p < lineCount; ++p)
            receiver.handle(MemoryWriteCommand(ChannelAt(document, p, format), format), 0, replies);
        for (int p = 0; p < lineCount; ++p) {
            const rxsim::MemoryChannel &want = records[std::size_t(p)];
            const rxsim::MemoryChannel &got = receiver.state().channels[std::size_t(p)];
            QVERIFY2(got == want, QByteArray(QByteArray::fromStdString(id(m, p)) + ": " + describe(want) + " came back as " + describe(got)).constData());
        }

        // CHIRP's CSV out and in gives the same lines.
        const ChirpExport csv = ChirpCsvText(document, format, lineCount);
        QVERIFY(csv.skipped.empty());
        const ChirpImport back = ReadChirpCsv(csv.text, format, lineCount);
        QVERIFY2(back.problems.empty(), back.problems.empty() ? "" : back.problems.front().text.c_str());
        QCOMPARE(int(back.channels.size()), lineCount);
        for (const auto &[position, info] : back.channels) {
            const std::string want = MemoryWriteCommand(ChannelAt(document, position, format), format);
            QCOMPARE(b(MemoryWriteCommand(info, format)), b(want));
            QCOMPARE(b(ChannelLine(info, format)), b(document.text(position)));
        }
    }

    void search_replyDocumentFileReloadCommand_data()
    {
        QTest::addColumn<int>("model");
        QTest::addRow("ZELKAN") << 0;
        QTest::addRow("MORVID") << 1;
    }
    void search_replyDocumentFileReloadCommand()
    {
        QFETCH(int, model);
        const Model &m = model == 0 ? Zelkan : Morvid;
        const LineFormat format = FormatFor(m.ours);
        std::mt19937 random(20270103u + unsigned(model));
        const rxsim::State blank = rxsim::State::blank(m.sim);
        const int banks = LineCount(dkSearch, m.ours);
        std::uniform_int_distribution<qint64> frequency(blank.lowestHz(), blank.highestHz());
        std::uniform_int_distribution<int> tens(m.fewestTens, m.mostTens);

        // Rounds enough for every listed step, mode and comment length in every bank.
        for (int round = 0; round < 40; ++round) {
            rxsim::State held = blank;
            for (int k = 0; k < banks; ++k) {
                const int i = round * banks + k;
                rxsim::SearchBank &bank = held.banks[std::size_t(k)];
                bank.used = true;
                bank.lowerHz = frequency(random);
                bank.upperHz = frequency(random);
                const std::size_t listed = m.steps->size();
                bank.stepHz = 10 * (std::size_t(i) < listed ? (*m.steps)[std::size_t(i)] : tens(random));
                bank.mode = i % m.modes;
                bank.attenuator = (i / m.modes) % 2;
                bank.autoMode = i % 7 == 3;
                if (m.ours == rmZELKAN)
                    bank.comment = comment(random, i % 8);
            }
            rxsim::CommandInterpreter receiver(m.sim);
            std::vector<rxsim::Reply> replies;
            for (int k = 0; k < banks; ++k) {
                const std::string reply = rxsim::replies::searchBank(held, k);
                DocumentLines document;
                InsertLine(document, 0, StoredBankFromFile(RebuildSearchReply(reply), format));
                const std::string file = SearchFileLineAt(document, 0, format);
                InsertLine(document, 1, StoredBankFromFile(file, format));
                QVERIFY2(document.text(1) == document.text(0) && *document.record(1) == *document.record(0),
                         QByteArray(b(reply) + ": " + b(document.text(0)) + " / " + b(document.text(1))).constData());
                receiver.handle(SearchSetCommand(BankAt(document, 1), format), 0, replies);
            }
            for (int k = 0; k < banks; ++k) {
                rxsim::SearchBank want = held.banks[std::size_t(k)];
                rxsim::SearchBank got = receiver.state().banks[std::size_t(k)];
                // With auto on, neither step nor mode is sent: the receiver keeps its own.
                if (want.autoMode) {
                    got.stepHz = want.stepHz;
                    got.mode = want.mode;
                }
                QVERIFY2(got == want, qPrintable(QStringLiteral("bank %1, step %2 Hz came back as %3 Hz, mode %4 as %5, '%6' as '%7'")
                                                     .arg(k)
                                                     .arg(want.stepHz)
                                                     .arg(got.stepHz)
                                                     .arg(want.mode)
                                                     .arg(got.mode)
                                                     .arg(QString::fromStdString(want.comment))
                                                     .arg(QString::fromStdString(got.comment))));
            }
        }
    }
    // Every step from 0.05 to 999.99 kHz in 10 Hz units, on both models (the files hold
    // steps the receiver itself would refuse): file line -> list line -> saved file line
    // and command, byte for byte, with the step whole where the list shows it rounded;
    // the channels also out to CHIRP's CSV and back.
    void everyStep_fileDocumentCommand_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<bool>("search");
        QTest::addRow("ZELKAN memory") << 0 << false;
        QTest::addRow("MORVID memory") << 1 << false;
        QTest::addRow("ZELKAN search") << 0 << true;
        QTest::addRow("MORVID search") << 1 << true;
    }
    void everyStep_fileDocumentCommand()
    {
        QFETCH(int, model);
        QFETCH(bool, search);
        const Model &m = model == 0 ? Zelkan : Morvid;
        const LineFormat format = FormatFor(m.ours);
        const bool comments = m.ours == rmZELKAN;
        const int64_t smallest = format.limits.SmallestStepHz;
        const int lineCount = LineCount(search ? dkSearch : dkMemory, m.ours);
        std::mt19937 random(20270105u + unsigned(model) * 2 + unsigned(search));

        const int64_t largest = format.limits.LargestStepHz;
        // The channels whose step the model can take, numbered again from 0 for CHIRP.
        DocumentLines chirp;
        std::vector<std::string> chirpCommands;
        const auto chirpRoundTrip = [&] {
            const ChirpExport csv = ChirpCsvText(chirp, format, chirp.count());
            QVERIFY(csv.skipped.empty());
            const ChirpImport back = ReadChirpCsv(csv.text, format, chirp.count());
            QVERIFY2(back.problems.empty(), back.problems.empty() ? "" : back.problems.front().text.c_str());
            QCOMPARE(int(back.channels.size()), chirp.count());
            for (const auto &[position, info] : back.channels) {
                QCOMPARE(b(MemoryWriteCommand(info, format)), b(chirpCommands[std::size_t(position)]));
                QCOMPARE(b(ChannelLine(info, format)), b(chirp.text(position)));
            }
            chirp.clear();
            chirpCommands.clear();
        };
        // The channel's file line and command, and its list line checked on the way.
        const auto memoryChannel = [&](const Generated &g, int tens, int position, std::string &command) {
            const bool kept = g.stepHz < smallest;  // the receiver's field, carried as it stands
            const std::string id = ChannelId(m.ours, position);
            const std::string fields = " RF" + digits(g.lowerHz, 10);
            const std::string tail = " MD" + std::to_string(g.mode) + " AT" + (g.attenuator ? "1" : "0")
                + (comments ? " TM" + g.comment : std::string());
            const std::string file = "MX" + id + fields + " ST" + digits(tens, 5) + tail;
            command = "MX" + id + fields + " ST" + digits(kept ? tens : g.stepHz, 5) + tail;
            const StoredLine line = StoredChannelFromFile(file, format);
            [&] {
                DocumentLines document;
                InsertLine(document, 0, line);
                QCOMPARE(b(MemoryFileLineAt(document, 0, format)), b(file));
                QCOMPARE(b(StoredChannelFromFile(MemoryFileLineAt(document, 0, format), format).text), b(line.text));
                QCOMPARE(b(MemoryWriteCommand(ChannelAt(document, 0, format), format)), b(command));
            }();
            return line;
        };

        int position = 0;
        for (int tens = 5; tens <= 99999; ++tens, position = (position + 1) % lineCount) {
            const Generated g = generated(m, random, tens);
            if (!search) {
                std::string command;
                memoryChannel(g, tens, position, command);
                if (g.stepHz >= smallest && g.stepHz <= largest) {
                    InsertLine(chirp, chirp.count(), memoryChannel(g, tens, chirp.count(), command));
                    chirpCommands.push_back(command);
                    if (chirp.count() == lineCount)
                        chirpRoundTrip();
                }
            } else {
                const bool kept = g.stepHz < smallest;
                const std::string bank(1, BankChar(m.ours, position));
                const std::string edges = " SL" + digits(g.lowerHz, 10) + " SU" + digits(g.upperHz, 10);
                const std::string mode = " MD" + std::to_string(g.mode);
                const std::string att = std::string(" AT") + (g.attenuator ? "1" : "0");
                const std::string file = "SR" + bank + edges + " ST" + digits(g.stepHz, 6) + "  AU"
                    + (g.autoMode ? "1" : "0") + mode + att + " TT" + g.comment;
                const std::string command = "SE" + bank + edges
                    + (g.autoMode ? std::string(" AU1") : " ST" + digits(kept ? tens : g.stepHz, 6) + mode) + att
                    + (comments ? " TT" + g.comment : std::string());
                DocumentLines document;
                InsertLine(document, 0, StoredBankFromFile(file, format));
                QCOMPARE(b(SearchFileLineAt(document, 0, format)), b(file));
                QCOMPARE(b(StoredBankFromFile(SearchFileLineAt(document, 0, format), format).text), b(document.text(0)));
                QCOMPARE(b(SearchSetCommand(BankAt(document, 0), format)), b(command));
            }
            if (QTest::currentTestFailed())
                return;
        }
        if (chirp.count() > 0)
            chirpRoundTrip();
    }

    // The step shown rounded in its five columns is kept whole behind the list line.
    void wideStep_shownRoundedKeptWhole_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("tens");
        QTest::addColumn<QByteArray>("shown");
        QTest::addRow("ZELKAN 125.05 kHz") << 0 << 12505 << QByteArray("125.1");
        QTest::addRow("ZELKAN 999.99 kHz") << 0 << 99999 << QByteArray("999.9");
        QTest::addRow("ZELKAN 100.04 kHz") << 0 << 10004 << QByteArray("100.0");
        QTest::addRow("MORVID 125.05 kHz") << 1 << 12505 << QByteArray("125.1");
        QTest::addRow("MORVID 999.95 kHz") << 1 << 99995 << QByteArray("999.9");
    }
    void wideStep_shownRoundedKeptWhole()
    {
        QFETCH(int, model);
        QFETCH(int, tens);
        QFETCH(QByteArray, shown);
        const Model &m = model == 0 ? Zelkan : Morvid;
        const LineFormat format = FormatFor(m.ours);
        const std::string tail = std::string(" MD1 AT0") + (m.ours == rmZELKAN ? " TMWIDE" : "");
        // A frequency of the row's own, so that no other line looks the same.
        const std::string rf = " RF" + digits(145500000 + 1000 * int64_t(model * 100000 + tens), 10);
        const std::string file = "MX" + ChannelId(m.ours, 7) + rf + " ST" + digits(tens, 5) + tail;
        DocumentLines document(ChannelParser(format));
        InsertLine(document, 0, StoredChannelFromFile(file, format));
        QCOMPARE(b(document.text(0).substr(16, 5)), shown);
        QCOMPARE(b(MemoryFileLineAt(document, 0, format)), b(file));
        QCOMPARE(b(MemoryWriteCommand(ChannelAt(document, 0, format), format)),
                 b("MX" + ChannelId(m.ours, 7) + rf + " ST" + digits(10 * int64_t(tens), 5) + tail));

        const std::string bankFile = "SR" + std::string(1, BankChar(m.ours, 1)) + " SL" + rf.substr(3)
            + " SU0136000000 ST"
            + digits(10 * int64_t(tens), 6) + "  AU0 MD2 AT1 TT";
        DocumentLines banks(BankParser());
        InsertLine(banks, 0, StoredBankFromFile(bankFile, format));
        QCOMPARE(b(banks.text(0).substr(26, 5)), shown);
        QCOMPARE(b(SearchFileLineAt(banks, 0, format)), b(bankFile));
    }
    // Two channels alike but for a step that shows the same in its five columns: each
    // must still save and send its own step.
    void wideStep_twoLinesAlikeKeepTheirOwnStep()
    {
        const LineFormat format = FormatFor(rmZELKAN);
        DocumentLines document(ChannelParser(format));
        ViewState state(dkMemory, rmZELKAN);
        LoadMemoryText("MXA01 RF0152725000 ST12505 MD1 AT0 TMTWIN\nMXA02 RF0152725000 ST12510 MD1 AT0 TMTWIN\n",
                       document, state, format, nullptr, 0, "TWIN.MEM");
        QCOMPARE(b(document.text(1).substr(3)), b(document.text(2).substr(3)));
        QCOMPARE(b(MemoryFileLineAt(document, 2, format)), QByteArray("MXA02 RF0152725000 ST12510 MD1 AT0 TMTWIN"));
        QCOMPARE(b(MemoryFileLineAt(document, 1, format)), QByteArray("MXA01 RF0152725000 ST12505 MD1 AT0 TMTWIN"));
        QVERIFY(MemoryWriteCommand(ChannelAt(document, 1, format), format).find(" ST125050 ") != std::string::npos);
        QVERIFY(MemoryWriteCommand(ChannelAt(document, 2, format), format).find(" ST125100 ") != std::string::npos);
    }
};

QTEST_GUILESS_MAIN(TestRoundTrip)
#include "tst_roundtrip.moc"
