// The report of a CHIRP CSV import, shown before anything is written: the summary, and
// every problem and note with its file line in a list that scrolls, however long.
// OK writes the channels; without channels to write there is only Close.
#pragma once

#include <QDialog>

#include <string>

class QPlainTextEdit;

class TChirpReport final : public QDialog
{
    Q_OBJECT
public:
    TChirpReport(QWidget *parent, const std::string &summary, const std::string &details, bool canWrite);

    QString summary() const;
    QString details() const;
    bool canWrite() const { return m_canWrite; }

private:
    QString m_summary;
    QPlainTextEdit *m_details = nullptr;
    bool m_canWrite = false;
};
