// The message the receiver sends by itself when a search or scan stops on a signal:
//
//   < LC3F RF0145500000 MD1 BKA       search: level 0x3F, 145.5 MHz, NFM, bank A
//   < LC40 RF1240012500 MD2 CHA05     scan: ZELKAN channel A05 (MORVID: CH312)
//
// "LC" at 0 and the frequency digits from 7 is the layout the receivers send, but each
// field is found by its tag, the first time the tag occurs: an extra blank or a stray
// byte in front moves a field, it does not change what it says. A field holds only
// when its value is whole, the exact count of its characters followed by a blank, a
// line end or the end of the text; a field that does not hold is left out and the
// others are read all the same.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A receiver that ends no line: the poll step takes what it holds for a whole message
// once this many characters are in.
inline constexpr std::size_t HitMessageLength = 20;

struct HitMessage {
    std::optional<int64_t> frequencyHz;  // "RF" and ten decimal digits
    std::optional<int> level;            // "LC" and two hexadecimal digits, either case: 0-255
    std::optional<int> mode;             // "MD" and one digit 0-5
    std::optional<char> bank;            // "BK" and a bank character: A-J, a-j, 0-9
    std::string channel;                 // "CH" and a bank character and two digits: "A05", "312"; empty without
};

HitMessage ParseHitMessage(std::string_view message);
