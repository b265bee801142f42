#include "modelcheck.h"

#include "interaction.h"

void ModelCheck::warn(std::string_view text)
{
    ui::MessageBox(m_owner, text, OpeningWarningCaption, ui::mbOk, ui::iconStop);
    m_warned = true;
}

bool FitsModel(ReceiverModel model, char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    return model == rmMORVID ? u >= '0' && u <= '9' : u >= 'A' && u <= 'j';
}

const char *ModelWarningText(ReceiverModel model)
{
    return model == rmMORVID
        ? "Wrong data format!  Attempting to read data for MORVID.\nThis means that the data may be truncated."
        : "Wrong data format!  Attempting to read data for ZELKAN.";
}

bool ModelCheck::check(char c)
{
    if (m_warned || FitsModel(m_model, c))
        return false;
    warn(ModelWarningText(m_model));
    return true;
}
