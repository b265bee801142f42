// The receiver simulator, driven over its pseudo-terminal through a raw fd.
#include "commandinterpreter.h"
#include "simulator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

using namespace rxsim;

namespace QTest {
// Failure messages with control bytes made visible.
template <>
char *toString(const std::string &s)
{
    // Anything outside 0x20 to 0x7E is written as hex in angle brackets, so "AT0\r" prints as
    // "AT0<D>" and the step byte 0x1E as "<1E>". The loop variable is unsigned, so bytes from 0x80
    // up don't turn negative and slip past the comparisons.
    QByteArray out = "\"";
    for (unsigned char c : s) {
        if (c >= 0x20 && c < 0x7F)
            out += char(c);
        else
            out += "<" + QByteArray::number(c, 16).toUpper() + ">";
    }
    out += "\"";
    // QtTest frees this text with delete[], so it has to be a heap copy and not a pointer into the
    // local QByteArray.
    return qstrdup(out.constData());
}
}  // namespace QTest

namespace {

// The program's end of the line.
class Port
{
public:
    explicit Port(const std::string &path)
    {
        // O_NOCTTY keeps the pseudo-terminal from becoming the test's controlling terminal. With
        // O_NONBLOCK read and write return at once, which leaves all waiting to poll() and the
        // timeouts below.
        m_fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (m_fd >= 0) {
            // Raw mode on this side too: line editing, echo or CR/LF translation would alter the
            // bytes that the framing and reply tests compare exactly.
            termios t{};
            tcgetattr(m_fd, &t);
            cfmakeraw(&t);
            tcsetattr(m_fd, TCSANOW, &t);
        }
    }
    ~Port()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool isOpen() const { return m_fd >= 0; }

    void send(const std::string &bytes)
    {
        // A non-blocking write may take only part of the data, or none while the buffer is full,
        // so the loop goes on from the first unsent byte after a short wait. It returns once every
        // byte has been handed to the line, which says nothing yet about the simulator having
        // handled it.
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(m_fd, bytes.data() + done, bytes.size() - done);
            if (n > 0)
                done += std::size_t(n);
            else
                QTest::qWait(1);
        }
    }

    // Everything that arrives until `end` has been seen, or the time is up.
    std::string readUntil(const std::string &end, int timeoutMs)
    {
        // A timeout isn't reported separately: the caller gets whatever came and its comparison
        // fails. Bytes that arrive in the same read after `end` are returned as well and aren't
        // kept for the next call.
        QElapsedTimer timer;
        timer.start();
        std::string got;
        while (got.find(end) == std::string::npos && timer.elapsed() < timeoutMs) {
            if (!readSome(&got, int(timeoutMs - timer.elapsed())))
                break;
        }
        return got;
    }

    // Everything up to the n-th CR LF (a memory dump).
    std::string readLines(int n, int timeoutMs)
    {
        QElapsedTimer timer;
        timer.start();
        std::string got;
        // Counts the CR LF pairs received so far. The search restarts over the whole text each
        // time, so a CR and its LF arriving in different reads still count as one line end.
        auto count = [&] {
            int k = 0;
            for (std::size_t at = got.find("\r\n"); at != std::string::npos; at = got.find("\r\n", at + 2))
                ++k;
            return k;
        };
        while (count() < n && timer.elapsed() < timeoutMs)
            if (!readSome(&got, int(timeoutMs - timer.elapsed())))
                break;
        return got;
    }

    // Everything that arrives within ms.
    std::string readFor(int ms)
    {
        // Waits out the full time unless the line goes away, even when data has already come. That
        // makes an empty result a proof of silence for the whole period, at the cost of that much
        // test time.
        QElapsedTimer timer;
        timer.start();
        std::string got;
        while (timer.elapsed() < ms)
            if (!readSome(&got, int(ms - timer.elapsed())))
                break;
        return got;
    }

    // A query as the program makes it; the reply without its CR.
    std::string ask(const std::string &command, const std::string &delimiter = "\r")
    {
        // `command` may hold several commands separated by CR, as in "BNA\rPR00". Just one reply
        // is read, so the ones before the last have to be commands that answer nothing.
        send(command + delimiter);
        std::string reply = readUntil("\r", 1000);
        // A reply cut short by the timeout has no CR and comes back as it is, so the caller's
        // comparison shows the part that did arrive.
        if (!reply.empty() && reply.back() == '\r')
            reply.pop_back();
        return reply;
    }

    bool hungUp() const
    {
        // poll() reports POLLHUP and POLLERR without being asked for them. Unread input would make
        // it return at once, possibly before the hang-up, so read the pending bytes before calling
        // this.
        pollfd p{m_fd, POLLIN, 0};
        return ::poll(&p, 1, 500) > 0 && (p.revents & (POLLHUP | POLLERR));
    }

private:
    // False once the line has gone away.
    bool readSome(std::string *got, int timeoutMs)
    {
        // The caller's timer may run out between its loop test and its computation of the rest,
        // giving a negative value. poll() would take that as "wait for ever", hence the clamp to
        // 0. A timeout counts as a live line, and the caller's own clock ends its loop.
        pollfd p{m_fd, POLLIN, 0};
        if (::poll(&p, 1, std::max(0, timeoutMs)) <= 0)
            return true;
        char buf[4096];
        const ssize_t n = ::read(m_fd, buf, sizeof buf);
        if (n > 0) {
            got->append(buf, std::size_t(n));
            return true;
        }
        // Having nothing to read after all is harmless. End of file (0) or any other error means
        // that the other end is gone, and the reading loops stop early.
        return n < 0 && errno == EAGAIN;
    }

    int m_fd = -1;
};

Options fast(Model model = Model::Zelkan)
{
    // Without pacing and latency, and with 5 ms for a walk step, replies and hits come quickly
    // enough for short timeouts. Tests that need real timing switch it back on themselves, as the
    // pacing test does.
    Options o;
    o.model = model;
    o.paced = false;
    o.latencyMs = 0;
    o.walkStepMs = 5;
    return o;
}

// What the program keeps of a memory channel reply: characters 0-4, 9-29 and 32 on
// (ZELKAN), 0-4 and 9 on (MORVID).
std::string rebuildChannel(const std::string &reply, Model model)
{
    // Takes the half-open range [from, to) and gives an empty string when the text ends before
    // `from`. The reply of an empty channel, "MXA05", therefore passes through unchanged, where a
    // plain substr would throw.
    auto part = [&](std::size_t from, std::size_t to) {
        return from < reply.size() ? reply.substr(from, to - from) : std::string();
    };
    // Cutting 5-8 removes " PS0"; cutting 30 and 31 removes the last step digit and one of the two
    // blanks. "ST012500  MD1" becomes "ST01250 MD1", a step in units of 10 Hz.
    if (model == Model::Zelkan)
        return part(0, 5) + part(9, 30) + part(32, std::string::npos);
    // This model's reply already has the five-digit step in 10 Hz units, so " PS0" is all that
    // goes.
    return part(0, 5) + part(9, std::string::npos);
}

// Up to n characters after the first occurrence of the tag, or an empty string if the tag is
// missing. Callers that pass the result to std::stoi rely on the tag being there, since stoi
// throws on empty text.
std::string field(const std::string &line, const std::string &tag, std::size_t n)
{
    const auto at = line.find(tag);
    return at == std::string::npos ? std::string() : line.substr(at + tag.size(), n);
}

}  // namespace

