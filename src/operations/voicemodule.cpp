#include "voicemodule.h"

#include "commandtable.h"
#include "ids.h"
#include "receiver.h"

namespace {

void Voice(Receiver &rx, VoiceState state, const char *command)
{
    // Never refused, not even by a transfer: it goes out once the line is free.
    const LinkLease lease = rx.session.take(Conversation::Control);
    if (!lease) {
        rx.session.whenFree(&rx, [&rx, state, command] { Voice(rx, state, command); });
        return;
    }
    rx.operation().setVoiceState(state);
    rx.channel.SendCommand(command);
    rx.channel.WaitMs(StandardWaitMs);
    rx.channel.FlushInput();
}

} // namespace

void VoicePlay(Receiver &rx) { Voice(rx, VoiceState::Playing, "RR2"); }
void VoiceStop(Receiver &rx) { Voice(rx, VoiceState::Stopped, "RR0"); }
void VoiceRecord(Receiver &rx) { Voice(rx, VoiceState::Recording, "RR1"); }

void RegisterVoiceCommands(CommandTable &table, Receiver &rx)
{
    namespace cmd = ids::cmd;
    const auto stopped = [&rx] { return rx.operation().voiceState() == VoiceState::Stopped; };
    table.add(cmd::VoicePlay, [&rx] { VoicePlay(rx); }, stopped);
    table.add(cmd::VoiceStop, [&rx] { VoiceStop(rx); });
    table.add(cmd::VoiceRecord, [&rx] { VoiceRecord(rx); }, stopped);
}
