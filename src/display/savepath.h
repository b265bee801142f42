// The save dialog of the exports (hit log CSV, spectrum picture and data), run through
// ui::RunModal so that tests answer it.
#pragma once

#include <QString>

#include <string>

class QWidget;

// The chosen path with `suffix` ("csv", "png") added when the name has none; empty on
// Cancel.
QString AskSavePath(QWidget *owner, const QString &caption, const QString &filter, const QString &suffix);
// Writes the bytes through the replacing writer; a failure gets a message box naming
// the file. True when written.
bool SaveExport(QWidget *owner, const QString &path, const std::string &bytes);
