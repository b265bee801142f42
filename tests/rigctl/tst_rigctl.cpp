// The rigctld-compatible network port: the protocol's parser and answers as tables, and
// the server on a real TCP socket on the loopback address with the simulator behind it,
// spoken to by a client written from the protocol's description.
#include "app.h"
#include "documentmanager.h"
#include "ids.h"
#include "listview.h"
#include "windowboxrecorder.h"
#include "bytes.h"
#include "commalocale.h"
#include "mainwindow.h"
#include "receivercontrol.h"
#include "rigctlprotocol.h"
#include "rigctlserver.h"
#include "simrig.h"
#include "tune.h"
#include "tunedialog.h"
#include "interaction.h"
#include "settingsfile.h"
#include "decimaltext.h"

#include <QEventLoop>
#include <QFile>
#include <QMdiArea>
#include <QTemporaryDir>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QTcpServer>
#include <QTcpSocket>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <memory>
#include <random>

namespace {

// Flattens parsed requests into one string that a table row can hold: separator, name, arguments,
// then "!" and the error code, with " | " between requests. "M FM", which lacks its passband,
// becomes "set_mode FM !-1"; an unknown word has no name and leaves just "!-4".
QString describe(const std::vector<RigctlRequest> &requests)
{
    QStringList out;
    for (const RigctlRequest &r : requests) {
        // The "+" prefix is stored as the separator '\n', so it is turned back into "+" here; a
        // zero separator means the plain form and prints nothing.
        QString text = r.separator == '\n' ? QStringLiteral("+") : r.separator ? QString(QLatin1Char(r.separator)) : QString();
        text += QString::fromStdString(r.name);
        for (const std::string &arg : r.args)
            text += QStringLiteral(" ") + QString::fromStdString(arg);
        if (r.error)
            text += (text.isEmpty() ? QStringLiteral("!") : QStringLiteral(" !")) + QString::number(r.error);
        out << text;
    }
    return out.join(QStringLiteral(" | "));
}

// A rigctld client: one TCP connection, requests out, answer lines back. The server
// runs on this thread, so waiting spins the event loop.
class RigClient
{
public:
    // The handshake can complete before the server's event loop runs, because the system accepts
    // connections for a listening socket. A failed connection is not reported here; callers check
    // connected(), and the loopback test relies on that to see refusals.
    explicit RigClient(quint16 port, const QHostAddress &host = QHostAddress(QHostAddress::LocalHost))
    {
        m_socket.connectToHost(host, port);
        m_socket.waitForConnected(2000);
    }
    bool connected() const { return m_socket.state() == QAbstractSocket::ConnectedState; }
    // The bytes are queued and go out as the event loop runs, so a send() needs a later lines() or
    // another wait before the server can see it.
    void send(const QByteArray &bytes) { m_socket.write(bytes); }
    // The next n answer lines, without their line ends; fewer when they do not come.
    QStringList lines(int n, int timeoutMs = 5000)
    {
        QDeadlineTimer deadline(timeoutMs);
        // Counts line ends rather than reads, since one answer may arrive in pieces and several
        // answers may arrive together.
        while (m_buffer.count('\n') < n && !deadline.hasExpired()) {
            QTest::qWait(2);
            m_buffer += m_socket.readAll();
        }
        QStringList out;
        // Takes at most n lines and leaves the surplus in the buffer for the next call. After
        // "+\dump_state" a test can thus read the header line first and the line "1" with a second
        // call.
        while (out.size() < n) {
            const qsizetype end = m_buffer.indexOf('\n');
            if (end < 0)
                break;
            out << QString::fromLatin1(m_buffer.left(end));
            m_buffer.remove(0, end + 1);
        }
        return out;
    }
    QStringList ask(const QByteArray &request, int n)
    {
        send(request);
        return lines(n);
    }
    QByteArray raw(int bytes)
    {
        QDeadlineTimer deadline(5000);
        while (m_buffer.size() < bytes && !deadline.hasExpired()) {
            QTest::qWait(2);
            m_buffer += m_socket.readAll();
        }
        return std::exchange(m_buffer, QByteArray());
    }
    // A disconnect is noticed while the event loop runs, so the state is polled between short
    // waits instead of being read once.
    bool closedByPeer(int timeoutMs = 3000)
    {
        QDeadlineTimer deadline(timeoutMs);
        while (m_socket.state() != QAbstractSocket::UnconnectedState && !deadline.hasExpired())
            QTest::qWait(5);
        return m_socket.state() == QAbstractSocket::UnconnectedState;
    }
    QTcpSocket &socket() { return m_socket; }

private:
    QTcpSocket m_socket;
    // Bytes received but not yet handed out, possibly ending in half a line; kept between calls so
    // that nothing is lost.
    QByteArray m_buffer;
};

// A simulated receiver with the server in front of it. The server is constructed from rig.rx, so
// rig has to be declared first; destruction then runs in reverse and the server goes before the
// receiver it refers to.
struct Desk {
    explicit Desk(rxsim::Model model = rxsim::Model::Zelkan)
        : rig(model)
        , server(rig.rx)
    {
        // Port 0 lets the system choose a free port, which tests read back through server.port(),
        // so parallel runs do not collide.
        server.listen(0);
        // One status conversation up front, so that a frequency and mode are known before the
        // first client asks. The busy tests expect 145500000 and FM without a single command being
        // sent.
        RefreshStatus(rig.rx, "");
        // Drops the commands of the start-up, so sent() shows what the test itself caused.
        rig.sim->clearLog();
    }
    SimRig rig;
    RigctlServer server;
};

} // namespace

