// Writes the settings over and over, as the program does, until it is killed;
// tst_settingssave kills it at random moments and checks the files.
//   settings_saver exit <folder>        runs the program on <folder>/quorlin.ini again and
//                                       again: Setup, Communications switches the speed,
//                                       the exit writes the file; the two versions go to
//                                       quorlin.ini.A and quorlin.ini.B first
//   settings_saver writeback <folder>   one run makes both versions with Setup,
//                                       Communications, then the exit's write-back of
//                                       them, one after the other: nearly every kill
//                                       lands inside a write
//   settings_saver firststart <folder>  the first start's copy of <folder>/defaults into
//                                       <folder>/user, removed and made again and again
// Each prints "ready" before its loop.
#include "app.h"
#include "commandtable.h"
#include "desktop.h"
#include "mainwindow.h"
#include "ids.h"
#include "interaction.h"
#include "mdiclient.h"
#include "receiver.h"
#include "settingsfile.h"
#include "settingslocation.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QRadioButton>

#include <cstdio>

namespace {

// The program on <folder>/quorlin.ini, set up as at start.
struct Program {
    explicit Program(const QString &folder)
        : app(QString(folder + QStringLiteral("/quorlin.ini")).toStdString())
    {
        app.chooseModel({"ZELKAN"});
        app.createMainWindow();
        app.desktop().setFileName(folder + QStringLiteral("/quorlin.dsk"));
        app.setUpClient();
    }
    // Setup, Communications with the speed button `button` chosen, and OK.
    bool chooseSpeed(int button)
    {
        ui::setModalHandler([button](QDialog &dialog) {
            if (auto *speed = ui::FindControl<QRadioButton>(&dialog, button))
                speed->setChecked(true);
            dialog.accept();
            return dialog.result() == QDialog::Accepted ? int(ui::idOk) : int(ui::idCancel);
        });
        const bool done = app.client()->commandTable().execute(ids::cmd::Communications);
        ui::setModalHandler({});
        return done;
    }
    tarvexApp app;
};

// One run of the program that changes the speed and exits.
bool runOnce(const QString &folder, int speedButton)
{
    Program program(folder);
    return program.chooseSpeed(speedButton) && program.app.shutdown();
}

bool copy(const QString &from, const QString &to)
{
    QFile::remove(to);
    return QFile::copy(from, to);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc != 3)
        return 2;
    const QString mode = QString::fromLocal8Bit(argv[1]);
    const QString folder = QString::fromLocal8Bit(argv[2]);
    // Port 0: the reopen fails, and says so, without a device.
    ui::setMessageBoxHandler([](const ui::MessageBoxRequest &) { return int(ui::idOk); });

    if (mode == QLatin1String("exit")) {
        const QString ini = folder + QStringLiteral("/quorlin.ini");
        if (!runOnce(folder, ids::ctl::comm::Baud4800) || !copy(ini, ini + QStringLiteral(".A")))
            return 1;
        if (!runOnce(folder, ids::ctl::comm::Baud9600) || !copy(ini, ini + QStringLiteral(".B")))
            return 1;
        std::puts("ready");
        std::fflush(stdout);
        for (unsigned i = 0;; ++i) {
            if (!runOnce(folder, i % 2 ? ids::ctl::comm::Baud9600 : ids::ctl::comm::Baud4800))
                return 1;
        }
    }
    if (mode == QLatin1String("writeback")) {
        const std::string ini = QString(folder + QStringLiteral("/quorlin.ini")).toStdString();
        Program program(folder);
        LineArray versions[2];
        for (int i : {0, 1}) {
            if (!program.chooseSpeed(i ? ids::ctl::comm::Baud9600 : ids::ctl::comm::Baud4800))
                return 1;
            versions[i] = program.app.rx().SettingsLines;
        }
        std::puts("ready");
        std::fflush(stdout);
        // Nothing but the exit's write, as shutdown() makes it.
        for (unsigned i = 0;; ++i) {
            if (!WriteLineArray(ini, versions[i % 2]))
                return 1;
        }
    }
    if (mode == QLatin1String("firststart")) {
        const SettingsPlaces places{QString(folder + QStringLiteral("/elsewhere")).toStdString(),
                                    QString(folder + QStringLiteral("/user")).toStdString(),
                                    QString(folder + QStringLiteral("/defaults")).toStdString()};
        std::puts("ready");
        std::fflush(stdout);
        for (;;) {
            QFile::remove(folder + QStringLiteral("/user/quorlin.ini"));
            QFile::remove(folder + QStringLiteral("/user/COMMENTS.TXT"));
            std::string error;
            if (ChooseSettingsFolder(places, &error) != places.userDir)
                return 1;
        }
    }
    return 2;
}
