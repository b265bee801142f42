/*
 * Asks for an export's target path and writes the finished bytes there. The two steps are
 * separate: an empty path from the first means there is nothing to write, and the caller has to
 * test for it before calling the second.
 */
#include "savepath.h"

#include "interaction.h"
#include "safefile.h"

#include <QFileDialog>
#include <QFileInfo>

#include <string>

QString AskSavePath(QWidget *owner, const QString &caption, const QString &filter, const QString &suffix)
{
    QFileDialog dialog(owner, caption);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(filter);
    dialog.setDefaultSuffix(suffix);
    if (ui::RunModal(dialog) != ui::idOk || dialog.selectedFiles().isEmpty())
        return {};
    QString path = dialog.selectedFiles().constFirst();
    // A name that already has a suffix keeps it, even a different one: "hits.v2" stays as it is,
    // while "hits" becomes "hits.csv".
    if (QFileInfo(path).suffix().isEmpty())
        path += QLatin1Char('.') + suffix;
    return path;
}

bool SaveExport(QWidget *owner, const QString &path, const std::string &bytes)
{
    std::string error;
    if (WriteFileReplacing(path.toStdString(), bytes, &error))
        return true;
    const std::string text = "Cannot write the file " + path.toStdString() + ".";
    ui::MessageBox(owner, text, "ERROR: Export", ui::mbOk, ui::iconStop, error);
    return false;
}