class TestSim : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void replies_data();
    void replies();
    void memoryChannel_replyRebuildsToFileForm_data();
    void memoryChannel_replyRebuildsToFileForm();
    void searchBank_replyFieldsAtTheirPositions_data();
    void searchBank_replyFieldsAtTheirPositions();
    void passFrequencies_appendReadClearPerBank();
    void bankErase_clearsOnlySelectedBank();
    void autoMemory_dumpIsEightLinesOfSixteenBytes();
    void autoMemory_modifyWritesEntry_data();
    void autoMemory_modifyWritesEntry();
    void roundTrip_demoContentComesBackUnchanged_data();
    void roundTrip_demoContentComesBackUnchanged();
    void framing_data();
    void framing();
    void rx_frequencyTagsOfVfoMode();
    void pty_rawFromTheStartAndReopenable();
    void pacing_fortyCharactersAt2400TakeAtLeast150ms();
    void pacing_fifoHandsOverEightBytesThenTheRest();
    void modes_silentSplitGarbageDrop();
    void busyAfterWrite_dropsOrDefersWhatComesTooSoon();
    void hold_whatCameBeforeTheXoffIsTakenAfterTheXon();
    void search_stopsOnScenarioSignalSkipsAndPasses();
    void scan_hitsProgrammedChannelsAndPassesThem();
    void interpreter_survivesMalformedCommands();
    void scenario_fileForm_data();
    void scenario_fileForm();
    void rxsim_printsPathAndManagesLink();
};

void TestSim::replies_data()
{
    // Each row sends its setup commands to a fresh receiver of the given model and then compares
    // the reply to one query. The model travels as an int and is cast back to Model in the test.
    QTest::addColumn<int>("model");
    QTest::addColumn<QStringList>("setup");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("reply");
    const int z = int(Model::Zelkan), m = int(Model::Morvid);

    QTest::addRow("RX fresh") << z << QStringList{} << "RX" << "RXRF0145500000 MD1 ST012500";
    // A number with a decimal point is taken as MHz: 118.1 becomes 0118100000. The next row gives
    // ten digits without a point, which are Hz. In both, a five-digit step comes back with six
    // digits.
    QTest::addRow("RX after tune in MHz") << z << QStringList{"RF118.1 ST25000 MD2 AT1"} << "RX"
                                          << "RXRF0118100000 MD2 ST025000";
    QTest::addRow("RX after tune in Hz") << z << QStringList{"RF0446006250 ST06250 MD1 AT0"} << "RX"
                                         << "RXRF0446006250 MD1 ST006250";
    // 0.1 MHz is 100000 Hz. The command names no mode or step, so the fresh receiver's MD1 and
    // 12500 stay.
    QTest::addRow("tune with auto mode keeps step") << z << QStringList{"RF0.1  AT1"} << "RX"
                                                    << "RXRF0000100000 MD1 ST012500";
    // The control byte 0x1E moves up by one tuning step, 145500000 + 12500 = 145512500, and 0x1F
    // in the next row moves down by one to 145487500.
    QTest::addRow("step up") << z << QStringList{"\x1e"} << "RX" << "RXRF0145512500 MD1 ST012500";
    QTest::addRow("step down") << m << QStringList{"\x1f"} << "RX" << "RXRF0145487500 MD1 ST012500";
    QTest::addRow("AT set") << z << QStringList{"AT1"} << "AT" << "AT1";
    QTest::addRow("MC set") << z << QStringList{"MC2"} << "MC" << "MC2";
    QTest::addRow("AU set") << z << QStringList{"AU1"} << "AU" << "AU1";
    QTest::addRow("SB") << z << QStringList{"SB7"} << "SB" << "SB7";
    QTest::addRow("SA off") << z << QStringList{"SA0"} << "SA" << "SA0";
    // The digits are tenths and the reply adds the point: 15 reads back as 1.5, and further down a
    // single 5 as 0.5. FF is a value of its own and comes back as sent.
    QTest::addRow("SD tenths") << z << QStringList{"SD15"} << "SD" << "SD1.5";
    QTest::addRow("SD hold") << z << QStringList{"SDFF"} << "SD" << "SDFF";
    QTest::addRow("SP two digits") << z << QStringList{"SP07"} << "SP" << "SP07";
    QTest::addRow("XD") << z << QStringList{"XD5"} << "XD" << "XD0.5";
    QTest::addRow("XDFF") << z << QStringList{"XDFF"} << "XD" << "XDFF";
    QTest::addRow("XP") << z << QStringList{"XP12"} << "XP" << "XP12";
    QTest::addRow("TD") << m << QStringList{"TD15"} << "TD" << "TD1.5";
    QTest::addRow("TP") << m << QStringList{"TP12"} << "TP" << "TP12";
    QTest::addRow("PA") << z << QStringList{"PA03"} << "PA" << "PA03";
    QTest::addRow("PI no leading zero") << z << QStringList{"PI3"} << "PI" << "PI3";
    QTest::addRow("TI") << z << QStringList{"TI05"} << "TI" << "TI05";
    QTest::addRow("SN") << z << QStringList{"SN1234"} << "SN" << "SN1234";
    // A setting that doesn't fit its form is dropped as a whole and the old value stays: here the
    // initial 0000, and in the next row 05, although "7x" starts with a valid digit.
    QTest::addRow("SN wrong length ignored") << z << QStringList{"SN12"} << "SN" << "SN0000";
    QTest::addRow("bad setting ignored") << z << QStringList{"SP7x"} << "SP" << "SP05";
    QTest::addRow("empty channel is short") << z << QStringList{} << "MRA05" << "MXA05";
    // MORVID's banks are digits, so a bank letter is refused with "?". The same answer meets
    // number 50 below, because a bank's channels run from 00 to 49.
    QTest::addRow("foreign channel id") << m << QStringList{} << "MRA05" << "?";
    QTest::addRow("channel past bank end") << z << QStringList{} << "MRA50" << "?";
    QTest::addRow("empty bank") << z << QStringList{} << "SRb" << "SRb";
    // The second list takes effect without the banks named in both appearing twice. Upper and
    // lower case letters are different banks.
    QTest::addRow("BS set then query") << z << QStringList{"BS AC", "BS ACb"} << "BS" << "BSACb";
    QTest::addRow("BM drops foreign banks") << m << QStringList{"BM 3A7"} << "BM" << "BM37";
    // A dash stands for "no entry at this position". ZELKAN puts the bank letter into the reply
    // and MORVID doesn't, so the frequency starts at character 6 in one and at 5 in the other.
    QTest::addRow("pass list empty") << z << QStringList{} << "PR00" << "PRA00 -";
    QTest::addRow("MORVID pass list") << m << QStringList{"PS0145500000"} << "PR00" << "PR00 0145500000";
}

void TestSim::replies()
{
    QFETCH(int, model);
    QFETCH(QStringList, setup);
    QFETCH(QString, query);
    QFETCH(QString, reply);
    Simulator sim(fast(Model(model)));
    QVERIFY(sim.start());
    Port port(sim.ptyPath());
    QVERIFY(port.isOpen());
    for (const QString &cmd : setup)
        port.send(cmd.toStdString() + "\r");
    // Waiting for the setup commands to be logged first makes the silence check below cover them.
    // A stray answer would otherwise be taken for the reply to the query.
    QVERIFY(sim.waitForCommands(std::size_t(setup.size()), 1000));
    QCOMPARE(port.readFor(20), std::string());  // settings answer nothing
    QCOMPARE(port.ask(query.toStdString()), reply.toStdString());
}

