#include "morvidsettingsdlg.h"

MORVIDSettingsDlg::MORVIDSettingsDlg(QWidget *parent, CommSettings &settings, std::vector<PortEntry> ports)
    : CommSettingsDlg(parent, *FindProfile(rmMORVID), settings, std::move(ports))
{
}
