// Power save options (dialog 22011): the delay before power save (off, or 1 to 90
// seconds) and the cycle (1 to 9 seconds). Only OK writes the record.
#pragma once

#include "powersaveoptions.h"

#include <QDialog>

#include <string>

class QCheckBox;
class QLabel;
class QScrollBar;

class TPowerDialog final : public QDialog
{
    Q_OBJECT
public:
    TPowerDialog(QWidget *parent, const std::string &caption, PowerSaveOptions &options);

    void accept() override;

private:
    void showScrollTexts();

    PowerSaveOptions &m_options;
    QScrollBar *m_delayBar = nullptr;
    QScrollBar *m_cycleBar = nullptr;
    QLabel *m_delayText = nullptr;
    QLabel *m_cycleText = nullptr;
    QCheckBox *m_saveOff = nullptr;
};
