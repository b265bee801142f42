#include "menus.h"

#include "ids.h"
#include "receiverprofile.h"

namespace {

// The id must not be 0, which marks separators and popups; PopupHintId would pass over such an
// item or stop at it. The text is copied, so a temporary string will do.
MenuItem item(int id, const char *text, ItemState state = ItemState::Enabled)
{
    return MenuItem{id, text, state, {}};
}

MenuItem separator()
{
    return MenuItem{};
}

// The list must not be empty, because isPopup() knows a popup by its items alone.
MenuItem popup(const char *text, std::vector<MenuItem> items)
{
    return MenuItem{0, text, ItemState::Enabled, std::move(items)};
}

MenuItem fileMenu()
{
    using namespace ids::cmd;
    return popup("&File", {
        item(FileNew, "&New"),
        item(FileOpen, "&Open..."),
        item(FileClose, "&Close"),
        separator(),
        item(FileSave, "&Save", ItemState::Grayed),
        item(FileSaveAs, "Save &As...", ItemState::Grayed),
        separator(),
        item(SendToRx, "Send &to RX...", ItemState::Grayed),
        item(GetFromRx, "Get &from RX..."),
        item(CompareWithRx, "Co&mpare with RX...", ItemState::Grayed),
        item(SendChangesToRx, "Send C&hanges to RX...", ItemState::Grayed),
        item(VerifyAsItGoes, "&Verify as It Goes..."),
        separator(),
        item(ImportChirp, "&Import CHIRP CSV..."),
        item(ExportChirp, "&Export CHIRP CSV...", ItemState::Grayed),
        separator(),
        item(Print, "&Print...", ItemState::Grayed),
        item(PrintSetup, "P&rint Setup...", ItemState::Grayed),
        separator(),
        item(Exit, "E&xit\tAlt+F4"),
    });
}

MenuItem editMenu()
{
    using namespace ids::cmd;
    return popup("&Edit", {
        item(Undo, "&Undo\tCtrl+Z"),
        item(Redo, "Red&o\tCtrl+Y"),
        separator(),
        item(Cut, "Cu&t"),
        item(Copy, "&Copy"),
        item(Paste, "&Paste"),
        item(Clear, "C&lear"),
        item(Delete, "&Delete"),
        separator(),
        item(AddItem, "&Add Item..."),
        item(ModifyItem, "&Modify Item..."),
        separator(),
        item(Check, "C&heck", ItemState::Inactive),
        item(Renumber, "&Renumber"),
        separator(),
        item(Find, "&Find...\tCtrl+F"),
        item(FindNext, "Find &Next\tF3"),
        item(SortByFrequency, "Sort by Frequenc&y"),
        item(SortByComment, "Sort by Comm&ent"),
        item(Duplicates, "Duplicate&s..."),
    });
}

MenuItem setupMenu(const ReceiverProfile &profile)
{
    using namespace ids::cmd;
    std::vector<MenuItem> items = {
        item(Tune, "&Tune..."),
        item(StepUp, "Step &Up"),
        item(StepDown, "Step Do&wn"),
        item(Attenuator, "&Attenuator"),
        item(Monitor, "&Monitor"),
        item(AutoMode, "A&uto Mode"),
        separator(),
        item(Sonvira, "&Sonvira..."),
        separator(),
    };
    if (profile.voiceModule) {
        items.push_back(item(VoicePlay, "&Play"));
        items.push_back(item(VoiceStop, "S&top"));
        items.push_back(item(VoiceRecord, "&Record"));
        items.push_back(separator());
    }
    items.push_back(item(Communications, "&Communications..."));
    items.push_back(separator());
    if (profile.password) {
        items.push_back(item(Password, "&Password..."));
        items.push_back(separator());
    }
    if (profile.powerSave) {
        items.push_back(item(PowerSave, "Power Save Options..."));
        items.push_back(separator());
    }
    items.push_back(item(PriorityInterval, "Priority &Scan Interval..."));
    return popup("Se&tup", std::move(items));
}

MenuItem searchMenu()
{
    using namespace ids::cmd;
    return popup("&Search", {
        item(SearchOperation, "&Search Operation..."),
        item(SearchExpert, "E&xpert Options..."),
        separator(),
        item(HitLog, "&Hit Log..."),
    });
}

MenuItem deleteBankMenu(const ReceiverProfile &profile)
{
    using namespace ids::cmd;
    std::vector<MenuItem> items = {item(DeleteAllBanks, "A&ll Banks"), separator()};
    auto bank = [&](int id, char name) {
        items.push_back(item(id, ("Bank &" + std::string(1, name)).c_str()));
    };
    // A separator after every ten banks.
    for (int i = 0; i < profile.bankCount(); ++i) {
        if (i > 0 && i % 10 == 0)
            items.push_back(separator());
        bank(profile.deleteBankCommand(i), profile.bankLetters[std::size_t(i)]);
    }
    return popup("D&elete Bank", std::move(items));
}

MenuItem scanMenu(const ReceiverProfile &profile)
{
    using namespace ids::cmd;
    std::vector<MenuItem> items = {item(ScanOperation, "&Scan Operation...")};
    if (profile.selectScan)
        items.push_back(item(SelectScan, "Se&lect Scan Operation..."));
    items.push_back(item(ScanExpert, "E&xpert Options..."));
    items.push_back(separator());
    items.push_back(deleteBankMenu(profile));
    return popup("S&can", std::move(items));
}

MenuItem windowMenu()
{
    using namespace ids::cmd;
    return popup("&Window", {
        item(Cascade, "&Cascade"),
        item(Tile, "&Tile"),
        item(ArrangeIcons, "Arrange &Icons"),
        item(CloseAll, "C&lose All"),
        separator(),
        item(ToolbarPosition, "&Position toolbar"),
        separator(),
        item(SaveDesktop, "&Save Desktop"),
        item(SaveDesktopAs, "Save Desktop &As..."),
        item(LoadDesktop, "&Load Desktop..."),
    });
}

MenuItem helpMenu()
{
    using namespace ids::cmd;
    return popup("&Help", {
        item(HelpContents, "&Contents\tF1"),
        item(HelpBrindal, "&International Brindal"),
        item(HelpUsing, "&Using help"),
        separator(),
        item(About, "&About..."),
    });
}

} // namespace

