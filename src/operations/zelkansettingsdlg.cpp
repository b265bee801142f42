/*
 * Fixes the model and dialog id for the shared communications dialog.
 */
#include "zelkansettingsdlg.h"

#include "ids.h"

ZELKANSettingsDlg::ZELKANSettingsDlg(QWidget *parent, CommSettings &settings, std::vector<PortEntry> ports)
    : CommSettingsDlg(parent, rmZELKAN, ids::dlg::CommZelkan, settings, std::move(ports))
{
}
