#include "safefile.h"

#include <QSaveFile>

#include <cerrno>
#include <cstring>

bool WriteFileReplacing(const std::string &path, std::string_view bytes, std::string *error)
{
    // Unbuffered, so that a short write (disk full, size limit) is seen here: buffered,
    // Qt 6.4 drops the rest of a short write and still commits the cut file.
    QSaveFile file(QString::fromStdString(path));
    bool ok = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    std::string reason;
    for (std::size_t done = 0; ok && done < bytes.size();) {
        const qint64 n = file.write(bytes.data() + done, qint64(bytes.size() - done));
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
