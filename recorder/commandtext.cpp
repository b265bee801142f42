/*
 * Turns the recorder's command texts into values and names and keeps no state between calls.
 * ParseCommand splits a text into its kind and argument. LengthSeconds and RecordingFileName then
 * read that argument, while LogLine shows the whole text whether or not it parsed.
 */
#include "commandtext.h"

#include <QRegularExpression>

namespace {

struct Prefix {
    const char *text;
    RecorderCommand::Kind kind;
};

constexpr Prefix Prefixes[] = {
    {"NEW:", RecorderCommand::New},
    {"BRINGTOTOP:", RecorderCommand::BringToTop},
    {"RECORD:", RecorderCommand::Record},
    {"LENGTH:", RecorderCommand::Length},
    {"STOP:", RecorderCommand::Stop},
    {"CLOSE:", RecorderCommand::Close},
};

} // namespace

RecorderCommand ParseCommand(const QString &text)
{
    for (const Prefix &prefix : Prefixes) {
        const QLatin1String name(prefix.text);
        // The match is case-sensitive and includes the colon, so "record: x" or "RECORD x" comes
        // out as Unknown with its whole text as the argument.
        if (text.startsWith(name))
            return {prefix.kind, text.mid(name.size()).trimmed()};
    }
    return {RecorderCommand::Unknown, text};
}

int LengthSeconds(const QString &argument)
{
    bool ok = false;
    const int seconds = argument.trimmed().toInt(&ok);
    return ok && seconds > 0 ? seconds : -1;
}

QString RecordingFileName(const QDateTime &when, const QString &label)
{
    static const QRegularExpression frequency(QStringLiteral("\\d+(\\.\\d+)?"));
    static const QRegularExpression level(QStringLiteral("\\bS\\d{1,3}\\b"));
    QString name = when.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QRegularExpressionMatch mhz = frequency.match(label);
    name += mhz.hasMatch() ? u'_' + mhz.captured() + QStringLiteral("MHz") : QStringLiteral("_unlabelled");
    // The level is looked for after the end of the frequency, and only captured text enters the
    // name: "145.500000, S15 " gives "_145.500000MHz" and "_S15".
    const QRegularExpressionMatch s = level.match(label, mhz.hasMatch() ? mhz.capturedEnd() : 0);
    if (s.hasMatch())
        name += u'_' + s.captured();
    return name + QStringLiteral(".wav");
}

QString LogLine(const QDateTime &when, const QString &command)
{
    QString shown;
    for (const QChar c : command) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            shown += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    return when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")) + QStringLiteral("  ") + shown;
}