std::vector<MenuItem> MainMenu(ReceiverModel model)
{
    // A model name that is neither receiver gets the default model's menus.
    const ReceiverProfile &profile = ProfileOrDefault(model);
    return {fileMenu(), editMenu(), setupMenu(profile), searchMenu(), scanMenu(profile), windowMenu(), helpMenu()};
}

int MenuResourceId(ReceiverModel model)
{
    return ProfileOrDefault(model).menuResource;
}

// The first item decides the result: Setup starts with Tune and gives Tune - 1, which HintText
// then looks up. Putting another item first in a popup therefore changes which hint row it asks
// for.
int PopupHintId(const MenuItem &popup)
{
    for (const MenuItem &entry : popup.items) {
        // Separators ahead of the first command are skipped. An entry with id 0 that has a text is
        // a nested popup, and the search ends there instead of looking inside it.
        if (entry.id != 0)
            return entry.id - 1;
        if (!entry.isSeparator())
            return 0;  // starts with a popup of its own
    }
    return 0;
}

std::string WindowListText(int number, const std::string &title)
{
    std::string escaped;
    for (char c : title) {
        escaped += c;
        if (c == '&')
            escaped += '&';
    }
    const std::string digits = std::to_string(number);
    return (number < 10 ? "&" + digits : digits) + " " + escaped;
}

const std::vector<Accelerator> &Accelerators()
{
    using namespace ids::cmd;
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    // The menu texts repeat some of these keys after a tab, such as "Ctrl+Z" and "F3", so a key
    // changed here has to be changed there too. Alt+Backspace sends EditUndo, a separate command
    // name from the Undo of Ctrl+Z. Alt+F4, named on the Exit item, has no row here.
    static const std::vector<Accelerator> table = {
        {"Shift+Del", Cut},
        {"Ctrl+Ins", Copy},
        {"Shift+Ins", Paste},
        {"Del", Delete},
        {"F1", HelpContents},
        {"Alt+Backspace", EditUndo},
        {"Ctrl+Z", Undo},
        {"Ctrl+Y", Redo},
        {"F3", FindNext},
        {"Ctrl+F", Find},
    };
    return table;
}
