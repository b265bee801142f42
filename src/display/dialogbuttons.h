// The OK, Cancel and Help buttons every dialog ends with, each carrying its fixed id:
// OK is the default and accepts, Cancel rejects, Help opens the help at the dialog's
// context. The texts are the dialog's own ("OK" or "&OK").
#pragma once

#include <QDialogButtonBox>

class QDialog;
class QVBoxLayout;

struct DialogButtonTexts {
    const char *ok = "OK";
    const char *cancel = "Cancel";
    const char *help = "Help";
};

// In a row below the dialog's controls.
QDialogButtonBox *DialogButtonRow(QDialog *dialog, int helpContext, DialogButtonTexts texts = {});

// In a column beside them, a stretch below. With onlyOkDefault, Return presses OK even
// while Cancel or Help has the focus.
QVBoxLayout *DialogButtonColumn(QDialog *dialog, int helpContext, bool onlyOkDefault = false);
