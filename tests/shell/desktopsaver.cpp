// Saves the desktop over and over, alternating between two arrangements, until it is
// killed. tst_desktop kills it at random moments and checks the file.
//   desktop_saver <folder>   writes <folder>/old.dsk and <folder>/new.dsk (the two
//                            arrangements' bytes), prints "ready", then loops on
//                            <folder>/quorlin.dsk
#include "app.h"
#include "desktop.h"
#include "documentmanager.h"
#include "mainwindow.h"
#include "ids.h"
#include "interaction.h"
#include "listview.h"
#include "listbox.h"
#include "simrig.h"

#include <QApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc != 2)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    ui::setMessageBoxHandler([](const ui::MessageBoxRequest &) { return int(ui::idOk); });
    {
        QFile ini(folder + QStringLiteral("/quorlin.ini"));
        if (!ini.open(QIODevice::WriteOnly))
            return 1;
        SettingsTextOptions options;
        options.port = 0;
        options.zelkan.lists.clear();
        options.withMorvid = false;
        ini.write(QByteArray::fromStdString(settingsText(options)));
    }
    tarvexApp app(QString(folder + QStringLiteral("/quorlin.ini")).toStdString());
    app.chooseModel({"ZELKAN"});
    MainWindow *frame = app.createMainWindow();
    frame->setGeometry(10, 20, 760, 540);
    frame->show();
    // Enough windows that a write takes more than one system call.
    for (int i = 0; i < 40; ++i)
        app.documents()->newDocument(DocKind(i % 4));

    const auto arrange = [&](bool second) {
        frame->setToolBarPosition(second ? 1 : 0);
        app.documents()->activeView()->lines().select(second ? 9 : 2);
    };
    // The frame grows once to show every button on each edge; from then on each
    // arrangement saves the same bytes.
    arrange(true);
    arrange(false);
    for (const auto &[second, name] : {std::pair{false, "/old.dsk"}, std::pair{true, "/new.dsk"}}) {
        arrange(second);
        app.desktop().setFileName(folder + QString::fromLatin1(name));
        if (!app.desktop().write())
            return 1;
    }
    app.desktop().setFileName(folder + QStringLiteral("/quorlin.dsk"));
    arrange(false);
    if (!app.desktop().write())
        return 1;
    std::puts("ready");
    std::fflush(stdout);
    for (unsigned i = 1;; ++i) {
        arrange(i % 2);
        if (!app.desktop().write())
            return 1;
    }
}
