// Shared pieces of the whole-memory transfer tests: a document on a simulator rig and
// what each channel of the simulator's memory must read as once it is in the document.
#pragma once

#include "boxrecorder.h"
#include "columns.h"
#include "documentlines.h"
#include "linestore.h"
#include "simrig.h"
#include "viewstate.h"

#include <QString>
#include <QTimer>

#include <string>

struct DocRig {
    explicit DocRig(rxsim::Model model, DocKind kind = dkMemory);
    DocRig(SimRigOptions options, DocKind kind);

    // The memory-write command of line i as the program would send it back.
    std::string written(int i) const;
    // The same command made from the simulator's channel i, or "MX" + id when empty.
    std::string expected(const rxsim::State &state, int i) const;
    // The first line that differs from the simulator's memory, empty when none does.
    QString firstDifference() const;

    SimRig rig;
    ViewState state;
    DocumentLines lines;
    BoxRecorder boxes;
};

rxsim::Model modelNamed(const QString &name);

// Clicks Cancel once the simulator has logged n commands, from the event loop that the
// channel's waits run, as a click would come.
class CancelAfter
{
public:
    CancelAfter(DocRig &d, std::size_t n);

private:
    QTimer m_timer;
};
