/*
 * Tests for the picture first, so an id without one gives a null icon.
 */
#include "icons.h"

#include <QFile>

QIcon CommandIcon(int id)
{
    const QString path = QStringLiteral(":/icons/%1.svg").arg(id);
    return QFile::exists(path) ? QIcon(path) : QIcon();
}
