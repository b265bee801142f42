// A program of the user's started for every hit of a search or scan: a logger, a
// notifier, a script that tunes something else. quorlin.ini names it:
//
//   [Hit Command]
//   program=/usr/local/bin/hit-logger --quiet "two words"
//   timeout=10
//
// It is started without a shell (the line splits into the program and its arguments,
// double quotes group words), with what the hit says in its environment (docs/ipc.md):
//
//   < LC3F RF0145500000 MD1 BKA
//   QUORLIN_FREQUENCY_HZ=145500000 QUORLIN_LEVEL=63 QUORLIN_S=15 QUORLIN_MODE=NFM
//   QUORLIN_BANK=A QUORLIN_CHANNEL= QUORLIN_TIME=2026-12-22T19:58:04+01:00 QUORLIN_DROPPED=0
//
// One runs at a time, and one that overruns its time-out is killed. Hits that arrive
// while one runs are not queued: only the newest waits, and QUORLIN_DROPPED tells the
// next run how many were left out. Nothing here waits for the program, so the poll
// goes on at its pace whatever the program does.
#pragma once

#include "hitmessage.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct HitRecord;
class QProcess;
class QTimer;
class Receiver;

using HitVariables = std::vector<std::pair<QString, QString>>;

// The environment of a hit message (hitmessage.h); a field the message lacks leaves
// its variable empty.
HitVariables HitEnvironment(std::string_view hit, const QDateTime &time);
HitVariables HitEnvironment(const HitMessage &hit, const QDateTime &time);

struct HitCommandSettings {
    QStringList command;  // the program, then its arguments; empty: no command
    int timeoutMs = 10000;
};
inline constexpr int DefaultHitTimeoutSeconds = 10;
// From "[Hit Command]": "program" split as described above, "timeout" in seconds
// (1 to 3600; missing or outside: 10).
HitCommandSettings ReadHitCommandSettings(const std::vector<std::string> &settingsLines);

class HitCommand final : public QObject
{
    Q_OBJECT
public:
    HitCommand(HitCommandSettings settings, QObject *parent = nullptr);
    ~HitCommand() override;

    // Follows every hit of the running search or scan.
    void listenTo(Receiver &rx);
    // A hit now: started at once when none runs, else kept as the one that waits.
    void hit(const std::string &message);
    void hit(const HitRecord &hit);

    bool isRunning() const;
    const HitCommandSettings &settings() const { return m_settings; }

Q_SIGNALS:
    // A run ended: exit code, or -1 when it did not start, crashed or was killed.
    void finished(int exitCode);
    // Something for the user's status line: a program that does not start, fails or
    // overruns. Not a box: a hit every second would bury the window.
    void notice(const QString &text);

private:
    void hit(const HitMessage &message, const QDateTime &time);
    void start(const HitMessage &message, const QDateTime &time);
    void ended(int exitCode, bool timedOut);

    struct Waiting {
        HitMessage message;
        QDateTime time;
    };
    HitCommandSettings m_settings;
    QProcess *m_process = nullptr;
    QTimer *m_timer;
    std::optional<Waiting> m_waiting;
    int m_dropped = 0;
    bool m_timedOut = false;
};
