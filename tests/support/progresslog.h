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
    std::vector<std::string> log;
};
