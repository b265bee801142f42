// The Tune dialog (22100): frequency, step size, mode, attenuator and auto mode in one
// go, on a TuneSettings record that only OK writes.
#pragma once

#include "tune.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class Receiver;

class tarvexTuneDlg final : public QDialog
{
    Q_OBJECT
public:
    // The lists come from the model's section of the settings lines; the frequency is
    // checked against the model's limits.
    tarvexTuneDlg(QWidget *parent, TuneSettings &settings, const Receiver &rx);

    void accept() override;

private:
    void autoModeToggled(bool on);
    void showService();

    TuneSettings &m_settings;
    const Receiver &m_rx;
    QLineEdit *m_frequency;
    QLabel *m_service;  // the allocation plan's service of the typed frequency
    QComboBox *m_step;
    QComboBox *m_mode;
    QCheckBox *m_attenuator;
    QCheckBox *m_autoMode;
};
