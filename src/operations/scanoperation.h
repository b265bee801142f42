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
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class Receiver;
class RecorderLink;

// The MDI client's poll timer (150 ms), as the scan starts and kills it.
struct PollTimerControl {
    std::function<bool()> running;
    std::function<void()> start;
    std::function<void()> kill;
};

// The pause from a "TP"/"XP" reply: the two characters after the letters as a decimal
// number; `pause` unchanged when they are not one.
int16_t PauseFromReply(std::string_view reply, int16_t pause);
// "RECORD: " + frequency text of the digits at 7 + ", S" + level (hex at 2) / 4.
// Unlike the search's, no space follows.
std::string ScanRecordText(std::string_view hit);
// "LENGTH: " + pause, or "LENGTH: 99" for a pause below 1 s.
std::string RecordLengthText(int16_t pause);
// The link command that repeats a "BM"/"BS" reply: "BM " + the banks after the letters.
// The receiver's line end is dropped, never a bank character.
std::string LinkEchoCommand(std::string_view letters, std::string reply);

class ScanOperation final : public QObject
{
    Q_OBJECT
public:
    // `recorder` may be null: nothing is recorded.
    ScanOperation(Receiver &rx, RecorderLink *recorder, PollTimerControl poll, QObject *parent = nullptr);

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
    void record(const std::string &hit);

    Receiver &m_rx;
    RecorderLink *m_recorder;
    PollTimerControl m_poll;
    int16_t m_pause = 1;
    unsigned m_run = 0;  // counts Stops and Closes
};
