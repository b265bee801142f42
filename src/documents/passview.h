// Pass frequency documents (*.pss): one pass position per line, Get from and Send to
// the receiver, Modify with the pass frequency dialog (also by double-click). A Delete
// realigns the banks, a Paste goes into the bank it is made in. Add, Clear, Check and
// Renumber are off.
#pragma once

#include "listview.h"

class TPassView final : public ListView
{
    Q_OBJECT
public:
    explicit TPassView(Receiver &rx, QWidget *parent = nullptr);

    std::string fileText() const override;

protected:
    void load(const std::string &bytes) override;
    void doubleClicked(int index) override;
    bool insertPasted(std::string_view text) override;
    void linesEdited(Edit edit) override;

private:
    void modify();
};
