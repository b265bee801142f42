// The poll timer (150 ms) that collects hit messages while a search or scan listens.
// The MDI client owns it; the operations start and kill it through this.
#pragma once

class PollTimer
{
public:
    virtual ~PollTimer() = default;
    virtual void startPollTimer() = 0;
    virtual void killPollTimer() = 0;
    virtual bool pollTimerRunning() const = 0;
};
