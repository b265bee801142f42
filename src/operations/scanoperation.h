// The scan of memory banks: what Start, Skip, Pass, Stop and Close say to the
// receiver and the recorder, and the record text of each hit. No widget in here; the
// dialog calls these and sets its buttons.
//
//   Start, MORVID banks 3 and 7:
//   > TP    < TP05                 pause 5 s
//   > BM    < BM0                  the banks linked so far ...
//   > BM 0                         ... echoed back
//   > BM 37
//   > ML1
//   > MR700                        the last bank's first channel
//   > MG                           scan; the poll timer listens from here on
//   hit:   < LC40 RF0145500000 ...   recorder: RECORD:  145.500000, S16   LENGTH: 5
#pragma once

#include <QObject>

#include <cstdint>
#include <string>
#include <vector>

struct HitRecord;
class PollTimer;
class Receiver;
class RecorderLink;

class ScanOperation final : public QObject
{
    Q_OBJECT
public:
    // `recorder` may be null: nothing is recorded.
    ScanOperation(Receiver &rx, RecorderLink *recorder, PollTimer &poll, QObject *parent = nullptr);

    // Starts scanning the banks, in order. False when a Stop or Close ran inside one of
    // its waits: it then sends nothing more and leaves the poll timer alone.
    bool start(const std::vector<char> &banks);
    void skip();
    void pass();
    void stop();
    void close();

    int16_t pause() const { return m_pause; }

private:
    // Waits; false when a Stop or Close ran meanwhile (the conversation is over).
    bool waitStill(int ms, unsigned run);
    // Stop and Close: the receiver stops, the poll timer and the recorder with it.
    void end(const char *activity);
    void record(const HitRecord &hit);

    Receiver &m_rx;
    RecorderLink *m_recorder;
    PollTimer &m_poll;
    int16_t m_pause = 1;
    unsigned m_run = 0;  // counts Stops and Closes
};
