// Expert search or scan options of the ZELKAN (dialog 5000): squelch level, audio
// squelch, delay (off, hold or 0.1-9.9 s) and free time. Only OK writes the record.
#pragma once

#include "expertoptions.h"

#include <QDialog>

#include <string>

class QCheckBox;
class QLabel;
class QScrollBar;

class TExpertZELKANDialog final : public QDialog
{
    Q_OBJECT
public:
    TExpertZELKANDialog(QWidget *parent, const std::string &caption, ExpertOptions &options);

    void accept() override;

private:
    void load();
    void showScrollTexts();

    ExpertOptions &m_options;
    QScrollBar *m_levelBar = nullptr;
    QScrollBar *m_delayBar = nullptr;
    QScrollBar *m_freeBar = nullptr;
    QLabel *m_levelText = nullptr;
    QLabel *m_delayText = nullptr;
    QLabel *m_freeText = nullptr;
    QCheckBox *m_levelOff = nullptr;
    QCheckBox *m_audioSquelch = nullptr;
    QCheckBox *m_delayOff = nullptr;
    QCheckBox *m_delayHold = nullptr;
    QCheckBox *m_freeOff = nullptr;
};
