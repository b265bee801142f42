// Expert search/scan options of the MORVID (dialog 5001): delay and pause time only.
// The dialog of the MORVID's profile, under the name its resource goes by.
#pragma once

#include "expertoptionsdialog.h"

class TExpertMORVIDDialog final : public ExpertOptionsDialog
{
    Q_OBJECT
public:
    TExpertMORVIDDialog(QWidget *parent, const std::string &caption, ExpertOptions &options);
};
