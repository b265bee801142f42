// What a desktop file holds and its bytes: the main window's rectangle, the document
// windows with their documents and views, and where the tool bar sits. The encoding
// (QDataStream behind a magic number and a format version) is in docs/desktop-format.md.
#pragma once

#include "columns.h"

#include <QByteArray>
#include <QRect>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

enum class WindowShow : uint8_t { Normal = 0, Minimized = 1, Maximized = 2 };

// A document window, in the client's coordinates.
struct DesktopWindow {
    QRect rect;
    WindowShow show = WindowShow::Normal;
    bool active = false;

    bool operator==(const DesktopWindow &) const = default;
};

// A document with its view. An empty path is a new document that was never saved.
struct DesktopDocument {
    DocKind kind = dkMemory;
    QString path;
    int32_t focus = -1;   // the view's focus line
    int32_t topLine = 0;  // first line in sight

    bool operator==(const DesktopDocument &) const = default;
};

struct DesktopData {
    QRect frame;  // the main window's normal rectangle, on the screen
    bool frameMaximized = false;
    // Bottom to top; documents[i] is shown in windows[i].
    std::vector<DesktopWindow> windows;
    std::vector<DesktopDocument> documents;
    int16_t toolBarPosition = 0;  // 0 top, 1 left, 2 right

    bool operator==(const DesktopData &) const = default;
};

inline constexpr qint32 DesktopFormatVersion = 1;
// More document windows than any desktop holds: a count above it is a damaged file.
inline constexpr qint32 DesktopMaxWindows = 4096;

QByteArray EncodeDesktop(const DesktopData &data);
// Nothing for a file that is cut short, is not a desktop file, comes from a newer
// format version, or holds values no desktop writes.
std::optional<DesktopData> DecodeDesktop(const QByteArray &bytes);

// The window moved (and, when larger, shrunk) so that all of it lies inside `area`:
// a desktop saved on a larger screen opens where it can be seen.
QRect BringInside(const QRect &window, const QRect &area);
