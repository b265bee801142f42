// Whole files for tests: fixtures written, results read back.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The file's bytes; empty when it cannot be read.
QByteArray readFile(const QString &path);
// Writes the bytes over the file; false when it cannot.
bool writeFile(const QString &path, QByteArrayView bytes);
