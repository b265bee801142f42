// The hit log: every hit of a search or scan, as the poll step hands it on, kept for
// the rest of the run. A table model without a widget: the log window shows it through
// a sorting proxy, tests read it directly.
//
//   < LC3F RF0145500000 MD1 BKA      -> 22.12.2026 19:43:47   145.500000  S15  Bank A
//   < LC40 RF0145500000 MD1 CHA05    -> ...                               S16  Channel A05
//
// How long the receiver stayed on a hit runs until the next hit arrives or the
// operation moves on (its activity pane no longer shows the hit's "@ hh:mm:ss").
#pragma once

#include <QAbstractTableModel>
#include <QDateTime>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class Receiver;
struct HitMessage;

struct HitEntry {
    QDateTime time;
    int64_t frequencyHz = 0;
    std::string frequency;  // frequency column text, " 145.500000"
    int level = 0;          // the receiver's level, 0..0xFF; 0 when the hit has none
    char mode = '\0';       // the digit after "MD"; '\0' when there is none
    std::string where;      // "Bank A", "Channel A05"; empty when the hit names neither
    int64_t stayedMs = -1;  // -1 while the receiver still stays
    std::string step;       // step text of the searched bank; empty for a scan

    int sValue() const { return level / 4; }
};

// A hit message as an entry, `time` and `step` as given. What the message lacks stays
// empty: no frequency text and frequencyHz 0, level 0, mode '\0', no bank or channel.
HitEntry HitEntryOf(std::string_view hit, const QDateTime &time, std::string step = {});
HitEntry HitEntryOf(const HitMessage &hit, const QDateTime &time, std::string step = {});

class HitLog final : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { Time, Frequency, Level, Where, Stayed, Hits, ColumnCount };
    // Sort keys: numbers for frequency, level, stay and count; the time itself.
    static constexpr int SortRole = Qt::UserRole;

    explicit HitLog(QObject *parent = nullptr);

    // Hits of the running search or scan from now on, and the ends of their stays.
    void listen(Receiver &rx);
    // The step of a bank being searched, kept with that bank's hits that follow.
    void setStep(std::string bank, std::string step)
    {
        m_stepBank = std::move(bank);
        m_step = std::move(step);
    }

    void add(const HitEntry &entry);
    // The receiver moved on from the last hit at `time`.
    void endStay(const QDateTime &time);

    const std::vector<HitEntry> &entries() const { return m_entries; }
    // How often the frequency has hit since the log began.
    int hitsOf(int64_t frequencyHz) const;

    // The whole log as comma-separated lines with a header, in log order.
    std::string csvText() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::vector<HitEntry> m_entries;
    std::map<int64_t, int> m_counts;
    // The rows of each frequency, ascending: a new hit changes the count of those alone.
    std::map<int64_t, std::vector<int>> m_rowsOf;
    std::string m_stepBank, m_step;
    bool m_staying = false;
};

// "Bank A" / "Channel A05" from the hit's bank or channel; the bank when it has both.
std::string HitWhere(const HitMessage &hit);
// "5.2" seconds, one decimal; "" while staying.
std::string StayedText(int64_t stayedMs);
