// Auto-mode data documents (*.aut): one entry of the receiver's segment table per
// line, edited as text with the input dialog; Check before Send, Renumber, Get from
// and Send to the receiver. Every edit makes the data unchecked again.
#pragma once

#include "listview.h"

class TAutoView final : public ListView
{
    Q_OBJECT
public:
    explicit TAutoView(Receiver &rx, QWidget *parent = nullptr);

    std::string fileText() const override;

protected:
    void load(const std::string &bytes) override;
    void afterLoad() override;
    void doubleClicked(int index) override;
    void linesEdited(Edit edit) override;

private:
    bool unchecked() const;
    void addLine();
    void modifyLine();
};