void TestSim::memoryChannel_replyRebuildsToFileForm_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("write");
    QTest::addColumn<QString>("read");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("fileForm");
    const int z = int(Model::Zelkan), m = int(Model::Morvid);
    // The three forms of one channel: written with the step in Hz, answered with PS and a
    // six-digit step, and rebuilt with the step in 10 Hz units, so 12500 becomes 01250.
    QTest::addRow("ZELKAN") << z << "MXA05 RF0145500000 ST12500 MD1 AT0 TMBBC" << "MRA05"
                            << "MXA05 PS0 RF0145500000 ST012500  MD1 AT0 TMBBC"
                            << "MXA05 RF0145500000 ST01250 MD1 AT0 TMBBC";
    // A blank inside the comment has to survive, and 100000 Hz needs the sixth step digit. In 10
    // Hz units it is 10000, which still fits in five.
    QTest::addRow("comment with blank, big step") << z << "MXj49 RF1240012500 ST100000 MD0 AT1 TMCB 19"
                                                  << "MRj49"
                                                  << "MXj49 PS0 RF1240012500 ST100000  MD0 AT1 TMCB 19"
                                                  << "MXj49 RF1240012500 ST10000 MD0 AT1 TMCB 19";
    QTest::addRow("no comment") << z << "MXa00 RF0118000000 ST08330 MD2 AT0 TM" << "MRa00"
                                << "MXa00 PS0 RF0118000000 ST008330  MD2 AT0 TM"
                                << "MXa00 RF0118000000 ST00833 MD2 AT0 TM";
    QTest::addRow("MORVID") << m << "MX905 RF0145500000 ST12500 MD1 AT0" << "MR905"
                            << "MX905 PS0 RF0145500000 ST01250 MD1 AT0"
                            << "MX905 RF0145500000 ST01250 MD1 AT0";
    // The TM part is accepted in the command but isn't stored, so it is missing from the reply
    // while the other fields are kept.
    QTest::addRow("MORVID drops a comment") << m << "MX005 RF0098500000 ST100000 MD0 AT1 TMBBC" << "MR005"
                                            << "MX005 PS0 RF0098500000 ST10000 MD0 AT1"
                                            << "MX005 RF0098500000 ST10000 MD0 AT1";
    QTest::addRow("bare id empties") << z << "MXA05" << "MRA05" << "MXA05" << "MXA05";
    // 2100 MHz is refused together with the rest of the command: the channel still shows the
    // earlier content, TMOLD included, and not a mixture of both.
    QTest::addRow("out of range frequency ignored") << z << "MXA05 RF2100000000 ST12500 MD1 AT0 TM" << "MRA05"
                                                    << "MXA05 PS0 RF0145500000 ST012500  MD1 AT0 TMOLD"
                                                    << "MXA05 RF0145500000 ST01250 MD1 AT0 TMOLD";
}

void TestSim::memoryChannel_replyRebuildsToFileForm()
{
    QFETCH(int, model);
    QFETCH(QString, write);
    QFETCH(QString, read);
    QFETCH(QString, reply);
    QFETCH(QString, fileForm);
    Simulator sim(fast(Model(model)));
    QVERIFY(sim.start());
    Port port(sim.ptyPath());
    if (write != QLatin1String("MXA05")) {
        // Something to overwrite, so that "MXA05" alone shows it empties.
        port.send("MXA05 RF0145500000 ST12500 MD1 AT0 TMOLD\r");
    }
    port.send(write.toStdString() + "\r");
    const std::string got = port.ask(read.toStdString());
    QCOMPARE(got, reply.toStdString());
    QCOMPARE(rebuildChannel(got, Model(model)), fileForm.toStdString());
    // The size test leaves out the empty channel's reply, which has no TM to look for. In the
    // rebuilt text TM stands at 35 and 36, so the comment starts at 37, where the round trip test
    // cuts it out.
    if (Model(model) == Model::Zelkan && got.size() >= 16)
        QCOMPARE(rebuildChannel(got, Model(model)).find("TM"), std::size_t(35));  // comment from 37
}

void TestSim::searchBank_replyFieldsAtTheirPositions_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QStringList>("writes");
    QTest::addColumn<QString>("reply");
    const int z = int(Model::Zelkan), m = int(Model::Morvid);
    QTest::addRow("ZELKAN") << z << QStringList{"SEA SL0118000000 SU0136000000 ST025000 MD2 AT0 TTAIR"}
                            << "SRA SL0118000000 SU0136000000 ST025000 AU0 MD2 AT0 TTAIR";
    // With AU1 the command carries no ST or MD, and the bank keeps 25000 and mode 2 from the first
    // write while limits, AT and comment are replaced.
    QTest::addRow("auto keeps step and mode")
        << z
        << QStringList{"SEA SL0118000000 SU0136000000 ST025000 MD2 AT0 TTAIR",
                       "SEA SL0144000000 SU0146000000 AU1 AT1 TT2M"}
        << "SRA SL0144000000 SU0146000000 ST025000 AU1 MD2 AT1 TT2M";
    // Unlike a bare MX id, which empties its channel, a bare SE command leaves the bank as it was.
    QTest::addRow("bare bank changes nothing")
        << z << QStringList{"SEA SL0118000000 SU0136000000 ST025000 MD2 AT0 TTAIR", "SEA"}
        << "SRA SL0118000000 SU0136000000 ST025000 AU0 MD2 AT0 TTAIR";
    QTest::addRow("MORVID has no comment") << m << QStringList{"SE3 SL0144000000 SU0146000000 ST012500 MD1 AT0"}
                                           << "SR3 SL0144000000 SU0146000000 ST012500 AU0 MD1 AT0";
}

void TestSim::searchBank_replyFieldsAtTheirPositions()
{
    QFETCH(int, model);
    QFETCH(QStringList, writes);
    QFETCH(QString, reply);
    Simulator sim(fast(Model(model)));
    QVERIFY(sim.start());
    Port port(sim.ptyPath());
    for (const QString &w : writes)
        port.send(w.toStdString() + "\r");
    // Character 2 of "SEA ..." is the bank, so the query asks for the bank that was written.
    const std::string bank = writes.front().mid(2, 1).toStdString();
    const std::string got = port.ask("SR" + bank);
    QCOMPARE(got, reply.toStdString());
    // The program drops character 37 and reads five step digits in 10 Hz units.
    QVERIFY(got.size() >= 31);
    std::string dropped = got;
    dropped.erase(37, 1);
    // With 37 gone, "ST025000" reads "ST02500", and 2500 * 10 gives the 25000 found at 32-37 of
    // the full reply. The lower limit lies before the cut and must be the same in both texts.
    QCOMPARE(field(dropped, "SL", 11).substr(0, 10), got.substr(6, 10));
    QCOMPARE(std::stoi(field(dropped, "ST", 5)) * 10, std::stoi(got.substr(32, 6)));
}

