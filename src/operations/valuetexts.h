// Value texts beside the scroll bars of the settings dialogs.
#pragma once

#include <QString>

inline QString NumberText(int position)  // "%d"
{
    return QString::number(position);
}

inline QString SecondsText(int position)  // "%ds"
{
    return QString::number(position) + QLatin1Char('s');
}

inline QString TenthsText(int tenths)  // "%3.1fs" of the seconds: 25 shows "2.5s"
{
    return QString::asprintf("%3.1fs", tenths / 10.0);
}
