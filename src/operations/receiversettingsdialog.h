// The communications dialog of any model, from its profile: the speed group, the port
// list, the device entry for any path (a /dev/serial/by-id name, the simulator's link),
// the delimiter group, the handshake group when the model has one, the full-wait check
// box, and OK, Cancel, Help. Only OK changes the caller's settings.
#pragma once

#include "communications.h"
#include "receiverprofile.h"

#include <QDialog>

#include <memory>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QListWidget;

class ReceiverSettingsDialog : public QDialog
{
    Q_OBJECT
public:
    void accept() override;

    // The controls as they are selected now.
    CommSelection selection() const;

    // The dialog of the model's profile.
    ReceiverSettingsDialog(QWidget *parent, const ReceiverProfile &profile, CommSettings &settings,
                    std::vector<PortEntry> ports);

private:
    ReceiverModel m_model;
    CommSettings &m_settings;
    std::vector<PortEntry> m_ports;
    QButtonGroup *m_baud = nullptr;
    QButtonGroup *m_handshake = nullptr;
    QButtonGroup *m_delimiter = nullptr;
    QListWidget *m_portList = nullptr;
    QLineEdit *m_device = nullptr;
    QCheckBox *m_exactWaits = nullptr;
};

// The model's communications dialog: the named dialog of its resource where there is one
// (ZELKANSettingsDlg, MORVIDSettingsDlg), else the dialog built from its profile.
std::unique_ptr<ReceiverSettingsDialog> MakeCommDialog(QWidget *parent, const ReceiverProfile &profile,
                                                CommSettings &settings, std::vector<PortEntry> ports);
