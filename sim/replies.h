// The receiver's reply texts, built from the state's numbers. Line ends are
// added by the simulator; the dump brings its own CR LF per line.
//
//   > RX        < RXRF0145500000 MD1 ST012500
//   > MRA05     < MXA05 PS0 RF0145500000 ST012500  MD1 AT0 TMBBC      (ZELKAN)
//   > MR005     < MX005 PS0 RF0145500000 ST01250 MD1 AT0              (MORVID)
//   > SRA       < SRA SL0118000000 SU0136000000 ST025000 AU0 MD2 AT0 TTAIR
//   > PR05      < PRA05 0145500000  (ZELKAN, bank of "BN")   PR05 0145500000  (MORVID)
//   > DM7800    < 7800 01 45 50 00 00 00 12 50 00 01 FF FF FF FF FF FF <CR><LF> ... eight lines
//   (search)    < LC3F RF0145500000 MD1 BKA
#pragma once

#include "state.h"

#include <string>

namespace rxsim::replies {

// Zero-padded decimal of exactly `width` digits (the low digits when wider).
std::string digits(qint64 value, int width);
std::string hex2(int byte);

std::string rx(const State &s);
std::string memoryChannel(const State &s, int position);
std::string searchBank(const State &s, int bank);
// Position nn of the pass list selected by "BN"; "-" past its end.
std::string passFrequency(const State &s, int nn);
// Eight lines of 16 bytes from address, each ended by CR LF.
std::string dump(const State &s, int address);
std::string linkedBanks(const char *letters, const std::string &banks);
// Settings queries: the letters, then the value from the third character.
std::string tenths(const char *letters, int value);  // "SD1.5", "SDFF" for 255
std::string twoDigits(const char *letters, int value);
std::string plain(const char *letters, int value);
std::string hit(int level, qint64 freqHz, int mode, const std::string &where);

}  // namespace rxsim::replies
