// Building blocks of the settings dialogs: a row of caption, scroll bar with its end
// labels and value text. The OK, Cancel, Help row is DialogButtonRow (dialogbuttons.h).
#pragma once

#include "dialogbuttons.h"
#include "settingranges.h"

#include <QString>

class QDialog;
class QGridLayout;
class QLabel;
class QScrollBar;
class QWidget;

struct ScrollRow {
    QScrollBar *bar = nullptr;
    QLabel *value = nullptr;
};

// Adds "caption  low [====] high  value" to a grid at `row` (columns 0 to 4).
ScrollRow AddScrollRow(QGridLayout *grid, int row, const char *caption, const char *lowText, const char *highText,
                       int barId, int valueId, SettingRange range, int singleStep, int pageStep,
                       const QString &widestValue);

// Keeps a scroll bar's position inside its range, as setting a position does.
void SetPosition(QScrollBar *bar, int position);
