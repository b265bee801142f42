// The abort window of transfers (dialog 21100, caption "Abort"): a line of text and a
// "Cancel" button that asks the running work to stop after its current item.
// Modeless; the code that runs the work creates it before and destroys it after.
//
// The work sees the click because the command channel's waits keep the event loop
// running; it asks rx.operation().abortRequested() after each item.
#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>

#include <string>

class Receiver;

class TCancelDlg final : public QDialog
{
    Q_OBJECT
public:
    TCancelDlg(QWidget *parent, const std::string &text, Receiver &rx);

    // Shows the window at once and lets it paint before the work starts.
    void Create();
    const std::string &text() const { return m_text; }
    // What the work is doing and how far it is: a line below the text and a bar. Shown
    // at most every ProgressIntervalMs, and then once ProgressItems items have gone by
    // or ProgressLatestMs have passed since the last one shown, whichever comes first;
    // a report held back follows with a later one, or by itself after ProgressLatestMs
    // should none come; the first report and the last item's (done + 1 == total) at once.
    void setProgress(const std::string &text, int done, int total);
    static constexpr int ProgressIntervalMs = 100;
    static constexpr int ProgressItems = 4;
    static constexpr int ProgressLatestMs = 250;

    // Escape asks for the abort like "Cancel"; the window stays until its owner ends it.
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void showProgress();
    // At least as wide as the text drawn (pixels).
    int progressWidth(const QString &text);

    std::string m_text;  // at most 79 characters
    class QLabel *m_progressText = nullptr;
    class QProgressBar *m_progressBar = nullptr;
    Receiver &m_rx;
    QString m_pendingText;
    int m_pendingDone = 0;
    int m_pendingTotal = 0;
    int m_shownDone = 0;  // done of the report last shown
    QElapsedTimer m_progressShown;
    int m_progressMinWidth = 0;
    int m_digitSpread = 0;  // widest digit less the narrowest (pixels)
    QString m_measuredText;
    int m_measuredWidth = -1;
    QTimer m_progressLater;
};
