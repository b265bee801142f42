#include "chirpplacement.h"

#include <algorithm>
#include <functional>
#include <map>

namespace {

// Runs named in a sentence; the rest is counted.
constexpr std::size_t rangesShown = 8;

// A line that holds an identifier alone is an empty channel; anything else (a
// channel, a line kept as text, pasted text) is not overwritten unnamed.
bool isEmptyLine(const LineStore *lines, int position)
{
    if (!lines || position >= lines->count())
        return true;
    std::string text = lines->text(position);
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text.size() <= 3;
}

std::string ranges(const std::vector<int> &sorted, const std::function<std::string(int)> &name)
{
    std::string out;
    std::size_t shown = 0;
    for (std::size_t i = 0; i < sorted.size();) {
        std::size_t j = i;
        while (j + 1 < sorted.size() && sorted[j + 1] == sorted[j] + 1)
            ++j;
        if (shown == rangesShown) {
            out += ", and " + std::to_string(sorted.size() - i) + " more";
            break;
        }
        out += (out.empty() ? "" : ", ") + name(sorted[i]) + (j > i ? "-" + name(sorted[j]) : std::string());
        ++shown;
        i = j + 1;
    }
    return out;
}

std::string channels(std::size_t n)
{
    return std::to_string(n) + (n == 1 ? " channel" : " channels");
}

} // namespace

std::string PositionRanges(const std::vector<int> &positions, ReceiverModel model)
{
    return ranges(positions, [model](int p) { return ChannelId(model, p); });
}

std::string NumberRanges(const std::vector<int> &numbers)
{
    return ranges(numbers, [](int n) { return std::to_string(n); });
}

ChirpPlan PlanChirpImport(const ChirpImport &import, const LineStore *lines, int lineCount,
                          ChirpPlacement placement, const LineFormat &format)
{
    ChirpPlan plan;
    plan.import = import;
    plan.import.channels.clear();
    int next = 0;
    for (const auto &[location, info] : import.channels) {
        int position = location;
        if (placement == ChirpPlacement::EmptyChannels) {
            while (next < lineCount && !isEmptyLine(lines, next))
                ++next;
            if (next >= lineCount) {
                const auto row = import.rowLines.find(location);
                plan.leftOutLines.push_back(row == import.rowLines.end() ? 0 : row->second);
                continue;
            }
            position = next++;
        }
        (isEmptyLine(lines, position) ? plan.filled : plan.replaced).push_back(position);
        MemoryChannelInfo placed = info;
        placed.identifier = ChannelId(format.model, position);
        plan.import.channels.emplace_back(position, std::move(placed));
    }
    std::sort(plan.leftOutLines.begin(), plan.leftOutLines.end());
    return plan;
}

std::string ChirpPlacementText(const ChirpPlan &plan, ChirpPlacement placement, ReceiverModel model)
{
    std::string text;
    if (placement == ChirpPlacement::EmptyChannels) {
        if (!plan.filled.empty())
            text = "They go into the empty channels " + PositionRanges(plan.filled, model) + "; no channel is replaced.";
        if (!plan.leftOutLines.empty()) {
            text += std::string(text.empty() ? "" : "\n")
                + (plan.filled.empty() ? "The document has no empty channel: " : "There are no more empty channels: ")
                + channels(plan.leftOutLines.size()) + (plan.leftOutLines.size() == 1 ? " is" : " are")
                + " not imported (" + (plan.leftOutLines.size() == 1 ? "line " : "lines ")
                + NumberRanges(plan.leftOutLines) + ").";
        }
        return text;
    }
    if (plan.replaced.empty())
        return "They go to the file's Locations " + PositionRanges(plan.filled, model)
            + ", all empty channels; no channel is replaced.";
    text = "They go to the file's Locations: " + PositionRanges(plan.replaced, model)
        + (plan.replaced.size() == 1 ? " is" : " are") + " replaced";
    if (!plan.filled.empty())
        text += "; " + PositionRanges(plan.filled, model) + (plan.filled.size() == 1 ? " was" : " were") + " empty";
    return text + ".";
}

std::vector<ChirpIssue> ChirpNameCollisions(const ChirpImport &import)
{
    std::map<std::string, std::vector<int>> byName;  // name -> Locations
    for (const auto &[location, info] : import.channels) {
        if (!info.comment.empty())
            byName[info.comment].push_back(location);
    }
    std::vector<ChirpIssue> out;
    for (const auto &[name, locations] : byName) {
        const bool cut = std::any_of(locations.begin(), locations.end(),
                                     [&](int l) { return import.cutNames.count(l) != 0; });
        if (locations.size() < 2 || !cut)
            continue;
        std::vector<int> rows;
        for (int l : locations) {
            const auto row = import.rowLines.find(l);
            if (row != import.rowLines.end())
                rows.push_back(row->second);
        }
        std::sort(rows.begin(), rows.end());
        out.push_back({0, "Names cut to " + std::to_string(MemoryCommentMax) + " characters are the same, \"" + name
                              + "\", on lines " + NumberRanges(rows) + ": the receiver shows these "
                              + std::to_string(locations.size()) + " channels by the same name."});
    }
    return out;
}