void TestSim::passFrequencies_appendReadClearPerBank()
{
    Simulator sim(fast());
    QVERIFY(sim.start());
    Port port(sim.ptyPath());
    // BN selects the bank that PD%%, PS and PR then work on. The list is cleared first and the two
    // frequencies take positions 0 and 1 in the order sent.
    port.send("BNB\rPD%%\rPS0145500000\rPS0145600000\r");
    QCOMPARE(port.ask("PR00"), std::string("PRB00 0145500000"));
    QCOMPARE(port.ask("PR01"), std::string("PRB01 0145600000"));
    QCOMPARE(port.ask("PR02"), std::string("PRB02 -"));
    QVERIFY(port.ask("PR03").size() < 11);  // too short to hold a frequency
    QCOMPARE(port.ask("BNA\rPR00"), std::string("PRA00 -"));  // other banks untouched
    QCOMPARE(port.ask("BNB\rPD%%\rPR00"), std::string("PRB00 -"));
    // Two more than a list can hold. The surplus is dropped, so position 49 is the last one filled
    // and the size stays 50. The reply to PR49 also shows that the commands before it have been
    // handled, which makes reading the state afterwards meaningful.
    for (int i = 0; i < 52; ++i)
        port.send("PS0145500000\r");
    QCOMPARE(port.ask("PR49"), std::string("PRB49 0145500000"));
    QCOMPARE(sim.state().passes[1].size(), std::size_t(50));
}

void TestSim::bankErase_clearsOnlySelectedBank()
{
    Simulator sim(fast());
    QVERIFY(sim.start());
    Port port(sim.ptyPath());
    // The first and last channels of bank A show that the erase covers the whole bank, and the one
    // in bank B shows that it stops there.
    port.send("MXA00 RF0145500000 ST12500 MD1 AT0 TMX\rMXA49 RF0145500000 ST12500 MD1 AT0 TMX\r"
              "MXB00 RF0145500000 ST12500 MD1 AT0 TMX\r");
    port.send("MR\rBNA\rMQ%%\r");
    // A reply of the bare id means an empty channel; one longer than 16 characters, as for B00
    // below, still carries its fields.
    QCOMPARE(port.ask("MRA00"), std::string("MXA00"));
    QCOMPARE(port.ask("MRA49"), std::string("MXA49"));
    QVERIFY(port.ask("MRB00").size() > 16);
}

void TestSim::autoMemory_dumpIsEightLinesOfSixteenBytes()
{
    Simulator sim(fast());
    // The entries go in before the simulator starts, so the dump is checked against known content
    // and doesn't depend on the MM command.
    State s = sim.state();
    s.setAutoEntry(0, AutoEntry{true, 145500000, 12500, 1, false});
    s.setAutoEntry(1, AutoEntry{true, 1240000000, 25000, 2, true});
    sim.setState(s);
    QVERIFY(sim.start());
    Port port(sim.ptyPath());

    port.send("DM7800\r");
    QCOMPARE(port.readFor(100), std::string());  // refused before the access command

    port.send("KPV9D4\rDM7800\r");
    const std::string dump = port.readLines(8, 1000);
    std::vector<std::string> lines;
    // Cuts the dump at each CR LF. An incomplete last line isn't added, so it would show up as a
    // wrong line count.
    for (std::size_t at = 0, end; (end = dump.find("\r\n", at)) != std::string::npos; at = end + 2)
        lines.push_back(dump.substr(at, end - at));
    QCOMPARE(lines.size(), std::size_t(8));
    // Bytes 0-4 hold the frequency as decimal digits, 0145500000. The step follows as 01250, in 10
    // Hz units, from the low digit of byte 5 to byte 7. Byte 9 has the half-step flag in its high
    // digit and the mode in its low one: 01 here, and 22 in the next line for half step with mode
    // 2.
    QCOMPARE(lines[0], std::string("7800 01 45 50 00 00 00 12 50 00 01 FF FF FF FF FF FF "));
    QCOMPARE(lines[1], std::string("7810 12 40 00 00 00 00 25 00 00 22 FF FF FF FF FF FF "));
    QCOMPARE(lines[7].substr(0, 8), std::string("7870 FF "));
    // Byte j of a line at 5 + 3j: the mode digit at 33, the step digits at 21-28.
    QCOMPARE(lines[0][33], '1');
    // Column 21 is the low digit of byte 5 (5 + 3 * 5 = 20 is its high digit). Without the blanks
    // the piece reads 01250, which is 12500 Hz.
    QCOMPARE(lines[0].substr(21, 8), std::string("0 12 50 "));
}

void TestSim::autoMemory_modifyWritesEntry_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("entry");
    QTest::addColumn<bool>("used");
    QTest::addColumn<qint64>("freqHz");
    QTest::addColumn<int>("stepHz");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("halfStep");
    const int z = int(Model::Zelkan), m = int(Model::Morvid);
    // After MM come three address digits, an F and 16 data bytes in hex. The entry number is the
    // address less the start of the table: 780 is entry 0 and 7FF is entry 0x7F = 127.
    QTest::addRow("ZELKAN entry 0") << z << "MM780F01455000000012500001FFFFFFFFFFFF" << 0 << true
                                    << qint64(145500000) << 12500 << 1 << false;
    QTest::addRow("ZELKAN half step, last entry") << z << "MM7FFF01180000000025000022FFFFFFFFFFFF" << 127
                                                  << true << qint64(118000000) << 25000 << 2 << true;
    QTest::addRow("ZELKAN empty") << z << "MM785FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF" << 5 << false
                                  << qint64(0) << 0 << 0 << false;
    // MORVID's table starts at 190, so 193 is entry 3. Its data is packed tighter: nine frequency
    // digits in 10 Hz units, 014550000, then five step digits, 01250, then the byte with the mode.
    QTest::addRow("MORVID entry 3") << m << "MM193F0145500000125001FFFFFFFFFFFFFFFF" << 3 << true
                                    << qint64(145500000) << 12500 << 1 << false;
    // Here the step needs its top digit: 008800000 is followed by 10000, so the low digit of the
    // fifth byte belongs to the step and not to the frequency. 1FF less 190 is 0x6F = 111.
    QTest::addRow("MORVID 100 kHz") << m << "MM1FFF0088000001000000FFFFFFFFFFFFFFFF" << 111 << true
                                    << qint64(88000000) << 100000 << 0 << false;
}

void TestSim::autoMemory_modifyWritesEntry()
{
    QFETCH(int, model);
    QFETCH(QString, command);
    QFETCH(int, entry);
    QFETCH(bool, used);
    QFETCH(qint64, freqHz);
    QFETCH(int, stepHz);
    QFETCH(int, mode);
    QFETCH(bool, halfStep);
    Simulator sim(fast(Model(model)));
    State s = sim.state();
    // The entry starts out used and with other values, so a command that was ignored would be
    // noticed, also in the row that is meant to empty it.
    s.setAutoEntry(entry, AutoEntry{true, 100000000, 5000, 0, false});
    sim.setState(s);
    QVERIFY(sim.start());
    Port port(sim.ptyPath());
    port.send("KPV9D4\r" + command.toStdString() + "\r");
    QVERIFY(sim.waitForCommands(2, 1000));
    // The extra parentheses keep the macro from splitting the braced list at its commas. The line
    // after it makes sure that an address error didn't fill a neighbouring entry.
    QCOMPARE(sim.state().autoEntry(entry), (AutoEntry{used, freqHz, stepHz, mode, halfStep}));
    QCOMPARE(sim.state().autoEntry(entry == 0 ? 1 : 0).used, false);
}

void TestSim::roundTrip_demoContentComesBackUnchanged_data()
{
    QTest::addColumn<int>("model");
    QTest::addRow("ZELKAN") << int(Model::Zelkan);
    QTest::addRow("MORVID") << int(Model::Morvid);
}

