#include "documentfile.h"

#include "safefile.h"

#include <QFile>
#include <QString>


std::vector<std::string> SplitFileLines(std::string_view data, int maxLines)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    // LF, CR LF and CR alone each end a line: files come from other systems too.
    while (start < data.size() && int(lines.size()) < maxLines) {
        std::size_t end = data.find_first_of("\r\n", start);
        std::size_t next = data.size();
        if (end == std::string_view::npos)
            end = data.size();
        else
            next = end + (data[end] == '\r' && end + 1 < data.size() && data[end + 1] == '\n' ? 2 : 1);
        const std::string_view line = data.substr(start, end - start);
        lines.emplace_back(line.substr(0, FileLineMax));
        start = next;
    }
    return lines;
}

bool DocumentTextReader::feed(std::string_view bytes)
{
    for (const char c : bytes) {
        if (m_afterCr) {
            m_afterCr = false;
            if (c == '\n')
                continue;  // the LF of a CR LF
        }
        if (m_lines >= m_maxLines) {
            m_out.moreLines = true;
            return false;
        }
        if (c == '\r' || c == '\n') {
            m_out.text += '\n';
            ++m_lines;
            m_inLine = false;
            m_lineLength = 0;
            m_afterCr = c == '\r';
            continue;
        }
        m_inLine = true;
        if (m_lineLength < FileLineMax)
            m_out.text += c;
        ++m_lineLength;
    }
    return true;
}

DocumentText DocumentTextReader::finish()
{
    if (m_inLine) {
        m_out.text += '\n';
        m_inLine = false;
        ++m_lines;
    }
    return std::move(m_out);
}

DocumentText BoundedDocumentText(std::string_view data, int maxLines)
{
    DocumentTextReader reader(maxLines);
    reader.feed(data);
    return reader.finish();
}

bool ReadDocumentText(const std::string &path, int maxLines, DocumentText &text, std::string *error)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString().toStdString();
        return false;
    }
    DocumentTextReader reader(maxLines);
    std::string buffer(64 * 1024, '\0');
    while (true) {
        const qint64 got = file.read(buffer.data(), qint64(buffer.size()));
        if (got < 0) {
            if (error)
                *error = file.errorString().toStdString();
            return false;
        }
        if (got == 0 || !reader.feed(std::string_view(buffer.data(), std::size_t(got))))
            break;
    }
    text = reader.finish();
    return true;
}

bool ReadDocumentFile(const std::string &path, std::string &data, std::string *error)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString().toStdString();
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = file.errorString().toStdString();
        return false;
    }
    data.assign(bytes.constData(), std::size_t(bytes.size()));
    return true;
}

bool WriteDocumentFile(const std::string &path, const std::string &data, std::string *error)
{
    return WriteFileReplacing(path, data, error);
}

std::string JoinFileLines(const std::vector<std::string> &lines)
{
    std::string out;
    for (const auto &l : lines) {
        out += l;
        out += '\n';
    }
    return out;
}
