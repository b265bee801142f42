// Saves a memory document over and over, alternating between two versions, until it
// is killed. tst_docgui kills it at random moments and checks the file.
//   docgui_saver <file>   writes <file>.A and <file>.B (the two versions), then loops
#include "documentmanager.h"
#include "listview.h"
#include "memorychannel.h"
#include "listbox.h"
#include "receiver.h"

#include <QApplication>
#include <QMdiArea>

#include <cstdio>

namespace {
void fill(ListView &view, Receiver &rx, const char *comment)
{
    const LineFormat format = FormatOf(rx);
    for (int i = 0; i < view.lines().count(); ++i) {
        MemoryChannelInfo info{ChannelId(rx.model, i), FrequencyHzOfText(FormatFixed(100.0 + i * 0.0125, 11, 6)), 12500, mdNFM,
                               i % 2 != 0, comment};
        view.lines().setText(i, ChannelLine(info, format));
    }
}
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2)
        return 2;
    const QString target = QString::fromLocal8Bit(argv[1]);
    Receiver rx;
    rx.setModel("ZELKAN");
    rx.limits = LimitsFor(rx.model);
    QMdiArea area;
    DocumentManager docs(&area, rx);
    ListView *view = docs.newDocument(dkMemory);
    fill(*view, rx, "OLD");
    docs.saveTo(view, target + QStringLiteral(".A"));
    fill(*view, rx, "NEW");
    docs.saveTo(view, target + QStringLiteral(".B"));
    docs.saveTo(view, target);
    std::puts("ready");
    std::fflush(stdout);
    for (unsigned i = 0;; ++i) {
        fill(*view, rx, i % 2 ? "NEW" : "OLD");
        if (!docs.saveTo(view, target))
            return 1;
    }
}
