// What the receiver is known to hold, kind by kind, for as long as nothing has written
// to it: the last whole read of this run (a Get, a Compare, the backup before a Send)
// or the last Send that went through. A command that writes the kind's data forgets it.
//
//   > MRA00 .. > MRj49 (every one answered)   known(dkMemory): 1000 lines, "the Get", 22:14
//   > MXA05 RF...                              known(dkMemory): none
#pragma once

#include "channelrecords.h"
#include "viewstate.h"

#include <QDateTime>
#include <QObject>

#include <map>
#include <optional>
#include <string>
#include <vector>

class Receiver;

struct KnownContent {
    std::vector<std::string> lines;  // one per position, in the document's line form
                                     // (auto-mode: the entry's bytes as its "MM" command)
    std::string source;              // "read by the Get", "written by the last Send"
    QDateTime when;
    // Beside the lines (memory and search banks): each one's record, whole where its line
    // shows a value rounded. Empty, or none for a position: its line is all there is.
    std::vector<std::optional<LineRecord>> records;

    const LineRecord *recordAt(std::size_t position) const
    {
        return position < records.size() && records[position] ? &*records[position] : nullptr;
    }
};

class ReceiverContent final : public QObject
{
    Q_OBJECT
public:
    // The one store of a receiver, made on first use and owned by it.
    static ReceiverContent &of(Receiver &rx);

    const KnownContent *known(DocKind kind) const;
    void record(DocKind kind, std::vector<std::string> lines, std::string source,
                std::vector<std::optional<LineRecord>> records = {});
    void forget(DocKind kind);

    // A read of every item of a kind: each heard item goes in; only a read that heard
    // them all replaces what is known (a read that stopped leaves it as it was).
    void beginRead(DocKind kind, int items);
    void heard(int position, const std::string &line, const std::optional<LineRecord> &record = std::nullopt);
    void endRead();

    // Names the reads made while it lives ("read by the Compare"); "read by the Get" otherwise.
    class ReadName
    {
    public:
        ReadName(Receiver &rx, std::string name);
        ~ReadName();
        ReadName(const ReadName &) = delete;
        ReadName &operator=(const ReadName &) = delete;

    private:
        ReceiverContent &m_store;
        std::string m_before;
    };

private:
    explicit ReceiverContent(Receiver &rx);
    void commandSent(const std::string &text);

    std::map<DocKind, KnownContent> m_known;
    std::string m_readName = "read by the Get";
    struct Reading {
        DocKind kind;
        std::vector<std::optional<std::string>> items;
        std::vector<std::optional<LineRecord>> records;
    };
    std::optional<Reading> m_reading;
};

// The command prefixes that change a kind's data in the receiver: memory "MX" and the
// bank erase "MQ", search banks "SE", pass frequencies "PS" and "PD", auto-mode "MM".
bool WritesKind(DocKind kind, std::string_view command);
