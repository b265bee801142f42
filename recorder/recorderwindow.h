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

private:
    void showRecordings();

    RecorderService &m_service;
    QListWidget *m_recordings;
    QPlainTextEdit *m_log;
};
