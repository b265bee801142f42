// The ZELKAN communications dialog (22001): speed, handshake, port and delimiter CR or CR LF.
#pragma once

#include "receiversettingsdialog.h"

class ZELKANSettingsDlg final : public ReceiverSettingsDialog
{
    Q_OBJECT
public:
    ZELKANSettingsDlg(QWidget *parent, CommSettings &settings, std::vector<PortEntry> ports);
};
