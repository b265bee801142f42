/*
 * Reads the brightness of every LED directory whose name ends in the Caps Lock suffix and combines
 * the results into on, off or unknown.
 */
#include "capslock.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

std::optional<bool> CapsLockOn(const std::string &ledsDir)
{
    std::error_code error;
    fs::directory_iterator it(ledsDir, error);
    if (error)
        return std::nullopt;
    std::optional<bool> state;
    for (const fs::directory_entry &entry : it) {
        const std::string name = entry.path().filename().string();
        const std::string suffix = "::capslock";
        if (name.size() < suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        std::ifstream file(entry.path() / "brightness");
        int brightness = 0;
        if (!(file >> brightness))
            continue;
        // An LED that cannot be read leaves the state alone; one lit LED keeps it true whatever
        // later ones say.
        state = state.value_or(false) || brightness > 0;
    }
    return state;
}
