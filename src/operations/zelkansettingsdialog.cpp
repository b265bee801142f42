#include "zelkansettingsdialog.h"

ZELKANSettingsDlg::ZELKANSettingsDlg(QWidget *parent, CommSettings &settings, std::vector<PortEntry> ports)
    : ReceiverSettingsDialog(parent, *FindProfile(rmZELKAN), settings, std::move(ports))
{
}
