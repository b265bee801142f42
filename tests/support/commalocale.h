// Switches the C library's number conversions to a locale that writes a decimal comma,
// as a German desktop session does (Qt applications take the session's locale at start).
// When the system has no such locale installed, one is built once from the system's
// locale sources into a folder of our own. The previous locale comes back on destruction.
#pragma once

#include <QProcess>
#include <QTemporaryDir>

#include <clocale>
#include <cstdlib>
#include <string>

class CommaLocale
{
public:
    CommaLocale()
        : m_previous(std::setlocale(LC_NUMERIC, nullptr))
    {
        if (std::setlocale(LC_NUMERIC, Name))
            return;
        static QTemporaryDir folder;
        static const bool built = [] {
            if (!folder.isValid())
                return false;
            QProcess::execute(QStringLiteral("localedef"),
                              {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"),
                               QStringLiteral("UTF-8"), folder.path() + QStringLiteral("/de_DE.UTF-8")});
            return ::setenv("LOCPATH", folder.path().toLocal8Bit().constData(), 1) == 0;
        }();
        if (built)
            std::setlocale(LC_NUMERIC, Name);
    }
    ~CommaLocale() { std::setlocale(LC_NUMERIC, m_previous.c_str()); }
    CommaLocale(const CommaLocale &) = delete;
    CommaLocale &operator=(const CommaLocale &) = delete;

    // True when numbers are now written with a decimal comma.
    bool active() const { return std::localeconv()->decimal_point[0] == ','; }

private:
    static constexpr const char *Name = "de_DE.UTF-8";
    std::string m_previous;
};
