#include "receivercontent.h"

#include "receiver.h"

#include <algorithm>

bool WritesKind(DocKind kind, std::string_view command)
{
    const auto starts = [command](std::string_view prefix) { return command.substr(0, prefix.size()) == prefix; };
    switch (kind) {
    case dkMemory: return starts("MX") || starts("MQ");
    case dkSearch: return starts("SE");
    case dkPass: return starts("PS") || starts("PD");
    case dkAuto: return starts("MM");
    }
    return false;
}

ReceiverContent::ReceiverContent(Receiver &rx)
    : QObject(&rx)
{
    setObjectName(QStringLiteral("receiverContent"));
    connect(&rx.channel, &CommandChannel::commandSent, this, &ReceiverContent::commandSent);
    // Whatever is at the other end once the line is back may hold anything.
    connect(&rx.channel, &CommandChannel::linkLost, this, [this] {
        m_known.clear();
        m_reading.reset();
    });
}

ReceiverContent &ReceiverContent::of(Receiver &rx)
{
    if (auto *store = rx.findChild<ReceiverContent *>(QStringLiteral("receiverContent"), Qt::FindDirectChildrenOnly))
        return *store;
    return *new ReceiverContent(rx);
}

const KnownContent *ReceiverContent::known(DocKind kind) const
{
    const auto it = m_known.find(kind);
    return it == m_known.end() ? nullptr : &it->second;
}

void ReceiverContent::record(DocKind kind, std::vector<std::string> lines, std::string source,
                             std::vector<std::optional<LineRecord>> records)
{
    m_known[kind] = KnownContent{std::move(lines), std::move(source), QDateTime::currentDateTime(), std::move(records)};
}

void ReceiverContent::forget(DocKind kind)
{
    m_known.erase(kind);
}

void ReceiverContent::commandSent(const std::string &text)
{
    for (auto it = m_known.begin(); it != m_known.end();) {
        if (WritesKind(it->first, text))
            it = m_known.erase(it);
        else
            ++it;
    }
    // A write in the middle of a read: what was heard before it may be stale.
    if (m_reading && WritesKind(m_reading->kind, text))
        m_reading.reset();
}

void ReceiverContent::beginRead(DocKind kind, int items)
{
    const std::size_t n = std::size_t(std::max(0, items));
    m_reading = Reading{kind, std::vector<std::optional<std::string>>(n), std::vector<std::optional<LineRecord>>(n)};
}

void ReceiverContent::heard(int position, const std::string &line, const std::optional<LineRecord> &record)
{
    if (m_reading && position >= 0 && position < int(m_reading->items.size())) {
        m_reading->items[std::size_t(position)] = line;
        m_reading->records[std::size_t(position)] = record;
    }
}

void ReceiverContent::endRead()
{
    if (!m_reading)
        return;
    Reading reading = std::move(*m_reading);
    m_reading.reset();
    std::vector<std::string> lines;
    lines.reserve(reading.items.size());
    for (auto &item : reading.items) {
        if (!item)
            return;
        lines.push_back(std::move(*item));
    }
    record(reading.kind, std::move(lines), m_readName, std::move(reading.records));
}

ReceiverContent::ReadName::ReadName(Receiver &rx, std::string name)
    : m_store(ReceiverContent::of(rx))
    , m_before(std::exchange(m_store.m_readName, std::move(name)))
{
}

ReceiverContent::ReadName::~ReadName()
{
    m_store.m_readName = std::move(m_before);
}
