// A failure the link reports for the windows to show; the link itself shows nothing.
#pragma once

#include <string>

struct LinkMessage {
    std::string text;
    std::string caption;
    bool stop = false;   // a stop sign beside the text (the line was lost)
    std::string detail{};  // the system's reason, shown below the text
};
