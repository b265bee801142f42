// Auto-mode data documents (*.aut).
#pragma once

#include "plainview.h"

class TAutoView final : public TPlainLinesView
{
    Q_OBJECT
public:
    explicit TAutoView(Receiver &rx, QWidget *parent = nullptr);
};
