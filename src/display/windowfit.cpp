#include "windowfit.h"

#include <QApplication>
#include <QCursor>
#include <QFileDialog>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPointer>
#include <QTimer>
#include <QTreeView>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <optional>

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

namespace {

QScreen *screenNear(const QWidget *near)
{
    QScreen *screen = near ? near->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen;
}

// The frame around the client area: known once the window is mapped, else a guess.
QMargins frameOf(const QWidget *window)
{
    if (window->isVisible() && window->frameGeometry() != window->geometry()) {
        const QRect outer = window->frameGeometry();
        const QRect inner = window->geometry();
        return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                        outer.bottom() - inner.bottom());
    }
    return QMargins(BorderGuess, TitleBarGuess, BorderGuess, BorderGuess);
}

} // namespace

namespace {

struct Sides {
    QRect right, left, below, above;
};

Sides sidesOf(const QRect &owner, const QSize &size, int gap)
{
    return {QRect(QPoint(owner.right() + 1 + gap, owner.top()), size),
            QRect(QPoint(owner.left() - gap - size.width(), owner.top()), size),
            QRect(QPoint(owner.left(), owner.bottom() + 1 + gap), size),
            QRect(QPoint(owner.left(), owner.top() - gap - size.height()), size)};
}

// The first side where the window fits across the owner's edge; along it, it may move.
std::optional<QRect> freeSide(const QRect &owner, const QSize &size, const QRect &available, int gap)
{
    const Sides sides = sidesOf(owner, size, gap);
    if (sides.right.right() <= available.right())
        return FitInside(sides.right, available);
    if (sides.left.left() >= available.left())
        return FitInside(sides.left, available);
    if (sides.below.bottom() <= available.bottom())
        return FitInside(sides.below, available);
    if (sides.above.top() >= available.top())
        return FitInside(sides.above, available);
    return std::nullopt;
}

} // namespace

QRect OuterFrame(const QWidget *window)
{
    return window->geometry().marginsAdded(frameOf(window));
}

QRect BesideRect(const QRect &owner, const QSize &size, const QRect &available, int gap)
{
    if (const std::optional<QRect> side = freeSide(owner, size, available, gap))
        return *side;
    const Sides sides = sidesOf(owner, size, gap);
    const int roomRight = available.right() - owner.right();
    const int roomLeft = owner.left() - available.left();
    const int roomBelow = available.bottom() - owner.bottom();
    const int roomAbove = owner.top() - available.top();
    const int most = std::max({roomRight, roomLeft, roomBelow, roomAbove});
    const QRect chosen = most == roomRight ? sides.right
                         : most == roomLeft ? sides.left
                         : most == roomBelow ? sides.below
                                             : sides.above;
    return FitInside(chosen, available);
}

BesidePlaces ArrangeBeside(const QRect &owner, const QSize &size, const QRect &available, int gap)
{
    if (const std::optional<QRect> side = freeSide(owner, size, available, gap))
        return {owner, *side};
    if (owner.width() + gap + size.width() <= available.width()) {
        QRect moved = owner;
        moved.moveLeft(available.left() + (available.width() - owner.width() - gap - size.width()) / 2);
        moved = FitInside(moved, available);
        return {moved, FitInside(QRect(QPoint(moved.right() + 1 + gap, moved.top()), size), available)};
    }
    if (owner.height() + gap + size.height() <= available.height()) {
        QRect moved = owner;
        moved.moveTop(available.top() + (available.height() - owner.height() - gap - size.height()) / 2);
        moved = FitInside(moved, available);
        return {moved, FitInside(QRect(QPoint(moved.left(), moved.bottom() + 1 + gap), size), available)};
    }
    QRect moved = owner;
    moved.moveTop(available.top());
    moved = FitInside(moved, available);
    QRect window(QPoint(moved.left(), available.bottom() + 1 - size.height()), size);
    return {moved, FitInside(window, available)};
}

