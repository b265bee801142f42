// What the search and scan operations need of the Sonvira link, which the shell owns
// (the D-Bus conversation with the recorder). Operations get a pointer that may be null:
// no recorder, nothing sent.
//
//   > RECORD:  145.500000, S15     (a search hit)
//   > LENGTH: 99
//   > STOP:
#pragma once

#include <string>

class RecorderLink
{
public:
    virtual ~RecorderLink() = default;
    // The link is open (the tool bar's Sonvira toggle, command 204, is down).
    virtual bool isOpen() const = 0;
    // One command text; no effect while the link is closed. Returns without waiting
    // for the recorder; the commands reach it in the order they were given.
    virtual void SendToSonvira(const std::string &text) = 0;
    // Command 204: opens the link (starting the recorder when needed) or closes it.
    virtual void toggle() = 0;
};
