// Conversions between the logic's byte strings and QtTest's QByteArray, so that a failed
// comparison prints the bytes.
#pragma once

#include <QByteArray>

#include <string>

inline QByteArray b(const std::string &s)
{
    return QByteArray::fromStdString(s);
}

inline std::string s(const QByteArray &a)
{
    return a.toStdString();
}

// A literal with NUL bytes in it, whole.
template<std::size_t N>
QByteArray raw(const char (&text)[N])
{
    return QByteArray(text, qsizetype(N - 1));
}
