// Generated pass frequencies and auto-mode entries of both models through every form
// they take: the receiver's reply into the document, the file and back, the command
// to the receiver (read by the simulator's own interpreter). Each path must give back
// the entry it started from.
#include "autoentry.h"
#include "autoline.h"
#include "columns.h"
#include "commandinterpreter.h"
#include "documentfile.h"
#include "documentlines.h"
#include "linestore.h"
#include "passentry.h"
#include "passfile.h"
#include "passline.h"
#include "replies.h"
#include "shippedsteps.h"
#include "state.h"
#include "viewstate.h"

#include <QTest>

#include <climits>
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
    qint64 unitHz;             // of the auto-mode table's start frequency
};

const Model Zelkan{rxsim::Model::Zelkan, rmZELKAN, 6, &ZelkanSteps, 5, 99999, 1};
const Model Morvid{rxsim::Model::Morvid, rmMORVID, 3, &MorvidSteps, 500, 10000, 100};

const Model &modelOf(int index)
{
    return index == 0 ? Zelkan : Morvid;
}

QByteArray b(const std::string &text)
{
    return QByteArray::fromStdString(text);
}

void send(rxsim::CommandInterpreter &receiver, const std::string &command)
{
    std::vector<rxsim::Reply> replies;
    receiver.handle(command, 0, replies);
}

void addModels()
{
    QTest::addColumn<int>("model");
    QTest::addRow("ZELKAN") << 0;
    QTest::addRow("MORVID") << 1;
}

} // namespace

