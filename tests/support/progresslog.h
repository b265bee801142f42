// The transfer logic's windows as a log of what it showed and closed, in order:
//   "show cancel: Click on cancel to abort...", "close cancel", ...
#pragma once

#include "progresswindows.h"

#include <string>
#include <vector>

struct ProgressLog final : ProgressWindows {
    void showCancel(const std::string &text) override { log.push_back("show cancel: " + text); }
    void closeCancel() override { log.push_back("close cancel"); }
    void showNotice(const std::string &text) override { log.push_back("show notice: " + text); }
    void closeNotice() override { log.push_back("close notice"); }
    void showProgress(const std::string &text, int, int) override
    {
        if (logProgress)
            log.push_back("progress: " + text);
    }
    // Off by default: most tests compare the windows alone.
    bool logProgress = false;
    std::vector<std::string> log;
};
