// The memory channel dialog (20000): frequency, step, mode, comment and attenuator of
// one channel, for Add and Modify of a memory view. "Next" stores the channel at once
// and moves on, so that a run of channels is entered without closing the dialog.
#pragma once

#include "linestore.h"
#include "memorychannel.h"
#include "stepmodelists.h"
#include "viewstate.h"

#include <QDialog>

#include <functional>
#include <string>

class QCheckBox;
class QLineEdit;
class Receiver;

// What "Next" needs of the view.
struct MemoryDialogHost {
    // Stores the record before the focus line (add) or in its place (modify); the
    // line after it becomes the focus line.
    std::function<void(const MemoryChannelInfo &)> store;
    // The view's focus line as a record: after a store, the line "Next" moved to, which
    // OK replaces. (Identifiers need not match positions after Add or Delete.)
    std::function<MemoryChannelInfo()> read;
    int channelCount = 0;  // 1000 ZELKAN, 500 MORVID
};

// The host of a memory view's lines. "Next" in modify mode on the last line stays on
// it, like the dialog, so that OK replaces that line instead of appending one.
MemoryDialogHost MemoryEditHost(LineStore &lines, ViewState &state, const LineFormat &format, bool addMode);

class TMemEditDialog final : public QDialog
{
    Q_OBJECT
public:
    TMemEditDialog(QWidget *parent, const std::string &caption, MemoryChannelInfo &record, bool addMode,
                   Receiver &rx, MemoryDialogHost host);
    ~TMemEditDialog() override;

    void accept() override;  // OK: the check, then the controls into the record
    void next();             // "Next"

    int currentIndex() const { return m_index; }

private:
    bool checkFrequency();
    void readControls();
    void showRecord(bool lookUpLists);

    MemoryChannelInfo &m_record;
    bool m_addMode;
    Receiver &m_rx;
    MemoryDialogHost m_host;
    int m_index = 0;

    QLineEdit *m_frequency = nullptr;
    StepModeLists m_lists;
    QLineEdit *m_comment = nullptr;
    QCheckBox *m_attenuator = nullptr;
};
