// libFuzzer target for what the program reads at its shell: a desktop file (decoded,
// and whatever decodes encodes to a file that decodes the same), the help file names a
// request carries, and the receiver pane the logbook service answers with.
#include "desktopfile.h"
#include "helplibrary.h"
#include "logbookservice.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

void require(bool condition)
{
    if (!condition)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    if (const std::optional<DesktopData> desktop = DecodeDesktop(bytes)) {
        require(desktop->windows.size() == desktop->documents.size());
        const std::optional<DesktopData> again = DecodeDesktop(EncodeDesktop(*desktop));
        require(again && *again == *desktop);
        for (const DesktopWindow &window : desktop->windows) {
            const QRect area(0, 0, 1024, 768);
            require(area.contains(BringInside(window.rect, area)));
        }
    }

    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const std::string_view name = text.substr(0, 64);
    (void)HelpSetFolder(name);
    const int context = size >= 4 ? int(uint32_t(data[0]) | uint32_t(data[1]) << 8 | uint32_t(data[2]) << 16
                                        | uint32_t(data[3]) << 24)
                                  : 0;
    // No help set under a missing folder: every lookup must say so, not guess.
    require(HelpPagePath("/nonexistent-quorlin-help", name, context).empty());
    require(FindHelpTarget({}, "/nonexistent-quorlin-program", name, context).path.empty());

    const std::string reply = LogbookText(text);
    require(reply.empty() || reply.size() == 15);
    return 0;
}
