/*
 * Wraps a document view in an MDI subwindow, sizes and places it within the area, and lets a guard
 * veto closing. A close that goes through also deletes the window.
 */
#include "mdichild.h"

#include "ids.h"
#include "windowfit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QMdiArea>
#include <QStyle>

#include <algorithm>

tarvexMDIChild::tarvexMDIChild(QWidget *view, QWidget *parent)
    : QMdiSubWindow(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWidget(view);
    setWindowIcon(documentIcon());
    setProperty("quorlinIconId", ids::res::IconDocument);
}

void tarvexMDIChild::setTitle(const QString &title)
{
    setWindowTitle(title + QStringLiteral("[*]"));
}

void tarvexMDIChild::showFitted(int contentWidth)
{
    QSize size = sizeHint();
    // The frame's hint already covers the view's own hint, so only the excess is added: content
    // 900 wide against a view hint of 700 widens the frame by 200.
    if (QWidget *view = widget())
        size.rwidth() += std::max(0, contentWidth - view->sizeHint().width());
    QMdiArea *area = mdiArea();
    const QRect room = area ? area->viewport()->rect() : QRect();
    if (!room.isEmpty())
        size = size.boundedTo(room.size());
    resize(size);
    show();
    // The area cascades new windows; the last ones would start past its right edge.
    if (!room.isEmpty() && !isMaximized())
        move(FitInside(geometry(), room).topLeft());
}

QIcon tarvexMDIChild::documentIcon()
{
    // The shell's icon set, when it ships one, else the desktop theme's document icon.
    for (const QString &path : {QStringLiteral(":/icons/1002.svg"), QStringLiteral(":/icons/1002.png")}) {
        if (QFile::exists(path))
            return QIcon(path);
    }
    return QIcon::fromTheme(QStringLiteral("text-x-generic"),
                            QApplication::style()->standardIcon(QStyle::SP_FileIcon));
}

void tarvexMDIChild::closeEvent(QCloseEvent *event)
{
    // Without a guard the close goes ahead. A refusal has to return before the base class handles
    // the event, since an accepted close deletes the window.
    if (m_guard && !m_guard()) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
}