class TestRigctl : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parse_linesIntoCommands_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("requests");
        QTest::addRow("short get") << QByteArray("f") << "get_freq";
        QTest::addRow("long get") << QByteArray("\\get_mode") << "get_mode";
        // The '\r' of a client that ends lines with CR LF must not become part of the argument.
        QTest::addRow("set with its argument") << QByteArray("F 145500000\r") << "set_freq 145500000";
        QTest::addRow("set mode, two arguments") << QByteArray("M USB 2400") << "set_mode USB 2400";
        QTest::addRow("extended with +") << QByteArray("+f") << "+get_freq";
        QTest::addRow("extended with ;") << QByteArray(";\\dump_state") << ";dump_state";
        QTest::addRow("prefix standing alone") << QByteArray("+ m") << "+get_mode";
        // A tab separates words as a space does, and a prefix holds for one command: "+" marks
        // get_freq but not the get_mode after it.
        QTest::addRow("several on one line")
            << QByteArray("F 146000000 +f\tm") << "set_freq 146000000 | +get_freq | get_mode";
        // The arguments that were found are kept beside the error, so the request still shows what
        // was asked.
        QTest::addRow("missing argument") << QByteArray("M FM") << "set_mode FM !-1";
        // Nothing after an unknown word is parsed: the "m" yields no request, and the "f" before
        // it stays valid.
        QTest::addRow("unknown stops the line") << QByteArray("f xyz m") << "get_freq | !-4";
        QTest::addRow("long name needs its backslash") << QByteArray("get_freq") << "!-4";
        QTest::addRow("quit") << QByteArray("q") << "quit";
        // A blank line gives no request at all, not an error.
        QTest::addRow("nothing") << QByteArray("  \r") << "";
    }
    void parse_linesIntoCommands()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, requests);
        QCOMPARE(describe(ParseRigctlLine(s(line))), requests);
    }

    void format_plainAndExtended_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("answer");
        QTest::addRow("plain get") << QByteArray("m") << 0 << QByteArray("FM\n15000\n");
        QTest::addRow("plain set") << QByteArray("F 1") << 0 << QByteArray("RPRT 0\n");
        // A failed get answers with the code alone in the plain form, in place of its values.
        QTest::addRow("plain failure") << QByteArray("m") << -9 << QByteArray("RPRT -9\n");
        QTest::addRow("extended get") << QByteArray("+m") << 0
                                      << QByteArray("get_mode:\nMode: FM\nPassband: 15000\nRPRT 0\n");
        QTest::addRow("extended set echoes arguments") << QByteArray("+\\set_freq 145500000") << 0
                                                       << QByteArray("set_freq: 145500000\nRPRT 0\n");
        // With another separator than '\n' the whole answer is one line, and a single line end
        // closes it.
        QTest::addRow("extended with |") << QByteArray("|m") << 0
                                         << QByteArray("get_mode:|Mode: FM|Passband: 15000|RPRT 0\n");
        // The request is still echoed on failure, but the values are left out.
        QTest::addRow("extended failure") << QByteArray("+m") << -6 << QByteArray("get_mode:\nRPRT -6\n");
        // An unknown command has no name to echo, so the extended form shrinks to the bare code.
        QTest::addRow("extended unknown") << QByteArray("+x") << -4 << QByteArray("RPRT -4\n");
    }
    void format_plainAndExtended()
    {
        QFETCH(QByteArray, line);
        QFETCH(int, code);
        QFETCH(QByteArray, answer);
        // at(0) throws if the line parsed to nothing, so each row needs a line with at least one
        // word.
        const RigctlRequest request = ParseRigctlLine(s(line)).at(0);
        RigctlReply reply;
        reply.code = code;
        // Filled for the failure rows too, so those rows prove that the formatter drops values
        // when the code is not 0.
        if (request.name == "get_mode")
            reply.values = {{"Mode", "FM"}, {"Passband", "15000"}};
        QCOMPARE(b(FormatRigctlReply(request, reply)), answer);
    }

    void pane_statusRead_data()
    {
        QTest::addColumn<QByteArray>("pane");
        QTest::addColumn<qint64>("hz");
        QTest::addColumn<int>("mode");
        QTest::addRow("status") << QByteArray(" 145.500000 NFM  12.50") << qint64(145500000) << 1;
        QTest::addRow("status, auto mode") << QByteArray("1296.012500 USB   5.00 A") << qint64(1296012500) << 3;
        QTest::addRow("hit") << QByteArray(" 118.100000, S31") << qint64(118100000) << -1;
        QTest::addRow("hit without fields") << QByteArray("?, ?") << qint64(-1) << -1;
        QTest::addRow("no reply") << QByteArray(" ") << qint64(-1) << -1;
        QTest::addRow("digits without the point") << QByteArray(" 1455000000 NFM  12.50") << qint64(-1) << -1;
    }
    void pane_statusRead()
    {
        QFETCH(QByteArray, pane);
        QFETCH(qint64, hz);
        QFETCH(int, mode);
        const PaneStatus status = ParsePaneStatus(s(pane));
        QCOMPARE(status.hz.value_or(-1), hz);
        QCOMPARE(status.mode, mode);
    }

    void settings_offByDefaultPortChosen_data()
    {
        QTest::addColumn<QByteArray>("section");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("error");
        QTest::addRow("no keys: off, 4532") << QByteArray("port=1\n") << false << 4532 << "";
        QTest::addRow("on, own port") << QByteArray("port=1\nrigctld=1\nrigctltcp=14532\n") << true << 14532 << "";
        QTest::addRow("port key alone stays off") << QByteArray("rigctltcp=4533\n") << false << 4533 << "";
        QTest::addRow("highest port") << QByteArray("rigctld=1\nrigctltcp=65535\n") << true << 65535 << "";
        QTest::addRow("bad port") << QByteArray("rigctld=1\nrigctltcp=70000\n") << true << 4532
                                  << "rigctltcp=70000 is not a TCP port (1-65535).";
    }
    void settings_offByDefaultPortChosen()
    {
        QFETCH(QByteArray, section);
        QFETCH(bool, enabled);
        QFETCH(int, port);
        QFETCH(QString, error);
        const RigctlSettings settings = ReadRigctlSettings(linesOf("[ZELKAN]\n" + s(section)), "[ZELKAN]");
        QCOMPARE(settings.enabled, enabled);
        QCOMPARE(settings.port, port);
        QCOMPARE(QString::fromStdString(settings.error), error);
    }

    // Set-frequency changes the frequency only: step and mode go back as the receiver
    // reported them, to the hertz.
    void wire_setFrequencyKeepsStepAndMode_data()
    {
        QTest::addColumn<int>("stepHz");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("line");
        QTest::addRow("8.33 kHz") << 8330 << 2 << "RF0118100000 ST08330 MD2 AT0";
        QTest::addRow("6.25 kHz") << 6250 << 1 << "RF0118100000 ST06250 MD1 AT0";
        QTest::addRow("125.05 kHz") << 125050 << 0 << "RF0118100000 ST125050 MD0 AT0";
        QTest::addRow("999.99 kHz") << 999990 << 3 << "RF0118100000 ST999990 MD3 AT0";
        QTest::addRow("999.995 kHz, the largest") << 999995 << 5 << "RF0118100000 ST999995 MD5 AT0";
    }
    void wire_setFrequencyKeepsStepAndMode()
    {
        QFETCH(int, stepHz);
        QFETCH(int, mode);
        QFETCH(QString, line);
        SimRigOptions options;
        options.prepare = [&](rxsim::State &state) {
            state.vfo.stepHz = stepHz;
            state.vfo.mode = mode;
        };
        SimRig rig(options);
        QVERIFY(rig.started);
        RigctlServer server(rig.rx);
        server.listen(0);
        RefreshStatus(rig.rx, "");
        rig.sim->clearLog();
        RigClient client(server.port());
        QVERIFY(client.connected());
        QCOMPARE(client.ask("F 118100000\n", 1), QStringList{"RPRT 0"});
        QCOMPARE(rig.sent(), (QStringList{"RX", "AT", line, "RX"}));
        QCOMPARE(rig.sim->state().vfo.stepHz, stepHz);
        QCOMPARE(rig.sim->state().vfo.mode, mode);
    }

    // Generated receiver states of both models: Setup, Tune with the dialog left as it
    // opens but for a typed frequency, the spectrum's click-to-tune and the network
    // port's set-frequency change the frequency, to the hertz, and nothing else.
    void generated_dialogClickAndSetFrequencyChangeOnlyTheFrequency_data()
    {
        QTest::addColumn<int>("model");
        QTest::addRow("ZELKAN") << int(rxsim::Model::Zelkan);
        QTest::addRow("MORVID") << int(rxsim::Model::Morvid);
    }
    void generated_dialogClickAndSetFrequencyChangeOnlyTheFrequency()
    {
        QFETCH(int, model);
        const bool zelkan = model == int(rxsim::Model::Zelkan);
        const char *const section = zelkan ? "[ZELKAN]" : "[MORVID]";
        const ModelLimits limits = LimitsFor(zelkan ? rmZELKAN : rmMORVID);
        std::mt19937 random(20270105u + unsigned(model));
        std::uniform_int_distribution<qint64> frequency(100000, zelkan ? 1950000000 : 1300000000);
        std::uniform_int_distribution<int> tens(limits.SmallestStepHz / 10, limits.LargestStepHz / 10);

        // The shipped step list as the dialog offers it, then airband, PMR and odd steps
        // within the model's range, then steps drawn across it in 10 Hz.
        QFile shippedFile(QStringLiteral(QUORLIN_INI));
        QVERIFY(shippedFile.open(QIODevice::ReadOnly));
        const LineArray shipped = linesOf(shippedFile.readAll().toStdString());
        std::vector<std::string> stepTexts;
        std::vector<int> steps;
        int16_t count = 0;
        QCOMPARE(FindValue(shipped, section, "nosteps", count), 0);
        for (int i = 0; i < count; ++i) {
            std::string text;
            QCOMPARE(FindValue(shipped, section, "step" + std::to_string(i), text), 0);
            double khz = 0;
            QVERIFY(ReadDecimal(text, khz).ec == std::errc());
            stepTexts.push_back(text);
            steps.push_back(int(std::lround(khz * 1000)));
        }
        std::vector<int> extra{8330, 6250, 125050, 999990};
        for (int i = 0; i < 6; ++i)
            extra.push_back(10 * tens(random));
        for (int step : extra) {
            if (step < limits.SmallestStepHz || step > limits.LargestStepHz)
                continue;
            stepTexts.push_back(StepKhzText(step));
            steps.push_back(step);
        }
        std::string modeLines;
        QCOMPARE(FindValue(shipped, section, "nomodes", count), 0);
        const int modes = count;
        modeLines = "nomodes=" + std::to_string(modes) + "\n";
        for (int i = 0; i < modes; ++i) {
            std::string text;
            QCOMPARE(FindValue(shipped, section, "mode" + std::to_string(i), text), 0);
            modeLines += "mode" + std::to_string(i) + "=" + text + "\n";
        }
        std::string stepLines = "nosteps=" + std::to_string(stepTexts.size()) + "\n";
        for (std::size_t i = 0; i < stepTexts.size(); ++i)
            stepLines += "step" + std::to_string(i) + "=" + stepTexts[i] + "\n";

        SimRig rig{static_cast<rxsim::Model>(model)};
        QVERIFY(rig.started);
        std::string settings = settingsText(rig.sim->ptyPath());
        const std::size_t at = settings.find("nosteps=1\n", settings.find(section));
        settings.replace(at, 10, stepLines + modeLines);
        rig.rx.SettingsLines = linesOf(settings);
        rig.rx.limits = limits;
        rig.rx.channel.setTimeScale(0.2);
        RigctlServer server(rig.rx);
        server.listen(0);
        RigClient client(server.port());
        QVERIFY(client.connected());
        WindowBoxRecorder boxes;
        boxes.watch(rig.rx);
        for (std::size_t i = 0; i < steps.size() + std::size_t(modes); ++i) {
            const int step = steps[i % steps.size()];
            const int mode = int(i % std::size_t(modes));
            const int attenuator = int(i / 2 % 2);
            std::string start = std::to_string(frequency(random));
            start.insert(0, 10 - start.size(), '0');
            std::string stepText = std::to_string(step);
            stepText.insert(0, stepText.size() < 5 ? 5 - stepText.size() : 0, '0');
            rig.rx.channel.SendCommand("RF" + start + " ST" + stepText + " MD" + std::to_string(mode) + " AT"
                                       + std::to_string(attenuator));
            rig.settle();
            RefreshStatus(rig.rx, "");
            QCOMPARE(rig.rx.Status.stepHz.value_or(-1), int64_t(step));
            const auto check = [&](qint64 hz, const char *path) {
                const rxsim::Vfo vfo = rig.sim->state().vfo;
                const QByteArray where = QByteArray(path) + " step " + QByteArray::number(step) + " mode "
                    + QByteArray::number(mode);
                QVERIFY2(vfo.freqHz == hz, where.constData());
                QVERIFY2(vfo.stepHz == step, where.constData());
                QVERIFY2(vfo.mode == mode, where.constData());
                QVERIFY2(vfo.attenuator == attenuator, where.constData());
                QVERIFY2(rig.rx.Status.frequencyHz == std::optional<int64_t>(hz), where.constData());
            };

            // Typed as the pane shows a frequency: eleven characters, to the hertz.
            const qint64 typed = frequency(random);
            Tune(rig.rx, [&](TuneSettings &record) {
                tarvexTuneDlg dialog(nullptr, record, rig.rx);
                ui::FindControl<QLineEdit>(&dialog, ids::ctl::tune::Frequency)
                    ->setText(QString::fromStdString(PaneFrequency(typed)));
                dialog.accept();
                return dialog.result() == QDialog::Accepted;
            });
            rig.settle();
            check(typed, "dialog");

            const qint64 clicked = frequency(random);
            TuneTo(rig.rx, double(clicked) / 1e6);
            rig.settle();
            check(clicked, "click");

            const qint64 asked = frequency(random);
            QCOMPARE(client.ask("F " + QByteArray::number(asked) + "\n", 1), QStringList{"RPRT 0"});
            check(asked, "network port");
        }
        QVERIFY(boxes.boxes().empty());
    }

    void wire_getAndSetFrequencyAndMode()
    {
        Desk desk;
        RigClient client(desk.server.port());
        QVERIFY(client.connected());
        QCOMPARE(client.ask("f\n", 1), QStringList{"145500000"});
        QCOMPARE(client.ask("m\n", 2), (QStringList{"FM", "15000"}));
        // Each get asks the receiver afresh with one RX, so two gets leave two.
        QCOMPARE(desk.rig.sent(), (QStringList{"RX", "RX"}));

        // Exact to the hertz: the tune dialog's six digits would make this 145.513 MHz.
        desk.rig.sim->clearLog();
        QCOMPARE(client.ask("F 145512500\n", 1), QStringList{"RPRT 0"});
        // A tune is a conversation: RX and AT read the present state, the long command writes it
        // back with the new frequency padded to ten digits, and the last RX reads the result. Step
        // 12500 and mode 1 are carried over unchanged.
        QCOMPARE(desk.rig.sent(), (QStringList{"RX", "AT", "RF0145512500 ST12500 MD1 AT0", "RX"}));
        QCOMPARE(desk.rig.sim->state().vfo.freqHz, qint64(145512500));
        QCOMPARE(client.ask("f\n", 1), QStringList{"145512500"});
        // The main window's status text has to follow a change made over the network.
        QCOMPARE(QString::fromStdString(desk.rig.rx.ReceiverPane()), QStringLiteral(" 145.512500 NFM  12.50"));

        desk.rig.sim->clearLog();
        QCOMPARE(client.ask("\\set_mode USB 2400\n", 1), QStringList{"RPRT 0"});
        // The same tune command with the frequency kept and MD1 replaced by MD3, so setting the
        // mode does not move the receiver.
        QCOMPARE(desk.rig.sent(), (QStringList{"RX", "AT", "RF0145512500 ST12500 MD3 AT0", "RX"}));
        QCOMPARE(client.ask("\\get_mode\n", 2), (QStringList{"USB", "2400"}));
        // Clients may send the frequency with a decimal fraction; a zero fraction is accepted.
        QCOMPARE(client.ask("F 145500000.000000\n", 1), QStringList{"RPRT 0"});
        QCOMPARE(desk.rig.sim->state().vfo.freqHz, qint64(145500000));

        desk.rig.sim->clearLog();
        // Four refusals: above the 1950 MHz limit, a unit after the number, a mode name that is
        // not known, and a passband that is not a number. The empty log at the end shows they are
        // turned down before the receiver is asked anything.
        QCOMPARE(client.ask("F 2000000000\n", 1), QStringList{"RPRT -1"});
        QCOMPARE(client.ask("F 14.5MHz\n", 1), QStringList{"RPRT -1"});
        QCOMPARE(client.ask("M RTTY 0\n", 1), QStringList{"RPRT -1"});
        QCOMPARE(client.ask("M FM wide\n", 1), QStringList{"RPRT -1"});
        QCOMPARE(desk.rig.sent(), QStringList());
    }

    void wire_morvidHasNoSideband()
    {
        Desk desk(rxsim::Model::Morvid);
        RigClient client(desk.server.port());
        QCOMPARE(client.ask("M USB 2400\n", 1), QStringList{"RPRT -1"});
        QCOMPARE(client.ask("M AM 0\n", 1), QStringList{"RPRT 0"});
        QCOMPARE(desk.rig.sim->state().vfo.mode, 2);
        // One hertz above this model's limit of 1300000000, which pins the bound exactly.
        QCOMPARE(client.ask("F 1300000001\n", 1), QStringList{"RPRT -1"});
    }

    void wire_extendedFormAndSeveralCommandsOnOneLine()
    {
        Desk desk;
        RigClient client(desk.server.port());
        QCOMPARE(client.ask("+f\n", 3), (QStringList{"get_freq:", "Frequency: 145500000", "RPRT 0"}));
        QCOMPARE(client.ask("+\\set_freq 146000000\n", 2), (QStringList{"set_freq: 146000000", "RPRT 0"}));
        QCOMPARE(client.ask(";m\n", 1), QStringList{"get_mode:;Mode: FM;Passband: 15000;RPRT 0"});
        // Answers come back in the order of the commands: one line for the set, one for "f", two
        // for "m" and one for "v", five in all.
        QCOMPARE(client.ask("F 146500000 f m v\n", 5),
                 (QStringList{"RPRT 0", "146500000", "FM", "15000", "VFOA"}));
        // The "m" after the unknown word gets no answer, so two lines are the complete reply.
        QCOMPARE(client.ask("f bogus m\n", 2), (QStringList{"146500000", "RPRT -4"}));
        // "s" answers with two lines, the other three with one each, which makes five lines for
        // four commands.
        QCOMPARE(client.ask("s\nt\n\\chk_vfo\n\\get_powerstat\n", 5), (QStringList{"0", "VFOA", "0", "0", "1"}));
        QCOMPARE(client.ask("V VFOA\nV VFOB\n", 2), (QStringList{"RPRT 0", "RPRT -1"}));
        client.send("q\n");
        QVERIFY(client.closedByPeer());
    }

    void wire_dumpState_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<QString>("range");
        QTest::addColumn<QString>("firstStep");
        QTest::addRow("ZELKAN") << int(rxsim::Model::Zelkan) << "100000.000000 1950000000.000000 0x6f -1 -1 0x1 0x1"
                                << "0x6f 50";
        QTest::addRow("MORVID") << int(rxsim::Model::Morvid) << "100000.000000 1300000000.000000 0x61 -1 -1 0x1 0x1"
                                << "0x61 5000";
    }
    void wire_dumpState()
    {
        QFETCH(int, model);
        QFETCH(QString, range);
        QFETCH(QString, firstStep);
        Desk desk{rxsim::Model(model)};
        // The steps the tune dialog offers.
        const bool z = model == int(rxsim::Model::Zelkan);
        desk.rig.rx.SettingsLines = linesOf(std::string(z ? "[ZELKAN]\n" : "[MORVID]\n") + "nosteps=2\nstep0="
                                            + (z ? "0.05" : "5") + "\nstep1=12.5\n");
        RigClient client(desk.server.port());
        client.send("\\dump_state\n");
        QStringList lines;
        for (QStringList next = client.lines(1); !next.isEmpty(); next = client.lines(1)) {
            lines << next;
            if (next.constFirst() == QLatin1String("done"))
                break;
        }
        QVERIFY(lines.size() > 20);
        QCOMPARE(lines.mid(0, 6), (QStringList{"1", "2", "0", range, "0 0 0 0 0 0 0", "0 0 0 0 0 0 0"}));
        QCOMPARE(lines.at(6), firstStep);
        QCOMPARE(lines.at(7).section(QLatin1Char(' '), 1), QStringLiteral("12500"));
        QCOMPARE(lines.at(8), QStringLiteral("0 0"));
        QCOMPARE(lines.constLast(), QStringLiteral("done"));
        // Get functions, set functions, get levels (RAWSTR, STRENGTH), set levels, parameters.
        const qsizetype keys = lines.indexOf(QStringLiteral("vfo_ops=0x0"));
        QVERIFY(keys > 6);
        QCOMPARE(lines.mid(keys - 6, 6), (QStringList{"0x0", "0x0", "0x44000000", "0x0", "0x0", "0x0"}));
        QCOMPARE(desk.rig.sent(), QStringList());  // no receiver conversation at connect
        QCOMPARE(client.ask("+\\dump_state\n", 1), QStringList{"dump_state:"});
        QCOMPARE(client.lines(1), QStringList{"1"});
    }

    void wire_quitAnswersTheCommandsBeforeIt_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QStringList>("answer");
        QTest::addRow("get, then q") << QByteArray("f q\n") << QStringList{"145500000"};
        QTest::addRow("set, then q") << QByteArray("F 145512500 q\n") << QStringList{"RPRT 0"};
        QTest::addRow("extended, then Q") << QByteArray("+m Q\n")
                                          << QStringList{"get_mode:", "Mode: FM", "Passband: 15000", "RPRT 0"};
        QTest::addRow("two gets, then q") << QByteArray("f v q f\n") << QStringList{"145500000", "VFOA"};
    }
    void wire_quitAnswersTheCommandsBeforeIt()
    {
        QFETCH(QByteArray, line);
        QFETCH(QStringList, answer);
        Desk desk;
        RigClient client(desk.server.port());
        client.send(line);
        QVERIFY(client.closedByPeer());
        QCOMPARE(client.lines(int(answer.size()) + 1, 200), answer);
        if (line.startsWith('F'))
            QCOMPARE(desk.rig.sim->state().vfo.freqHz, qint64(145512500));
        QTRY_COMPARE(desk.server.clientCount(), 0);
    }

    void wire_stepsAsTheSettingsFileKeepsThem_data()
    {
        QTest::addColumn<QByteArray>("step");
        QTest::addColumn<QString>("line");
        QTest::addRow("blanks before") << QByteArray("  0.05") << "0x6f 50";
        QTest::addRow("tab before") << QByteArray("\t12.5") << "0x6f 12500";
        QTest::addRow("blank after") << QByteArray("100 ") << "0x6f 100000";
        QTest::addRow("comment after") << QByteArray(" 25 ; air band") << "0x6f 25000";
        QTest::addRow("unpadded") << QByteArray("5") << "0x6f 5000";
    }
    void wire_stepsAsTheSettingsFileKeepsThem()
    {
        QFETCH(QByteArray, step);
        QFETCH(QString, line);
        Desk desk;
        desk.rig.rx.SettingsLines = linesOf("[ZELKAN]\nnosteps=2\nstep0=" + s(step) + "\nstep1=6.25\n");
        RigClient client(desk.server.port());
        client.send("\\dump_state\n");
        const QStringList lines = client.lines(9);
        QCOMPARE(lines.mid(6), (QStringList{line, "0x6f 6250", "0 0"}));
    }

    void wire_levelFromTheReceiver()
    {
        Desk desk;
        desk.rig.sim->setScenario(rxsim::Scenario({{145500000, 0x3F, 1.0}}));
        RigClient client(desk.server.port());
        // Four levels an S unit, six dB an S unit from S9 (level 36).
        QCOMPARE(client.ask("l RAWSTR\nl STRENGTH\n", 2), (QStringList{"63", "40"}));
        QCOMPARE(desk.rig.sent(), (QStringList{"LM", "LM"}));
        QCOMPARE(client.ask("+\\get_level STRENGTH\n", 3),
                 (QStringList{"get_level: STRENGTH", "Level Value: 40", "RPRT 0"}));
        QCOMPARE(client.ask("l ?\n", 1), QStringList{"RAWSTR STRENGTH"});
        QCOMPARE(client.ask("l AF\nl\n", 2), (QStringList{"RPRT -1", "RPRT -1"}));

        // Nothing on the frequency: the bottom of the scale.
        QCOMPARE(client.ask("F 146000000\nl RAWSTR\nl STRENGTH\n", 3), (QStringList{"RPRT 0", "0", "-54"}));

        // A search runs: the level of the last hit, without a word to the receiver.
        desk.rig.rx.operation().setMode(OperationMode::Search);
        desk.rig.sim->clearLog();
        desk.rig.rx.operation().publishHit("LC5A RF0118100000 MD2 BKA", ParseHitMessage("LC5A RF0118100000 MD2 BKA"));
        QCOMPARE(client.ask("l RAWSTR\nl STRENGTH\n", 2), (QStringList{"90", "81"}));
        QCOMPARE(desk.rig.sent(), QStringList());
    }

    void wire_levelNeverFromAForeignOrCutReply_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addRow("no reply") << 0;
        QTest::addRow("cut reply") << 1;
    }
    void wire_levelNeverFromAForeignOrCutReply()
    {
        QFETCH(int, fault);
        Desk desk;
        desk.rig.sim->setScenario(rxsim::Scenario({{145500000, 0x3F, 1.0}}));
        rxsim::LineFaults faults;
        if (fault == 0)
            faults.silentFrom = 0;
        else
            faults.cutAt = 0;
        if (fault == 1)
            faults.cutKeep = 3;
        desk.rig.sim->setFaults(faults);
        RigClient client(desk.server.port());
        QCOMPARE(client.ask("l RAWSTR\n", 1), QStringList{"RPRT -5"});
    }

    void wire_silentReceiverIsATimeOut()
    {
        Desk desk;
        desk.rig.sim->setSilent(true);
        RigClient client(desk.server.port());
        QCOMPARE(client.ask("f\nm\nF 146000000\n\\get_vfo_info VFOA\nl STRENGTH\n+f\n", 7),
                 (QStringList{"RPRT -5", "RPRT -5", "RPRT -5", "RPRT -5", "RPRT -5", "get_freq:", "RPRT -5"}));
    }

    void wire_commandsLoggersSend()
    {
        Desk desk;
        RigClient client(desk.server.port());
        QCOMPARE(client.ask("\\get_vfo_info VFOA\n", 5), (QStringList{"145500000", "FM", "15000", "0", "0"}));
        QCOMPARE(client.ask("+\\get_vfo_info currVFO\n", 7),
                 (QStringList{"get_vfo_info: currVFO", "Freq: 145500000", "Mode: FM", "Width: 15000", "Split: 0",
                              "SatMode: 0", "RPRT 0"}));
        QCOMPARE(client.ask("\\get_vfo_info VFOB\n\\get_vfo_info\n", 2), (QStringList{"RPRT -1", "RPRT -1"}));
        // A receiver: receive is all there is.
        QCOMPARE(client.ask("T 0\nt\n\\get_ptt\nT 1\n\\set_ptt 3\nT on\n", 6),
                 (QStringList{"RPRT 0", "0", "0", "RPRT -11", "RPRT -11", "RPRT -1"}));
        QCOMPARE(client.ask("\\get_lock_mode\n+\\get_lock_mode\n", 4),
                 (QStringList{"0", "get_lock_mode:", "Locked: 0", "RPRT 0"}));

        desk.rig.sim->clearLog();
        client.send("\\dump_caps\n");
        QStringList caps;
        for (QStringList next = client.lines(1); !next.isEmpty(); next = client.lines(1)) {
            caps << next;
            if (next.constFirst().startsWith(QLatin1String("RPRT")))
                break;
        }
        QCOMPARE(caps.value(0), QStringLiteral("Caps dump for model: 2"));
        QCOMPARE(caps.constLast(), QStringLiteral("RPRT 0"));
        QVERIFY(caps.contains(QStringLiteral("Rig type:\tReceiver")));
        QVERIFY(caps.contains(QStringLiteral("Mode list:\tAM CW USB LSB FM WFM ")));
        QVERIFY(caps.contains(QStringLiteral("RX ranges #1:\t100000 Hz - 1950000000 Hz")));
        QVERIFY(caps.contains(QStringLiteral("Get level:\tRAWSTR(0..255/0) STRENGTH(-54..328/0)")));
        QVERIFY(caps.contains(QStringLiteral("Can set PTT:\tN")));
        QCOMPARE(desk.rig.sent(), QStringList());
        // The next request is read as one again.
        QCOMPARE(client.ask("f\n", 1), QStringList{"145500000"});
    }

    void wire_decimalPointWhateverTheLocale()
    {
        Desk desk;
        // Number parsing and formatting that follow the C locale would now use a comma, and the
        // protocol needs a point in both directions.
        CommaLocale comma;
        if (!comma.active())
            QSKIP("no locale with a decimal comma");
        RigClient client(desk.server.port());
        QCOMPARE(client.ask("F 146012500.000000\n", 1), QStringList{"RPRT 0"});
        QCOMPARE(desk.rig.sim->state().vfo.freqHz, qint64(146012500));
        client.send("\\dump_state\n");
        // value(3) gives an empty string if fewer than four lines arrive, so a timeout shows as a
        // failed comparison.
        QCOMPARE(client.lines(4).value(3), QStringLiteral("100000.000000 1950000000.000000 0x6f -1 -1 0x1 0x1"));
    }

    void wire_severalClientsAtOnce()
    {
        Desk desk;
        std::vector<std::unique_ptr<RigClient>> clients;
        for (int i = 0; i < 4; ++i) {
            clients.push_back(std::make_unique<RigClient>(desk.server.port()));
            QVERIFY(clients.back()->connected());
        }
        // All at once: the setter's tune and the others' status queries do not cross.
        clients[0]->send("F 118100000\nf\n");
        for (std::size_t i = 1; i < clients.size(); ++i)
            clients[i]->send("m\nf\n");
        QCOMPARE(clients[0]->lines(2), (QStringList{"RPRT 0", "118100000"}));
        for (std::size_t i = 1; i < clients.size(); ++i) {
            const QStringList answer = clients[i]->lines(3);
            QCOMPARE(answer.size(), 3);
            QCOMPARE(answer.at(0), QStringLiteral("FM"));
            // The order in which the clients are served is not fixed, so a reader may see the
            // frequency from before or after the tune.
            QVERIFY(answer.at(2) == QLatin1String("145500000") || answer.at(2) == QLatin1String("118100000"));
        }
        const QStringList sent = desk.rig.sent();
        // Exactly one tune, with its frequency, step and mode intact; the loop below then rejects
        // a command that belongs to neither a tune nor a status query.
        QCOMPARE(sent.count(QStringLiteral("RF0118100000 ST12500 MD1 AT0")), 1);
        for (const QString &command : sent)
            QVERIFY2(command == QLatin1String("RX") || command == QLatin1String("AT") || command.startsWith(QLatin1String("RF0118100000")),
                     qPrintable(command));
        QCOMPARE(desk.server.clientCount(), 4);
    }

    void wire_refusedWhileBusy_data()
    {
        QTest::addColumn<QString>("why");
        QTest::addRow("LinkBusy") << "busy";
        QTest::addRow("a search runs") << "search";
        QTest::addRow("a scan runs") << "scan";
        QTest::addRow("inside another conversation's wait") << "wait";
    }
    void wire_refusedWhileBusy()
    {
        QFETCH(QString, why);
        Desk desk;
        RigClient client(desk.server.port());
        LinkLease linkBusy;
        if (why == QLatin1String("busy"))
            linkBusy = desk.rig.rx.session.take(Conversation::Transfer);
        else if (why == QLatin1String("search"))
            desk.rig.rx.operation().setMode(OperationMode::Search);
        else if (why == QLatin1String("scan"))
            desk.rig.rx.operation().setMode(OperationMode::Scan);
        QStringList answer;
        if (why == QLatin1String("wait")) {
            // The request arrives while this wait runs, and is answered from inside it.
            QTimer::singleShot(10, [&client] { client.send("F 146000000\nM AM 0\nf\nm\n"); });
            desk.rig.rx.channel.WaitMs(300);
            answer = client.lines(5, 100);
        } else {
            answer = client.ask("F 146000000\nM AM 0\nf\nm\n", 5);
        }
        // Sets refused; gets answer what was seen last, without a word to the receiver.
        QCOMPARE(answer, (QStringList{"RPRT -9", "RPRT -9", "145500000", "FM", "15000"}));
        QCOMPARE(desk.rig.sent(), QStringList());

        // A hit seen by the poll step is what a get answers while the search runs.
        desk.rig.rx.operation().publishHit("LC3F RF0162550000 MD0 BKA", ParseHitMessage("LC3F RF0162550000 MD0 BKA"));
        if (why == QLatin1String("wait")) {
            QTimer::singleShot(10, [&client] { client.send("f\nm\n"); });
            desk.rig.rx.channel.WaitMs(200);
            answer = client.lines(3, 100);
        } else {
            answer = client.ask("f\nm\n", 3);
        }
        QCOMPARE(answer, (QStringList{"162550000", "WFM", "230000"}));
    }

    void wire_autoModeKeepsTheModeTheReceiverChooses()
    {
        Desk desk;
        desk.rig.rx.setAutoMode(1);
        RigClient client(desk.server.port());
        QCOMPARE(client.ask("M AM 0\n", 1), QStringList{"RPRT -9"});
        desk.rig.sim->clearLog();
        QCOMPARE(client.ask("F 146000000\n", 1), QStringList{"RPRT 0"});
        QCOMPARE(desk.rig.sent().at(2), QStringLiteral("RF0146000000  AT0"));
    }

    void wire_garbageHugeLinesAndDisconnectsNeverStall()
    {
        Desk desk;
        RigClient noisy(desk.server.port());
        RigClient polite(desk.server.port());
        // The explicit length keeps the zero byte in the middle from ending the array early.
        QCOMPARE(noisy.ask(QByteArray("\x01\x02zz\xff\x00!\n", 9), 1), QStringList{"RPRT -4"});

        // A megabyte without a line end: answered once, skipped to its end, and the
        // other client is served meanwhile.
        noisy.send(QByteArray(1 << 20, 'F'));
        QCOMPARE(polite.ask("f\n", 1), QStringList{"145500000"});
        QCOMPARE(noisy.lines(1), QStringList{"RPRT -8"});
        // The first line end closes the oversized line, which has already been answered; the "f"
        // after it is a fresh command.
        noisy.send("\nf\n");
        QCOMPARE(noisy.lines(1), QStringList{"145500000"});
        // A long line that does end.
        noisy.send(QByteArray(RigctlServer::MaxLineBytes + 10, ' ') + "f\nm\n");
        QCOMPARE(noisy.lines(3), (QStringList{"RPRT -8", "FM", "15000"}));

        // Half a command, then gone.
        {
            RigClient leaving(desk.server.port());
            leaving.send("F 1455");
            QTest::qWait(20);
        }
        // The server learns of the disconnect from its event loop, so the count is retried until
        // the two lasting clients remain.
        QTRY_COMPARE(desk.server.clientCount(), 2);
        QCOMPARE(polite.ask("f\n", 1), QStringList{"145500000"});
        QCOMPARE(desk.rig.sim->state().vfo.freqHz, qint64(145500000));
    }

    void wire_boundToLoopbackOnly()
    {
        Desk desk;
        QCOMPARE(desk.server.address(), QHostAddress(QHostAddress::LocalHost));
        const QList<QHostAddress> addresses = QNetworkInterface::allAddresses();
        for (const QHostAddress &address : addresses) {
            // IPv4 loopback is where the server listens. The other addresses of this machine, IPv6
            // loopback included, have to refuse.
            if (address.isLoopback() && address.protocol() == QAbstractSocket::IPv4Protocol)
                continue;
            RigClient outside(desk.server.port(), address);
            QVERIFY2(!outside.connected(), qPrintable(address.toString()));
        }
        RigClient v6(desk.server.port(), QHostAddress(QHostAddress::LocalHostIPv6));
        QVERIFY(!v6.connected());
        // The control: the refusals above count only if the server was really listening all along.
        RigClient inside(desk.server.port());
        QVERIFY(inside.connected());
    }

    void app_opensThePortAfterTheReceiverStartUp()
    {
        SimRigOptions options;
        options.openPort = false;
        SimRig rig(options);
        QTcpServer probe;  // a free port for the settings
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        const quint16 port = probe.serverPort();
        probe.close();
        std::string ini = settingsText(rig.sim->ptyPath());
        ini.insert(ini.find('\n') + 1, "rigctld=1\nrigctltcp=" + std::to_string(port) + "\n");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("quorlin.ini"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(ini.data(), qint64(ini.size()));
        file.close();

        WindowBoxRecorder boxes;
        tarvexApp app(path.toStdString());
        app.chooseModel({"ZELKAN"});
        MainWindow *frame = app.createMainWindow();
        app.setUpClient();
        QVERIFY(frame->findChild<RigctlServer *>());
        RigClient client(port);
        QVERIFY(client.connected());
        QCOMPARE(client.ask("f\n", 1), QStringList{"145500000"});
        QVERIFY(boxes.boxes().empty());
    }

    void start_fromSettings_offByDefaultAndPortInUseReported()
    {
        SimRig rig;
        WindowBoxRecorder boxes;
        QObject owner;
        QVERIFY(!RigctlServer::startFromSettings(rig.rx, &owner, &boxes));
        QVERIFY(boxes.boxes().empty());

        QTcpServer taken;
        QVERIFY(taken.listen(QHostAddress::LocalHost, 0));
        rig.rx.SettingsLines = linesOf("[ZELKAN]\nrigctld=1\nrigctltcp=" + std::to_string(taken.serverPort()) + "\n");
        QVERIFY(!RigctlServer::startFromSettings(rig.rx, &owner, &boxes));
        QCOMPARE(boxes.boxes().size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(boxes.boxes().front().caption), QStringLiteral("ERROR: Network port"));
        QCOMPARE(QString::fromStdString(boxes.boxes().front().text),
                 QStringLiteral("The rigctld port 127.0.0.1:%1 cannot be opened.").arg(taken.serverPort()));

        const quint16 free = taken.serverPort();
        taken.close();
        RigctlServer *server = RigctlServer::startFromSettings(rig.rx, &owner, &boxes);
        QVERIFY(server);
        QCOMPARE(server->port(), free);
        QCOMPARE(server->parent(), &owner);
    }
    // A direct control, a network set-frequency and a Get started at once, each inside
    // the first one's wait (a click during a transfer, a logger polling): the wire
    // carries each conversation whole, one after the other.
    void session_conversationsStartedInsideAnothersWaitStayWhole_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QStringList>("wire");       // "SR*" stands for the Get's 20 queries
        QTest::addColumn<QString>("answer");         // to the set-frequency
        QTest::addColumn<bool>("attenuatorDown");
        const QString tune = QStringLiteral("RF0146000000 ST12500 MD1 AT0");
        // The click holds the line: the network port is told it is busy, the Get starts
        // once the click is done.
        QTest::addRow("the click first") << "click" << QStringList{"AT", "AT1", "SR*"} << "RPRT -9" << true;
        // The request holds the line: the click and the Get follow it, in that order.
        QTest::addRow("the network request first")
            << "network" << QStringList{"RX", "AT", tune, "RX", "AT", "AT1", "SR*"} << "RPRT 0" << true;
        // The Get holds the line: the click is refused as ever, the port told it is busy.
        QTest::addRow("the Get first") << "get" << QStringList{"SR*"} << "RPRT -9" << false;
    }
    void session_conversationsStartedInsideAnothersWaitStayWhole()
    {
        QFETCH(QString, first);
        QFETCH(QStringList, wire);
        QFETCH(QString, answer);
        QFETCH(bool, attenuatorDown);
        Desk desk;
        WindowBoxRecorder boxes;
        boxes.answer(ui::idYes);  // the Get's question
        QMdiArea area;
        DocumentManager docs(&area, desk.rig.rx);
        ListView *view = docs.newDocument(dkSearch);
        QVERIFY(view);
        RigClient client(desk.server.port());
        QVERIFY(client.connected());
        Receiver &rx = desk.rig.rx;

        const auto click = [&rx] { ToggleAttenuator(rx); };
        const auto network = [&client] { client.send("F 146000000\n"); };
        const auto get = [view] { QVERIFY(view->commandTable().execute(ids::cmd::GetFromRx)); };
        // The other two start once the first one's first command is on the wire, so
        // they run inside its wait.
        std::vector<std::function<void()>> others;
        std::function<void()> start;
        if (first == QLatin1String("click")) {
            start = click;
            others = {network, get};
        } else if (first == QLatin1String("network")) {
            start = network;
            others = {click, get};
        } else {
            start = get;
            others = {click, network};
        }
        bool nested = false;
        QTimer inside;
        inside.setInterval(1);
        QObject::connect(&inside, &QTimer::timeout, [&] {
            if (desk.rig.sim->commands().empty() || nested)
                return;
            nested = true;
            inside.stop();
            QVERIFY(rx.channel.inWait());
            for (const auto &other : others)
                other();
        });
        inside.start();
        start();
        QTRY_VERIFY(nested);
        QTRY_VERIFY_WITH_TIMEOUT(desk.rig.sent().filter(QRegularExpression(QStringLiteral("^SR"))).size() == 20, 10000);
        QCOMPARE(client.lines(1), QStringList{answer});
        desk.rig.settle(300);

        QStringList expected;
        for (const QString &command : wire) {
            if (command == QLatin1String("SR*")) {
                for (char bank : std::string("ABCDEFGHIJabcdefghij"))
                    expected << QStringLiteral("SR") + QLatin1Char(bank);
            } else {
                expected << command;
            }
        }
        QCOMPARE(desk.rig.sent(), expected);
        QCOMPARE(rx.buttonDown(ids::cmd::Attenuator), attenuatorDown);
        QVERIFY(!rx.session.occupied());
        QVERIFY(!rx.LinkBusy());
    }

    // The poll step reads nothing inside another conversation's wait: those bytes are
    // that conversation's reply.
    void session_pollTickInsideAWaitLeavesItsReply()
    {
        Desk desk;
        Receiver &rx = desk.rig.rx;
        rx.operation().setMode(OperationMode::Search);
        rx.operation().setPollState(PollState::Listen);
        int hits = 0;
        QObject::connect(&rx.operation(), &OperationState::hitReceived, [&hits] { ++hits; });
        QTimer tick;
        tick.setInterval(2);
        QObject::connect(&tick, &QTimer::timeout, [&rx] { PollStep(rx); });
        tick.start();
        const LinkLease lease = rx.session.take(Conversation::Control);
        QVERIFY(bool(lease));
        // As the scan asks for its pause: the reply waits in the port until the wait is over.
        rx.channel.FlushInput();
        rx.channel.SendCommand("RX");
        rx.channel.WaitMs(StandardWaitMs);
        const std::string reply = rx.channel.ReadReply();
        tick.stop();
        rx.operation().setPollState(PollState::Idle);
        QVERIFY2(reply.find("RF0145500000") != std::string::npos, reply.c_str());
        QCOMPARE(hits, 0);
        QVERIFY(rx.operation().framer().empty());
    }
};

// Supplies main() with an application object. The moc file is included below because a class with
// Q_OBJECT is defined in this source file itself.
QTEST_MAIN(TestRigctl)
#include "tst_rigctl.moc"
