/*
 * Tells the two models' files apart by one character: a digit passes for MORVID, 'A' to 'j' for
 * the other, and the first warning silences later checks.
 */
#include "modelcheck.h"

#include "interaction.h"

void ModelCheck::warn(std::string_view text)
{
    ui::MessageBox(m_owner, text, OpeningWarningCaption, ui::mbOk, ui::iconStop);
    m_warned = true;
}

bool ModelCheck::check(char c)
{
    if (m_warned)
        return false;
    const unsigned char u = static_cast<unsigned char>(c);
    if (m_model == rmMORVID) {
        // The '\0' that a loader passes for an empty line is no digit, so it warns as well.
        if (u < '0' || u > '9') {
            warn("Wrong data format!  Attempting to read data for MORVID.\nThis means that the data may be truncated.");
            return true;
        }
    } else if (u < 'A' || u > 'j') {
        warn("Wrong data format!  Attempting to read data for ZELKAN.");
        return true;
    }
    return false;
}
