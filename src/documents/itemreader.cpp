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

std::string ItemReader::read(const std::string &id, std::string_view command, int waitMs, const ReplyMatch &match,
                             std::size_t shortestLine)
{
    return read(id, [&] { return m_rx.channel.Ask(command, waitMs, match, 80, shortestLine); });
}

std::string ItemReader::read(const std::string &id, const std::function<QueryReply()> &ask)
{
    int silent = 0, noisy = 0;
    while (silent < SilentAttempts && noisy < NoisyAttempts && !LineFailed(m_rx)) {
        QueryReply reply = ask();
        if (reply.complete()) {
            m_inARow = 0;
            m_run.clear();
            m_runNoisy = false;
            return std::move(reply.text);
        }
        // Cancel: the item ends with this query.
        if (m_rx.operation().abortRequested())
            break;
        if (reply.status == ReplyStatus::None) {
            ++silent;
            continue;
        }
        // Something came that is not the reply: let the line go quiet before asking
        // again, so that the next query is not lost in the same burst.
        ++noisy;
        m_rx.channel.WaitForQuiet(QuietLimitMs, [this] { return m_rx.operation().abortRequested(); });
        if (m_rx.operation().abortRequested())
            break;
    }
    failed(id, noisy > 0);
    return {};
}

void ItemReader::failed(const std::string &id, bool noisy)
{
    (noisy ? m_noisy : m_unanswered).push_back(id);
    m_run.push_back(id);
    m_runNoisy = m_runNoisy || noisy;
    if (++m_inARow == SilentAfter) {
        m_silentFrom = m_run.front();
        m_stoppedByNoise = m_runNoisy;
    }
}

bool ItemReader::shouldStop() const
{
    return m_inARow >= SilentAfter || LineFailed(m_rx);
}

namespace {
void appendNamed(std::string &text, const char *what, const std::vector<std::string> &ids)
{
    if (ids.empty())
        return;
    text += '\n';
    text += what;
    for (std::size_t i = 0; i < ids.size() && i < namedInReport; ++i)
        text += (i ? ", " : "") + ids[i];
    if (ids.size() > namedInReport)
        text += ", ...";
}
} // namespace

std::string ItemReader::report(const std::string &noun) const
{
    const int missing = unanswered() + m_notReached;
    if (missing == 0)
        return {};
    std::string text;
    if (!m_silentFrom.empty()) {
        text = m_stoppedByNoise
                   ? "The receiver's replies are lost in noise on the line (from " + m_silentFrom +
                         " on), so the transfer stopped.\n"
                   : "The receiver does not answer (nothing from " + m_silentFrom + " on), so the transfer stopped.\n";
    } else if (std::string why = LineFailure(m_rx); !why.empty()) {
        why[0] = char(std::toupper(static_cast<unsigned char>(why[0])));
        text = why + ", so the transfer stopped.\n";
    }
    text += std::to_string(missing) + " of " + std::to_string(m_total) + ' ' + noun +
            (m_notReached > 0 ? " were not read" : " did not answer") + "; their lines are unchanged.";
    if (m_silentFrom.empty()) {
        appendNamed(text, "No reply: ", m_unanswered);
        appendNamed(text, "Only noise came for: ", m_noisy);
    }
    return text;
}

std::string ProgressText(const std::string &noun, int number, int total)
{
    return noun + ' ' + std::to_string(number) + " of " + std::to_string(total);
}
