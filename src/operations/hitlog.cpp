#include "hitlog.h"

#include "latin1text.h"
#include "columns.h"
#include "hitmessage.h"
#include "receiver.h"

namespace {

// A CSV field: quoted when it holds a comma, a quote or a line end.
std::string csvField(const std::string &text)
{
    // Inner quotes are doubled: a"b becomes "a""b". Text without special characters passes
    // unchanged.
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

std::string trimmed(std::string text)
{
    const auto first = text.find_first_not_of(' ');
    // Text of spaces only ends here; substr() would throw on a start of npos.
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

} // namespace

std::string HitWhere(const HitMessage &hit)
{
    if (hit.bank)
        return "Bank " + std::string(1, *hit.bank);
    if (!hit.channel.empty())
        return "Channel " + hit.channel;
    return {};
}

std::string StayedText(int64_t stayedMs)
{
    // Negative is the mark of an open stay, not a duration. A closed one of 5200 ms gives "5.2".
    if (stayedMs < 0)
        return {};
    return FormatFixed(double(stayedMs) / 1000.0, 0, 1);
}

HitEntry HitEntryOf(std::string_view hit, const QDateTime &time, std::string step)
{
    return HitEntryOf(ParseHitMessage(hit), time, std::move(step));
}

HitEntry HitEntryOf(const HitMessage &message, const QDateTime &time, std::string step)
{
    HitEntry entry;
    entry.time = time;
    entry.step = std::move(step);
    entry.where = HitWhere(message);
    if (message.frequencyHz) {
        entry.frequencyHz = *message.frequencyHz;
        entry.frequency = FreqFromHz(std::to_string(*message.frequencyHz));
    }
    entry.level = message.level.value_or(0);
    if (message.mode)
        entry.mode = char('0' + *message.mode);
    return entry;
}

HitLog::HitLog(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void HitLog::listen(Receiver &rx)
{
    const OperationState &state = rx.operation();
    connect(&state, &OperationState::hitReceived, this, [this](const HitRecord &hit) {
        if (hit.mode != OperationMode::Search && hit.mode != OperationMode::Scan)
            return;
        HitEntry entry = HitEntryOf(hit.message, hit.time);
        if (hit.mode == OperationMode::Search && !m_stepBank.empty() && entry.where == "Bank " + m_stepBank)
            entry.step = m_step;
        add(entry);
    });
    // Skip, Pass, a resume or Stop: the receiver has moved on from the hit.
    connect(&state, &OperationState::stayEnded, this, [this](const QDateTime &time) { endStay(time); });
}

void HitLog::add(const HitEntry &entry)
{
    endStay(entry.time);
    const int row = int(m_entries.size());
    beginInsertRows({}, row, row);
    m_entries.push_back(entry);
    m_entries.back().stayedMs = -1;
    ++m_counts[entry.frequencyHz];
    std::vector<int> &rows = m_rowsOf[entry.frequencyHz];
    rows.push_back(row);
    endInsertRows();
    m_staying = true;
    // Earlier rows of the frequency show the new count too; one signal for each run of
    // neighbouring rows. Other rows have not changed, and a signal over the whole
    // column made the views look at every row of a log hours long.
    for (std::size_t k = 0; k + 1 < rows.size();) {
        std::size_t end = k;
        while (end + 2 < rows.size() && rows[end + 1] == rows[end] + 1)
            ++end;
        Q_EMIT dataChanged(index(rows[k], Hits), index(rows[end], Hits));
        k = end + 1;
    }
}

void HitLog::endStay(const QDateTime &time)
{
    if (!m_staying || m_entries.empty())
        return;
    m_staying = false;
    HitEntry &last = m_entries.back();
    // If the clock was set back the difference is negative, and storing it would make the closed
    // stay look open again.
    last.stayedMs = std::max<int64_t>(0, last.time.msecsTo(time));
    const int row = int(m_entries.size()) - 1;
    Q_EMIT dataChanged(index(row, Stayed), index(row, Stayed));
}

int HitLog::hitsOf(int64_t frequencyHz) const
{
    // find() rather than [], which would insert a zero count and is not available on a const map.
    const auto it = m_counts.find(frequencyHz);
    return it == m_counts.end() ? 0 : it->second;
}

std::string HitLog::csvText() const
{
    std::string text = "Date,Time,Frequency (MHz),Level,S,Mode,Where,Stayed (s),Hits\n";
    for (const HitEntry &e : m_entries) {
        // The order must match the header line above. Level is the raw value and S the quarter of
        // it, the stay is empty while open, and Hits is the total so far, the same in each row of
        // a frequency.
        const std::string fields[] = {
            e.time.toString(QStringLiteral("yyyy-MM-dd")).toStdString(),
            e.time.toString(QStringLiteral("hh:mm:ss")).toStdString(),
            trimmed(e.frequency),
            std::to_string(e.level),
            "S" + std::to_string(e.sValue()),
            trimmed(ModeColumn(e.mode)),
            e.where,
            StayedText(e.stayedMs),
            std::to_string(hitsOf(e.frequencyHz)),
        };
        bool first = true;
        for (const std::string &field : fields) {
            if (!first)
                text += ',';
            first = false;
            text += csvField(field);
        }
        text += '\n';
    }
    return text;
}

int HitLog::rowCount(const QModelIndex &parent) const
{
    // Qt asks this for children of a cell as well; a flat table has none.
    return parent.isValid() ? 0 : int(m_entries.size());
}

int HitLog::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant HitLog::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_entries.size()))
        return {};
    const HitEntry &e = m_entries[std::size_t(index.row())];
    // Raw values, because the displayed text sorts wrongly: "S10" would come before "S9". Levels
    // 61 and 63, both shown as S15, still sort apart.
    if (role == SortRole) {
        switch (index.column()) {
        case Time: return e.time;
        case Frequency: return qint64(e.frequencyHz);
        case Level: return e.level;
        case Where: return Latin1Text(e.where);
        case Stayed: return qint64(e.stayedMs);
        case Hits: return hitsOf(e.frequencyHz);
        }
        return {};
    }
    // An empty QVariant leaves the two text-like columns at the view's default alignment.
    if (role == Qt::TextAlignmentRole)
        return index.column() == Where || index.column() == Time ? QVariant() : QVariant(int(Qt::AlignRight | Qt::AlignVCenter));
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case Time: return e.time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    case Frequency: return Latin1Text(trimmed(e.frequency));
    case Level: return Latin1Text("S" + std::to_string(e.sValue()));
    case Where: return Latin1Text(e.where);
    case Stayed: return Latin1Text(StayedText(e.stayedMs));
    case Hits: return hitsOf(e.frequencyHz);
    }
    return {};
}

QVariant HitLog::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case Time: return QStringLiteral("Date and time");
    case Frequency: return QStringLiteral("Frequency (MHz)");
    case Level: return QStringLiteral("Level");
    case Where: return QStringLiteral("Bank or channel");
    case Stayed: return QStringLiteral("Stayed (s)");
    case Hits: return QStringLiteral("Hits");
    }
    return {};
}