class TestEntryRoundTrip : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pass_replyDocumentFileReloadCommand_data() { addModels(); }
    void pass_replyDocumentFileReloadCommand()
    {
        QFETCH(int, model);
        const Model &m = modelOf(model);
        const LineFormat format = FormatFor(m.ours);
        std::mt19937 random(20270104u + unsigned(model));
        rxsim::State held = rxsim::State::blank(m.sim);
        std::uniform_int_distribution<qint64> frequency(held.lowestHz(), held.highestHz());
        const int lists = held.passListCount();
        // Lists of every length from empty to full, the range's ends among them.
        for (int list = 0; list < lists; ++list) {
            const int length = lists == 1 ? PassesPerBank : (list * 7) % (PassesPerBank + 1);
            auto &freqs = held.passes[std::size_t(list)];
            freqs.clear();
            for (int k = 0; k < length; ++k)
                freqs.push_back(k == 0 ? held.lowestHz() : k == 1 ? held.highestHz() : frequency(random));
        }

        ViewState state(dkPass, m.ours);
        DocumentLines document;
        for (int i = 0; i < state.LineCount; ++i) {
            held.selectedBank = lists == 1 ? 0 : i / PassesPerBank;
            const auto &freqs = held.passes[std::size_t(held.selectedBank)];
            const int k = i % PassesPerBank;
            PassEntry want;
            if (k < int(freqs.size()))
                want.frequencyHz = freqs[std::size_t(k)];
            const std::string reply = rxsim::replies::passFrequency(held, k);
            const PassReply answer = PassLineFromReply(reply, i, format);
            QCOMPARE(answer.endOfBank, !want.frequencyHz.has_value());
            const PassLineEntry read = ReadPassEntryLine(answer.line, format.limits);
            QVERIFY2(read.readable && read.entry == want, b(reply + " -> " + answer.line).constData());
            document.append(answer.line);
        }

        // The file and back, with nothing changed on the way.
        DocumentLines reloaded;
        ViewState again(dkPass, m.ours);
        LoadPassText(PassFileText(document), reloaded, again, format, nullptr);
        QCOMPARE(reloaded.count(), document.count());
        for (int i = 0; i < document.count(); ++i)
            QCOMPARE(b(reloaded.text(i)), b(document.text(i)));

        // Sent as a Send sends it, the receiver holds every list as it was.
        rxsim::CommandInterpreter receiver(m.sim);
        for (int i = 0; i < reloaded.count(); ++i) {
            if (i % PassesPerBank == 0) {
                if (lists > 1)
                    send(receiver, std::string("BN") + BankChar(m.ours, i / PassesPerBank));
                send(receiver, "PD%%");
            }
            if (const auto command = PassSetCommand(ParsePassLine(reloaded.text(i)), format.limits))
                send(receiver, *command);
        }
        for (int list = 0; list < lists; ++list)
            QVERIFY2(receiver.state().passes[std::size_t(list)] == held.passes[std::size_t(list)],
                     qPrintable(QStringLiteral("list %1").arg(list)));
    }

    void auto_dumpDocumentFileReloadCommand_data() { addModels(); }
    void auto_dumpDocumentFileReloadCommand()
    {
        QFETCH(int, model);
        const Model &m = modelOf(model);
        const LineFormat format = FormatFor(m.ours);
        std::mt19937 random(20270105u + unsigned(model));
        rxsim::State held = rxsim::State::blank(m.sim);
        const int entries = held.autoEntryCount();
        std::uniform_int_distribution<qint64> units(held.lowestHz() / m.unitHz, held.highestHz() / m.unitHz);
        std::uniform_int_distribution<int> tens(m.fewestTens, m.mostTens);
        std::vector<std::optional<AutoEntry>> want(static_cast<std::size_t>(entries));
        for (int n = 0, filled = 0; n < entries; ++n) {
            rxsim::AutoEntry e;
            // Every fifth entry empty; the rest meet every listed step, every mode, the
            // half step on and off, and frequencies from one end of the range to the other.
            e.used = n % 5 != 4;
            e.freqHz = n == 0 ? held.lowestHz() : n == 1 ? held.highestHz() : units(random) * m.unitHz;
            const std::size_t listed = m.steps->size();
            e.stepHz = 10 * (std::size_t(filled) < listed ? (*m.steps)[std::size_t(filled)] : tens(random));
            filled += e.used ? 1 : 0;
            e.mode = n % m.modes;
            e.halfStep = m.ours == rmZELKAN && (n / m.modes) % 2 == 1;
            held.setAutoEntry(n, e);
            if (e.used)
                want[std::size_t(n)] = AutoEntry{e.freqHz, e.mode, e.stepHz,
                                                 m.ours == rmZELKAN ? std::optional<bool>(e.halfStep) : std::nullopt};
        }

        DocumentLines document;
        for (int k = 0; k < entries; k += 8) {
            const std::string reply = rxsim::replies::dump(held, held.autoBase() + 16 * k);
            QVERIFY(AutoDumpComplete(reply, k, m.ours));
            const auto lines = DecodeAutoDump(reply, k, m.ours);
            for (int j = 0; j < 8 && k + j < entries; ++j) {
                QVERIFY2(lines[std::size_t(j)].has_value(), qPrintable(QStringLiteral("entry %1").arg(k + j)));
                const std::string &line = *lines[std::size_t(j)];
                const AutoLineFields fields = ReadAutoLine(line, format);
                QVERIFY2(fields.entry(m.ours) == want[std::size_t(k + j)], b(line).constData());
                document.append(line);
            }
        }

        // The file holds the lines as the view shows them.
        std::string file;
        for (int i = 0; i < document.count(); ++i)
            file += document.text(i) + '\n';
        const std::vector<std::string> reloaded = SplitFileLines(file, INT_MAX);
        QCOMPARE(int(reloaded.size()), entries);

        rxsim::CommandInterpreter receiver(m.sim);
        send(receiver, "KPV9D4");
        for (int n = 0; n < entries; ++n) {
            QCOMPARE(b(reloaded[std::size_t(n)]), b(document.text(n)));
            const AutoEncoding encoding = EncodeAutoLine(reloaded[std::size_t(n)], n, format, entries);
            QVERIFY2(encoding.code == acPassed, b(reloaded[std::size_t(n)]).constData());
            QCOMPARE(b(encoding.command), b(AutoEntryCommand(n, want[std::size_t(n)], m.ours)));
            send(receiver, encoding.command);
        }
        for (int n = 0; n < entries; ++n)
            QVERIFY2(receiver.state().autoEntry(n) == held.autoEntry(n), qPrintable(QStringLiteral("entry %1").arg(n)));
    }
};

QTEST_GUILESS_MAIN(TestEntryRoundTrip)
#include "tst_entryroundtrip.moc"
