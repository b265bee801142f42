// The auto-mode and pass frequency views until their own line formats arrive: the
// file's lines shown as they are, saved as they are, edited as text.
#pragma once

#include "listview.h"

class TPlainLinesView : public TListView
{
    Q_OBJECT
public:
    TPlainLinesView(DocKind kind, Receiver &rx, QWidget *parent = nullptr);

    std::string fileText() const override;

protected:
    void load(const std::string &bytes) override;
    void doubleClicked(int index) override;

    // Add and Modify: the line's text in the input dialog.
    void addLine();
    void modifyLine();
};
