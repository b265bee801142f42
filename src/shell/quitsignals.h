// SIGINT and SIGTERM (Ctrl+C in the terminal, a session that ends) close the main
// window as the Exit command does, so that "EX" reaches the receiver and the settings
// are written back instead of being lost with the process.
#pragma once

#include <QObject>

class QSocketNotifier;

class QuitSignals final : public QObject
{
    Q_OBJECT
public:
    explicit QuitSignals(QObject *parent = nullptr);
    ~QuitSignals() override;

Q_SIGNALS:
    void quitRequested();

private:
    QSocketNotifier *m_notifier = nullptr;
};
