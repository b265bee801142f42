/*
 * Wraps each query with one retry and keeps count of the items that stay without a reply. The
 * caller loops over its items, calls read for each and asks shouldStop whether to go on. Items it
 * then leaves out are passed to notReached before report builds the closing text from these
 * counts.
 */
#include "itemreader.h"

#include "receiver.h"
#include "transferframe.h"

#include <cctype>

namespace {
// Identifiers named in the report; the count says the rest.
constexpr std::size_t namedInReport = 5;
} // namespace

ItemReader::ItemReader(Receiver &rx, int total)
    : m_rx(rx), m_total(total)
{
}

std::string ItemReader::read(const std::string &id, std::string_view command, int waitMs, const ReplyMatch &match)
{
    return read(id, [&] { return m_rx.channel.Ask(command, waitMs, match); });
}

std::string ItemReader::read(const std::string &id, const std::function<QueryReply()> &ask)
{
    // With a failed line nothing is asked, yet the item still counts as unanswered below.
    for (int attempt = 0; attempt < 2 && !LineFailed(m_rx); ++attempt) {
        QueryReply reply = ask();
        if (reply.complete()) {
            m_inARow = 0;
            return std::move(reply.text);
        }
        // Cancel: the item ends with this query.
        if (m_rx.AbortRequested)
            break;
    }
    m_unanswered.push_back(id);
    // Equality sets the name once per run, at its fifth item. With six unanswered items, the last
    // five in a row, the index is 6 - 5 = 1, the first item of the run.
    if (++m_inARow == SilentAfter)
        m_silentFrom = m_unanswered[m_unanswered.size() - SilentAfter];
    return {};
}

bool ItemReader::shouldStop() const
{
    return m_inARow >= SilentAfter || LineFailed(m_rx);
}

std::string ItemReader::report(const std::string &noun) const
{
    const int missing = unanswered() + m_notReached;
    if (missing == 0)
        return {};
    std::string text;
    // Silence takes precedence over a line failure as the reason given.
    if (!m_silentFrom.empty()) {
        text = "The receiver does not answer (nothing from " + m_silentFrom + " on), so the transfer stopped.\n";
    } else if (std::string why = LineFailure(m_rx); !why.empty()) {
        why[0] = char(std::toupper(static_cast<unsigned char>(why[0])));
        text = why + ", so the transfer stopped.\n";
    }
    text += std::to_string(missing) + " of " + std::to_string(m_total) + ' ' + noun +
            (m_notReached > 0 ? " were not read" : " did not answer") + "; their lines are unchanged.";
    // After silence the names are left out, since the text already tells where it began. Seven
    // names would show as five and "...".
    if (!m_unanswered.empty() && m_silentFrom.empty()) {
        text += "\nNo reply: ";
        for (std::size_t i = 0; i < m_unanswered.size() && i < namedInReport; ++i)
            text += (i ? ", " : "") + m_unanswered[i];
        if (m_unanswered.size() > namedInReport)
            text += ", ...";
    }
    return text;
}

std::string ProgressText(const std::string &noun, int number, int total)
{
    return noun + ' ' + std::to_string(number) + " of " + std::to_string(total);
}
