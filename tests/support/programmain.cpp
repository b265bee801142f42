// The program as the tests run it: quorlin itself, plus the one seam a test of the whole
// program needs. QUORLIN_MESSAGEBOX_LOG=<file>: boxes are appended to the file
// ("caption<TAB>text", newlines written as \n) and answered with their first button
// instead of being shown. The shipped program has no such seam: it would answer Yes to
// "THIS WILL DELETE ALL MEMORY DATA IN YOUR RADIO!" for whoever sets the variable.
#include "interaction.h"
#include "program.h"

#include <QByteArray>
#include <QFile>

namespace {

int logBox(const QString &path, const ui::MessageBoxRequest &request)
{
    QFile file(path);
    if (file.open(QIODevice::Append | QIODevice::Text)) {
        QByteArray text = QByteArray::fromStdString(request.text);
        text.replace('\n', "\\n");
        if (!request.detail.empty())
            text += "\\n(" + QByteArray::fromStdString(request.detail) + ')';
        file.write(QByteArray::fromStdString(request.caption) + '\t' + text + '\n');
    }
    switch (request.buttons) {
    case ui::mbYesNo:
    case ui::mbYesNoCancel:
        return ui::idYes;
    default:
        return ui::idOk;
    }
}

} // namespace

int main(int argc, char *argv[])
{
    const QString logPath = qEnvironmentVariable("QUORLIN_MESSAGEBOX_LOG");
    if (!logPath.isEmpty())
        ui::setMessageBoxHandler([logPath](const ui::MessageBoxRequest &request) { return logBox(logPath, request); });
    return RunProgram(argc, argv);
}
