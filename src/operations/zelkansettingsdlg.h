// The ZELKAN communications dialog (22001): speed, handshake, port and delimiter CR or CR LF.
#pragma once

#include "commsettingsdlg.h"

class ZELKANSettingsDlg final : public CommSettingsDlg
{
    Q_OBJECT
public:
    ZELKANSettingsDlg(QWidget *parent, CommSettings &settings, std::vector<PortEntry> ports);
};
