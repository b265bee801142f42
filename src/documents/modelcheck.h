// The check a loader makes on one character of each file line until it has warned
// once: a line of the other receiver model (or of no model) shows
// "Wrong data format!  Attempting to read data for ZELKAN." (or the MORVID text).
#pragma once

#include "receivermodel.h"

#include <string_view>

namespace ui {
class Questions;
}

inline constexpr const char *OpeningWarningCaption = "Warning: Opening memory file";

// Whether a line's check character is one of the model's; the warning when it is not.
bool FitsModel(ReceiverModel model, char c);
const char *ModelWarningText(ReceiverModel model);

class ModelCheck
{
public:
    ModelCheck(ReceiverModel model, ui::Questions *questions) : m_model(model), m_questions(questions) {}

    bool warned() const { return m_warned; }
    // Shows a warning of its own (the TASKET header) and counts it as the one warning.
    void warn(std::string_view text);
    // Tests one character; true when it showed the model warning.
    bool check(char c);

private:
    ReceiverModel m_model;
    ui::Questions *m_questions;
    bool m_warned = false;
};
