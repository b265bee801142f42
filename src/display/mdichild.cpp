#include "mdichild.h"

#include "ids.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QStyle>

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
    if (m_guard && !m_guard()) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
}
