// Generated channels and banks of both models through every form they take: the
// receiver's reply into the document, the file and back, the command to the receiver
// (read by the simulator's own interpreter), and CHIRP's CSV out and in. Each path
// must give back the record it started from.
#include "bytes.h"
#include "chirpcsv.h"
#include "columns.h"
#include "commandinterpreter.h"
#include "linestore.h"
#include "memorychannel.h"
#include "replies.h"
#include "searchbank.h"
#include "state.h"
#include "viewstate.h"

#include <QTest>

#include <random>
#include <string>
#include <vector>

namespace {

// The step lists of the shipped quorlin.ini, in 10 Hz units.
const std::vector<int> ZelkanSteps{5, 10, 50, 100, 500, 625, 833, 900, 1000, 1250,
                                   2000, 2500, 3000, 5000, 10000, 20000, 50000, 99999};
const std::vector<int> MorvidSteps{500, 625, 900, 1000, 1250, 2000, 2500, 3000, 5000, 10000};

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
        PlainLineStore document;
        for (int p = 0; p < lineCount; ++p) {
            held.channels[std::size_t(p)] = records[std::size_t(p)];
            const std::string reply = rxsim::replies::memoryChannel(held, p);
            const std::string line = ChannelLineFromFile(RebuildMemoryReply(reply, m.ours), format);
            document.append(line);
            const std::string file = MemoryFileLineOf(line, format);
            const std::string reloaded = ChannelLineFromFile(file, format);
            QVERIFY2(reloaded == line, QByteArray(describe(records[std::size_t(p)]) + ": " + b(line) + " / " + b(reloaded)).constData());
            const std::string command = MemoryWriteCommand(ParseChannelLine(reloaded, format), format);
            QVERIFY2(command.rfind("MX" + id(m, p) + ' ', 0) == 0, command.c_str());
            sent.channels[std::size_t(p)] = records[std::size_t(p)];
        }

        // The commands, as the receiver reads them, give back every channel.
        rxsim::CommandInterpreter receiver(m.sim);
        std::vector<rxsim::Reply> replies;
        for (int p = 0; p < lineCount; ++p)
            receiver.handle(MemoryWriteCommand(ParseChannelLine(document.text(p), format), format), 0, replies);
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
            const std::string want = MemoryWriteCommand(ParseChannelLine(document.text(position), format), format);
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
                const std::string line = BankLineFromFile(RebuildSearchReply(reply), format);
                const std::string file = SearchFileLineOf(line, format);
                const std::string reloaded = BankLineFromFile(file, format);
                QVERIFY2(reloaded == line, QByteArray(b(reply) + ": " + b(line) + " / " + b(reloaded)).constData());
                receiver.handle(SearchSetCommand(ParseBankLine(reloaded), format), 0, replies);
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
};

QTEST_GUILESS_MAIN(TestRoundTrip)
#include "tst_roundtrip.moc"
