#include "tune.h"

#include "decimaltext.h"
#include "ids.h"
#include "interaction.h"
#include "receiver.h"
#include "receivercontrol.h"

#include <string_view>

namespace {

constexpr std::string_view ModeTags[] = {"WFM", "NFM", " AM", "USB", "LSB", " CW"};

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

} // namespace

std::string TuneLine(const TuneSettings &settings, bool autoMode)
{
    const std::string frequency = FormatDecimal(leadingReal(settings.frequency), std::chars_format::general, 6);
    std::string line = "RF" + frequency;
    if (!contains(frequency, "."))
        line += ".0";
    line += ' ';
    if (!autoMode) {
        // At least five characters, the padding as "0".
        std::string step = FormatDecimal(leadingReal(settings.step) * 1000.0, std::chars_format::fixed, 0);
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

void Tune(Receiver &rx, const TuneEditor &editor)
{
    if (rx.LinkBusy)
        return;
    // The dialog starts from the receiver's state: without it the tune line would
    // carry a step of 0 and no mode.
    if (rx.ReceiverPane() == NoReplyPane)
        RefreshStatus(rx, rx.ActivityPane());
    if (rx.ReceiverPane() == NoReplyPane) {
        ui::MessageBox(ui::WindowOf(rx.messageOwner), "The receiver does not answer, so its frequency, step and mode are unknown.\n"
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

void TuneTo(Receiver &rx, double frequencyMHz)
{
    if (rx.OperationMode != omNone || rx.PollState != psIdle)
        return;
    const std::string frequency = FormatDecimal(frequencyMHz, std::chars_format::fixed, 6);
    Tune(rx, [&frequency](TuneSettings &settings) {
        settings.frequency = frequency;
        return true;
    });
}
