#include "tune.h"

#include "decimaltext.h"
#include "ids.h"
#include "interaction.h"
#include "receiver.h"
#include "receivercontrol.h"

#include <cmath>
#include <cstdint>
#include <string_view>

namespace {


bool contains(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

// As atof reads it, but with a decimal point whatever the locale.
double leadingReal(std::string_view text)
{
    double value = 0.0;
    ReadDecimal(text, value);
    return value;
}

// MHz to the hertz, without trailing zeros: 145.5 -> "145.5", 145.0125 -> "145.0125",
// 1950 -> "1950.0". Up to six significant digits this is what "%g" gave.
std::string megahertz(double mhz)
{
    if (!(std::isfinite(mhz) && std::fabs(mhz) < 1e9)) {
        std::string text = FormatDecimal(mhz, std::chars_format::general, 6);
        return contains(text, ".") ? text : text + ".0";
    }
    const int64_t hz = std::llround(mhz * 1e6);
    const uint64_t magnitude = hz < 0 ? uint64_t(-hz) : uint64_t(hz);
    std::string fraction = std::to_string(magnitude % 1000000);
    fraction.insert(0, 6 - fraction.size(), '0');
    while (fraction.size() > 1 && fraction.back() == '0')
        fraction.pop_back();
    return (hz < 0 ? "-" : "") + std::to_string(magnitude / 1000000) + '.' + fraction;
}

} // namespace

TuneSettings TuneSettingsOf(const ReceiverStatus &status)
{
    TuneSettings settings;
    if (status.frequencyHz)
        settings.frequency = PaneFrequency(*status.frequencyHz);
    // Every digit of the step: the pane's five characters would cut 8.33 kHz to 8.3.
    if (status.stepHz)
        settings.step = StepKhzText(*status.stepHz);
    // The mode column and a blank, as the dialog has always been handed it ("NFM ").
    if (status.mode && *status.mode >= 0 && *status.mode < ModeCount)
        settings.mode = ModeColumnText(*status.mode) + ' ';
    return settings;
}

std::string TuneLine(const TuneSettings &settings, bool autoMode)
{
    std::string line = "RF" + megahertz(leadingReal(settings.frequency)) + ' ';
    if (!autoMode) {
        // At least five characters, the padding as "0".
        std::string step = FormatDecimal(leadingReal(settings.step) * 1000.0, std::chars_format::fixed, 0);
        if (step.size() < 5)
            step.insert(0, 5 - step.size(), '0');
        line += "ST" + step + ' ';
        for (int digit = 0; digit < ModeCount; ++digit)
            if (contains(settings.mode, ModeColumnText(digit)))
                line += "MD" + std::to_string(digit);
    }
    line += " AT" + std::to_string(settings.attenuator ? 1 : 0);
    return line;
}

std::string TuneLineHz(int64_t frequencyHz, int64_t stepHz, int mode, bool attenuator, bool autoMode)
{
    std::string frequency = std::to_string(frequencyHz < 0 ? 0 : frequencyHz);
    if (frequency.size() < 10)
        frequency.insert(0, 10 - frequency.size(), '0');
    std::string line = "RF" + frequency + ' ';
    if (!autoMode) {
        std::string step = std::to_string(stepHz < 0 ? 0 : stepHz);
        if (step.size() < 5)
            step.insert(0, 5 - step.size(), '0');
        line += "ST" + step + ' ';
        if (mode >= 0 && mode < ModeCount)
            line += "MD" + std::to_string(mode);
    }
    line += attenuator ? " AT1" : " AT0";
    return line;
}

void Tune(Receiver &rx, const TuneEditor &editor)
{
    if (rx.LinkBusy())
        return;
    LinkLease lease = rx.session.take(Conversation::Control);
    if (!lease) {
        // Inside a short conversation's wait: the dialog opens once it is over.
        if (QObject *owner = rx.messageOwner)
            rx.session.whenFree(owner, [&rx, editor] { Tune(rx, editor); });
        return;
    }
    // The dialog starts from the receiver's state: without it the tune line would
    // carry a step of 0 and no mode.
    if (rx.ReceiverPane() == NoReplyPane)
        RefreshStatus(rx, rx.ActivityPane());
    if (rx.ReceiverPane() == NoReplyPane) {
        lease.release();
        ui::MessageBox(ui::WindowOf(rx.messageOwner), "The receiver does not answer, so its frequency, step and mode are unknown.\n"
                                        "Nothing was sent. Check the receiver and Setup, Communications.",
                       "ERROR: Tune", ui::mbOk, ui::iconExclamation);
        return;
    }
    TuneSettings settings = TuneSettingsOf(rx.Status);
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

void TuneTo(Receiver &rx, double frequencyMHz)
{
    if (rx.operation().running() || rx.operation().listening())
        return;
    const std::string frequency = FormatDecimal(frequencyMHz, std::chars_format::fixed, 6);
    // By value: a click inside another conversation's wait tunes once it is over.
    Tune(rx, [frequency](TuneSettings &settings) {
        settings.frequency = frequency;
        return true;
    });
}
