// The step and mode lists of the channel and bank dialogs: their entries as the receiver's
// settings spell them ("nosteps"/"step0"..., "nomodes"/"mode0"...), and the two controls;
// with the checks of OK that both dialogs make.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QComboBox;
class QLineEdit;
class QWidget;
class Receiver;
struct ModelLimits;

// An edit's frequency within the model's limits; if not, says so ("<what> is not in
// range ...") under `caption` and puts the focus on the edit.
bool FrequencyAccepted(QWidget *owner, QLineEdit *edit, std::string_view what, const ModelLimits &limits,
                       std::string_view caption);

class StepModeLists
{
public:
    // The two lists on `dialog`, step first, each carrying its control id.
    StepModeLists(QWidget *dialog, int stepId, int modeId);

    QComboBox *step() const { return m_step; }
    QComboBox *mode() const { return m_mode; }

    // Both lists from the settings, nothing chosen; a missing list is told on `owner`.
    void fill(const Receiver &rx, QWidget *owner);
    // Chooses the entry of that value; none where the list has no entries.
    void showStep(int64_t stepHz);
    void showMode(std::string_view mode);
    // The chosen step in hertz; `otherwise` while no entry is chosen.
    std::optional<int64_t> chosenStep(std::optional<int64_t> otherwise) const;
    // The chosen step (else `otherwise`) is one a file keeps; if not, says so under
    // `caption` and puts the focus on the list.
    bool stepAccepted(QWidget *owner, std::optional<int64_t> otherwise, std::string_view caption) const;
    // A chosen step replaces the record's (and any step digits kept from the receiver), a
    // chosen mode its mode; with nothing chosen the record keeps its own.
    void read(std::optional<int64_t> &stepHz, bool &stepKept, std::optional<int> &mode) const;

private:
    std::vector<std::string> m_steps;
    std::vector<std::string> m_modes;
    QComboBox *m_step = nullptr;
    QComboBox *m_mode = nullptr;
};
