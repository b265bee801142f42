// Expert search or scan options of the ZELKAN (dialog 5000): squelch level, audio
// squelch, delay (off, hold or 0.1-9.9 s) and free time. The dialog of the ZELKAN's
// profile, under the name its resource goes by.
#pragma once

#include "expertoptionsdialog.h"

class TExpertZELKANDialog final : public ExpertOptionsDialog
{
    Q_OBJECT
public:
    TExpertZELKANDialog(QWidget *parent, const std::string &caption, ExpertOptions &options);
};
