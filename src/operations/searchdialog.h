// The Search Operation dialog (20200): the programmed banks, the banks to search, and
// Start, Stop, Skip, Pass, Close, with the spectrum display, the recorder and the
// search expert options a click away. The conversation itself is SearchOperation's.
#pragma once

#include "searchoperation.h"
#include "spectrumwnd.h"

#include <QDialog>
#include <QPointer>

#include <cstdint>
#include <functional>

class HitLog;
class QListWidget;
class QPushButton;

class TSearchDialog final : public QDialog
{
    Q_OBJECT
public:
    TSearchDialog(QWidget *parent, Receiver &rx, PollTimer &poll, RecorderLink *recorder);
    ~TSearchDialog() override;

    // Fills the Available list from the receiver behind a notice; run before the
    // dialog is shown.
    void SetupWindow();

    // Close: stops whatever runs and ends the dialog (Close button, Escape, the
    // window's close).
    void reject() override;

    // The log whose hits learn the searched bank's step; may stay unset.
    void setHitLog(HitLog *log) { m_hitLog = log; }
    // Shows the hit log window over this dialog ("Hit Log..."); unset, the button is off.
    void setHitLogOpener(std::function<void()> open);

    TSpectrumWnd *spectrum() const { return m_spectrum; }
    const SearchOperation &operation() const { return m_op; }

private:
    void addLine();
    void addAll();
    void deleteLine();
    void start();
    void stop();
    void setRunning(bool running);
    void openSpectrum();
    void toggleRecorder();
    void expert();

    Receiver &m_rx;
    SearchOperation m_op;
    QListWidget *m_available;
    QListWidget *m_selected;
    QPushButton *m_add, *m_all, *m_del, *m_start, *m_stop, *m_skip, *m_pass, *m_close, *m_expert, *m_spectrumButton,
        *m_hitLogButton, *m_sonvira, *m_help;
    QPointer<TSpectrumWnd> m_spectrum;
    int16_t m_spectrumLayout = 0;
    bool m_closing = false;
    HitLog *m_hitLog = nullptr;
    std::function<void()> m_openHitLog;
};
