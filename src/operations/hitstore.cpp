#include "hitstore.h"

#include "hitlog.h"
#include "linestore.h"
#include "memorychannel.h"

namespace {

bool emptyChannel(const LineStore &lines, int index, const LineFormat &format)
{
    const std::string line = lines.text(index);
    // A kept line holds data that was not understood: it is never overwritten.
    return !IsKeptMemoryLine(line) && ParseChannelLine(line, format).isEmpty();
}

} // namespace

int StoreHitAsChannel(LineStore &lines, const LineFormat &format, const HitEntry &hit)
{
    int target = -1;
    const int focus = lines.focus();
    if (focus >= 0 && focus < lines.count() && emptyChannel(lines, focus, format))
        target = focus;
    for (int i = 0; target < 0 && i < lines.count(); ++i) {
        if (emptyChannel(lines, i, format))
            target = i;
    }
    if (target < 0)
        return -1;

    MemoryChannelInfo info;
    info.identifier = ChannelId(format.model, target);
    info.frequency = hit.frequency;
    info.step = hit.step.empty() ? std::string(StoredHitDefaultStep) : hit.step;
    info.mode = ModeColumn(hit.mode);
    lines.setText(target, ChannelLine(info, format));
    lines.setSelected(target, true);
    return target;
}
