// Pass frequency documents (*.pss).
#pragma once

#include "plainview.h"

class TPassView final : public TPlainLinesView
{
    Q_OBJECT
public:
    explicit TPassView(Receiver &rx, QWidget *parent = nullptr);

protected:
    void linesEdited(Edit edit) override;
};