void PlaceBeside(QWidget *window, QWidget *owner, bool moveOwner)
{
    QWidget *anchor = owner ? owner->window() : nullptr;
    if (!anchor || !anchor->isVisible()) {
        PlaceOnScreen(window, owner);
        return;
    }
    QScreen *screen = screenNear(anchor);
    if (!screen)
        return;
    const QMargins frame = frameOf(window);
    const QRect available = screen->availableGeometry();
    const QSize size = window->size().grownBy(frame);
    const QRect ownerFrame = anchor->frameGeometry();
    BesidePlaces places{ownerFrame, BesideRect(ownerFrame, size, available)};
    if (moveOwner)
        places = ArrangeBeside(ownerFrame, size, available);
    if (places.owner.topLeft() != ownerFrame.topLeft())
        anchor->move(places.owner.topLeft());
    window->resize(places.window.marginsRemoved(frame).size().expandedTo(window->minimumSize()));
    window->move(places.window.topLeft());
}

void KeepAbove(QWidget *window, const QWidget *owner)
{
    window->winId();
    QWindow *handle = window->windowHandle();
    if (!handle)
        return;
    QWidget *ownerWindow = owner ? owner->window() : nullptr;
    if (ownerWindow)
        ownerWindow->winId();
    QWindow *parent = ownerWindow && ownerWindow != window ? ownerWindow->windowHandle() : nullptr;
    if (handle->transientParent() == parent)
        return;
    handle->setTransientParent(parent);
    // The window manager learns of the new owner when the window is mapped again.
    if (window->isVisible()) {
        const QPoint at = window->pos();
        window->hide();
        window->move(at);
        window->show();
    }
}

void PlaceOnScreen(QWidget *window, const QWidget *near)
{
    QScreen *screen = screenNear(near);
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const QMargins frame = frameOf(window);

    QRect outer(QPoint(), window->size().grownBy(frame));
    const QRect anchor = near && near->isVisible() ? near->window()->frameGeometry() : available;
    outer.moveCenter(anchor.center());
    outer = FitInside(outer, available);
    const QRect inner = outer.marginsRemoved(frame);
    window->resize(inner.size().expandedTo(window->minimumSize()));
    window->move(outer.topLeft());
}

void FitFileDialogColumns(QFileDialog *dialog)
{
    auto *tree = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
    if (!tree || !tree->model() || tree->property("quorlinFitted").toBool())
        return;
    tree->setProperty("quorlinFitted", true);
    auto *fit = new QTimer(tree);
    fit->setSingleShot(true);
    fit->setInterval(0);
    QObject::connect(fit, &QTimer::timeout, tree, [dialog, tree] {
        QHeaderView *header = tree->header();
        for (int column = 1; column < header->count(); ++column) {
            if (!header->isSectionHidden(column))
                tree->resizeColumnToContents(column);
        }
        // The dialog grows for what the columns need beyond the list's width.
        const int spare = tree->viewport()->width() - header->length();
        if (spare < 0) {
            int width = dialog->width() - spare;
            if (const QScreen *screen = dialog->screen())
                width = std::min(width, screen->availableGeometry().width() - 2 * BorderGuess);
            if (width > dialog->width())
                dialog->resize(width, dialog->height());
        }
    });
    QAbstractItemModel *model = tree->model();
    QObject::connect(model, &QAbstractItemModel::rowsInserted, fit, qOverload<>(&QTimer::start));
    QObject::connect(model, &QAbstractItemModel::layoutChanged, fit, qOverload<>(&QTimer::start));
    QObject::connect(model, &QAbstractItemModel::modelReset, fit, qOverload<>(&QTimer::start));
    fit->start();
}

namespace {

class ActivateOnExpose final : public QObject
{
public:
    ActivateOnExpose(QWidget *window, QWidget *focus)
        : QObject(window)
        , m_window(window)
        , m_focus(focus ? focus : window)
    {
    }

    void activate()
    {
        if (!m_window || !m_window->isVisible())
            return;
        m_window->activateWindow();
        if (m_focus)
            m_focus->setFocus(Qt::ActiveWindowFocusReason);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && m_window->windowHandle() == watched
            && m_window->windowHandle()->isExposed()) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                activate();
                deleteLater();
            });
        }
        return false;
    }

private:
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_focus;
};

} // namespace

void ActivateWhenShown(QWidget *window, QWidget *focus)
{
    auto *activation = new ActivateOnExpose(window, focus);
    activation->activate();
    window->winId();
    if (window->windowHandle() && window->windowHandle()->isExposed()) {
        delete activation;
        return;
    }
    window->windowHandle()->installEventFilter(activation);
}
