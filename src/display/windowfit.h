// Where a top-level window opens: on the screen of the window it belongs to, never
// with an edge off that screen, and wide enough for its caption.
#pragma once

#include <QRect>

class QString;
class QWidget;

// The rectangle moved, and shrunk where it must be, so that it lies inside `available`.
QRect FitInside(const QRect &wanted, const QRect &available);

// Width a title bar needs to show the caption whole: the text in the title font plus
// the window manager's icon and buttons.
int CaptionWidth(const QString &caption);

// The window's frame on the screen, title bar included: the window manager's once the
// window is mapped, else a guess around its geometry.
QRect OuterFrame(const QWidget *window);

// Centres the window over `near` (or on the screen when there is none) and keeps its
// frame, title bar included, inside the screen's free area.
void PlaceOnScreen(QWidget *window, const QWidget *near);

// Where a window of outer size `size` goes beside `owner` (both frames, title bars
// included) without covering it: to its right, else its left, below, above. Where the
// screen has room for none of these, the owner moves too (`owner` of the result): the
// two side by side, else one above the other; on a screen too small for both, the
// window covers the owner's foot rather than its middle.
struct BesidePlaces {
    QRect owner;
    QRect window;
};
BesidePlaces ArrangeBeside(const QRect &owner, const QSize &size, const QRect &available, int gap = 8);
// The same without moving the owner: where no side has room, the one with the most.
QRect BesideRect(const QRect &owner, const QSize &size, const QRect &available, int gap = 8);

// Moves the window beside `owner`'s window, on its screen; with moveOwner the owner
// may move to make room (see ArrangeBeside).
void PlaceBeside(QWidget *window, QWidget *owner, bool moveOwner = false);

// The window manager keeps `window` (a dialog-type window: only those) above `owner`'s
// window as its transient, and while that one is modal the window still takes the
// pointer and the keyboard. None: the window stands alone.
void KeepAbove(QWidget *window, const QWidget *owner);

// The file dialog's detail columns (size, type, date) as wide as what they show once a
// folder is listed, and the dialog wide enough for them as far as the screen allows.
class QFileDialog;
void FitFileDialogColumns(QFileDialog *dialog);

// Makes the window active with the keyboard in `focus` (the window itself when none),
// now and once more when it is first on the screen: a window shown just now takes no
// activation before that.
void ActivateWhenShown(QWidget *window, QWidget *focus = nullptr);
