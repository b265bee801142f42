/*
 * Binds the settings commands of a ZELKAN or MORVID receiver to lambdas that run a conversation
 * with a modal dialog as its editor. An operation such as RunPowerSave gets a callback that builds
 * the dialog on the value to edit and reports whether it was accepted. The lambdas hold the
 * receiver by reference and the owner as a plain pointer, so both must outlive the table entries.
 */
#include "settingscommandtable.h"

#include "commandtable.h"
#include "communications.h"
#include "expertmorviddialog.h"
#include "expertzelkandialog.h"
#include "ids.h"
#include "interaction.h"
#include "morvidsettingsdlg.h"
#include "powerdialog.h"
#include "prioritydialog.h"
#include "progressdialogs.h"
#include "receiver.h"
#include "settingscommands.h"
#include "textinputdlg.h"
#include "zelkansettingsdlg.h"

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
    // The returned function captures just the owner pointer, so it may be copied into several
    // commands and called long after this function has returned. A kind other than rmZELKAN gets
    // the MORVID dialog.
    return [owner](ReceiverModel kind, ExpertOptions &options, const std::string &caption) {
        if (kind == rmZELKAN) {
            TExpertZELKANDialog dialog(owner, caption, options);
            return runAccepted(dialog);
        }
        TExpertMORVIDDialog dialog(owner, caption, options);
        return runAccepted(dialog);
    };
}

void RegisterSettingsCommands(CommandTable &table, Receiver &rx, QWidget *owner, PortSource systemPorts)
{
    using namespace ids::cmd;
    // The model is read once, at registration: a later change of rx.model does not add or remove
    // entries.
    const ReceiverModel model = rx.model;
    if (model != rmZELKAN && model != rmMORVID)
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

    if (model == rmZELKAN) {
        table.add(PowerSave, [&rx, owner] {
            RunPowerSave(rx, [owner](PowerSaveOptions &options, const std::string &caption) {
                TPowerDialog dialog(owner, caption, options);
                return runAccepted(dialog);
            });
        });
        table.add(Password, [&rx, owner] {
            RunPassword(rx, [owner](std::string &text, const std::string &caption, const std::string &prompt) {
                TextInputDlg dialog(owner, TextInputDlg::PasswordRule, caption, prompt, text);
                return runAccepted(dialog);
            });
        });
    }

    // The loop below takes every id from first to last, so the bank ids of a model must stay one
    // unbroken run that BankForCommand can map. For the ZELKAN the run ends at the tenth
    // lower-case id, hence the + 9.
    const int firstBank = model == rmZELKAN ? DeleteBankFirstUpper : DeleteBankFirstDigit;
    const int lastBank = model == rmZELKAN ? DeleteBankFirstLower + 9 : DeleteBankLast;
    for (int command = firstBank; command <= lastBank; ++command) {
        // Worked out at registration and captured by value, so an entry keeps its own bank
        // character after the loop variable has moved on.
        const char bank = BankForCommand(command);
        table.add(command, [&rx, bank] { EraseBank(rx, bank); });
    }
    table.add(DeleteAllBanks, [&rx, owner] {
        // The notice window of every long exchange.
        TProgressDialogs windows(owner, rx);
        NoticeCallbacks callbacks;
        // Both callbacks refer to the local `windows`, so they are valid just until this command
        // returns.
        callbacks.show = [&windows](const std::string &text) { windows.showNotice(text); };
        callbacks.close = [&windows] { windows.closeNotice(); };
        EraseAllBanks(rx, callbacks);
    });

    // Every device path the settings named during the run stays on offer, so choosing a
    // COM entry once does not lose the configured device for the rest of the run.
    auto configured = std::make_shared<std::vector<std::string>>();
    table.add(Communications, [&rx, owner, systemPorts, configured] {
        // `systemPorts` here is the copy held by the enclosing command, which lives through the
        // call, so a reference is enough. The shared list is captured as a pointer, so its entries
        // survive from one opening of the dialog to the next.
        RunCommunications(rx, [owner, &systemPorts, configured](ReceiverModel kind, CommSettings &settings) {
            if (!settings.device.empty()
                && std::find(configured->begin(), configured->end(), settings.device) == configured->end())
                configured->push_back(settings.device);
            // The ports are asked for again at each opening, so a device plugged in meanwhile can
            // appear. An empty function would throw when called, hence the test. A configured path
            // that the system also reports is in `devices` twice when CommPortList gets it.
            std::vector<std::string> devices = systemPorts ? systemPorts() : std::vector<std::string>();
            devices.insert(devices.end(), configured->begin(), configured->end());
            std::vector<PortEntry> ports = CommPortList(devices, settings.device);
            if (kind == rmZELKAN) {
                ZELKANSettingsDlg dialog(owner, settings, std::move(ports));
                return runAccepted(dialog);
            }
            MORVIDSettingsDlg dialog(owner, settings, std::move(ports));
            return runAccepted(dialog);
        });
    });
}
