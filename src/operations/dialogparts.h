// Building blocks of the settings and operation dialogs: a row of caption, scroll bar
// with its end labels and value text; a dialog's button. The OK, Cancel, Help row is
// DialogButtonRow (dialogbuttons.h).
#pragma once

#include "dialogbuttons.h"
#include "settingranges.h"

#include <QString>

#include <string>

class QDialog;
class QGridLayout;
class QLabel;
class QPushButton;
class QScrollBar;
class QWidget;

struct ScrollRow {
    QScrollBar *bar = nullptr;
    QLabel *value = nullptr;
};

// The frame of a dialog of scroll rows: its caption (`fallback` when the caller gives
// none) and the grid for the rows, in a column that FinishScrollDialog ends.
QGridLayout *BeginScrollDialog(QDialog *dialog, const std::string &caption, const char *fallback);
// Below the grid the OK, Cancel, Help row, help at `helpContext`; the size fixed. Called
// after the rows so that Tab reaches the buttons last.
void FinishScrollDialog(QDialog *dialog, int helpContext);

// Adds "caption  low [====] high  value" to a grid at `row` (columns 0 to 4).
ScrollRow AddScrollRow(QGridLayout *grid, int row, const char *caption, const char *lowText, const char *highText,
                       int barId, int valueId, SettingRange range, int singleStep, int pageStep,
                       const QString &widestValue);

// A push button of an operation dialog carrying its id; never a default button, so
// Return in a list starts or stops nothing.
QPushButton *AddOperationButton(QWidget *dialog, const char *text, int id);

// Keeps a scroll bar's position inside its range, as setting a position does.
void SetPosition(QScrollBar *bar, int position);
