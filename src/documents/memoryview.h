// Memory channel documents (*.mem): one channel per line, Get from and Send to the
// receiver, tune by double-click, Add and Modify with the channel dialog.
#pragma once

#include "recordlistview.h"

#include <functional>
#include <vector>

class TMemView final : public RecordListView
{
    Q_OBJECT
public:
    explicit TMemView(Receiver &rx, QWidget *parent = nullptr);

    std::string fileText() const override;

    // Select Scan (401) hands the selected positions to whoever carries it out.
    void setSelectScan(std::function<void(const std::vector<int> &)> handler);

protected:
    void load(const std::string &bytes) override;
    void doubleClicked(int index) override;
    bool sendAllowed() override;

private:
    void runDialog(bool addMode) override;
};
