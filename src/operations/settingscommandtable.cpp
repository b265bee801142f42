#include "settingscommandtable.h"

#include "commandtable.h"
#include "communications.h"
#include "receiversettingsdialog.h"
#include "expertoptionsdialog.h"
#include "ids.h"
#include "interaction.h"
#include "powerdialog.h"
#include "prioritydialog.h"
#include "progressdialogs.h"
#include "receiver.h"
#include "settingscommands.h"
#include "textinputdialog.h"

#include <algorithm>
#include <memory>

namespace {

// OK counts only when the dialog itself accepted, so a refused OK never reaches the receiver.
bool runAccepted(QDialog &dialog)
{
    return ui::RunModal(dialog) == ui::idOk && dialog.result() == QDialog::Accepted;
}

} // namespace

ExpertEditor ExpertDialogEditor(QWidget *owner)
{
    return [owner](ReceiverModel kind, ExpertOptions &options, const std::string &caption) {
        const std::unique_ptr<ExpertOptionsDialog> dialog =
            MakeExpertDialog(owner, ProfileOrDefault(kind), caption, options);
        return runAccepted(*dialog);
    };
}

void RegisterSettingsCommands(CommandTable &table, Receiver &rx, QWidget *owner, PortSource systemPorts)
{
    using namespace ids::cmd;
    const ReceiverProfile *profile = FindProfile(rx.model);
    if (!profile)
        return;

    const ExpertEditor expert = ExpertDialogEditor(owner);
    table.add(SearchExpert, [&rx, expert] { RunExpertOptions(rx, ExpertScope::Search, expert); });
    table.add(ScanExpert, [&rx, expert] { RunExpertOptions(rx, ExpertScope::Scan, expert); });

    table.add(PriorityInterval, [&rx, owner] {
        RunPriorityInterval(rx, [owner](int16_t &interval, const std::string &caption) {
            TPriorityDialog dialog(owner, caption, interval);
            return runAccepted(dialog);
        });
    });

    if (profile->powerSave)
        table.add(PowerSave, [&rx, owner] {
            RunPowerSave(rx, [owner](PowerSaveOptions &options, const std::string &caption) {
                TPowerDialog dialog(owner, caption, options);
                return runAccepted(dialog);
            });
        });
    if (profile->password)
        table.add(Password, [&rx, owner] {
            RunPassword(rx, [owner](std::string &text, const std::string &caption, const std::string &prompt) {
                TextInputDlg dialog(owner, TextInputDlg::PasswordRule, caption, prompt, text);
                return runAccepted(dialog);
            });
        });

    for (int index = 0; index < profile->bankCount(); ++index) {
        const char bank = profile->bankLetters[std::size_t(index)];
        table.add(profile->deleteBankCommand(index), [&rx, bank] { EraseBank(rx, bank); });
    }
    table.add(DeleteAllBanks, [&rx, owner] {
        // The notice window of every long exchange.
        ProgressDialogs windows(owner, rx);
        NoticeCallbacks callbacks;
        callbacks.show = [&windows](const std::string &text) { windows.showNotice(text); };
        callbacks.close = [&windows] { windows.closeNotice(); };
        EraseAllBanks(rx, callbacks);
    });

    // Every device path the settings named during the run stays on offer, so choosing a
    // COM entry once does not lose the configured device for the rest of the run.
    auto configured = std::make_shared<std::vector<std::string>>();
    table.add(Communications, [&rx, owner, systemPorts, configured] {
        RunCommunications(rx, [owner, &systemPorts, configured](ReceiverModel kind, CommSettings &settings) {
            if (!settings.device.empty()
                && std::find(configured->begin(), configured->end(), settings.device) == configured->end())
                configured->push_back(settings.device);
            std::vector<std::string> devices = systemPorts ? systemPorts() : std::vector<std::string>();
            devices.insert(devices.end(), configured->begin(), configured->end());
            std::vector<PortEntry> ports = CommPortList(devices, settings.device);
            const std::unique_ptr<ReceiverSettingsDialog> dialog =
                MakeCommDialog(owner, ProfileOrDefault(kind), settings, std::move(ports));
            return runAccepted(*dialog);
        });
    });
}
