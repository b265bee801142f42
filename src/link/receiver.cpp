#include "receiver.h"

#include "ids.h"
#include "receiverprofile.h"

Receiver::Receiver(QObject *parent)
    : QObject(parent)
{
    connect(&channel, &CommandChannel::failed, this, &Receiver::failed);
}

void Receiver::setModel(std::string_view name)
{
    // SectionName and limits still belong to the earlier model until LoadCommSettings runs.
    ModelName = std::string(name);
    model = ModelFromName(name);
}

int Receiver::FindSetting(std::string_view key, std::string &text)
{
    // FindValue clears text before it searches, so after a failure the caller holds an empty
    // string, not an old value.
    const int found = FindValue(SettingsLines, SectionName, key, text);
    if (found < 0)
        Q_EMIT failed({"Failed to find '" + std::string(key) + "' in section " + SectionName,
                       "ERROR: Initial Values File"});
    return found;
}

int Receiver::FindSetting(std::string_view key, int16_t &number)
{
    // number is likewise 0 after a failure, and also when the entry exists but holds no number.
    const int found = FindValue(SettingsLines, SectionName, key, number);
    if (found < 0)
        Q_EMIT failed({"Failed to find '" + std::string(key) + "' in section " + SectionName,
                       "ERROR: Initial Values File"});
    return found;
}

void Receiver::LoadCommSettings()
{
    CommSettings &comm = channel.settings();
    SectionName = "[" + ModelName + "]";
    FindSetting("port", comm.CommPort);
    FindSetting("baud", comm.CommBaud);

    std::string text;
    FindSetting("delimiter", text);
    // Later hits override earlier ones, so "CR,LF" ends as CR LF.
    if (text.find("CR") != std::string::npos)
        comm.CommDelimiter = dlCR;
    if (text.find("LF") != std::string::npos)
        comm.CommDelimiter = dlLF;
    if (text.find("CR,LF") != std::string::npos)
        comm.CommDelimiter = dlCRLF;
    if (text.find("NONE") != std::string::npos)
        comm.CommDelimiter = dlNone;

    if (const ReceiverProfile *profile = ProfileForSection(SectionName)) {
        limits = profile->limits;
        if (!profile->handshakeKey.empty()) {
            FindSetting(profile->handshakeKey, text);
            comm.CommHandshake = text.find("NONE") != std::string::npos ? hsNone : hsXonXoff;
        }
    }

    // Our own keys: optional, so a settings file without them stays silent.
    if (FindValue(SettingsLines, SectionName, "device", text) == 0)
        comm.device = text;
    int16_t exact = 0;
    if (FindValue(SettingsLines, SectionName, "exactwaits", exact) == 0)
        comm.exactWaits = exact != 0;
}

void Receiver::setReceiverPane(std::string text)
{
    // The same text again emits nothing, so repeated refreshes do not disturb the listeners.
    if (text == m_receiverPane)
        return;
    m_receiverPane = std::move(text);
    Q_EMIT panesChanged();
}

void Receiver::setActivityPane(std::string text)
{
    if (text == m_activityPane)
        return;
    m_activityPane = std::move(text);
    Q_EMIT panesChanged();
}

void Receiver::setPanes(std::string receiver, std::string activity)
{
    if (receiver == m_receiverPane && activity == m_activityPane)
        return;
    m_receiverPane = std::move(receiver);
    m_activityPane = std::move(activity);
    Q_EMIT panesChanged();
}

bool Receiver::buttonDown(int command) const
{
    switch (command) {
    case ids::cmd::Sonvira: return m_sonvira;
    case ids::cmd::Attenuator: return m_attenuator;
    case ids::cmd::Monitor: return m_monitor;
    case ids::cmd::AutoMode: return m_autoMode;
    default: return false;
    }
}

void Receiver::setButtonDown(int command, bool down)
{
    // An id that is not one of the four toggles returns before anything is stored or emitted.
    bool *state = nullptr;
    switch (command) {
    case ids::cmd::Sonvira: state = &m_sonvira; break;
    case ids::cmd::Attenuator: state = &m_attenuator; break;
    case ids::cmd::Monitor: state = &m_monitor; break;
    case ids::cmd::AutoMode: state = &m_autoMode; break;
    default: return;
    }
    *state = down;
    // Emitted even without a change: the button shows what the command set explicitly.
    Q_EMIT buttonChanged(command, down);
}
