// A logged hit as a memory channel of a document's lines: the focus line when it is an
// empty channel, else the first empty one. Mode from the hit, step from the searched
// bank (12.50 kHz for scan hits, whose step the hit does not carry), no attenuator.
//
//   hit  145.500000 MD1, bank step 12.50   ->   "A05  145.500000 12.50 NFM ..."
#pragma once

#include "columns.h"

#include <string_view>

class LineStore;
struct HitEntry;

inline constexpr const char *StoredHitDefaultStep = "12.50";

// The line index written, -1 when every channel is in use (nothing changes then).
int StoreHitAsChannel(LineStore &lines, const LineFormat &format, const HitEntry &hit);

// A logged hit as a pass frequency: the first empty position of the bank it came from.
// On the ZELKAN that is the searched bank's own list (a hit that names no search bank,
// such as a scan's, has none); the MORVID has one list for every hit.
//
//   hit  145.500000 BKB, bank B: A.. B00 B01 used   ->   "B02  145.500000"
enum class PassOutcome { Added, NoSearchBank, BankFull, AlreadyPassed };
struct PassAdded {
    PassOutcome outcome = PassOutcome::NoSearchBank;
    int line = -1;  // the line written, or the one already holding the frequency
};
PassAdded AddHitToPasses(LineStore &lines, ReceiverModel model, const HitEntry &hit);
// The bank of a hit's pass list as a position (0 for the MORVID), -1 when it has none.
int PassBankOfHit(ReceiverModel model, std::string_view where);
