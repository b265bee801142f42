/*
 * Turns document files into bounded lines and writes them back. ReadDocumentText() polls a
 * descriptor and feeds each piece it reads to a DocumentTextReader, whose members carry the state
 * of a line from one piece to the next, so the result does not depend on where the pieces are cut.
 * LF, CR LF and CR are all accepted, and the reader's text has LF alone. Writing hands the whole
 * text to WriteFileReplacing().
 */
#include "documentfile.h"

#include "safefile.h"

#include <QFile>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

// "a\r\n\rb" gives "a", "" and "b": the CR LF is skipped as one end, the lone CR then ends an
// empty line. A line end at the very end of the data adds no empty line after it.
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
    const char *const data = bytes.data();
    const std::size_t size = bytes.size();
    // The next LF, found once for all the lines before it: a file of CR alone or of one
    // long line is searched once, not once a line.
    std::size_t nextLf = 0;
    bool lfKnown = false;
    std::size_t at = 0;
    while (at < size) {
        // The CR may have been the last byte of the previous piece. This comes before the line
        // limit, so the LF that completes the last permitted line is not taken for the start of
        // another.
        if (m_afterCr) {
            m_afterCr = false;
            if (data[at] == '\n') {
                ++at;  // the LF of a CR LF
                continue;
            }
        }
        // Reached only with a byte left over, so a file of exactly m_maxLines lines is not
        // reported as having more.
        if (m_lines >= m_maxLines) {
            m_out.moreLines = true;
            return false;
        }
        if (!lfKnown || nextLf < at) {
            const void *lf = std::memchr(data + at, '\n', size - at);
            nextLf = lf ? std::size_t(static_cast<const char *>(lf) - data) : size;
            lfKnown = true;
        }
        const void *cr = std::memchr(data + at, '\r', nextLf - at);
        const std::size_t end = cr ? std::size_t(static_cast<const char *>(cr) - data) : nextLf;
        if (end > at) {
            // Past FileLineMax a line is only looked through for its end.
            const std::size_t room = FileLineMax - std::min(m_lineLength, FileLineMax);
            m_out.text.append(data + at, std::min(room, end - at));
            m_lineLength += end - at;
            m_inLine = true;
        }
        // No line end in this piece: the line stays open and the next feed() or finish() goes on
        // with it.
        if (end == size)
            break;
        m_out.text += '\n';
        ++m_lines;
        m_inLine = false;
        m_lineLength = 0;
        m_afterCr = data[end] == '\r';
        at = end + 1;
    }
    return true;
}

// Closes a last line that had no line end. The text is moved out, so the reader is not to be used
// again afterwards.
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

namespace {

constexpr std::size_t readPiece = 64 * 1024;
// A pipe with nothing to give is looked at again after this long, and progress told.
constexpr int idlePollMs = 20;

std::string systemError(int code)
{
    return std::strerror(code);
}

} // namespace

// False means either a failure, with the reason in error, or a stop asked for by progress, with
// cancelled set and error left alone. The text is assigned only on success, so the caller's old
// value survives both.
bool ReadDocumentText(const std::string &path, int maxLines, DocumentText &text, std::string *error,
                      const ReadProgress &progress, bool *cancelled)
{
    if (cancelled)
        *cancelled = false;
    const auto fail = [error](int code) {
        if (error)
            *error = systemError(code);
        return false;
    };
    // Not blocking: a pipe without a writer, or one that writes slowly, must not hold
    // the window; no device becomes the controlling terminal by being read.
    const QByteArray name = QFile::encodeName(QString::fromStdString(path));
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return fail(errno);
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return fail(errno);
    if (S_ISDIR(info.st_mode))
        return fail(EISDIR);
    // Only a regular file has a size known beforehand; for a pipe or device progress gets -1.
    const long long total = S_ISREG(info.st_mode) ? (long long)info.st_size : -1;
    DocumentTextReader reader(maxLines);
    std::string buffer(readPiece, '\0');
    long long done = 0;
    const auto goOn = [&] {
        if (!progress || progress(done, total))
            return true;
        if (cancelled)
            *cancelled = true;
        return false;
    };
    while (true) {
        pollfd ready{fd, POLLIN, 0};
        const int polled = ::poll(&ready, 1, idlePollMs);
        if (polled < 0 && errno != EINTR)
            return fail(errno);
        // Nothing arrived in time, or a signal broke the wait: progress is still asked, so the
        // user can cancel while a pipe is silent.
        if (polled <= 0) {
            if (!goOn())
                return false;
            continue;
        }
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got < 0) {
            if (errno == EAGAIN || errno == EINTR)
                continue;
            return fail(errno);
        }
        if (got == 0)
            break;
        done += got;
        // The line limit ends the reading early but still counts as success; moreLines tells the
        // caller that the text is cut.
        if (!reader.feed(std::string_view(buffer.data(), std::size_t(got))))
            break;
        if (!goOn())
            return false;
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
    // readAll() returns what it got even when reading broke off, so the error state is the only
    // sign of a partial read. The caller's data is left unchanged then.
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

// The last line gets its LF too, and no lines give an empty text. SplitFileLines() returns the
// same lines if none holds a CR or LF or exceeds FileLineMax, and its line limit is high enough.
std::string JoinFileLines(const std::vector<std::string> &lines)
{
    std::string out;
    for (const auto &l : lines) {
        out += l;
        out += '\n';
    }
    return out;
}
