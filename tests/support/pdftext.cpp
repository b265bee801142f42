/*
 * Runs the poppler command line tools on a PDF and turns what they print into counts, lines, word
 * boxes or image bytes. Each public function starts its own process through run() and shares no
 * state with the others. A failed tool gives empty output, which the parsers turn into -1, an
 * empty list or a page of zero size.
 */
#include "pdftext.h"

#include <QProcess>
#include <QRegularExpression>

namespace {

QByteArray run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // A program that cannot start also makes waitForFinished() return false, so it ends here like
    // a timeout after 60 seconds.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    return process.readAllStandardOutput();
}

QStringList pageArguments(int page)
{
    // First and last page are the same, so page 3 gives "-f 3 -l 3".
    return {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page)};
}

QString unescape(QString text)
{
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    text.replace(QStringLiteral("&apos;"), QStringLiteral("'"));
    // The ampersand goes last: "&amp;lt;" must become "&lt;", and replacing it first would turn
    // that into "<".
    text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return text;
}

} // namespace

int PdfPageCount(const QString &file)
{
    const QString info = QString::fromUtf8(run(QStringLiteral("pdfinfo"), {file}));
    // MultilineOption lets ^ and $ match at each line, since the count sits among other fields.
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)$"),
                                                             QRegularExpression::MultilineOption)
                                              .match(info);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

QStringList PdfPageLines(const QString &file, int page)
{
    const QString text = QString::fromUtf8(
        run(QStringLiteral("pdftotext"), pageArguments(page) + QStringList{QStringLiteral("-layout"), file, QStringLiteral("-")}));
    QStringList lines;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const QString simple = QString(line).remove(QLatin1Char('\f')).simplified();
        if (!simple.isEmpty())
            lines << simple;
    }
    return lines;
}

PdfPage PdfWords(const QString &file, int page)
{
    const QString html = QString::fromUtf8(
        run(QStringLiteral("pdftotext"), pageArguments(page) + QStringList{QStringLiteral("-bbox"), file, QStringLiteral("-")}));
    PdfPage out;
    const QRegularExpressionMatch size = QRegularExpression(QStringLiteral(R"re(<page width="([\d.]+)" height="([\d.]+)">)re")).match(html);
    if (size.hasMatch()) {
        out.width = size.captured(1).toDouble();
        out.height = size.captured(2).toDouble();
    }
    // Groups 1 to 4 are the box and 5 the text, which can stop at "<" because the markup escapes
    // that character.
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out.words.push_back({unescape(m.captured(5)), m.captured(1).toDouble(), m.captured(2).toDouble(),
                             m.captured(3).toDouble(), m.captured(4).toDouble()});
    }
    return out;
}

QByteArray PdfPageImage(const QString &file, int page, int dpi)
{
    // With no output name after the file, pdftoppm writes the image to standard output, where
    // run() collects it.
    return run(QStringLiteral("pdftoppm"),
               pageArguments(page) + QStringList{QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"), file});
}
