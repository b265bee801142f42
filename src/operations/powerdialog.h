// Power save options (dialog 22011): the delay before power save (off, or 1 to 90
// seconds) and the cycle (1 to 9 seconds). Only OK writes the record.
#pragma once

#include "dialogparts.h"
#include "powersaveoptions.h"

#include <QDialog>

#include <string>

class QCheckBox;

class TPowerDialog final : public QDialog
{
    Q_OBJECT
public:
    TPowerDialog(QWidget *parent, const std::string &caption, PowerSaveOptions &options);

    void accept() override;

private:
    void showScrollTexts();

    PowerSaveOptions &m_options;
    ScrollRow m_delay;
    ScrollRow m_cycle;
    QCheckBox *m_saveOff = nullptr;
};
