// Not a test: writes pictures of the main window and its dialogs to a folder, for a
// person to look at. Usage: shell_screenshots <folder>
#include "aboutdialog.h"
#include "app.h"
#include "appprinter.h"
#include "desktop.h"
#include "canceldialog.h"
#include "documentmanager.h"
#include "mainwindow.h"
#include "helpviewer.h"
#include "helpwindows.h"
#include "icons.h"
#include "ids.h"
#include "interaction.h"
#include "listview.h"
#include "mdiclient.h"
#include "memorychannel.h"
#include "listbox.h"
#include "passeditdialog.h"
#include "receiver.h"
#include "tunedialog.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <fstream>

namespace {

// Drives the real program windows with made-up contents and writes what they show as PNG files,
// model by model, then the help viewers and a sheet of button pictures. main prepares the output
// folder and a scratch copy of the settings, then runs shoot once for each model; shoot calls
// shootPrinting for the ZELKAN only. Dialogs are opened with show() or caught by a modal handler,
// so nothing waits for a person. The short waits run the event loop, so that a window is laid out
// and painted before it is grabbed.
void save(QWidget *widget, const QString &dir, const QString &name)
{
    widget->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// The print dialog, its preview and the progress window of a memory listing, and the
// first page of the PDF file it writes.
void shootPrinting(tarvexApp &app, const QString &out)
{
    ListView *view = app.documents()->activeView();
    const LineFormat format = FormatOf(app.rx());
    for (int i = 0; i < 120; ++i) {
        const MemoryChannelInfo info{ChannelId(app.rx().model, i * 7), FrequencyHzOfText(FormatFixed(118.0 + i * 0.725, 11, 6)),
                                     i % 3 ? 12500 : 25000, i % 4 ? mdNFM : mdAM, i % 5 == 0,
                                     "airband"};
        view->lines().setText(i * 7, ChannelLine(info, format));
    }
    const QString pdf = out + QStringLiteral("/listing.pdf");
    app.printer().printer().setOutputFormat(QPrinter::PdfFormat);
    app.printer().printer().setOutputFileName(pdf);
    bool previewShown = false;
    auto previous = ui::setModalHandler([&](QDialog &dialog) {
        dialog.show();
        QTest::qWait(150);
        if (qobject_cast<QPrintPreviewDialog *>(&dialog)) {
            dialog.resize(900, 700);
            QTest::qWait(300);
            save(&dialog, out, QStringLiteral("print-preview"));
            dialog.hide();
            return int(ui::idCancel);
        }
        save(&dialog, out, QStringLiteral("print-dialog"));
        auto *preview = dialog.findChild<QPushButton *>(QStringLiteral("preview"));
        if (preview && !std::exchange(previewShown, true))
            preview->click();
        dialog.hide();
        return int(ui::idOk);
    });
    app.frame()->route(ids::cmd::Print);  // the dialog, then its preview
    bool progressSaved = false;
    QObject::connect(&app.printer(), &AppPrinter::pagePrinted, &app, [&] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (!progressSaved && widget->isVisible() && ui::ControlId(widget) == ids::dlg::PrintProgress) {
                QTest::qWait(50);
                save(widget, out, QStringLiteral("print-progress"));
                progressSaved = true;
            }
        }
    });
    app.frame()->route(ids::cmd::Print);  // the dialog, then the job
    ui::setModalHandler(std::move(previous));
    QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("80"), QStringLiteral("-png"),
                                                   QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                                   QStringLiteral("2"), pdf, out + QStringLiteral("/listing-page")});
}

