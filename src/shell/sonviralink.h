// The Sonvira link: the conversation with the recorder over the session bus. The
// recorder owns the bus name TRENK.Sonvira and serves, on the object /Waveaudio,
// TRENK.Sonvira.Execute(s) with one command text (docs/ipc.md):
//
//   > NEW:   > BRINGTOTOP:   > RECORD:  145.500000, S15    > LENGTH: 5   > STOP:   > CLOSE:
//
// Every call waits 1000 ms at most; a recorder that does not answer, or has gone,
// closes the link without a word and releases the tool bar's Sonvira button.
#pragma once

#include "recorderlink.h"

#include <QDBusConnection>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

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

    // Shutdown: the link closes without "CLOSE:".
    void disconnectLink();

    void setMessageOwner(QWidget *owner) { m_owner = owner; }
    // How long a started recorder has to take its bus name.
    void setStartWaitMs(int ms) { m_startWaitMs = ms; }
    const QString &program() const { return m_program; }

private:
    bool connectLink();
    bool startProgram();
    bool waitForService();
    void closed();

    Receiver &m_rx;
    QDBusConnection m_bus;
    QString m_program;
    QString m_peer;  // the recorder's unique bus name while the link is open
    std::unique_ptr<QDBusServiceWatcher> m_watcher;
    QPointer<QWidget> m_owner;
    int m_startWaitMs = 5000;
    bool m_toggling = false;
};

// The recorder to start: [Sonvira] "program" of the settings, else SONVIRA.EXE in
// `programDir`.
QString SonviraProgram(const QString &setting, const QString &programDir);
