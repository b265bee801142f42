// The search operation's conversation with the receiver, without a widget: the
// Available list of the set-up, Start, Skip, Pass, Stop and Close, the hand-off of
// hits to the spectrum and the recorder.
//
//   set-up  > SRA  < SRA SL0118000000 SU0136000000 ST025000 AU0 MD2 AT0 TTAIR
//           ... one "SR" per bank; programmed banks become Available lines
//   Start   > SRA  > SP (MORVID TP)  > BQ0                        one bank
//           > BS   > BS <echo>  > BS ACb  > BQ1                   several banks
//           > SR<last>  > SG          then the poll timer listens
//   hit     < LC3F RF0145500000 MD1 BKA
//   Skip    > 0x1E  > SG       Pass  > PW  > SG       Stop, Close  > RF
#pragma once

#include "searchbank.h"
#include "spectrumscale.h"

#include <QMetaObject>
#include <QPointer>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct HitRecord;
class PollTimer;
class Receiver;
class RecorderLink;
class TSpectrumWnd;

// A reply to "SR" + bank as a record; an empty bank (a reply under 31 characters or
// without "SL") has empty texts. Fields after the first missing tag stay empty.
SearchBankInfo ParseBankReply(std::string_view reply, const ModelLimits &limits);
// The Available line of a programmed bank's reply: "A " and the fields separated by
// TABs; the reply itself when a field is missing.
std::string AvailableLine(std::string_view reply, const ModelLimits &limits);
// A bank's range and captions for the spectrum, in numbers; the step caption is the
// step column (below the smallest step the receiver's field).
SweepBank SweepBankOf(const SearchBankInfo &info, int32_t smallestStepHz = 0);

class SearchOperation
{
public:
    // `recorder` may be null: nothing is recorded.
    SearchOperation(Receiver &rx, PollTimer &poll, RecorderLink *recorder);
    ~SearchOperation();
    SearchOperation(const SearchOperation &) = delete;
    SearchOperation &operator=(const SearchOperation &) = delete;

    int bankCount() const;
    // The set-up: one "SR" per bank, the lines of the programmed ones.
    std::vector<std::string> AvailableLines();

    enum class StartResult {
        Started,
        NothingSelected,  // no bank: nothing sent, no timer
        Interrupted,      // Stop or Close ran inside one of Start's waits
    };
    // `selected`: the Selected lines in list order; their first characters are the banks.
    StartResult Start(const std::vector<std::string> &selected);
    void Skip();
    void Pass();
    void Stop();
    void Close();

    // The recorder's texts of one hit.
    void Record(std::string_view hit);
    // The spectrum display the search's hits go to; null for none.
    void setSpectrum(TSpectrumWnd *spectrum);

    const SearchBankInfo &bankInfo() const { return m_bankInfo; }
    int16_t pause() const { return m_pause; }
    RecorderLink *recorder() const { return m_recorder; }

private:
    // What Stop and Close share: the timer and the recorder stop, "RF" ends the search.
    void end();
    // A hit of this search: a point on the spectrum, the texts to the recorder.
    void hit(const HitRecord &hit);

    Receiver &m_rx;
    PollTimer &m_poll;
    RecorderLink *m_recorder;
    QPointer<TSpectrumWnd> m_spectrum;
    QMetaObject::Connection m_hits;
    SearchBankInfo m_bankInfo;
    int16_t m_pause = 1;
    // Counts Stop and Close: clicks are handled inside the waits, and a command
    // sequence that finds the count changed goes no further.
    unsigned m_ends = 0;
};
