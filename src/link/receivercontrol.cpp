#include "receivercontrol.h"

#include "ids.h"
#include "interaction.h"
#include "receiver.h"

#include <QTime>

#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int StandardWaitMs = 150;
// A hit message is complete once this many characters are held.
constexpr std::size_t HitLength = 20;
constexpr std::size_t PollReadBytes = 79;

bool contains(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

// The characters after a tag, as far as the text reaches; npos when the tag is absent.
std::string_view after(std::string_view text, std::string_view tag, std::size_t count)
{
    const std::size_t at = text.find(tag);
    if (at == std::string_view::npos)
        return {};
    return text.substr(at + tag.size(), count);
}

long leadingNumber(std::string_view text, int base)
{
    std::string copy(text);
    return std::strtol(copy.c_str(), nullptr, base);
}

constexpr std::string_view ModeTags[] = {"WFM", "NFM", " AM", "USB", "LSB", " CW"};

// The number at the start of a text, as atof reads it but always with a decimal point:
// the session's locale may use a comma, and the receiver only knows points.
double leadingReal(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || text.front() == '+' || text.front() == '-')
        return 0.0;
    double value = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return negative ? -value : value;
}

// printf's "%.*g" or "%.*f" in the "C" locale.
std::string formatReal(double value, std::chars_format format, int precision)
{
    char text[400];
    const auto result = std::to_chars(text, text + sizeof text, value, format, precision);
    return result.ec == std::errc() ? std::string(text, result.ptr) : std::string();
}

} // namespace

std::string FrequencyText(std::string_view tenDigits)
{
    const long hz = leadingNumber(tenDigits, 10);
    char text[32];
    std::snprintf(text, sizeof text, "%4ld.%06ld", hz / 1000000, hz % 1000000);
    return text;
}

std::string StepText(std::string_view sixDigits)
{
    const long hz = leadingNumber(sixDigits, 10);
    char text[32];
    std::snprintf(text, sizeof text, "%3ld.%02ld", hz / 1000, (hz % 1000) / 10);
    return text;
}

std::string ModeText(char digit)
{
    switch (digit) {
    case '0': return " WFM";
    case '1': return " NFM";
    case '2': return "  AM";
    case '3': return " USB";
    case '4': return " LSB";
    case '5': return "  CW";
    default: return {};
    }
}

std::string TuneLine(const TuneSettings &settings, bool autoMode)
{
    const std::string frequency = formatReal(leadingReal(settings.frequency), std::chars_format::general, 6);
    std::string line = "RF" + frequency;
    if (!contains(frequency, "."))
        line += ".0";
    line += ' ';
    if (!autoMode) {
        // At least five characters, the padding as "0".
        std::string step = formatReal(leadingReal(settings.step) * 1000.0, std::chars_format::fixed, 0);
        if (step.size() < 5)
            step.insert(0, 5 - step.size(), '0');
        line += "ST" + step + ' ';
        for (int digit = 0; digit < 6; ++digit)
            if (contains(settings.mode, ModeTags[digit]))
                line += "MD" + std::to_string(digit);
    }
    line += " AT" + std::to_string(settings.attenuator ? 1 : 0);
    return line;
}

void ReceiverStartUp(Receiver &rx)
{
    rx.LoadCommSettings();
    rx.channel.OpenPort();
    if (contains(rx.channel.Query("MC", StandardWaitMs), "MC1"))
        rx.setButtonDown(ids::cmd::Monitor, true);
    if (contains(rx.channel.Query("AT", StandardWaitMs), "AT1"))
        rx.setButtonDown(ids::cmd::Attenuator, true);
    rx.AutoMode = contains(rx.channel.Query("AU", StandardWaitMs), "AU1") ? 1 : 0;
    if (rx.AutoMode)
        rx.setButtonDown(ids::cmd::AutoMode, true);
    RefreshStatus(rx, "");
}

void RefreshStatus(Receiver &rx, std::string_view activity)
{
    rx.channel.FlushInput();
    const QueryReply answer = rx.channel.Ask("RX", StandardWaitMs);
    if (!answer.complete()) {
        // Said plainly: a blank pane looks like a receiver that has nothing to show.
        rx.setReceiverPane(std::string(NoReplyPane));
        rx.setActivityPane(std::string(activity));
        return;
    }
    const std::string &reply = answer.text;

    std::string pane;
    for (std::string_view tag : {"RF", "VA", "VB"}) {
        if (contains(reply, tag)) {
            pane = FrequencyText(after(reply, tag, 10));
            break;
        }
    }
    for (char digit = '0'; digit <= '5'; ++digit)
        if (contains(reply, std::string("MD") + digit))
            pane += ModeText(digit);
    pane += ' ';
    if (contains(reply, "ST"))
        pane += StepText(after(reply, "ST", 6));
    if (rx.AutoMode == 1)
        pane += " A";
    rx.setReceiverPane(std::move(pane));
    rx.setActivityPane(std::string(activity));
}

