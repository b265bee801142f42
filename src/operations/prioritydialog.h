// The priority scan interval (dialog 22008), 1 to 19 seconds. Only OK writes the value.
#pragma once

#include "dialogparts.h"

#include <QDialog>

#include <cstdint>
#include <string>

class TPriorityDialog final : public QDialog
{
    Q_OBJECT
public:
    TPriorityDialog(QWidget *parent, const std::string &caption, int16_t &interval);

    void accept() override;

private:
    int16_t &m_interval;
    ScrollRow m_row;
};
