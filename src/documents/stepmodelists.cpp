#include "stepmodelists.h"

#include "channeledit.h"
#include "columns.h"
#include "editformparts.h"
#include "interaction.h"
#include "latin1text.h"
#include "receiver.h"

#include <QComboBox>
#include <QLineEdit>

bool FrequencyAccepted(QWidget *owner, QLineEdit *edit, std::string_view what, const ModelLimits &limits,
                       std::string_view caption)
{
    if (FrequencyInRange(editform::Bytes(edit->text()), limits))
        return true;
    ui::MessageBox(owner, RangeMessage(what, limits), caption, ui::mbOk, ui::iconStop);
    edit->setFocus();
    return false;
}

StepModeLists::StepModeLists(QWidget *dialog, int stepId, int modeId)
    : m_step(editform::List(dialog, stepId))
    , m_mode(editform::List(dialog, modeId))
{
}

void StepModeLists::fill(const Receiver &rx, QWidget *owner)
{
    ui::WindowQuestions questions(owner);
    m_steps = SettingsList(rx.SettingsLines, rx.SectionName, "nosteps", "step", &questions);
    for (const std::string &entry : m_steps)
        m_step->addItem(Latin1Text(entry));
    m_modes = SettingsList(rx.SettingsLines, rx.SectionName, "nomodes", "mode", &questions);
    for (const std::string &entry : m_modes)
        m_mode->addItem(Latin1Text(entry));
    m_step->setCurrentIndex(-1);
    m_mode->setCurrentIndex(-1);
}

void StepModeLists::showStep(int64_t stepHz)
{
    m_step->setCurrentIndex(m_steps.empty() ? -1 : MatchStep(m_steps, stepHz));
}

void StepModeLists::showMode(std::string_view mode)
{
    m_mode->setCurrentIndex(m_modes.empty() ? -1 : MatchMode(m_modes, mode));
}

std::optional<int64_t> StepModeLists::chosenStep(std::optional<int64_t> otherwise) const
{
    const int step = m_step->currentIndex();
    return step >= 0 ? StepEntryHz(m_steps[std::size_t(step)]) : otherwise;
}

bool StepModeLists::stepAccepted(QWidget *owner, std::optional<int64_t> otherwise, std::string_view caption) const
{
    if (StepAccepted(chosenStep(otherwise)))
        return true;
    ui::MessageBox(owner, StepMessage(), caption, ui::mbOk, ui::iconStop);
    m_step->setFocus();
    return false;
}

void StepModeLists::read(std::optional<int64_t> &stepHz, bool &stepKept, std::optional<int> &mode) const
{
    if (const int step = m_step->currentIndex(); step >= 0) {
        stepHz = StepEntryHz(m_steps[std::size_t(step)]);
        stepKept = false;
    }
    if (const int chosen = m_mode->currentIndex(); chosen >= 0)
        mode = ModeOfColumn(m_modes[std::size_t(chosen)]);
}
