#include "zelkansettingsdlg.h"

ZELKANSettingsDlg::ZELKANSettingsDlg(QWidget *parent, CommSettings &settings, std::vector<PortEntry> ports)
    : CommSettingsDlg(parent, *FindProfile(rmZELKAN), settings, std::move(ports))
{
}
