// The receiver controller: start-up queries, the status refresh, the direct controls
// of the Setup menu and the poll step that collects hit messages.
//
//   > RX          < RXRF0145500000 MD1 ST012500
//   ReceiverPane  " 145.500000 NFM  12.50"
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class Receiver;

// ReceiverPane while the receiver gives no reply to "RX".
inline constexpr std::string_view NoReplyPane = "no reply from the receiver";

// Pane texts from reply fields.
std::string FrequencyText(std::string_view tenDigits);  // "0145500000" -> " 145.500000"
std::string StepText(std::string_view sixDigits);       // "012500" -> " 12.50"
std::string ModeText(char digit);                      // '1' -> " NFM"; other: ""
// The receiver pane of an "RX" reply (without the auto-mode mark) and of a hit message.
std::string StatusPaneText(std::string_view reply);
std::string HitPaneText(std::string_view hit);      // " 145.500000, S15"; "?" for what is missing
struct HitMessage;
std::string HitPaneText(const HitMessage &message);

void ReceiverStartUp(Receiver &rx);  // opens the port, "MC", "AT", "AU", RefreshStatus
void RefreshStatus(Receiver &rx, std::string_view activity);
void StepUp(Receiver &rx);
void StepDown(Receiver &rx);
void ToggleAttenuator(Receiver &rx);
void ToggleMonitor(Receiver &rx);
void ToggleAutoMode(Receiver &rx);
// One tick of the poll timer. A hit is the line its line end closes; only a receiver
// set to send no line end (delimiter none) has its hits taken by length.
void PollStep(Receiver &rx);