void shoot(const QString &out, const char *model, const QString &iniPath)
{
    tarvexApp app(iniPath.toStdString());
    app.chooseModel({model});
    MainWindow *frame = app.createMainWindow();
    // Closing writes the desktop file: beside the scratch settings, not in the caller's folder.
    app.desktop().setFileName(QFileInfo(iniPath).dir().filePath(QStringLiteral("quorlin.dsk")));
    ui::setMessageBoxHandler([](const ui::MessageBoxRequest &) { return int(ui::idOk); });
    app.setUpClient();
    app.rx().setReceiverPane(" 145.500000 NFM  12.50 A");
    app.rx().setActivityPane("@ 12:34:56");
    app.rx().setButtonDown(ids::cmd::AutoMode, true);
    app.rx().setButtonDown(ids::cmd::Monitor, true);
    frame->resize(1100, 620);
    frame->show();
    frame->updateCommandStates();
    QTest::qWait(100);
    const QString m = QString::fromLatin1(model).toLower();
    save(frame, out, m + QStringLiteral("-frame"));
    app.documents()->newDocument(dkMemory);
    frame->updateCommandStates();
    QTest::qWait(100);
    save(frame, out, m + QStringLiteral("-document"));
    if (app.rx().model == rmZELKAN)
        shootPrinting(app, out);
    for (DocKind kind : {dkPass, dkAuto}) {
        app.documents()->newDocument(kind);
        frame->updateCommandStates();
        QTest::qWait(100);
        save(frame, out, m + (kind == dkPass ? QStringLiteral("-pass") : QStringLiteral("-auto")));
    }
    PassRecord pass{"A05", " 145.500000"};
    TPassEditDialog passEdit(frame, "Modify Pass Frequency: A05", pass, app.rx());
    passEdit.show();
    QTest::qWait(50);
    save(&passEdit, out, m + QStringLiteral("-passedit"));

    // Each popup, opened below its menu bar entry.
    const QList<QAction *> popups = frame->menuBar()->actions();
    for (int i = 0; i < popups.size(); ++i) {
        QMenu *menu = popups[i]->menu();
        menu->popup(frame->mapToGlobal(frame->menuBar()->actionGeometry(popups[i]).bottomLeft()));
        QTest::qWait(50);
        save(menu, out, m + QStringLiteral("-menu%1").arg(i));
        menu->hide();
    }
    for (int position : {1, 2, 0}) {
        frame->setToolBarPosition(position);
        QTest::qWait(50);
        save(frame, out, m + QStringLiteral("-toolbar%1").arg(position));
    }

    TuneSettings settings{145500000, 12500, mdNFM, false, false};
    tarvexTuneDlg tune(frame, settings, app.rx());
    tune.show();
    QTest::qWait(50);
    save(&tune, out, m + QStringLiteral("-tune"));
    // A service too long for its room: cut, with the whole text in the tool tip.
    TuneSettings gsm{935000000, 12500, mdNFM, false, false};
    tarvexTuneDlg tuneLong(frame, gsm, app.rx());
    tuneLong.show();
    QTest::qWait(50);
    save(&tuneLong, out, m + QStringLiteral("-tune-long-service"));

    TCancelDlg abort(frame, "Click on cancel to abort...", app.rx());
    abort.setProgress("Channel 412 of 1000", 411, 1000);
    abort.show();
    QTest::qWait(50);
    save(&abort, out, m + QStringLiteral("-abort"));
    abort.hide();

    tarvexAboutDlg about(frame, app.rx().ModelName);
    about.show();
    QTest::qWait(50);
    save(&about, out, m + QStringLiteral("-about"));
    frame->close();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setWindowIcon(CommandIcon(ids::res::IconMain));
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots");
    QDir().mkpath(out);
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("quorlin.ini"));
    {
        std::ifstream in(QUORLIN_SOURCE_DIR "/resources/quorlin.ini");
        std::ofstream copy(ini.toStdString());
        std::string line;
        while (std::getline(in, line))
            copy << (line.rfind("port=", 0) == 0 ? std::string("port=0") : line) << '\n';
    }
    shoot(out, "ZELKAN", ini);
    shoot(out, "MORVID", ini);

    HelpWindows help(QCoreApplication::applicationDirPath().toStdString() + "/help");
    for (const auto &[file, context, name] : {std::tuple{"quorlin.hlp", 0, "help-contents"},
                                              std::tuple{"quorlin.hlp", 22100, "help-tune"},
                                              std::tuple{"BRINDAL.HLP", 0, "help-brindal"},
                                              std::tuple{"", 0, "help-using"}}) {
        help.open({nullptr, file, context});
        QTest::qWait(50);
        HelpViewer *viewer = help.viewer(*file == 'q' ? "quorlin" : *file == 'B' ? "brindal" : "usinghelp");
        save(viewer, out, QString::fromLatin1(name));
    }
    // Every button picture at normal and double size.
    const int ids[] = {24331, 24332, 24333, 500, 501, 601, 203, 204, 212, 202, 200, 201, 210, 211,
                       151, 152, 153, 24337, 24381, 104, 24389, 1001, 1002};
    QPixmap sheet(int(std::size(ids)) * 56 + 8, 96);
    sheet.fill(QColor(0xef, 0xf0, 0xf1));
    QPainter painter(&sheet);
    int x = 8;
    for (int id : ids) {
        painter.drawPixmap(x + 12, 8, CommandIcon(id).pixmap(24, 24));
        painter.drawPixmap(x, 40, CommandIcon(id).pixmap(48, 48));
        x += 56;
    }
    painter.end();
    sheet.save(out + QStringLiteral("/icons.png"));
    return 0;
}