// Read everything the way the program's Get does and write it back the way its
// Send does, into an erased receiver: the tables must come out as they went in.
void TestSim::roundTrip_demoContentComesBackUnchanged()
{
    QFETCH(int, model);
    const Model mo = Model(model);
    Simulator sim(fast(mo));
    sim.fillDemo(7);
    const State before = sim.state();
    QVERIFY(sim.start());
    Port port(sim.ptyPath());

    std::vector<std::string> channels, banks, passes, dumps;
    for (int i = 0; i < before.channelCount(); ++i)
        channels.push_back(rebuildChannel(port.ask("MR" + channelId(mo, i)), mo));
    for (int b = 0; b < before.bankCount(); ++b) {
        std::string r = port.ask(std::string("SR") + bankChar(mo, b));
        // erase() throws if the position lies beyond the end, so a short reply has to fail here
        // with its text shown.
        QVERIFY2(r.size() > 37, r.c_str());
        banks.push_back(r.erase(37, 1));
    }
    for (int list = 0; list < before.passListCount(); ++list) {
        port.send(std::string("BN") + bankChar(mo, list) + "\r");
        for (int nn = 0; nn < 50; ++nn) {
            char cmd[8];
            std::snprintf(cmd, sizeof cmd, "PR%02d", nn);
            const std::string r = port.ask(cmd);
            // The first dash ends the list, since entries are stored without gaps. A full list of
            // 50 has no dash and is ended by the loop's limit.
            if (r.find('-') != std::string::npos)
                break;
            // The bank character goes in front of the ten digits, so that the sending part knows
            // which list each frequency belongs to.
            passes.push_back(std::string(1, bankChar(mo, list)) + r.substr(mo == Model::Zelkan ? 6 : 5, 10));
        }
    }
    port.send("KPV9D4\r");
    // One DM command returns eight lines of 16 bytes, hence the step of 128 addresses. The access
    // command above is needed once, before the first dump.
    for (int a = before.autoBase(); a < before.autoBase() + before.autoEntryCount() * 16; a += 128) {
        char cmd[8];
        std::snprintf(cmd, sizeof cmd, "DM%4X", a);
        port.send(std::string(cmd) + "\r");
        dumps.push_back(port.readLines(8, 1000));
    }

    // From here on the receiver is empty, so whatever is found at the end must have come through
    // the commands.
    sim.setState(State::blank(mo));
    // A bare id means an empty channel and needs no command, as the receiver is already blank. For
    // the others the step is turned back into Hz: "01250" gives 12500, and "10000" gives 100000,
    // one digit more than the format's minimum.
    for (const std::string &c : channels) {
        if (c.size() < 16)
            continue;
        const int hz = std::stoi(field(c, "ST", 5)) * 10;
        char step[8];
        std::snprintf(step, sizeof step, "%05d", hz);
        std::string mx = c.substr(0, 5) + " RF" + field(c, "RF", 10) + " ST" + step + " MD" + field(c, "MD", 1)
                         + " AT" + field(c, "AT", 1);
        if (mo == Model::Zelkan)
            mx += " TM" + (c.size() > 37 ? c.substr(37, 7) : std::string());
        port.send(mx + "\r");
    }
    for (const std::string &b : banks) {
        std::string se = "SE" + b.substr(2, 1) + " SL" + field(b, "SL", 10) + " SU" + field(b, "SU", 10);
        char step[8];
        std::snprintf(step, sizeof step, "%06d", std::stoi(field(b, "ST", 5)) * 10);
        // A bank in auto mode is sent without step and mode; otherwise the step goes out with six
        // digits in Hz, 02500 becoming 025000.
        if (b.find("AU1") != std::string::npos)
            se += " AU1";
        else
            se += std::string(" ST") + step + " MD" + field(b, "MD", 1);
        se += " AT" + field(b, "AT", 1);
        if (mo == Model::Zelkan)
            se += " TT" + field(b, "TT", 7);
        port.send(se + "\r");
    }
    // The entries are grouped by list, so a change of the first character marks a new list, which
    // is selected and cleared once before its frequencies. Clearing before each entry would leave
    // just the last one. 0 matches no bank, so the first entry triggers it too.
    char current = 0;
    for (const std::string &p : passes) {
        if (p[0] != current) {
            current = p[0];
            port.send(std::string("BN") + current + "\rPD%%\r");
        }
        port.send("PS" + p.substr(1) + "\r");
    }
    port.send("KPV9D4\r");
    int n = 0;
    for (const std::string &d : dumps) {
        // A dump line becomes one MM command: "7800 01 45 ..." gives "MM780F0145...". Three
        // address digits are enough because a line starts at a multiple of 16, and byte j is taken
        // from column 5 + 3j. n counts the lines over all dumps, so a truncated one is noticed.
        for (std::size_t at = 0, end; (end = d.find("\r\n", at)) != std::string::npos; at = end + 2, ++n) {
            std::string mm = "MM" + d.substr(at, 3);
            mm.push_back('F');
            for (int j = 0; j < 16; ++j)
                mm += d.substr(at + 5 + std::size_t(3 * j), 2);
            port.send(mm + "\r");
        }
    }
    QCOMPARE(n, before.autoEntryCount());
    // EX is the last command sent. Once it stands at the end of the log, the ones before it have
    // been received as well, and the state can be compared.
    port.send("EX\r");
    QTRY_COMPARE_WITH_TIMEOUT(sim.commandTexts().back(), std::string("EX"), 2000);

    State after = sim.state();
    // Search banks sent with auto mode carry no step or mode; the receiver keeps its own.
    for (std::size_t b = 0; b < after.banks.size(); ++b)
        if (before.banks[b].autoMode) {
            after.banks[b].stepHz = before.banks[b].stepHz;
            after.banks[b].mode = before.banks[b].mode;
        }
    // The tables are compared and not the whole state, since the transfer itself moves other parts
    // of it, such as the selected bank.
    QVERIFY(after.channels == before.channels);
    QVERIFY(after.banks == before.banks);
    QVERIFY(after.passes == before.passes);
    QVERIFY(after.autoBytes == before.autoBytes);
}

void TestSim::framing_data()
{
    // A '|' in the bytes is a pause and isn't sent. The texts are the commands without their
    // delimiters, the raws the same commands with exactly the bytes that belonged to them.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QList<QByteArray>>("raws");
    using L = QList<QByteArray>;
    QTest::addRow("CR") << QByteArray("AT1\rAT0\r") << QStringList{"AT1", "AT0"} << L{"AT1\r", "AT0\r"};
    QTest::addRow("CR LF") << QByteArray("AT1\r\nAT0\r\n") << QStringList{"AT1", "AT0"}
                           << L{"AT1\r\n", "AT0\r\n"};
    QTest::addRow("LF") << QByteArray("AT1\nAT0\n") << QStringList{"AT1", "AT0"} << L{"AT1\n", "AT0\n"};
    QTest::addRow("none, idle gap") << QByteArray("AT1") << QStringList{"AT1"} << L{"AT1"};
    // A step byte is complete by itself, but a CR LF right behind it is still counted as its
    // delimiter. Otherwise an empty command would appear between the two.
    QTest::addRow("step byte with CR LF") << QByteArray("\x1e\r\nRX\r\n") << QStringList{"\x1e", "RX"}
                                          << L{"\x1e\r\n", "RX\r\n"};
    // Step bytes need no delimiter and end where the next byte begins. SG has none either and is
    // closed by the idle gap.
    QTest::addRow("step bytes without delimiter") << QByteArray("\x1e\x1fSG") << QStringList{"\x1e", "\x1f", "SG"}
                                                  << L{"\x1e", "\x1f", "SG"};
    QTest::addRow("LF arriving late still belongs to the CR") << QByteArray("RX\r|\nAT\r|\n")
                                                              << QStringList{"RX", "AT"}
                                                              << L{"RX\r\n", "AT\r\n"};
    QTest::addRow("idle gap between pieces of a command") << QByteArray("A|T1") << QStringList{"A", "T1"}
                                                          << L{"A", "T1"};
    QTest::addRow("two CRs: an empty command") << QByteArray("RX\r\r") << QStringList{"RX", ""}
                                               << L{"RX\r", "\r"};
}

