// Whether the sound hardware can record, for the Sonvira link: a capture device that
// opens. ALSA's "null" device records silence from nowhere and does not count.
//
//   [Sonvira]
//   available=auto     (on: always offer the link, off: never)
#pragma once

#include "settingsfile.h"

#include <functional>

bool SoundCanRecord();

// The [Sonvira] "available" setting decides; "auto" or none asks the probe.
bool SonviraAvailability(const LineArray &settings, const std::function<bool()> &probe = SoundCanRecord);
