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

// Centres the window over `near` (or on the screen when there is none) and keeps its
// frame, title bar included, inside the screen's free area.
void PlaceOnScreen(QWidget *window, const QWidget *near);
