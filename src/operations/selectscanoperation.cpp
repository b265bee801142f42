#include "selectscanoperation.h"

#include "receiver.h"
#include "receivercontrol.h"

#include <cstdio>

namespace {

constexpr char StepUpByte = 0x1E;
// A hit message is 25 characters: anything much longer without a line end is noise.
constexpr std::size_t LongestLine = 98;
constexpr std::size_t PollReadBytes = 256;

// Counts a command of the scan as waiting while it lives.
class StepCount
{
public:
    explicit StepCount(int &count) : m_count(count) { ++m_count; }
    ~StepCount() { --m_count; }
    StepCount(const StepCount &) = delete;
    StepCount &operator=(const StepCount &) = delete;

private:
    int &m_count;
};

std::string signalText(const SelectScanSignal &signal)
{
    const HitMessage &hit = signal.hit;
    std::string text = "Last signal: ";
    if (!hit.channel.empty())
        text += hit.channel + " ";
    char digits[24];
    std::snprintf(digits, sizeof digits, "%010lld", static_cast<long long>(*hit.frequencyHz));
    text += FrequencyText(digits);
    if (hit.mode)
        text += ModeText(char('0' + *hit.mode));
    if (hit.level)
        text += " S" + std::to_string(*hit.level / 4);
    return text + " at " + ElapsedText(signal.atMs);
}

} // namespace

std::string ElapsedText(int64_t ms)
{
    const int64_t seconds = ms < 0 ? 0 : ms / 1000;
    char text[32];
    if (seconds >= 3600)
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                      static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    else
        std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(seconds / 60),
                      static_cast<long long>(seconds % 60));
    return text;
}

std::string SelectScanStatusText(bool settingUp, int64_t elapsedMs, const std::optional<SelectScanSignal> &last)
{
    if (settingUp)
        return "Setting up the receiver's select-scan list...";
    return "Scanning for " + ElapsedText(elapsedMs) + "\n"
           + (last ? signalText(*last) : std::string("No signal reported yet."));
}

std::string SelectScanStoppedText(int64_t elapsedMs, const std::optional<SelectScanSignal> &last)
{
    return "Stopped after " + ElapsedText(elapsedMs) + ".\n"
           + (last ? signalText(*last) : std::string("No signal was reported."));
}

SelectScanChoice ChooseSelectScan(bool linkBusy, int lineCount, int focus, int selectedCount)
{
    // Lines count from 0: with 5 lines a focus of 5 is out and a focus of 4 passes. This test
    // comes first, so a busy link gives Nothing even with one line selected.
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
    LinkLease step;
    if (!m_rx.session.takeStep(step))
        return false;
    const StepCount busy(m_conversations);
    const unsigned run = m_run;
    m_running = true;
    m_settingUp = true;
    m_rx.operation().setMode(OperationMode::SelectScan);
    m_last.reset();
    m_pending.clear();
    m_clock.start();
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
    m_settingUp = false;
    m_clock.start();
    return true;
}

void SelectScanOperation::skip()
{
    LinkLease step;
    if (!m_rx.session.takeStep(step))
        return;
    const StepCount busy(m_conversations);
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
    LinkLease step;
    if (!m_rx.session.takeStep(step))
        return;
    const StepCount busy(m_conversations);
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
    LinkLease step;
    m_rx.session.takeStep(step);
    const StepCount busy(m_conversations);
    ++m_run;
    m_running = false;
    m_settingUp = false;
    m_pending.clear();
    m_rx.operation().setMode(OperationMode::None);
    m_rx.channel.SendCommand("RF");
    m_rx.channel.WaitMs(StandardWaitMs);
    RefreshStatus(m_rx, "");
    m_rx.setActivityPane(activity);
}

bool SelectScanOperation::poll()
{
    // Bytes read inside a command's wait belong to that command.
    if (!m_running || m_settingUp || m_conversations > 0 || m_rx.LinkBusy() || !m_rx.channel.isOpen())
        return false;
    std::string bytes;
    {
        const LinkLease lease = m_rx.session.take(Conversation::Poll);
        if (!lease)
            return false;
        bytes = m_rx.channel.ReadAvailable(PollReadBytes);
    }
    bool reported = false;
    for (char c : bytes) {
        if (c != '\r' && c != '\n') {
            m_pending += c;
            // A line far too long for a hit message holds nothing worth showing.
            if (m_pending.size() > LongestLine)
                m_pending.clear();
            continue;
        }
        if (m_pending.empty())
            continue;
        HitMessage hit = ParseHitMessage(m_pending);
        m_pending.clear();
        // Only a whole frequency and a channel make a signal of the select scan.
        if (!hit.frequencyHz || hit.channel.empty())
            continue;
        m_last = SelectScanSignal{std::move(hit), elapsedMs()};
        reported = true;
    }
    return reported;
}
