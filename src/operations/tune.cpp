#include "tune.h"

#include "ids.h"
#include "questions.h"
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

// Hertz as MHz without trailing zeros: 145500000 -> "145.5", 145012500 -> "145.0125",
// 1950000000 -> "1950.0". Up to six significant digits this is what "%g" gave.
std::string megahertz(int64_t hz)
{
    const uint64_t magnitude = hz < 0 ? uint64_t(0) - uint64_t(hz) : uint64_t(hz);
    std::string fraction = std::to_string(magnitude % 1000000);
    fraction.insert(0, 6 - fraction.size(), '0');
    while (fraction.size() > 1 && fraction.back() == '0')
        fraction.pop_back();
    return (hz < 0 ? "-" : "") + std::to_string(magnitude / 1000000) + '.' + fraction;
}

// Zero-padded to at least `width` digits; negative counts as 0.
std::string padded(int64_t value, std::size_t width)
{
    std::string text = std::to_string(value < 0 ? 0 : value);
    if (text.size() < width)
        text.insert(0, width - text.size(), '0');
    return text;
}

} // namespace

TuneSettings TuneSettingsOf(const ReceiverStatus &status)
{
    TuneSettings settings;
    settings.frequencyHz = status.frequencyHz;
    settings.stepHz = status.stepHz;
    if (status.mode && *status.mode >= 0 && *status.mode < ModeCount)
        settings.mode = status.mode;
    return settings;
}

std::string TuneLine(const TuneSettings &settings, TuneFrequencyForm form)
{
    const int64_t hz = settings.frequencyHz.value_or(0);
    std::string line = "RF" + (form == TuneFrequencyForm::TenDigits ? padded(hz, 10) : megahertz(hz)) + ' ';
    if (!settings.autoMode) {
        line += "ST" + padded(settings.stepHz.value_or(0), 5) + ' ';
        if (settings.mode && *settings.mode >= 0 && *settings.mode < ModeCount)
            line += "MD" + std::to_string(*settings.mode);
    }
    line += settings.attenuator ? " AT1" : " AT0";
    return line;
}

void Tune(Receiver &rx, const TuneEditor &editor, QObject *dialogOwner)
{
    if (rx.LinkBusy())
        return;
    LinkLease lease = rx.session.take(Conversation::Control);
    if (!lease) {
        // Inside a short conversation's wait: the dialog opens once it is over.
        if (dialogOwner)
            rx.session.whenFree(dialogOwner, [&rx, editor, dialogOwner] { Tune(rx, editor, dialogOwner); });
        return;
    }
    // The dialog starts from the receiver's state: without it the tune line would
    // carry a step of 0 and no mode.
    if (rx.ReceiverPane() == NoReplyPane)
        RefreshStatus(rx, rx.ActivityPane());
    if (rx.ReceiverPane() == NoReplyPane) {
        lease.release();
        ui::MessageBox(rx.messageQuestions(),
                       "The receiver does not answer, so its frequency, step and mode are unknown.\n"
                       "Nothing was sent. Check the receiver and Setup, Communications.",
                       "ERROR: Tune", ui::mbOk, ui::iconExclamation);
        return;
    }
    TuneSettings settings = TuneSettingsOf(rx.Status);
    settings.attenuator = contains(rx.channel.Query("AT", StandardWaitMs), "AT1");
    settings.autoMode = rx.AutoMode() != 0;
    if (!editor || !editor(settings))
        return;

    rx.channel.SendCommand("AU" + std::to_string(settings.autoMode ? 1 : 0));
    rx.channel.WaitMs(StandardWaitMs);
    rx.setAutoMode(settings.autoMode ? 1 : 0);

    rx.channel.SendCommand(TuneLine(settings));
    rx.channel.WaitMs(StandardWaitMs);
    rx.channel.FlushInput();
    RefreshStatus(rx, "");
    rx.setButtonDown(ids::cmd::Attenuator, settings.attenuator);
    rx.setButtonDown(ids::cmd::AutoMode, rx.AutoMode() != 0);
}

void TuneTo(Receiver &rx, double frequencyMHz)
{
    if (rx.operation().running() || rx.operation().listening())
        return;
    if (!(std::isfinite(frequencyMHz) && std::fabs(frequencyMHz) < 1e9))
        return;
    const int64_t hz = std::llround(frequencyMHz * 1e6);
    // By value: a click inside another conversation's wait tunes once it is over.
    Tune(rx, [hz](TuneSettings &settings) {
        settings.frequencyHz = hz;
        return true;
    });
}