void Tune(Receiver &rx, const TuneEditor &editor)
{
    if (rx.LinkBusy)
        return;
    // The dialog starts from the receiver's state: without it the tune line would
    // carry a step of 0 and no mode.
    if (rx.ReceiverPane() == NoReplyPane)
        RefreshStatus(rx, rx.ActivityPane());
    if (rx.ReceiverPane() == NoReplyPane) {
        ui::MessageBox(rx.messageOwner, "The receiver does not answer, so its frequency, step and mode are unknown.\n"
                                        "Nothing was sent. Check the receiver and Setup, Communications.",
                       "ERROR: Tune", ui::mbOk, ui::iconExclamation);
        return;
    }
    // Positions of the pane that RefreshStatus writes.
    const std::string &pane = rx.ReceiverPane();
    TuneSettings settings;
    settings.frequency = pane.substr(0, 11);
    settings.step = pane.size() > 16 ? pane.substr(16, 5) : std::string();
    settings.mode = pane.size() > 12 ? pane.substr(12, 4) : std::string();
    settings.attenuator = contains(rx.channel.Query("AT", StandardWaitMs), "AT1") ? 1 : 0;
    settings.autoMode = rx.AutoMode;
    if (!editor || !editor(settings))
        return;

    rx.channel.SendCommand("AU" + std::to_string(settings.autoMode ? 1 : 0));
    rx.channel.WaitMs(StandardWaitMs);
    rx.AutoMode = settings.autoMode ? 1 : 0;

    rx.channel.SendCommand(TuneLine(settings, rx.AutoMode == 1));
    rx.channel.WaitMs(StandardWaitMs);
    rx.channel.FlushInput();
    RefreshStatus(rx, "");
    rx.setButtonDown(ids::cmd::Attenuator, settings.attenuator != 0);
    rx.setButtonDown(ids::cmd::AutoMode, rx.AutoMode != 0);
}

void StepUp(Receiver &rx)
{
    if (rx.LinkBusy)
        return;
    rx.channel.SendCommand("\x1e");
    RefreshStatus(rx, "");
}

void StepDown(Receiver &rx)
{
    if (rx.LinkBusy)
        return;
    rx.channel.SendCommand("\x1f");
    RefreshStatus(rx, "");
}

void ToggleAttenuator(Receiver &rx)
{
    if (rx.LinkBusy) {
        rx.setButtonDown(ids::cmd::Attenuator, false);
        return;
    }
    const std::string reply = rx.channel.Query("AT", StandardWaitMs);
    if (contains(reply, "AT0"))
        rx.channel.SendCommand("AT1");
    if (contains(reply, "AT1"))
        rx.channel.SendCommand("AT0");
    rx.setButtonDown(ids::cmd::Attenuator, contains(reply, "AT0"));
}

void ToggleMonitor(Receiver &rx)
{
    if (rx.LinkBusy) {
        rx.setButtonDown(ids::cmd::Monitor, false);
        return;
    }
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
    const bool wasOn = rx.AutoMode == 1;
    rx.AutoMode = wasOn ? 0 : 1;
    rx.channel.SendCommand(wasOn ? "AU0" : "AU1");
    rx.channel.WaitMs(StandardWaitMs);
    rx.setButtonDown(ids::cmd::AutoMode, rx.AutoMode != 0);
    RefreshStatus(rx, "");
}

void PollStep(Receiver &rx)
{
    if (rx.PollState == psIdle) {
        rx.HitAccumulator.clear();
        return;
    }
    if (rx.PollState != psListen)
        return;

    const std::string bytes = rx.channel.ReadAvailable(PollReadBytes);
    if (!bytes.empty() && rx.HitAccumulator.size() < HitLength)
        rx.HitAccumulator += bytes;
    else
        rx.HitAccumulator.clear();
    if (rx.HitAccumulator.size() < HitLength)
        return;

    const std::string hit = rx.HitAccumulator;
    std::string level = ", ?";
    const std::size_t lc = hit.find("LC");
    if (lc != std::string::npos && hit.size() >= lc + 4)
        level = ", S" + std::to_string(int(double(leadingNumber(hit.substr(lc + 2, 2), 16)) * 0.25));
    std::string frequency = "?";
    const std::size_t rf = hit.find("RF");
    if (rf != std::string::npos && hit.size() >= rf + 12)
        frequency = FrequencyText(hit.substr(rf + 2, 10));
    rx.setReceiverPane(frequency + level);
    rx.setActivityPane("@ " + QTime::currentTime().toString(QStringLiteral("hh:mm:ss")).toStdString());

    rx.HitAccumulator.clear();
    rx.channel.FlushInput();
    Q_EMIT rx.hitReceived(hit);
    if (rx.buttonDown(ids::cmd::Sonvira))
        Q_EMIT rx.recordHit(hit);
}
