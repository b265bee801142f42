// A logged hit as a memory channel of a document's lines: the focus line when it is an
// empty channel, else the first empty one. Mode from the hit, step from the searched
// bank (12.50 kHz for scan hits, whose step the hit does not carry), no attenuator.
//
//   hit  145.500000 MD1, bank step 12.50   ->   "A05  145.500000 12.50 NFM ..."
#pragma once

#include "columns.h"

class LineStore;
struct HitEntry;

inline constexpr const char *StoredHitDefaultStep = "12.50";

// The line index written, -1 when every channel is in use (nothing changes then).
int StoreHitAsChannel(LineStore &lines, const LineFormat &format, const HitEntry &hit);
