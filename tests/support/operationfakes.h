// What the search and scan operations talk to beside the receiver, as the tests stand
// them in: the recorder link and the client's poll timer.
//
//   RecordingRecorder recorder;        // open; recorder.texts: what it was told, in order
//   ClientPoll poll(rig.rx);           // the real poll step every 150 ms
//   poll.ticking = false;              // started, but the test ticks it by hand
#pragma once

#include "ids.h"
#include "polltimer.h"
#include "receiver.h"
#include "receivercontrol.h"
#include "recorderlink.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <string>

// Stands in for the D-Bus link to the recorder: keeps what it was told while open.
struct RecordingRecorder final : RecorderLink {
    bool isOpen() const override { return open; }
    void SendToSonvira(const std::string &text) override
    {
        if (open)
            texts << QString::fromStdString(text);
    }
    void toggle() override { open = !open; }

    bool open = true;
    QStringList texts;
};

// The client's poll timer: the real poll step every 150 ms, or, with `ticking` off,
// started and killed as the client's but ticked by the test itself.
struct ClientPoll final : PollTimer {
    explicit ClientPoll(Receiver &rx)
    {
        QObject::connect(&timer, &QTimer::timeout, [&rx] { PollStep(rx); });
    }
    void startPollTimer() override
    {
        running = true;
        if (ticking)
            timer.start(ids::timer::PollIntervalMs);
    }
    void killPollTimer() override
    {
        running = false;
        timer.stop();
    }
    bool pollTimerRunning() const override { return running; }

    QTimer timer;
    bool ticking = true;
    bool running = false;
};
