#include "scanoperation.h"

#include "hitrecord.h"
#include "ids.h"
#include "polltimer.h"
#include "receiver.h"
#include "receivercontrol.h"
#include "recorderlink.h"

namespace {

constexpr int SkipResumeWaitMs = 75;
constexpr char StepUpByte = 0x1E;  // also skips the hit the receiver stopped on

} // namespace

ScanOperation::ScanOperation(Receiver &rx, RecorderLink *recorder, PollTimer &poll, QObject *parent)
    : QObject(parent)
    , m_rx(rx)
    , m_recorder(recorder)
    , m_poll(poll)
{
    connect(&m_rx.operation(), &OperationState::hitReceived, this, &ScanOperation::record);
}

// Example: start() begins with run 0, a Stop during the wait raises m_run to 1, and 0 == 1 makes
// the caller return.
bool ScanOperation::waitStill(int ms, unsigned run)
{
    m_rx.channel.WaitMs(ms);
    return run == m_run;
}

bool ScanOperation::start(const std::vector<char> &banks)
{
    const unsigned run = m_run;
    CommandChannel &channel = m_rx.channel;
    LinkLease step;
    if (!m_rx.session.takeStep(step))
        return false;
    m_rx.operation().setMode(OperationMode::Scan);

    channel.SendCommand(std::string(m_rx.profile().scanExpert.freeTime));
    // Its reply carries data: at a slow speed the line sets the wait.
    if (!waitStill(channel.ReplyWaitMs(StandardWaitMs), run))
        return false;
    m_pause = PauseFromReply(channel.ReadReply(), m_pause);

    if (banks.empty())
        return true;
    if (banks.size() == 1) {
        channel.SendCommand("ML0");
    } else {
        channel.FlushInput();
        channel.SendCommand("BM");
        if (!waitStill(channel.ReplyWaitMs(StandardWaitMs), run))
            return false;
        channel.SendCommand(LinkEchoCommand("BM", channel.ReadReply(), EchoTrim::LineEnds));
        channel.SendCommand("BM " + std::string(banks.begin(), banks.end()));
        channel.SendCommand("ML1");
    }

    channel.SendCommand("MR" + std::string(1, banks.back()) + "00");
    if (!waitStill(StandardWaitMs, run))
        return false;
    channel.FlushInput();

    channel.SendCommand("MG");
    if (!waitStill(StandardWaitMs, run))
        return false;
    channel.FlushInput();

    StartListening(m_rx, m_poll);
    m_rx.setReceiverPane("");
    m_rx.setActivityPane("Scanning...");
    return true;
}

void ScanOperation::skip()
{
    const unsigned run = m_run;
    LinkLease step;
    if (!m_rx.session.takeStep(step))
        return;
    StopRecording(m_recorder);
    m_rx.channel.SendCommand(std::string(1, StepUpByte));
    m_rx.operation().endStay();
    if (!waitStill(StandardWaitMs, run))
        return;
    m_rx.channel.SendCommand("MG");
    if (!waitStill(SkipResumeWaitMs, run))
        return;
    m_rx.channel.FlushInput();
    m_rx.setReceiverPane("");
    m_rx.setActivityPane("Scanning...");
}

void ScanOperation::pass()
{
    const unsigned run = m_run;
    LinkLease step;
    if (!m_rx.session.takeStep(step))
        return;
    m_rx.channel.SendCommand("MP");
    m_rx.operation().endStay();
    if (!waitStill(StandardWaitMs, run))
        return;
    m_rx.channel.SendCommand("MG");
    m_rx.setActivityPane("Scanning...");
}

void ScanOperation::stop()
{
    end("Stopped!");
}

void ScanOperation::close()
{
    end("");
}

void ScanOperation::end(const char *activity)
{
    // Stop goes out whoever else is on the line: the receiver must not scan on.
    LinkLease step;
    m_rx.session.takeStep(step);
    ++m_run;
    // Nothing listens any more: the poll step only empties its accumulator.
    StopListening(m_rx, m_poll);
    StopRecording(m_recorder);
    m_rx.channel.SendCommand("RF");
    m_rx.channel.WaitMs(StandardWaitMs);
    RefreshStatus(m_rx, "");
    m_rx.setActivityPane(activity);
}

void ScanOperation::record(const HitRecord &hit)
{
    if (hit.mode != OperationMode::Scan || !m_rx.buttonDown(ids::cmd::Sonvira) || !m_recorder || !m_recorder->isOpen())
        return;
    RecordHit(m_recorder, hit.message, m_pause, RecordEnd::Bare);
}
