#include "receivercontrol.h"

#include "hitmessage.h"
#include "ids.h"
#include "receiver.h"
#include "receivervalues.h"

#include <QTime>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr std::size_t PollReadBytes = 79;

bool contains(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

long leadingNumber(std::string_view text, int base)
{
    // strtol needs a terminated string, which a view does not promise. Text without digits gives
    // 0.
    std::string copy(text);
    return std::strtol(copy.c_str(), nullptr, base);
}

} // namespace

std::string FrequencyText(std::string_view tenDigits)
{
    return PaneFrequency(leadingNumber(tenDigits, 10));
}

std::string StepText(std::string_view sixDigits)
{
    return PaneStep(leadingNumber(sixDigits, 10));
}

std::string ModeText(char digit)
{
    return digit >= '0' && digit <= '9' ? ModePaneText(digit - '0') : std::string();
}

std::string StatusPaneText(std::string_view reply)
{
    return StatusPane(ParseStatusReply(reply));
}

std::string HitPaneText(std::string_view hit)
{
    return HitPaneText(ParseHitMessage(hit));
}

namespace {

// The direct control's lease, or nothing: while a long conversation holds the line the
// control is refused; while a short one does, it runs once that one has let go.
LinkLease controlLease(Receiver &rx, void (*control)(Receiver &))
{
    LinkLease lease = rx.session.take(Conversation::Control);
    if (!lease && !rx.LinkBusy())
        rx.session.whenFree(&rx, [&rx, control] { control(rx); });
    return lease;
}

} // namespace

void ReceiverStartUp(Receiver &rx)
{
    const LinkLease lease = rx.session.take(Conversation::Control);
    if (!lease) {
        rx.session.whenFree(&rx, [&rx] { ReceiverStartUp(rx); });
        return;
    }
    rx.LoadCommSettings();
    rx.channel.OpenPort();
    if (contains(rx.channel.Query("MC", StandardWaitMs), "MC1"))
        rx.setButtonDown(ids::cmd::Monitor, true);
    if (contains(rx.channel.Query("AT", StandardWaitMs), "AT1"))
        rx.setButtonDown(ids::cmd::Attenuator, true);
    rx.setAutoMode(contains(rx.channel.Query("AU", StandardWaitMs), "AU1") ? 1 : 0);
    if (rx.AutoMode())
        rx.setButtonDown(ids::cmd::AutoMode, true);
    RefreshStatus(rx, "");
}

void RefreshStatus(Receiver &rx, std::string_view activity)
{
    rx.channel.FlushInput();
    const QueryReply answer = rx.channel.Ask("RX", StandardWaitMs);
    if (!answer.complete()) {
        // Said plainly: a blank pane looks like a receiver that has nothing to show.
        rx.Status = {};
        rx.setReceiverPane(std::string(NoReplyPane));
        rx.setActivityPane(std::string(activity));
        return;
    }
    rx.Status = ParseStatusReply(answer.text);
    rx.setReceiverPane(StatusPane(rx.Status, rx.AutoMode() == 1));
    rx.setActivityPane(std::string(activity));
}

void StepUp(Receiver &rx)
{
    const LinkLease lease = controlLease(rx, StepUp);
    if (!lease)
        return;
    rx.channel.SendCommand("\x1e");
    RefreshStatus(rx, "");
}

void StepDown(Receiver &rx)
{
    const LinkLease lease = controlLease(rx, StepDown);
    if (!lease)
        return;
    rx.channel.SendCommand("\x1f");
    RefreshStatus(rx, "");
}

void ToggleAttenuator(Receiver &rx)
{
    if (rx.LinkBusy()) {
        rx.setButtonDown(ids::cmd::Attenuator, false);
        return;
    }
    const LinkLease lease = controlLease(rx, ToggleAttenuator);
    if (!lease)
        return;
    const std::string reply = rx.channel.Query("AT", StandardWaitMs);
    if (contains(reply, "AT0"))
        rx.channel.SendCommand("AT1");
    if (contains(reply, "AT1"))
        rx.channel.SendCommand("AT0");
    rx.setButtonDown(ids::cmd::Attenuator, contains(reply, "AT0"));
}

void ToggleMonitor(Receiver &rx)
{
    if (rx.LinkBusy()) {
        rx.setButtonDown(ids::cmd::Monitor, false);
        return;
    }
    const LinkLease lease = controlLease(rx, ToggleMonitor);
    if (!lease)
        return;
    const std::string reply = rx.channel.Query("MC", StandardWaitMs);
    if (contains(reply, "MC0"))
        rx.channel.SendCommand("MC2");
    if (contains(reply, "MC1"))
        rx.channel.SendCommand("MC0");
    if (contains(reply, "MC2"))
        rx.channel.SendCommand("MC0");
    rx.setButtonDown(ids::cmd::Monitor, contains(reply, "MC0"));
}

void ToggleAutoMode(Receiver &rx)
{
    // Never refused, not even by a transfer: it goes out once the line is free.
    const LinkLease lease = rx.session.take(Conversation::Control);
    if (!lease) {
        rx.session.whenFree(&rx, [&rx] { ToggleAutoMode(rx); });
        return;
    }
    const bool wasOn = rx.AutoMode() == 1;
    rx.setAutoMode(wasOn ? 0 : 1);
    rx.channel.SendCommand(wasOn ? "AU0" : "AU1");
    rx.channel.WaitMs(StandardWaitMs);
    rx.setButtonDown(ids::cmd::AutoMode, rx.AutoMode() != 0);
    RefreshStatus(rx, "");
}

namespace {

// A framed hit, shown and handed to the running operation.
void publishHit(Receiver &rx, std::string hit)
{
    // A hit cut off before its line end leaves its front behind: the last "LC" starts
    // the message that the line end closes.
    if (const std::size_t at = hit.rfind("LC"); at != std::string::npos && at > 0)
        hit.erase(0, at);
    HitMessage message = ParseHitMessage(hit);
    // One reading of the clock: the pane, the hit log and the end of the stay before
    // agree, and each local-time reading costs a look at the time zone.
    const QDateTime now = QDateTime::currentDateTime();
    rx.setPanes(HitPaneText(message), "@ " + now.time().toString(QStringLiteral("hh:mm:ss")).toStdString());
    rx.operation().publishHit(std::move(hit), std::move(message), now);
}

} // namespace

std::string HitPaneText(const HitMessage &message)
{
    const std::string frequency = message.frequencyHz ? FrequencyText(std::to_string(*message.frequencyHz)) : "?";
    const std::string level = message.level ? ", S" + std::to_string(*message.level / 4) : ", ?";
    return frequency + level;
}

void PollStep(Receiver &rx)
{
    OperationState &state = rx.operation();
    if (!state.listening()) {
        state.framer().clear();
        return;
    }

    // Never inside another conversation's wait: the bytes there are its reply.
    std::string bytes;
    {
        const LinkLease lease = rx.session.take(Conversation::Poll);
        if (!lease)
            return;
        bytes = rx.channel.ReadAvailable(PollReadBytes);
    }
    const int16_t delimiter = rx.channel.settings().CommDelimiter;
    if (delimiter == dlCR || delimiter == dlLF || delimiter == dlCRLF) {
        for (std::string &hit : state.framer().byLine(bytes)) {
            publishHit(rx, std::move(hit));
            // A listener may have ended the operation.
            if (!state.listening())
                return;
        }
    } else if (std::optional<std::string> hit = state.framer().byLength(bytes)) {
        rx.channel.FlushInput();
        publishHit(rx, std::move(*hit));
    }
}
