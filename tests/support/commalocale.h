// Switches the C library's number conversions to a locale that writes a decimal comma,
// as a German desktop session does (Qt applications take the session's locale at start).
// When the system has no such locale installed, one is built from the system's locale
// sources into a folder of our own. Back to "C" on destruction.
#pragma once

#include <QProcess>
#include <QTemporaryDir>

#include <clocale>
#include <cstdlib>

class CommaLocale
{
public:
    CommaLocale()
    {
        if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
            return;
        if (!m_dir.isValid())
            return;
        QProcess::execute(QStringLiteral("localedef"),
                          {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"), QStringLiteral("UTF-8"),
                           m_dir.path() + QStringLiteral("/de_DE.UTF-8")});
        ::setenv("LOCPATH", m_dir.path().toLocal8Bit().constData(), 1);
        std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    }
    ~CommaLocale()
    {
        std::setlocale(LC_NUMERIC, "C");
        ::unsetenv("LOCPATH");
    }
    CommaLocale(const CommaLocale &) = delete;
    CommaLocale &operator=(const CommaLocale &) = delete;

    // True when numbers are now written with a decimal comma.
    bool active() const { return std::localeconv()->decimal_point[0] == ','; }

private:
    QTemporaryDir m_dir;
};