void TestSim::framing()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, texts);
    QFETCH(QList<QByteArray>, raws);
    Simulator sim(fast());
    QVERIFY(sim.start());
    Port port(sim.ptyPath());
    // '|' stands for a pause longer than the idle gap.
    for (const QByteArray &piece : bytes.split('|')) {
        port.send(piece.toStdString());
        QTest::qWait(40);
    }
    QVERIFY(sim.waitForCommands(std::size_t(texts.size()), 1000));
    QTest::qWait(40);  // a tail or an idle gap would still change the log
    const auto log = sim.commands();
    QCOMPARE(log.size(), std::size_t(texts.size()));
    for (int i = 0; i < texts.size(); ++i) {
        QCOMPARE(log[std::size_t(i)].text, texts[i].toStdString());
        QCOMPARE(log[std::size_t(i)].raw, raws[i].toStdString());
    }
    // The receive log holds every byte in order, delimiters included, however the stream was
    // divided into commands.
    QCOMPARE(sim.receivedBytes(), QByteArray(bytes).replace('|', "").toStdString());
}

void TestSim::rx_frequencyTagsOfVfoMode()
{
    Simulator sim(fast());
    State s = sim.state();
    // The frequency in the RX reply is introduced by the tags listed in the state. With two tags
    // it is given twice, once after each, and mode and step follow once.
    s.rxTags = {FreqTag::VA};
    sim.setState(s);
    QVERIFY(sim.start());
    Port port(sim.ptyPath());
    QCOMPARE(port.ask("RX"), std::string("RXVA0145500000 MD1 ST012500"));
    s.rxTags = {FreqTag::VB, FreqTag::RF};
    // The state is replaced while the simulator is running, and the next query must already answer
    // from the new one.
    sim.setState(s);
    QCOMPARE(port.ask("RX"), std::string("RXVB0145500000 RF0145500000 MD1 ST012500"));
}

void TestSim::pty_rawFromTheStartAndReopenable()
{
    Simulator sim(fast());
    QVERIFY(sim.start());
    {
        // A plain open() and not Port, because Port sets raw mode itself and would hide what the
        // simulator had set up.
        const int fd = ::open(sim.ptyPath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        QVERIFY(fd >= 0);
        termios t{};
        QCOMPARE(tcgetattr(fd, &t), 0);
        QCOMPARE(t.c_lflag & (ECHO | ICANON), tcflag_t(0));  // nothing echoed, no line editing
        QCOMPARE(t.c_oflag & OPOST, tcflag_t(0));
        ::close(fd);
    }
    // Closing the port leaves the terminal without a user between rounds. The simulator must not
    // take this for the end of the line, and must answer on the same path again.
    for (int round = 0; round < 3; ++round) {
        Port port(sim.ptyPath());
        QCOMPARE(port.ask("AT"), std::string("AT0"));
    }
    QVERIFY(sim.isRunning());
}

void TestSim::pacing_fortyCharactersAt2400TakeAtLeast150ms()
{
    // At ten bits a character, 40 characters are 400 bits, which take about 167 ms at 2400 baud.
    // The limit of 150 ms leaves some room below that, and the check of the reply's length makes
    // sure there are enough characters for the sum to hold.
    Options o = fast();
    o.paced = true;
    o.baud = 2400;
    Simulator sim(o);
    sim.fillDemo(1);
    QVERIFY(sim.start());
    Port port(sim.ptyPath());
    QElapsedTimer timer;
    timer.start();
    const std::string reply = port.ask("SRA");
    const qint64 took = timer.elapsed();
    QVERIFY2(reply.size() >= 40, reply.c_str());
    QVERIFY2(took >= 150, QByteArray::number(took).constData());
    // The command's stamp is on the same clock as the caller's timer: not before
    // the moment the timer started, and close after it.
    const qint64 stamp = sim.commands().front().stampMs;
    QVERIFY(stamp >= timer.msecsSinceReference());
    QVERIFY(stamp - timer.msecsSinceReference() < 50);
}

// A UART's receive FIFO: the program never sees a piece that is not a multiple of
// eight bytes, except the reply's tail once the line has gone quiet.
void TestSim::pacing_fifoHandsOverEightBytesThenTheRest()
{
    Options o = fast();
    o.paced = true;
    o.baud = 9600;
    QCOMPARE(o.delivery, Delivery::Fifo);
    Simulator sim(o);
    sim.fillDemo(1);
    QVERIFY(sim.start());
    const int fd = ::open(sim.ptyPath().c_str(), O_RDWR | O_NOCTTY);
    QVERIFY(fd >= 0);
    termios t{};
    tcgetattr(fd, &t);
    cfmakeraw(&t);
    tcsetattr(fd, TCSANOW, &t);
    QCOMPARE(::write(fd, "SRA\r", 4), ssize_t(4));
    std::vector<std::size_t> pieces;
    std::string got;
    QElapsedTimer timer;
    timer.start();
    while (got.find('\r') == std::string::npos && timer.elapsed() < 2000) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0)
            continue;
        char buf[256];
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0)
            break;
        pieces.push_back(std::size_t(n));
        got.append(buf, std::size_t(n));
    }
    ::close(fd);
    QVERIFY2(got.size() > 16 && got.back() == '\r', got.c_str());
    for (std::size_t i = 0; i + 1 < pieces.size(); ++i)
        QCOMPARE(pieces[i] % 8, std::size_t(0));
}

void TestSim::busyAfterWrite_dropsOrDefersWhatComesTooSoon()
{
    Simulator sim(fast(Model::Morvid));
    QVERIFY(sim.start());
    Port port(sim.ptyPath());

    // Ignoring: the read and the second write right behind the first are lost.
    sim.setBusyAfterWrite(300, BusyMode::Ignore);
    port.send("MX005 RF0145500000 ST12500 MD1 AT0\r");
    port.send("MR005\r");
    QCOMPARE(port.readFor(150), std::string());
    port.send("MX005 RF0146000000 ST12500 MD1 AT0\r");
    QTest::qWait(250);
    QCOMPARE(port.ask("MR005"), std::string("MX005 PS0 RF0145500000 ST01250 MD1 AT0"));

    // Late: everything is taken in order once the time is over, so the read that came
    // during it shows the write before it.
    sim.setBusyAfterWrite(300, BusyMode::Late);
    port.send("MX005 RF0147000000 ST12500 MD1 AT0\r");
    port.send("MX006 RF0148000000 ST12500 MD1 AT0\r");
    port.send("MR006\r");
    QCOMPARE(port.readFor(200), std::string());
    // The second write makes it busy once more before the read is answered.
    QCOMPARE(port.readFor(250), std::string());
    QCOMPARE(port.readUntil("\r", 1000), std::string("MX006 PS0 RF0148000000 ST01250 MD1 AT0\r"));
    QCOMPARE(sim.state().channels[5].freqHz, 147000000);
    sim.setBusyAfterWrite(0);
    QCOMPARE(port.ask("MR005"), std::string("MX005 PS0 RF0147000000 ST01250 MD1 AT0"));
}

