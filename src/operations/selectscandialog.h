// The Select Scan Operation dialog (20320), opened by command 401 of a memory view:
// the chosen channels' lines, and Start, Skip, Pass, Stop and Close of the select scan.
#pragma once

#include "selectscanoperation.h"

#include <QDialog>

#include <vector>

class LineStore;
class QLabel;
class QListWidget;
class QTimer;
class QPushButton;
class Receiver;

class TSelScanDialog final : public QDialog
{
    Q_OBJECT
public:
    // `positions` are the channels chosen in `lines`, in ascending line order.
    TSelScanDialog(QWidget *parent, Receiver &rx, const LineStore &lines, const std::vector<int> &positions);

    void reject() override;

private:
    void start();
    void stop();
    void setRunning(bool running);
    void showStatus();

    Receiver &m_rx;
    SelectScanOperation m_scan;
    std::vector<std::string> m_channelIds;
    bool m_closing = false;
    QListWidget *m_selected;
    QLabel *m_status;
    QTimer *m_watch;
    QPushButton *m_start, *m_stop, *m_skip, *m_pass, *m_close, *m_expert, *m_help;
};

// Command 401 of a memory view: nothing, the one-channel refusal, or the dialog.
void OpenSelectScan(QWidget *view, Receiver &rx, const LineStore &lines, const std::vector<int> &positions);
