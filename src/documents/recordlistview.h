// A list view whose lines are records edited in a dialog, one a line: memory channels and
// search banks. Both carry Get, Send, Compare and Send Changes with the kind's transfers,
// Add and Modify through the kind's dialog, Clear and Renumber; neither has Check.
#pragma once

#include "listview.h"

class RecordListView : public ListView
{
    Q_OBJECT
protected:
    struct Transfers {
        Transfer get = nullptr;
        Transfer send = nullptr;
        Transfer sendChanges = nullptr;
        TransferLoop getLoop;  // what Compare reads with
    };
    RecordListView(DocKind kind, Receiver &rx, const Transfers &transfers, QWidget *parent);

    // Add (true) or Modify of the focus line with the kind's dialog.
    virtual void runDialog(bool addMode) = 0;
};
