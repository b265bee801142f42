// Receiver replies, settings and document files are bytes: each one is shown as the
// character of the same number (Latin-1), so nothing is dropped or mangled.
#pragma once

#include <QString>

#include <string_view>

inline QString Latin1Text(std::string_view bytes)
{
    return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
}
