#include "windowfit.h"

#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

// Room the window manager adds around a window that is not mapped yet, when it cannot
// be asked: a title bar above, a thin border elsewhere.
constexpr int TitleBarGuess = 32;
constexpr int BorderGuess = 4;

// Its icon, three buttons and the gaps between them, on the common themes.
constexpr int TitleButtonsRoom = 150;

} // namespace

QRect FitInside(const QRect &wanted, const QRect &available)
{
    if (available.isEmpty())
        return wanted;
    QRect fitted(wanted.topLeft(), wanted.size().boundedTo(available.size()));
    fitted.moveLeft(std::clamp(fitted.left(), available.left(), available.right() - fitted.width() + 1));
    fitted.moveTop(std::clamp(fitted.top(), available.top(), available.bottom() - fitted.height() + 1));
    return fitted;
}

int CaptionWidth(const QString &caption)
{
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(caption) + TitleButtonsRoom;
}

void PlaceOnScreen(QWidget *window, const QWidget *near)
{
    QScreen *screen = near ? near->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();

    // The frame around the client area: known once the window is mapped, else a guess.
    QMargins frame(BorderGuess, TitleBarGuess, BorderGuess, BorderGuess);
    if (window->isVisible() && window->frameGeometry() != window->geometry()) {
        const QRect outer = window->frameGeometry();
        const QRect inner = window->geometry();
        frame = QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                         outer.bottom() - inner.bottom());
    }

    QRect outer(QPoint(), window->size().grownBy(frame));
    const QRect anchor = near && near->isVisible() ? near->window()->frameGeometry() : available;
    outer.moveCenter(anchor.center());
    outer = FitInside(outer, available);
    const QRect inner = outer.marginsRemoved(frame);
    window->resize(inner.size().expandedTo(window->minimumSize()));
    window->move(outer.topLeft());
}
