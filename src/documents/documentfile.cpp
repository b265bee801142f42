#include "documentfile.h"

#include <QFile>
#include <QSaveFile>
#include <QString>

#include <cerrno>
#include <cstring>

std::vector<std::string> SplitFileLines(std::string_view data, int maxLines)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < data.size() && int(lines.size()) < maxLines) {
        std::size_t end = data.find('\n', start);
        const std::size_t next = end == std::string_view::npos ? data.size() : end + 1;
        if (end == std::string_view::npos)
            end = data.size();
        std::string_view line = data.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.emplace_back(line.substr(0, FileLineMax));
        start = next;
    }
    return lines;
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
    // Unbuffered: a short write (disk full, size limit) must fail here; a buffered
    // QSaveFile drops the rest of a short write and still commits the cut file.
    QSaveFile file(QString::fromStdString(path));
    bool ok = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    std::string reason;
    for (std::size_t done = 0; ok && done < data.size();) {
        const qint64 n = file.write(data.data() + done, qint64(data.size() - done));
        if (n <= 0) {
            reason = file.error() != QFileDevice::NoError && file.error() != QFileDevice::UnspecifiedError
                ? file.errorString().toStdString()
                : std::string(std::strerror(errno));
            ok = false;
        } else {
            done += std::size_t(n);
        }
    }
    if (ok)
        ok = file.commit();
    else
        file.cancelWriting();
    if (!ok && error)
        *error = reason.empty() ? file.errorString().toStdString() : reason;
    return ok;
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
