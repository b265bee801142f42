#include "verifiedwrite.h"

#include "questions.h"
#include "receiver.h"
#include "settingsfile.h"
#include "transferframe.h"

#include <QElapsedTimer>

#include <algorithm>

namespace {
const char *const settingKey = "verifyasitgoes";
// Items named in the report; the count says the rest.
constexpr std::size_t namedInReport = 40;
} // namespace

bool VerifyAsItGoes(const Receiver &rx)
{
    int16_t on = 0;
    return FindValue(rx.SettingsLines, rx.SectionName, settingKey, on) == 0 && on == 1;
}

void SetVerifyAsItGoes(Receiver &rx, bool on)
{
    LineArray &lines = rx.SettingsLines;
    if (ModifyValue(lines, rx.SectionName, settingKey, on ? 1 : 0) == 0 || !on)
        return;
    // A file without the key gets it at the end of the model's section.
    const auto header = std::find_if(lines.begin(), lines.end(),
                                     [&rx](const std::string &line) { return line.rfind(rx.SectionName, 0) == 0; });
    if (header == lines.end())
        return;
    auto end = std::find_if(header + 1, lines.end(), [](const std::string &line) { return line.rfind('[', 0) == 0; });
    while (end != header + 1 && (end - 1)->find_first_not_of(" \t\r\n") == std::string::npos)
        --end;
    if (!(end - 1)->empty() && (end - 1)->back() != '\n')
        (end - 1)->push_back('\n');
    lines.insert(end, std::string(settingKey) + "=1\n");
}

void AskVerifyAsItGoes(Receiver &rx, ui::Questions *questions)
{
    const bool on = VerifyAsItGoes(rx);
    const std::string text = std::string("Verify as it goes is ") + (on ? "on" : "off")
        + ".\nWhen it is on, every Send to RX and Send Changes to RX reads each channel back after writing it"
          " and goes on as soon as the receiver holds it; one that does not is written once more, then reported."
          "\n\nSwitch it " + (on ? "off" : "on") + "?";
    if (ui::MessageBox(questions, text, "Verify as It Goes", ui::mbYesNo, ui::iconQuestion) == ui::idYes)
        SetVerifyAsItGoes(rx, !on);
}

WriteVerifier::WriteVerifier(Receiver &rx, bool on)
    : m_rx(rx), m_on(on)
{
}

WriteVerifier::Heard WriteVerifier::attempt(const std::string &command, int waitMs, const ReadBack &back,
                                            std::string &reply)
{
    m_rx.channel.SendCommand(command);
    QElapsedTimer since;
    since.start();
    const qint64 limit = qint64(waitMs * m_rx.channel.timeScale());
    // Each read-back waits about as long as query and reply take on the line: a receiver
    // still storing may drop it, and the next one is asked soon. A reply that comes later
    // still names its item, so it counts when it arrives during the next read-back.
    const int baud = m_rx.channel.settings().CommBaud > 0 ? m_rx.channel.settings().CommBaud : 9600;
    const int lineMs = int((back.command.size() + command.size() + 16) * 11 * 1000 / std::size_t(baud)) + 20;
    Heard heard = Heard::Nothing;
    bool last = false;
    for (;;) {
        if (LineFailed(m_rx))
            return heard;
        const QueryReply answer = m_rx.channel.Ask(back.command, last ? back.waitMs : std::min(lineMs, back.waitMs),
                                                   back.names);
        // Only a whole reply that names the item counts; the last one heard is told.
        if (answer.complete()) {
            reply = answer.text;
            if (back.holds(answer.text))
                return Heard::Holds;
            heard = Heard::Other;
        }
        if (last)
            return heard;
        // Nothing heard within the wait: one more read-back with the full reply wait.
        if (since.elapsed() >= limit) {
            if (heard != Heard::Nothing)
                return heard;
            last = true;
        }
    }
}

bool WriteVerifier::write(const std::string &id, const std::string &command, int waitMs, const ReadBack &back)
{
    if (!m_on) {
        m_rx.channel.SendCommand(command);
        m_rx.channel.WaitMs(waitMs);
        return !LineFailed(m_rx);
    }
    std::string reply;
    Heard heard = Heard::Nothing;
    for (int round = 0; round < 2 && heard != Heard::Holds && !LineFailed(m_rx); ++round)
        heard = attempt(command, waitMs, back, reply);
    if (heard == Heard::Holds) {
        ++m_confirmed;
        return true;
    }
    if (LineFailed(m_rx))
        m_notConfirmed.push_back(id + " (the line failed)");
    else if (heard == Heard::Other)
        m_notConfirmed.push_back(id + " (the receiver holds " + reply + ")");
    else
        m_notConfirmed.push_back(id + " (no reply)");
    return false;
}

bool WriteVerifier::check(const std::string &id, const ReadBack &back)
{
    if (!m_on)
        return true;
    for (int round = 0; round < 2 && !LineFailed(m_rx); ++round) {
        const QueryReply answer = m_rx.channel.Ask(back.command, back.waitMs, back.names);
        if (!answer.complete())
            continue;
        if (back.holds(answer.text)) {
            ++m_confirmed;
            return true;
        }
        m_notConfirmed.push_back(id + " (the receiver holds " + answer.text + ")");
        return false;
    }
    m_notConfirmed.push_back(id + (LineFailed(m_rx) ? " (the line failed)" : " (no reply)"));
    return false;
}

std::string WriteVerifier::report(const std::string &noun) const
{
    if (!m_on)
        return {};
    const int total = m_confirmed + int(m_notConfirmed.size());
    if (m_notConfirmed.empty()) {
        if (total == 1 && !noun.empty()) {
            // "entries" -> "entry", "channels" -> "channel"
            const bool ies = noun.size() > 3 && noun.compare(noun.size() - 3, 3, "ies") == 0;
            const std::string one = ies ? noun.substr(0, noun.size() - 3) + "y" : noun.substr(0, noun.size() - 1);
            return "1 " + one + " written and confirmed by reading it back.";
        }
        return std::to_string(total) + ' ' + noun + " written and confirmed by reading them back.";
    }
    std::string text = std::to_string(m_confirmed) + " of " + std::to_string(total) + ' ' + noun
        + " confirmed by reading them back; written twice and still not confirmed: ";
    for (std::size_t i = 0; i < m_notConfirmed.size() && i < namedInReport; ++i)
        text += (i ? ", " : "") + m_notConfirmed[i];
    if (m_notConfirmed.size() > namedInReport)
        text += ", and " + std::to_string(m_notConfirmed.size() - namedInReport) + " more";
    return text + '.';
}
