// The state a document view keeps beside its lines.
#pragma once

#include "columns.h"

#include <cstdint>

struct ViewState {
    ViewState() = default;
    ViewState(DocKind k, ReceiverModel m)
        : kind(k), model(m), LineCount(::LineCount(k, m))
    {
    }

    DocKind kind = dkMemory;
    ReceiverModel model = rmZELKAN;

    int16_t DirtyFlag = 0;          // 0 unchanged, 1 modified, 2 just written by this view
    int16_t ViewIdle = 1;           // 0 while a transfer of this view runs
    int16_t LineCount = 0;          // lines of a full document, fixed at construction
    int16_t RenumberAfterLoad = 0;  // the last load met foreign data
    int16_t NotChecked = 0;         // auto-mode view only

    bool isDirty() const { return DirtyFlag == 1; }
};
