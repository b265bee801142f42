// The logbook service: another program (a logbook) asks for the receiver's frequency
// and mode. Bus name TRENK.Logbook, object /Logbook, interface TRENK.Logbook
// (docs/ipc.md); one client at a time, known by its unique bus name:
//
//   > Connect()         < true   (false while another client holds the service)
//   > Request()         < " 145.500000,NFM"
//   > Execute("CLOSE:") the client is forgotten
#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QString>

#include <memory>
#include <string>
#include <string_view>

class QDBusServiceWatcher;
class Receiver;

inline constexpr const char *LogbookServiceName = "TRENK.Logbook";
inline constexpr const char *LogbookPath = "/Logbook";

// The first 15 characters of the receiver pane with the twelfth (after the frequency)
// made ","; a pane shorter than 12 characters holds no frequency and gives "", a
// shorter mode is padded with blanks, so the reply is always empty or 15 characters.
std::string LogbookText(std::string_view receiverPane);
// On a search or scan hit the pane holds the hit's frequency and level
// (" 145.500000, S15"; ", ?" without a level), and the level is no mode: the answer is the frequency and the
// mode of the hit message in the same form (" 145.500000,NFM"); "" when the pane shows
// no hit or the message lacks the frequency or the mode.
std::string LogbookHitText(std::string_view receiverPane, std::string_view hitMessage);

class LogbookService final : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "TRENK.Logbook")
public:
    enum StartResult { Started, NoBus, NameTaken };

    LogbookService(const Receiver &rx, QDBusConnection bus, QObject *parent = nullptr);
    ~LogbookService() override;

    // Exports the object and takes the bus name; a name that another QUORLIN holds
    // stays with it.
    StartResult start();
    // The client's unique bus name; empty when none.
    const QString &client() const { return m_client; }

public Q_SLOTS:
    Q_SCRIPTABLE bool Connect();
    Q_SCRIPTABLE QString Request();
    Q_SCRIPTABLE void Execute(const QString &command);

private:
    void forget();

    const Receiver &m_rx;
    QDBusConnection m_bus;
    bool m_registered = false;
    QString m_client;
    std::string m_hit;  // the last hit message the poll collected
    std::unique_ptr<QDBusServiceWatcher> m_watcher;
};
