// The command texts the recorder serves, one per Execute call:
//
//   NEW:                          a new session: any recording ends
//   BRINGTOTOP:                   raise the window
//   RECORD:  145.500000, S15      start a recording labelled with the hit
//   LENGTH: 5                     the running recording lasts 5 seconds in all
//   STOP:                         end the running recording
//   CLOSE:                        end the recording and the program
#pragma once

#include <QDateTime>
#include <QString>

struct RecorderCommand {
    enum Kind { New, BringToTop, Record, Length, Stop, Close, Unknown };
    Kind kind = Unknown;
    QString argument;  // the label of RECORD:, the number of LENGTH:
};

RecorderCommand ParseCommand(const QString &text);

// Seconds of "LENGTH: 5"; -1 when the argument is not a positive number.
int LengthSeconds(const QString &argument);

// "20261222-191001_145.500000MHz_S15.wav" from the time and "145.500000, S15 ". Only
// digits, letters, '.', '-' and '_' reach the name: the label comes from another program.
QString RecordingFileName(const QDateTime &when, const QString &label);

// A log line: "2026-12-22 19:10:01.123  RECORD:  145.500000, S15 ", control
// characters shown as \xNN so that one command stays one line.
QString LogLine(const QDateTime &when, const QString &command);
