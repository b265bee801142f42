#include "getall.h"

#include "memorychannel.h"

#include <cstdio>

namespace {
SimRigOptions rigOptions(rxsim::Model model)
{
    SimRigOptions options;
    options.model = model;
    return options;
}
} // namespace

rxsim::Model modelNamed(const QString &name)
{
    return name == QLatin1String("MORVID") ? rxsim::Model::Morvid : rxsim::Model::Zelkan;
}

DocRig::DocRig(rxsim::Model model, DocKind kind)
    : DocRig(rigOptions(model), kind)
{
}

DocRig::DocRig(SimRigOptions options, DocKind kind)
    : rig(options)
    , state(kind, options.model == rxsim::Model::Morvid ? rmMORVID : rmZELKAN)
{
    for (int i = 0; i < state.LineCount; ++i)
        lines.append(EmptyLine(kind, rig.rx.model, i));
}

std::string DocRig::written(int i) const
{
    const LineFormat format = FormatOf(rig.rx);
    return MemoryWriteCommand(ChannelAt(lines, i, format), format);
}

std::string DocRig::expected(const rxsim::State &s, int i) const
{
    const rxsim::MemoryChannel &ch = s.channels[std::size_t(i)];
    const std::string id = rxsim::channelId(s.model, i);
    if (!ch.used)
        return "MX" + id;
    // A channel at 145000000 Hz with a step of 8333 Hz gives RF0145000000 ST08330.
    char text[96];
    // Replies carry the step in 10 Hz: the last hertz digit does not come back.
    std::snprintf(text, sizeof text, "MX%s RF%010lld ST%05d MD%d AT%d", id.c_str(), static_cast<long long>(ch.freqHz),
                  ch.stepHz / 10 * 10, ch.mode, ch.attenuator);
    // The channel's comment is appended outside the fixed buffer, so its length cannot cut the
    // command short.
    std::string command = text;
    if (s.model == rxsim::Model::Zelkan)
        command += " TM" + ch.comment;
    return command;
}

QString DocRig::firstDifference() const
{
    const rxsim::State s = rig.sim->state();
    for (int i = 0; i < state.LineCount; ++i) {
        const std::string want = expected(s, i);
        const std::string have = written(i);
        if (want != have)
            return QString::fromStdString("line " + std::to_string(i) + ": have \"" + have + "\", want \"" + want + '"');
    }
    return {};
}

CancelAfter::CancelAfter(DocRig &d, std::size_t n)
{
    m_timer.setInterval(1);
    QObject::connect(&m_timer, &QTimer::timeout, [this, &d, n] {
        if (d.rig.sim->commands().size() >= n) {
            d.rig.rx.operation().requestAbort();
            m_timer.stop();
        }
    });
    m_timer.start();
}
