#include "morvidsettingsdialog.h"

MORVIDSettingsDlg::MORVIDSettingsDlg(QWidget *parent, CommSettings &settings, std::vector<PortEntry> ports)
    : ReceiverSettingsDialog(parent, *FindProfile(rmMORVID), settings, std::move(ports))
{
}
