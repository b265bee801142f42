// The MORVID communications dialog (22002): speed, port and delimiter none or LF; the
// MORVID has no flow control.
#pragma once

#include "receiversettingsdialog.h"

class MORVIDSettingsDlg final : public ReceiverSettingsDialog
{
    Q_OBJECT
public:
    MORVIDSettingsDlg(QWidget *parent, CommSettings &settings, std::vector<PortEntry> ports);
};
