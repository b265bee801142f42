// The Scan Operation dialog (20300): banks move from Available to Selected, and Start,
// Skip, Pass, Stop and Close run the scan's conversations. Modal; the poll timer hands
// the recorder its hits while the scan runs.
#pragma once

#include "scanoperation.h"

#include <QDialog>

#include <functional>

class QListWidget;
class QPushButton;
class Receiver;
class RecorderLink;

class TScanDialog final : public QDialog
{
    Q_OBJECT
public:
    // `recorder` may be null: no recorder, "Sonvira..." stays disabled.
    TScanDialog(QWidget *parent, Receiver &rx, RecorderLink *recorder, PollTimer &poll);

    int16_t bankCount() const { return m_bankCount; }
    int16_t pause() const { return m_scan.pause(); }

    // Shows the hit log window over this dialog ("Hit Log..."); unset, the button is off.
    void setHitLogOpener(std::function<void()> open);

    // Close, the system menu's close and Escape: stop, then end the dialog.
    void reject() override;

private:
    void addCurrent();
    void addAll();
    void deleteCurrent();
    void start();
    void stop();
    void toggleRecorder();
    void expert();
    void setRunning(bool running);

    Receiver &m_rx;
    RecorderLink *m_recorder;
    ScanOperation m_scan;
    int16_t m_bankCount;
    bool m_closing = false;
    QListWidget *m_available;
    QListWidget *m_selected;
    QPushButton *m_add, *m_all, *m_del;
    QPushButton *m_start, *m_stop, *m_skip, *m_pass;
    QPushButton *m_close, *m_expert, *m_hitLog, *m_sonvira, *m_help;
    std::function<void()> m_openHitLog;
};
