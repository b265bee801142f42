/*
 * Hands the shared communications dialog its model and control number; adds no behaviour.
 */
#include "morvidsettingsdlg.h"

#include "ids.h"

MORVIDSettingsDlg::MORVIDSettingsDlg(QWidget *parent, CommSettings &settings, std::vector<PortEntry> ports)
    : CommSettingsDlg(parent, rmMORVID, ids::dlg::CommMorvid, settings, std::move(ports))
{
}