// Commands that reached the receiver in the same read as the one it holds the line
// after are not lost: they are taken after the XON, before what was sent meanwhile.
void TestSim::hold_whatCameBeforeTheXoffIsTakenAfterTheXon()
{
    Simulator sim(fast(Model::Morvid));
    QVERIFY(sim.start());
    Port port(sim.ptyPath());
    LineFaults faults;
    faults.holdAt = 0;
    faults.holdMs = 300;
    sim.setFaults(faults);

    port.send("MR005\rMR006\r");  // one write: both are in before the XOFF goes out
    QCOMPARE(port.readFor(100), std::string("\x13MX005\r"));
    port.send("MR007\r");
    QCOMPARE(port.readFor(100), std::string());
    QCOMPARE(port.readUntil("MX007\r", 1000), std::string("\x11MX006\rMX007\r"));
    QCOMPARE(sim.commandTexts(), (std::vector<std::string>{"MR005", "MR006", "MR007"}));
}

void TestSim::modes_silentSplitGarbageDrop()
{
    Simulator sim(fast());
    QVERIFY(sim.start());
    Port port(sim.ptyPath());

    // Silent mode suppresses the answer and not the reception: the command still appears in the
    // log.
    sim.setSilent(true);
    port.send("RX\r");
    QCOMPARE(port.readFor(100), std::string());
    QCOMPARE(sim.commandTexts(), std::vector<std::string>{"RX"});
    sim.setSilent(false);

    // In three pieces 100 ms apart: a 150 ms wait sees only part of it.
    sim.setSplitReplies(3, 100);
    port.send("RX\r");
    const std::string early = port.readFor(150);
    QVERIFY(!early.empty());
    QVERIFY(early.find('\r') == std::string::npos);
    QCOMPARE(early + port.readUntil("\r", 1000), std::string("RXRF0145500000 MD1 ST012500\r"));
    sim.setSplitReplies(1, 0);

    // The noise comes before the reply, so the total is 2048 bytes plus the four of "AT0\r". The
    // loop collects until both are in, as they may arrive in several reads.
    sim.setGarbage(2048);
    port.send("AT\r");
    std::string noisy;
    while (noisy.size() < 2048 + 4)
        noisy += port.readFor(50);
    QCOMPARE(noisy.size(), std::size_t(2048 + 4));
    QCOMPARE(noisy.substr(2048), std::string("AT0\r"));
    // With the second argument true the noise takes the place of the reply, so exactly 100 bytes
    // come and no "AT0" after them.
    sim.setGarbage(100, true);
    port.send("AT\r");
    std::string instead = port.readFor(150);
    QCOMPARE(instead.size(), std::size_t(100));
    sim.setGarbage(0);

    // The line goes away a while after the fifth byte, so that the piece can be read.
    sim.dropLineAfter(5, 300);
    port.send("RX\r");
    QCOMPARE(port.readFor(150), std::string("RXRF0"));
    // The 150 ms read ends before the 300 ms delay does, and hungUp() waits up to 500 ms, long
    // enough to see the drop.
    QVERIFY(port.hungUp());
    QVERIFY(!sim.isRunning());

    // A new line, the same receiver.
    QVERIFY(sim.start());
    // The path is asked for again because start() has opened a new line; the first port's
    // descriptor belongs to the old one.
    Port again(sim.ptyPath());
    QCOMPARE(again.ask("AT"), std::string("AT0"));
}

void TestSim::search_stopsOnScenarioSignalSkipsAndPasses()
{
    Simulator sim(fast());
    // Two signals that are always on, with levels 3F and 5A. Each lies inside one of the banks
    // below and on its step grid: 145.5 MHz is 40 steps of 12.5 kHz above bank A's lower limit,
    // 118.1 MHz four steps of 25 kHz above bank C's.
    sim.setScenario(Scenario({{145500000, 0x3F, 1.0}, {118100000, 0x5A, 1.0}}));
    State s = sim.state();
    s.settings.searchFree = 0;  // stay while the signal does
    sim.setState(s);
    QVERIFY(sim.start());
    Port port(sim.ptyPath());
    port.send("SEA SL0145000000 SU0146000000 ST012500 MD1 AT0 TT2M\r"
              "SEC SL0118000000 SU0119000000 ST025000 MD2 AT0 TTAIR\r");

    // SRA answers with the bank's content, which has to be read away first. The line that comes
    // after SG is then the hit itself, sent when the walk stops.
    port.send("SRA\r");
    port.readUntil("\r", 500);
    port.send("SG\r");
    std::string hit = port.readUntil("\r", 2000);
    QVERIFY2(hit.size() >= 21, hit.c_str());
    // The hit is "LC", two hex digits of level, a blank and then the frequency from character 5
    // on. RX must agree with it, so the receiver is really tuned to the signal.
    QCOMPARE(hit.substr(0, 4), std::string("LC3F"));
    QCOMPARE(hit.substr(5, 12), std::string("RF0145500000"));
    QCOMPARE(port.ask("RX").substr(2, 12), std::string("RF0145500000"));
    QCOMPARE(port.readFor(150), std::string());  // it stays on the signal

    // Skip: the walk goes on round the bank and meets the signal again.
    port.send("\x1e\rSG\r");
    QCOMPARE(port.readUntil("\r", 2000).substr(0, 17), std::string("LC3F RF0145500000"));

    // Pass: stored in bank A's list, never stopped on again.
    port.send("PW\rSG\r");
    QCOMPARE(port.readFor(300), std::string());
    QCOMPARE(sim.state().passes[0], std::vector<qint64>{145500000});

    // Linked banks: the walk moves on to C and stops there.
    port.send("RF\rBS AC\rBQ1\rSRA\r");
    port.readUntil("\r", 500);
    port.send("SG\r");
    hit = port.readUntil("\r", 2000);
    QCOMPARE(hit.substr(0, 17), std::string("LC5A RF0118100000"));
    QVERIFY(hit.find("BKC") != std::string::npos);

    port.send("RF\r");
    // Polled, because the command is handled in the simulator's thread some time after send() has
    // returned. Once it is idle, nothing more may be reported.
    QTRY_COMPARE(int(sim.state().activity), int(Activity::Idle));
    QCOMPARE(port.readFor(200), std::string());
}

