// Expert search/scan options of the MORVID (dialog 5001): delay and pause time only.
// Only OK writes the record, and only those two fields.
#pragma once

#include "expertoptions.h"

#include <QDialog>

#include <string>

class QCheckBox;
class QLabel;
class QScrollBar;

class TExpertMORVIDDialog final : public QDialog
{
    Q_OBJECT
public:
    TExpertMORVIDDialog(QWidget *parent, const std::string &caption, ExpertOptions &options);

    void accept() override;

private:
    void showScrollTexts();

    ExpertOptions &m_options;
    QScrollBar *m_delayBar = nullptr;
    QScrollBar *m_pauseBar = nullptr;
    QLabel *m_delayText = nullptr;
    QLabel *m_pauseText = nullptr;
    QCheckBox *m_pauseOff = nullptr;
};
