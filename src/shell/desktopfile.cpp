/*
 * Turns a DesktopData into bytes and back, and fits rectangles into an area. Encoder and decoder
 * walk the same fields in the same order, so a field added to one must be added to the other and
 * the format version raised. The decoder checks the parts as it reads and returns nothing when one
 * is out of range, so a caller never gets a half-filled result.
 */
#include "desktopfile.h"

#include <QDataStream>
#include <QIODevice>

#include <algorithm>
#include <limits>

namespace {

// "QRDK" at the start of the file.
constexpr quint32 Magic = 0x5152444B;
constexpr qint32 ClientVersion = 1;
// Pinned, so that files keep the same bytes under a later Qt.
constexpr QDataStream::Version StreamVersion = QDataStream::Qt_6_4;

// Clamps instead of wrapping: 40000 is stored as 32767, where a plain cast would give -25536.
qint16 coordinate(int value)
{
    return qint16(std::clamp(value, int(std::numeric_limits<qint16>::min()), int(std::numeric_limits<qint16>::max())));
}

void writeRect(QDataStream &out, const QRect &rect)
{
    out << coordinate(rect.left()) << coordinate(rect.top()) << coordinate(rect.width()) << coordinate(rect.height());
}

bool readRect(QDataStream &in, QRect &rect)
{
    qint16 left = 0, top = 0, width = 0, height = 0;
    in >> left >> top >> width >> height;
    rect = QRect(left, top, width, height);
    // Reading past the end yields zeros, so a file cut off here fails this test too.
    return width > 0 && height > 0;
}

} // namespace

QByteArray EncodeDesktop(const DesktopData &data)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(StreamVersion);
    // 1. the application's record, 2. the main window.
    out << Magic << DesktopFormatVersion;
    writeRect(out, data.frame);
    out << quint8(data.frameMaximized ? WindowShow::Maximized : WindowShow::Normal);
    // 3. the client with its document windows.
    out << ClientVersion << qint32(data.windows.size());
    for (const DesktopWindow &window : data.windows) {
        writeRect(out, window.rect);
        out << quint8(window.show) << quint8(window.active ? 1 : 0);
    }
    // 4. the documents and their views; the view's own value is always 0.
    out << qint32(data.documents.size());
    for (const DesktopDocument &document : data.documents)
        out << qint16(document.kind) << document.path << document.focus << document.topLine << quint32(0);
    // 5. the tool bar.
    out << data.toolBarPosition;
    return bytes;
}

std::optional<DesktopData> DecodeDesktop(const QByteArray &bytes)
{
    QDataStream in(bytes);
    in.setVersion(StreamVersion);
    quint32 magic = 0;
    qint32 version = 0;
    in >> magic >> version;
    if (in.status() != QDataStream::Ok || magic != Magic || version != DesktopFormatVersion)
        return std::nullopt;

    DesktopData data;
    quint8 frameShow = 0;
    if (!readRect(in, data.frame))
        return std::nullopt;
    in >> frameShow;
    // The encoder writes no minimized state for the main window, so that value means damage.
    if (frameShow != quint8(WindowShow::Normal) && frameShow != quint8(WindowShow::Maximized))
        return std::nullopt;
    data.frameMaximized = frameShow == quint8(WindowShow::Maximized);

    qint32 clientVersion = 0, windows = 0;
    in >> clientVersion >> windows;
    // Checked before the loop, so a damaged count cannot make it run long.
    if (clientVersion != ClientVersion || windows < 0 || windows > DesktopMaxWindows)
        return std::nullopt;
    for (qint32 i = 0; i < windows && in.status() == QDataStream::Ok; ++i) {
        DesktopWindow window;
        quint8 show = 0, active = 0;
        if (!readRect(in, window.rect))
            return std::nullopt;
        in >> show >> active;
        if (show > quint8(WindowShow::Maximized) || active > 1)
            return std::nullopt;
        window.show = WindowShow(show);
        window.active = active != 0;
        data.windows.push_back(window);
    }

    qint32 documents = 0;
    in >> documents;
    // Windows and documents pair by index, so unequal counts are rejected.
    if (documents != windows)
        return std::nullopt;
    for (qint32 i = 0; i < documents && in.status() == QDataStream::Ok; ++i) {
        DesktopDocument document;
        qint16 kind = 0;
        quint32 own = 0;
        in >> kind >> document.path >> document.focus >> document.topLine >> own;
        if (kind < dkMemory || kind > dkPass)
            return std::nullopt;
        document.kind = DocKind(kind);
        data.documents.push_back(document);
    }

    in >> data.toolBarPosition;
    // A stream that failed inside the documents ends here, since their loop merely stops.
    if (in.status() != QDataStream::Ok || data.toolBarPosition < 0 || data.toolBarPosition > 2)
        return std::nullopt;
    return data;
}

// Limits the size first, then the position against the limited size: in an 800 wide area starting
// at 0, a window at 700 and 300 wide is moved to 800 - 300 = 500. An empty area returns the window
// unchanged, because std::clamp needs a lower bound that is not above the upper one.
QRect BringInside(const QRect &window, const QRect &area)
{
    if (area.isEmpty())
        return window;
    const int width = std::clamp(window.width(), 1, area.width());
    const int height = std::clamp(window.height(), 1, area.height());
    const int left = std::clamp(window.left(), area.left(), area.left() + area.width() - width);
    const int top = std::clamp(window.top(), area.top(), area.top() + area.height() - height);
    return QRect(left, top, width, height);
}
