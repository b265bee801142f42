#include "modelcheck.h"

#include "questions.h"
#include "receiverprofile.h"

void ModelCheck::warn(std::string_view text)
{
    ui::MessageBox(m_questions, text, OpeningWarningCaption, ui::mbOk, ui::iconStop);
    m_warned = true;
}

bool FitsModel(ReceiverModel model, char c)
{
    return ProfileOrDefault(model).fitsFileLine(c);
}

const char *ModelWarningText(ReceiverModel model)
{
    return ProfileOrDefault(model).fileLineFirst.foreignWarning.data();
}

bool ModelCheck::check(char c)
{
    if (m_warned || FitsModel(m_model, c))
        return false;
    warn(ModelWarningText(m_model));
    return true;
}
