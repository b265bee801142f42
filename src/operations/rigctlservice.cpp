#include "rigctlservice.h"

#include "decimaltext.h"
#include "hitmessage.h"
#include "ids.h"
#include "receiver.h"
#include "receivercontrol.h"
#include "tune.h"

#include <charconv>
#include <cmath>

namespace {


// A whole number, or a real with nothing after it ("145500000.000000"), read with a
// decimal point whatever the session's locale.
std::optional<double> wholeNumber(std::string_view text)
{
    // from_chars refuses a leading '+', so it is removed here; a '+' alone leaves empty text and
    // gives no value. The isfinite test below is needed because from_chars also reads "inf" and
    // "nan".
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// One tuner: any name for it is accepted, other VFOs are not there.
bool OurVfo(const std::string &vfo)
{
    return vfo == "VFOA" || vfo == "currVFO" || vfo == "VFO" || vfo == "Main" || vfo == "RX";
}

// What the last "RX" said, as the service keeps it.
PaneStatus statusOf(const ReceiverStatus &status)
{
    PaneStatus out;
    out.hz = status.frequencyHz;
    out.mode = status.mode.value_or(-1);
    return out;
}

} // namespace

RigctlService::RigctlService(Receiver &rx, QObject *parent)
    : QObject(parent)
    , m_rx(rx)
{
    note(ParsePaneStatus(rx.ReceiverPane()));
    connect(&rx, &Receiver::panesChanged, this, [this] { note(ParsePaneStatus(m_rx.ReceiverPane())); });
    connect(&rx.operation(), &OperationState::hitReceived, this, [this](const HitRecord &hit) {
        note(ParseHitStatus(hit.message));
        if (hit.message.level)
            m_level = hit.message.level;
    });
}

bool RigctlService::linkFree() const
{
    return !m_rx.session.occupied() && !m_rx.operation().running();
}

LinkLease RigctlService::lease()
{
    if (m_rx.operation().running())
        return {};
    return m_rx.session.take(Conversation::NetworkPort);
}

void RigctlService::note(const PaneStatus &status)
{
    // A text without a frequency changes nothing. One without a mode, such as a hit shown in the
    // pane, moves the frequency and keeps the mode known before: after 145.5 MHz NFM, a hit at 146
    // MHz leaves 146 MHz and NFM.
    if (!status.hz)
        return;
    m_last.hz = status.hz;
    if (status.mode >= 0)
        m_last.mode = status.mode;
}

RigctlReply RigctlService::execute(const RigctlRequest &request)
{
    RigctlReply reply;
    if (request.error) {
        reply.code = request.error;
        return reply;
    }
    const std::string &name = request.name;
    if (name == "get_freq")
        return getStatus(false);
    if (name == "get_mode")
        return getStatus(true);
    if (name == "set_freq")
        return setFrequency(request.args.at(0));
    if (name == "set_mode")
        return setMode(request.args.at(0), request.args.at(1));
    if (name == "get_vfo") {
        reply.values = {{"VFO", "VFOA"}};
    } else if (name == "set_vfo") {
        const std::string &vfo = request.args.at(0);
        // One tuner: any name for it is accepted, other VFOs are not there.
        if (!OurVfo(vfo))
            reply.code = rprt::InvalidArgument;
    } else if (name == "get_split_vfo") {
        reply.values = {{"Split", "0"}, {"TX VFO", "VFOA"}};
    } else if (name == "get_ptt") {
        reply.values = {{"PTT", "0"}};
    } else if (name == "set_ptt") {
        // 0 receive, 1-3 transmit: a receiver stays on receive.
        const std::string &ptt = request.args.at(0);
        if (ptt.size() != 1 || ptt[0] < '0' || ptt[0] > '3')
            reply.code = rprt::InvalidArgument;
        else if (ptt[0] != '0')
            reply.code = rprt::NotAvailable;
    } else if (name == "get_level") {
        return getLevel(request.args.at(0));
    } else if (name == "get_vfo_info") {
        return getVfoInfo(request.args.at(0));
    } else if (name == "get_lock_mode") {
        reply.values = {{"Locked", "0"}};
    } else if (name == "dump_caps") {
        const ModelLimits limits = m_rx.limits.HighestMHz > 0 ? m_rx.limits : LimitsFor(m_rx.model);
        for (std::string &line : DumpCapsLines(m_rx.model, limits))
            reply.values.emplace_back(std::string(), std::move(line));
        reply.reportAfter = true;
    } else if (name == "chk_vfo") {
        reply.values = {{"ChkVFO", "0"}};
    } else if (name == "get_powerstat") {
        reply.values = {{"Power Status", "1"}};
    } else if (name == "dump_state") {
        const ModelLimits limits = m_rx.limits.HighestMHz > 0 ? m_rx.limits : LimitsFor(m_rx.model);
        for (std::string &line : DumpStateLines(m_rx.model, limits, settingsSteps()))
            reply.values.emplace_back(std::string(), std::move(line));
    } else if (name == "quit") {
        reply.quit = true;
    } else {
        reply.code = rprt::NotImplemented;
    }
    return reply;
}

std::vector<int64_t> RigctlService::settingsSteps() const
{
    // The steps the tune dialog offers: "nosteps", then "step0" ... in kHz.
    std::vector<int64_t> steps;
    int16_t count = 0;
    if (FindValue(m_rx.SettingsLines, m_rx.SectionName, "nosteps", count) != 0)
        return steps;
    for (int i = 0; i < count && i < 100; ++i) {
        std::string text;
        if (FindValue(m_rx.SettingsLines, m_rx.SectionName, "step" + std::to_string(i), text) != 0)
            continue;
        // As the settings reader takes a number: blanks before it, anything after it
        // ("step0=  0.05").
        double khz = 0;
        if (ReadDecimal(text, khz).ec == std::errc() && std::isfinite(khz) && khz > 0)
            steps.push_back(std::llround(khz * 1000));
    }
    return steps;
}

RigctlReply RigctlService::getStatus(bool mode)
{
    RigctlReply reply;
    PaneStatus status = m_last;
    if (const LinkLease talk = lease()) {
        // The activity text stays: a client's poll is no activity of the user's.
        RefreshStatus(m_rx, m_rx.ActivityPane());
        status = statusOf(m_rx.Status);
        note(status);
    }
    if (!status.hz || (mode && status.mode < 0)) {
        // A receiver that stays silent is a time-out (RIG_EIO would say the line is
        // broken): the client may ask again.
        reply.code = rprt::Timeout;
        return reply;
    }
    if (mode)
        reply.values = {{"Mode", RigModeName(status.mode)}, {"Passband", std::to_string(NominalPassbandHz(status.mode))}};
    else
        reply.values = {{"Frequency", std::to_string(*status.hz)}};
    return reply;
}

RigctlReply RigctlService::setFrequency(const std::string &text)
{
    RigctlReply reply;
    const std::optional<double> value = wholeNumber(text);
    const ModelLimits limits = m_rx.limits.HighestMHz > 0 ? m_rx.limits : LimitsFor(m_rx.model);
    // The range is tested before the link, so a bad frequency gets -1 even during a scan. The
    // limits are rounded to whole Hz so that an edge such as 0.1 MHz is not lost to a tiny error
    // in the product.
    if (!value || *value < std::llround(limits.LowestMHz * 1e6) || *value > std::llround(limits.HighestMHz * 1e6)) {
        reply.code = rprt::InvalidArgument;
        return reply;
    }
    if (!linkFree()) {
        reply.code = rprt::Rejected;
        return reply;
    }
    // -1 stands for "keep what the pane shows", here for the mode and in setMode() for the
    // frequency.
    return tune(std::llround(*value), -1);
}

RigctlReply RigctlService::setMode(const std::string &name, const std::string &passband)
{
    RigctlReply reply;
    const int digit = RigModeDigit(name);
    // The filters are fixed: any passband is taken, "0" and "-1" included.
    const std::optional<double> width = wholeNumber(passband);
    if (digit < 0 || !ModelHasMode(m_rx.model, digit) || !width || *width != std::floor(*width)) {
        reply.code = rprt::InvalidArgument;
        return reply;
    }
    // In auto mode the receiver chooses the mode itself; turning auto mode off is the
    // user's decision, not a client's.
    if (!linkFree() || m_rx.AutoMode()) {
        reply.code = rprt::Rejected;
        return reply;
    }
    return tune(-1, digit);
}

RigctlReply RigctlService::tune(int64_t hz, int modeDigit)
{
    RigctlReply reply;
    const LinkLease talk = lease();
    if (!talk) {
        reply.code = rprt::Rejected;
        return reply;
    }
    RefreshStatus(m_rx, m_rx.ActivityPane());
    const ReceiverStatus now = m_rx.Status;
    if (!now.frequencyHz) {
        // A receiver that stays silent is a time-out (RIG_EIO would say the line is
        // broken): the client may ask again.
        reply.code = rprt::Timeout;
        return reply;
    }
    // Step and mode as the receiver reports them, the attenuator as it answers.
    TuneSettings settings = TuneSettingsOf(now);
    settings.attenuator = m_rx.channel.Query("AT", StandardWaitMs).find("AT1") != std::string::npos;
    settings.autoMode = m_rx.AutoMode() == 1;
    if (hz >= 0)
        settings.frequencyHz = hz;
    if (modeDigit >= 0)
        settings.mode = modeDigit;
    const bool attenuator = settings.attenuator;
    m_rx.channel.SendCommand(TuneLine(settings, TuneFrequencyForm::TenDigits));
    m_rx.channel.WaitMs(StandardWaitMs);
    m_rx.channel.FlushInput();
    RefreshStatus(m_rx, m_rx.ActivityPane());
    note(statusOf(m_rx.Status));
    m_rx.setButtonDown(ids::cmd::Attenuator, attenuator);
    return reply;
}

RigctlReply RigctlService::getLevel(const std::string &name)
{
    RigctlReply reply;
    if (name == "?") {
        reply.values = {{std::string(), "RAWSTR STRENGTH"}};
        return reply;
    }
    if (name != "STRENGTH" && name != "RAWSTR") {
        reply.code = rprt::InvalidArgument;
        return reply;
    }
    std::optional<int> level = m_level;
    if (const LinkLease talk = lease()) {
        // Only a whole "LM" line counts: a cut or stray reply is no level.
        const QueryReply answer = m_rx.channel.Ask("LM", StandardWaitMs, [](std::string_view line) {
            return line.substr(0, 2) == "LM";
        });
        level = answer.complete() ? ParseLevelReply(answer.text) : std::nullopt;
        if (level)
            m_level = level;
    }
    if (!level) {
        reply.code = rprt::Timeout;
        return reply;
    }
    reply.values = {{"Level Value", std::to_string(name == "RAWSTR" ? *level : RigStrengthDb(*level))}};
    return reply;
}

RigctlReply RigctlService::getVfoInfo(const std::string &vfo)
{
    RigctlReply reply;
    if (!OurVfo(vfo)) {
        reply.code = rprt::InvalidArgument;
        return reply;
    }
    reply = getStatus(false);
    if (reply.code != rprt::Ok)
        return reply;
    const std::string hz = reply.values.at(0).second;
    const int mode = m_last.mode;
    if (mode < 0) {
        reply.code = rprt::Timeout;
        reply.values.clear();
        return reply;
    }
    reply.values = {{"Freq", hz},
                    {"Mode", RigModeName(mode)},
                    {"Width", std::to_string(NominalPassbandHz(mode))},
                    {"Split", "0"},
                    {"SatMode", "0"}};
    return reply;
}
