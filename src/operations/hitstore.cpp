#include "hitstore.h"

#include "hitlog.h"
#include "receiverprofile.h"
#include "linestore.h"
#include "memorychannel.h"
#include "passentry.h"
#include "passline.h"

#include <cmath>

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
    // A hit without a frequency gives an empty channel.
    if (!hit.frequency.empty())
        info.frequencyHz = hit.frequencyHz;
    const std::string_view step = hit.step.empty() ? std::string_view(StoredHitDefaultStep) : std::string_view(hit.step);
    info.stepHz = StepOfColumn(step);
    info.stepKept = IsRawStepField(step);
    info.mode = ModeOfColumn(ModeColumn(hit.mode));
    SetLine(lines, target, StoredChannel(info, format));
    lines.setSelected(target, true);
    return target;
}

int PassBankOfHit(ReceiverModel model, std::string_view where)
{
    // One pass list for all banks: every hit goes to it.
    if (!ProfileOrDefault(model).passListPerBank)
        return 0;
    constexpr std::string_view bankTag = "Bank ";
    if (where.size() != bankTag.size() + 1 || where.substr(0, bankTag.size()) != bankTag)
        return -1;
    const auto at = BankLetters(model).find(where.back());
    return at == std::string_view::npos ? -1 : int(at);
}

PassAdded AddHitToPasses(LineStore &lines, ReceiverModel model, const HitEntry &hit)
{
    const int bank = PassBankOfHit(model, hit.where);
    if (bank < 0)
        return {PassOutcome::NoSearchBank};
    const int first = bank * PassesPerBank;
    // Lines left below the last position belong to no bank: only the bank's own count.
    const int end = std::min(first + PassesPerBank, lines.count());
    int target = -1;
    for (int i = first; i < end; ++i) {
        const PassRecord record = ParsePassLine(lines.text(i));
        const std::optional<double> mhz = ReadReal(record.frequency);
        if (!mhz) {
            // Blank text is an empty position; anything else is left as it is.
            if (target < 0 && record.frequency.find_first_not_of(' ') == std::string::npos)
                target = i;
            continue;
        }
        // A second copy would only take a position the bank may need.
        if (std::llround(*mhz * 1e6) == hit.frequencyHz)
            return {PassOutcome::AlreadyPassed, i};
    }
    if (target < 0)
        return {PassOutcome::BankFull};
    lines.setText(target, PassEntryLine(PassEntry{hit.frequencyHz}, model, target));
    lines.setSelected(target, true);
    return {PassOutcome::Added, target};
}
