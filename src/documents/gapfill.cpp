#include "gapfill.h"

#include <cstdint>

GapFill::GapFill(LineStore &lines, int lineCount, std::function<std::string(int)> emptyLine)
    : m_lines(lines), m_lineCount(lineCount), m_emptyLine(std::move(emptyLine))
{
}

void GapFill::before(int position)
{
    const int64_t d = int64_t(position) - m_previous;
    // The gap and the line itself must fit; a gap up to the last line fits too.
    if (d > 1 && d <= int64_t(m_lineCount) - m_appended) {
        for (int64_t k = 0; k < d - 1; ++k)
            append(m_emptyLine(m_lines.count()));
    }
    m_previous = position;
}

void GapFill::append(const std::string &line)
{
    m_lines.append(line);
    ++m_appended;
}

void GapFill::append(const StoredLine &line)
{
    InsertLine(m_lines, m_lines.count(), line);
    ++m_appended;
}

void GapFill::finish()
{
    while (m_lines.count() < m_lineCount)
        m_lines.append(m_emptyLine(m_lines.count()));
}
