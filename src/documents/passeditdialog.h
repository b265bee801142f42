// The pass frequency dialog (20400): one frequency in MHz, held against the model's
// range on OK.
#pragma once

#include "passline.h"

#include <QDialog>

#include <string>

class QLineEdit;
class Receiver;

class TPassEditDialog final : public QDialog
{
    Q_OBJECT
public:
    // On OK the record's frequency holds the text as typed. Run it with ui::RunModal.
    TPassEditDialog(QWidget *parent, const std::string &title, PassRecord &record, const Receiver &rx);

    void accept() override;

private:
    PassRecord &m_record;
    const Receiver &m_rx;
    QLineEdit *m_frequency = nullptr;
};
