#include "toolbarlayout.h"

#include "ids.h"
#include "receiverprofile.h"

std::vector<ToolItem> ToolBarLayout(ReceiverModel model)
{
    using namespace ids::cmd;
    const ToolItem sep{ToolItem::Separator};
    std::vector<ToolItem> items = {
        {ToolItem::Button, FileNew}, {ToolItem::Button, FileOpen}, {ToolItem::Button, FileSave}, sep,
        {ToolItem::Button, GetFromRx}, {ToolItem::Button, SendToRx}, sep,
        {ToolItem::Button, ModifyItem}, sep,
        {ToolItem::Button, Communications}, {ToolItem::Toggle, Sonvira}, {ToolItem::Toggle, AutoMode}, sep,
        {ToolItem::Button, StepDown}, {ToolItem::Button, Tune}, {ToolItem::Button, StepUp},
        {ToolItem::Toggle, Attenuator}, {ToolItem::Toggle, Monitor},
    };
    if (ProfileOrDefault(model).voiceModule) {
        items.push_back({ToolItem::Button, VoicePlay});
        items.push_back({ToolItem::Button, VoiceStop});
        items.push_back({ToolItem::Button, VoiceRecord});
    }
    items.insert(items.end(), {sep, sep, {ToolItem::ReceiverPane}, {ToolItem::ActivityPane}, sep, sep,
                               {ToolItem::Button, Print}, sep, {ToolItem::Button, HelpContents}, sep});
    return items;
}

const char *ToolTipText(int id)
{
    using namespace ids::cmd;
    switch (id) {
    case FileNew: return "New file";
    case FileOpen: return "Open file";
    case FileSave: return "Save file";
    case GetFromRx: return "Get from RX";
    case SendToRx: return "Send to RX";
    case ModifyItem: return "Modify item";
    case Communications: return "Communications";
    case Sonvira: return "Sonvira";
    case AutoMode: return "Auto mode";
    case StepDown: return "Step down";
    case Tune: return "Tune";
    case StepUp: return "Step up";
    case Attenuator: return "Attenuator";
    case Monitor: return "Monitor";
    case VoicePlay: return "Play (voice module)";
    case VoiceStop: return "Stop (voice module)";
    case VoiceRecord: return "Record (voice module)";
    case Print: return "Print";
    case HelpContents: return "Help contents";
    case About: return "About QUORLIN";
    // An id not listed gives an empty string, never null, so the result can be used without a
    // test.
    default: return "";
    }
}
