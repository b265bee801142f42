// The recorder's small window: the recordings made, newest first, and the commands
// received with their times.
#pragma once

#include <QWidget>

class QListWidget;
class QPlainTextEdit;
class RecorderService;

class RecorderWindow final : public QWidget
{
    Q_OBJECT
public:
    RecorderWindow(RecorderService &service, bool topmost);

    // Shown, raised and given the keyboard ("BRINGTOTOP:").
    void bringToTop();

private:
    void showRecordings();
    void raiseNow();

    RecorderService &m_service;
    QListWidget *m_recordings;
    QPlainTextEdit *m_log;
};
