// The Sonvira link: the conversation with the recorder over the session bus. The
// recorder owns the bus name TRENK.Sonvira and serves, on the object /Waveaudio,
// TRENK.Sonvira.Execute(s) with one command text (docs/ipc.md):
//
//   > NEW:   > BRINGTOTOP:   > RECORD:  145.500000, S15    > LENGTH: 5   > STOP:   > CLOSE:
//
// Commands go out one at a time, in order, each after the answer to the one before; a
// hit's commands do not wait for the recorder, they queue behind the one it still
// works on. Each answer may take 1000 ms at most; a recorder that does not answer, or
// has gone, closes the link without a word, drops what still waits and releases the
// tool bar's Sonvira button. Opening and closing the link wait for their answers.
#pragma once

#include "recorderlink.h"

#include <QDBusConnection>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <deque>
#include <memory>
#include <string>

class QDBusMessage;
class QDBusPendingCallWatcher;
class QDBusServiceWatcher;
class Receiver;

inline constexpr const char *SonviraService = "TRENK.Sonvira";
inline constexpr const char *SonviraPath = "/Waveaudio";
inline constexpr const char *SonviraInterface = "TRENK.Sonvira";

class SonviraLink final : public QObject, public RecorderLink
{
    Q_OBJECT
public:
    // `program` is started with the argument TOPMOST when the recorder is not running.
    SonviraLink(Receiver &rx, QDBusConnection bus, QString program, QObject *parent = nullptr);
    ~SonviraLink() override;

    bool isOpen() const override { return !m_peer.isEmpty(); }
    void SendToSonvira(const std::string &text) override;
    void toggle() override;

    // Shutdown: what waits still goes out (each within its time-out), then the link
    // closes without "CLOSE:".
    void disconnectLink();
    // Waits until every command sent has its answer or the link has closed.
    void flush();

    void setMessageOwner(QWidget *owner) { m_owner = owner; }
    // How long a started recorder has to take its bus name.
    void setStartWaitMs(int ms) { m_startWaitMs = ms; }
    const QString &program() const { return m_program; }

private:
    bool connectLink();
    bool startProgram();
    bool waitForService();
    void closed();
    void sendNext();
    void answered(const QDBusMessage &reply);
    void forget();
    QDBusMessage command(const std::string &text) const;

    Receiver &m_rx;
    QDBusConnection m_bus;
    QString m_program;
    QString m_peer;  // the recorder's unique bus name while the link is open
    std::unique_ptr<QDBusServiceWatcher> m_watcher;
    std::deque<std::string> m_waiting;              // not sent yet, in order
    std::unique_ptr<QDBusPendingCallWatcher> m_sent;  // the command the recorder has
    std::string m_sentText;
    QPointer<QWidget> m_owner;
    int m_startWaitMs = 5000;
    bool m_toggling = false;
};

// The recorder to start: [Sonvira] "program" of the settings, else SONVIRA.EXE in
// `programDir`.
QString SonviraProgram(const QString &setting, const QString &programDir);
