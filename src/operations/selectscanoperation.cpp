#include "selectscanoperation.h"

#include "receiver.h"
#include "receivercontrol.h"

namespace {

constexpr char StepUpByte = 0x1E;

} // namespace

SelectScanChoice ChooseSelectScan(bool linkBusy, int lineCount, int focus, int selectedCount)
{
    if (linkBusy || lineCount < 2 || focus >= lineCount || selectedCount < 0)
        return SelectScanChoice::Nothing;
    if (selectedCount == 1)
        return SelectScanChoice::Refuse;
    return SelectScanChoice::Open;
}

bool SelectScanOperation::waitStill(int ms, unsigned run)
{
    m_rx.channel.WaitMs(ms);
    return run == m_run;
}

bool SelectScanOperation::start(const std::vector<std::string> &channelIds)
{
    const unsigned run = m_run;
    CommandChannel &channel = m_rx.channel;
    m_rx.setReceiverPane("");
    m_rx.setActivityPane("Setting Up...");
    channel.SendCommand("GD%%");
    if (!waitStill(StandardWaitMs, run))
        return false;
    for (const std::string &id : channelIds) {
        channel.SendCommand("GA" + id);
        if (!waitStill(StandardWaitMs, run))
            return false;
    }
    channel.SendCommand("SM");
    if (!waitStill(StandardWaitMs, run))
        return false;
    channel.FlushInput();
    m_rx.setReceiverPane("");
    m_rx.setActivityPane("Scanning...");
    return true;
}

void SelectScanOperation::skip()
{
    const unsigned run = m_run;
    m_rx.channel.SendCommand(std::string(1, StepUpByte));
    if (!waitStill(StandardWaitMs, run))
        return;
    m_rx.channel.SendCommand("SM");
    if (!waitStill(StandardWaitMs, run))
        return;
    m_rx.channel.FlushInput();
    m_rx.setReceiverPane("");
    m_rx.setActivityPane("Scanning...");
}

void SelectScanOperation::pass()
{
    const unsigned run = m_run;
    m_rx.channel.SendCommand("MP");
    if (!waitStill(StandardWaitMs, run))
        return;
    m_rx.channel.SendCommand("SM");
    m_rx.setActivityPane("Scanning...");
}

void SelectScanOperation::stop()
{
    end("Stopped!");
}

void SelectScanOperation::close()
{
    end("");
}

void SelectScanOperation::end(const char *activity)
{
    ++m_run;
    m_rx.channel.SendCommand("RF");
    m_rx.channel.WaitMs(StandardWaitMs);
    RefreshStatus(m_rx, "");
    m_rx.setActivityPane(activity);
}
