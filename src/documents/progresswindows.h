// The two small windows of long exchanges, as the transfer logic sees them: the abort
// window ("Click on cancel to abort...", whose Cancel asks the operation state to abort)
// and the notice without buttons. The views fill it with TCancelDlg and TSimpleDlg;
// tests fill it with recorders. Each show is followed by its close.
#pragma once

#include <string>

class ProgressWindows
{
public:
    virtual ~ProgressWindows() = default;
    virtual void showCancel(const std::string &text) = 0;
    virtual void closeCancel() = 0;
    virtual void showNotice(const std::string &text) = 0;
    virtual void closeNotice() = 0;
    // What the running transfer is doing and how far it is ("Channel 412 of 1000"),
    // shown in the abort window; called once an item.
    virtual void showProgress(const std::string &text, int done, int total)
    {
        (void)text;
        (void)done;
        (void)total;
    }
};