void TestSim::scan_hitsProgrammedChannelsAndPassesThem()
{
    Simulator sim(fast());
    sim.setScenario(Scenario({{145500000, 0x40, 1.0}, {446006250, 0x28, 1.0}}));
    State s = sim.state();
    s.settings.scanFree = 0;
    sim.setState(s);
    QVERIFY(sim.start());
    Port port(sim.ptyPath());
    // A00 has no signal on its frequency, while A07 and B03 do. The scan has to move past A00 and
    // report A07.
    port.send("MXA00 RF0145000000 ST12500 MD1 AT0 TM\rMXA07 RF0145500000 ST12500 MD1 AT0 TMRPT\r"
              "MXB03 RF0446006250 ST06250 MD1 AT0 TMPMR\r");
    port.send("MRA00\r");
    port.readUntil("\r", 500);
    port.send("ML0\rMG\r");
    std::string hit = port.readUntil("\r", 2000);
    QCOMPARE(hit.substr(0, 17), std::string("LC40 RF0145500000"));
    QVERIFY(hit.find("CHA07") != std::string::npos);

    // MP marks the channel it stopped on. The mark shows as PS1 at characters 5-8 of the channel's
    // reply, the part that rebuildChannel() cuts out.
    port.send("MP\rMG\r");
    QCOMPARE(port.readFor(300), std::string());
    QCOMPARE(port.ask("RF\rMRA07").substr(5, 4), std::string(" PS1"));

    // Select scan: only the listed channels.
    port.send("GD%%\rGAA00\rGAB03\rSM\r");
    hit = port.readUntil("\r", 2000);
    QCOMPARE(hit.substr(0, 17), std::string("LC28 RF0446006250"));
    // The list holds channel numbers counted through the banks at 50 channels each, so B03 is 50 +
    // 3 = 53.
    QCOMPARE(sim.state().selectList, (std::vector<int>{0, 53}));
}

// Every command letters with short, odd and random arguments: nothing may throw
// (the simulator's thread would die), and the tables keep their sizes.
void TestSim::interpreter_survivesMalformedCommands()
{
    const char *ops[] = {"RX", "RF", "AT", "MC", "AU", "SB", "SA", "SD", "SP", "XB", "XA", "XD", "XP", "TD",
                         "TP", "PA", "PI", "TI", "SN", "MR", "MX", "BN", "MQ", "SR", "SE", "PR", "PS", "PD",
                         "KP", "DM", "MM", "BS", "BM", "BQ", "ML", "SG", "PW", "MG", "MP", "GD", "GA", "SM",
                         "RR", "EX"};
    const char *tails[] = {"", " ", "X", "1", "%%", "FF", "  AT", "A", "A0", "A05", "A05 ", "A05 R", "A05 RF",
                           "A05 RF1 S", "A05 TM", "A SL", "A SL1 SU", "A TT", "0 S", "780F", "780FGG",
                           "V9D4", "-1", "99999999999999999999", "ST", "\x1e", "A05 RF0145500000 ST MD AT TM"};
    // A fixed start value makes the random arguments the same in every run, so a failure can be
    // repeated.
    std::uint32_t x = 1;
    for (const Model model : {Model::Zelkan, Model::Morvid}) {
        // The interpreter is called directly, without thread or terminal, so an exception surfaces
        // in this test. The replies collected in `out` aren't looked at.
        CommandInterpreter rx(model);
        rx.setScenario(Scenario::demo());
        State demo = State::blank(model);
        demo.fillDemo(2);
        rx.setState(demo);
        std::vector<Reply> out;
        qint64 now = 0;
        for (const char *op : ops) {
            for (const char *tail : tails)
                rx.handle(std::string(op) + tail, now, out);
            for (int i = 0; i < 20; ++i) {
                // Lengths run from 0 to 57 in steps of three. The bytes may take any value,
                // including CR and zero, and are taken from the top of x because the low bits of
                // such a generator repeat after short periods.
                std::string junk(std::size_t(i * 3), ' ');
                for (char &c : junk) {
                    x = x * 1664525u + 1013904223u;
                    c = char(x >> 24);
                }
                rx.handle(std::string(op) + junk, now, out);
                // Advancing the clock by 20 ms lets a search or scan started by one of the
                // commands run on while more nonsense arrives.
                rx.tick(now += 20, out);
            }
        }
        const State after = rx.state();
        QCOMPARE(after.channels.size(), demo.channels.size());
        QCOMPARE(after.banks.size(), demo.banks.size());
        QCOMPARE(after.autoBytes.size(), demo.autoBytes.size());
        // The pass lists may grow or shrink under these commands, unlike the fixed tables, so
        // their limit is checked and not their size.
        for (const auto &list : after.passes)
            QVERIFY(list.size() <= 50);
    }
}

void TestSim::scenario_fileForm_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("count");
    // A line is a frequency in Hz, a hex level and either a share from 0 to 1 or "always". Blank
    // lines and text after # are skipped, so this gives two signals.
    QTest::addRow("signals and comments") << "# tower\n118100000 5A 0.4\n\n145500000 3F always  # calling\n" << true
                                          << 2;
    QTest::addRow("bad level") << "145500000 3G always\n" << false << 0;
    QTest::addRow("duty above one") << "145500000 3F 1.5\n" << false << 0;
    QTest::addRow("missing duty") << "145500000 3F\n" << false << 0;
}

void TestSim::scenario_fileForm()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(int, count);
    Scenario sc;
    std::string error;
    // A text that is refused must leave the list empty and name the line in its message, which is
    // the first one in each failing row.
    QCOMPARE(Scenario::parse(text.toStdString(), &sc, &error), ok);
    QCOMPARE(int(sc.signalList().size()), count);
    if (!ok)
        QVERIFY(error.find("line 1") != std::string::npos);
}

void TestSim::rxsim_printsPathAndManagesLink()
{
    QTemporaryDir dir;
    const QString link = dir.filePath(QStringLiteral("rx"));
    const QString plain = dir.filePath(QStringLiteral("plain"));
    QFile(plain).open(QIODevice::WriteOnly);
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/rxsim");

    // A --link path that is an ordinary file must be refused with exit code 1, and the file must
    // still be there afterwards.
    QProcess refused;
    refused.start(program, {QStringLiteral("--link"), plain});
    QVERIFY(refused.waitForFinished(3000));
    QCOMPARE(refused.exitCode(), 1);
    QVERIFY(QFileInfo(plain).isFile());

    QFile::link(QStringLiteral("/nonexistent"), link);  // an old link is replaced
    QProcess p;
    p.start(program, {QStringLiteral("--model"), QStringLiteral("MORVID"), QStringLiteral("--no-pace"),
                      QStringLiteral("--link"), link});
    // The first line of output is the terminal's path. It also marks the moment from which the
    // link can be checked, so it is waited for before anything else.
    QVERIFY(p.waitForReadyRead(3000));
    const QString path = QString::fromLatin1(p.readLine()).trimmed();
    QVERIFY(path.startsWith(QLatin1String("/dev/pts/")));
    QCOMPARE(QFileInfo(link).symLinkTarget(), path);
    {
        // Opening through the link proves that it leads to a working receiver. The empty channel's
        // "MX005" instead of "?" confirms that the model option was applied.
        Port port(link.toStdString());
        QCOMPARE(port.ask("MR005"), std::string("MX005"));
    }
    // terminate() sends SIGTERM. The program has to handle it, since a process killed by the
    // signal could neither remove its link nor return 0.
    p.terminate();
    QVERIFY(p.waitForFinished(3000));
    QCOMPARE(p.exitCode(), 0);
    // exists() follows the link and is false for a dangling one as well, so isSymLink() is needed
    // to notice a link left behind.
    QVERIFY(!QFileInfo::exists(link) && !QFileInfo(link).isSymLink());
}

// Provides a QCoreApplication without a GUI, which the event waits and applicationDirPath() need.
// As the class is declared in a .cpp file, its moc output has to be included after it.
QTEST_GUILESS_MAIN(TestSim)
#include "tst_sim.moc"
