// The MORVID's voice module (an option): play, stop and record the receiver's own
// recording. Each command sets the voice state, sends one command and discards any answer;
// no transfer guard applies, so Stop works in the middle of anything.
//
//   > RR2   play       playing
//   > RR0   stop       stopped
//   > RR1   record     recording
#pragma once

class CommandTable;
class Receiver;

void VoicePlay(Receiver &rx);
void VoiceStop(Receiver &rx);
void VoiceRecord(Receiver &rx);

// Commands 151-153 for the MORVID: Play and Record only while the module is stopped,
// Stop always.
void RegisterVoiceCommands(CommandTable &table, Receiver &rx);
