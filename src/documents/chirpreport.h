// The report of a CHIRP CSV import, shown before anything is written: the summary, and
// every problem and note with its file line in a list that scrolls, however long.
// OK writes the channels; without channels to write there is only Close.
#pragma once

#include <QDialog>

#include <string>

class QLabel;
class QPlainTextEdit;
class QRadioButton;

class ChirpReport final : public QDialog
{
    Q_OBJECT
public:
    ChirpReport(QWidget *parent, const std::string &summary, const std::string &details, bool canWrite);

    // Offers where the channels go, each with its summary: into the document's empty
    // channels (chosen at first) or at the file's Locations. The summary shown follows
    // the choice.
    void offerPlacements(const std::string &intoEmpty, const std::string &atLocations);
    bool intoEmptyChannels() const;

    QString summary() const;
    QString details() const;
    bool canWrite() const { return m_canWrite; }

private:
    void showSummary();

    QString m_summary;
    QString m_intoEmpty;
    QString m_atLocations;
    QLabel *m_label = nullptr;
    QRadioButton *m_empty = nullptr;
    QRadioButton *m_locations = nullptr;
    QPlainTextEdit *m_details = nullptr;
    bool m_canWrite = false;
};
