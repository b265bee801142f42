// Search bank documents (*.sch): one bank per line, Get from and Send to the
// receiver, Add and Modify with the bank dialog. A double-click does nothing.
#pragma once

#include "recordlistview.h"

class TSchView final : public RecordListView
{
    Q_OBJECT
public:
    explicit TSchView(Receiver &rx, QWidget *parent = nullptr);

    std::string fileText() const override;

protected:
    void load(const std::string &bytes) override;
    // A cleared search list counts as a change.
    bool clearingCountsAsChange() const override { return true; }

private:
    void runDialog(bool addMode) override;
};
