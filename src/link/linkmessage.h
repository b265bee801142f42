// A failure the link reports for the windows to show; the link itself shows nothing.
#pragma once

#include <string>

struct LinkMessage {
    std::string text;
    std::string caption;
    bool stop = false;   // a stop sign beside the text (the line was lost)
    std::string detail{};  // the system's reason, shown below the text
};

// The receiver held the line with XOFF for longer than the channel waits.
inline LinkMessage HeldLineMessage()
{
    return {"The receiver held the line (XOFF) for too long, so the last command was not sent.\n"
            "Nothing more is sent until the receiver takes input again; check it, or the handshake "
            "in Setup, Communications.",
            "ERROR: Serial Port"};
}

// The status bar's line while the receiver gives no reply: the port, and what to check.
inline std::string NoReplyText(const std::string &port)
{
    return "No reply from the receiver on " + port
           + ": check cable, power, speed and line end (Setup, Communications)";
}
