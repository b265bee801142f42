// The whole program without a receiver (port=0), its files in a temporary folder: for
// tests of windows, menus and the frame. Header only: it needs quorlin_shell, which the
// other support helpers do not link.
#pragma once

#include "app.h"
#include "desktop.h"
#include "files.h"
#include "mainwindow.h"
#include "mdiclient.h"
#include "receiver.h"
#include "simrig.h"
#include "windowboxrecorder.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <string>

inline const std::string OfflineSettings = [] {
    SettingsTextOptions options;
    options.port = 0;
    options.zelkan = {"CR", false, stepAndModeLines({"5", "12.5"}, {"NFM", " AM"})};
    options.morvid = {"LF", false, stepAndModeLines({"5", "12.5"}, {"NFM", " AM"})};
    return settingsText(options);
}();

struct OfflineProgram {
    explicit OfflineProgram(const char *model = "ZELKAN")
    {
        QVERIFY(writeFile(dir.filePath(QStringLiteral("quorlin.ini")), OfflineSettings));
        app = std::make_unique<tarvexApp>(dir.filePath(QStringLiteral("quorlin.ini")).toStdString());
        app->rx().channel.setTimeScale(0.02);
        app->chooseModel({model});
        frame = app->createMainWindow();
        app->desktop().setFileName(dir.filePath(QStringLiteral("quorlin.dsk")));
        app->setUpClient();
    }
    tarvexMDIClient *client() const { return frame->client(); }
    QTemporaryDir dir;
    WindowBoxRecorder boxes;
    std::unique_ptr<tarvexApp> app;
    MainWindow *frame = nullptr;
};

inline QRect AvailableGeometry()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

inline QString RectText(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}
