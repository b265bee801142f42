#include "channelsort.h"

#include "memorychannel.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>

namespace {

bool programmed(const std::string &line, const LineFormat &format)
{
    return !IsKeptMemoryLine(line) && !ParseChannelLine(line, format).isEmpty();
}

int64_t hzOf(const MemoryChannelInfo &info)
{
    return info.frequencyHz.value_or(0);
}

std::string lowered(std::string s)
{
    for (char &c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

} // namespace

std::vector<StoredLine> SortedChannels(const std::vector<StoredLine> &lines, const std::vector<int> &positions,
                                       ChannelSortKey key, const LineFormat &format)
{
    const auto channelOf = [&](const StoredLine &line) {
        if (line.record) {
            if (const auto *info = std::get_if<MemoryChannelInfo>(&*line.record))
                return *info;
        }
        return ParseChannelLine(line.text, format);
    };
    struct Channel {
        int position;
        int64_t hz;
        std::string comment;
    };
    std::vector<Channel> channels;
    for (int position : positions) {
        if (position < 0 || position >= int(lines.size()) || !programmed(lines[std::size_t(position)].text, format))
            continue;
        const MemoryChannelInfo info = channelOf(lines[std::size_t(position)]);
        channels.push_back({position, hzOf(info), lowered(info.comment)});
    }
    std::vector<int> slots;
    for (const Channel &c : channels)
        slots.push_back(c.position);
    std::sort(slots.begin(), slots.end());
    slots.erase(std::unique(slots.begin(), slots.end()), slots.end());
    if (slots.size() != channels.size())
        return lines;  // a position given twice: nothing moves rather than a channel lost

    std::stable_sort(channels.begin(), channels.end(), [key](const Channel &a, const Channel &b) {
        if (key == ChannelSortKey::Comment && a.comment != b.comment)
            return a.comment < b.comment;
        if (a.hz != b.hz)
            return a.hz < b.hz;
        return a.position < b.position;
    });

    std::vector<StoredLine> out = lines;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const StoredLine &from = lines[std::size_t(channels[i].position)];
        // The line keeps everything but its identifier, which names its new position.
        const std::string oldId = ChannelId(format.model, channels[i].position);
        const std::string newId = ChannelId(format.model, slots[i]);
        StoredLine &to = out[std::size_t(slots[i])];
        to.text = newId + from.text.substr(std::min(from.text.size(), oldId.size()));
        to.record = from.record;
        if (to.record)
            SetIdentifier(*to.record, newId);
    }
    return out;
}

std::vector<std::string> SortedChannels(const std::vector<std::string> &lines, const std::vector<int> &positions,
                                        ChannelSortKey key, const LineFormat &format)
{
    std::vector<StoredLine> stored;
    stored.reserve(lines.size());
    for (const std::string &line : lines)
        stored.push_back({line, std::nullopt});
    std::vector<std::string> out;
    out.reserve(lines.size());
    for (StoredLine &line : SortedChannels(stored, positions, key, format))
        out.push_back(std::move(line.text));
    return out;
}

std::vector<std::pair<int, int>> DuplicateChannels(const std::vector<std::string> &lines, const LineFormat &format)
{
    std::map<std::pair<int64_t, int>, int> first;
    std::vector<std::pair<int, int>> pairs;
    for (int i = 0; i < int(lines.size()); ++i) {
        if (!programmed(lines[std::size_t(i)], format))
            continue;
        const MemoryChannelInfo info = ParseChannelLine(lines[std::size_t(i)], format);
        const auto [it, added] = first.emplace(std::make_pair(hzOf(info), info.mode.value_or(-1)), i);
        if (!added)
            pairs.emplace_back(it->second, i);
    }
    return pairs;
}
