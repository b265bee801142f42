// The search bank dialog (20100): lower and upper edge, step, mode, the receiver's
// automatic choice of both, attenuator and comment of one bank.
#pragma once

#include "searchbank.h"
#include "stepmodelists.h"

#include <QDialog>

#include <string>

class QCheckBox;
class QLineEdit;
class Receiver;

class TSchEditDialog final : public QDialog
{
    Q_OBJECT
public:
    TSchEditDialog(QWidget *parent, const std::string &caption, SearchBankInfo &record, Receiver &rx);
    ~TSchEditDialog() override;

    void accept() override;

private:
    bool checkFrequencies();
    void readControls();
    // "Auto Mode" set: the receiver chooses step and mode, so their lists are off.
    void autoModeChanged();

    SearchBankInfo &m_record;
    Receiver &m_rx;

    QLineEdit *m_lower = nullptr;
    QLineEdit *m_upper = nullptr;
    StepModeLists m_lists;
    QLineEdit *m_comment = nullptr;
    QCheckBox *m_autoMode = nullptr;
    QCheckBox *m_attenuator = nullptr;
};
