// Not a test: pictures of a memory document being fetched and of a running search with
// the spectrum filling, against the simulator with its demo memories and banks, for a
// person to look at (docs/screenshots holds the ZELKAN's for the AppStream metadata).
// Usage: search_screenshots <folder> [ZELKAN|MORVID]
#include "app.h"
#include "canceldialog.h"
#include "documentmanager.h"
#include "mainwindow.h"
#include "hitlog.h"
#include "hitlogwindow.h"
#include "icons.h"
#include "ids.h"
#include "interaction.h"
#include "listview.h"
#include "mdichild.h"
#include "mdiclient.h"
#include "receiver.h"
#include "searchdialog.h"
#include "simulator.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <fstream>

namespace {

void click(QWidget *root, int id)
{
    ui::FindControl<QPushButton>(root, id)->click();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setWindowIcon(CommandIcon(ids::res::IconMain));
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots");
    const std::string model = argc > 2 ? argv[2] : "ZELKAN";
    const bool zelkan = model != "MORVID";
    QDir().mkpath(out);

    rxsim::Options options;
    options.model = zelkan ? rxsim::Model::Zelkan : rxsim::Model::Morvid;
    options.lineEnd = zelkan ? "\r" : "\n";
    rxsim::Simulator sim(options);
    if (!sim.start())
        return 1;
    sim.setScenario(rxsim::Scenario::demo());
    sim.fillDemo(1);
    rxsim::State state = sim.state();
    state.setDemoSearchBanks();
    sim.setState(state);

    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("quorlin.ini"));
    {
        std::ifstream in(QUORLIN_SOURCE_DIR "/resources/quorlin.ini");
        std::ofstream copy(ini.toStdString());
        std::string line;
        while (std::getline(in, line))
            copy << (line.rfind("device=", 0) == 0 ? "device=" + sim.ptyPath() : line) << '\n';
    }

    tarvexApp app(ini.toStdString());
    app.chooseModel({model});
    MainWindow *frame = app.createMainWindow();
    // Yes to the transfer's confirmation, OK to everything else.
    ui::setMessageBoxHandler([](const ui::MessageBoxRequest &request) {
        return int(request.buttons == ui::mbYesNoCancel || request.buttons == ui::mbYesNo ? ui::idYes : ui::idOk);
    });
    app.setUpClient();
    frame->resize(1000, 620);
    frame->move(0, 0);
    frame->show();
    QTest::qWait(100);

    const QString m = QString::fromStdString(model).toLower();
    // Get from RX into a new memory document, stopped with the abort window's Cancel
    // after a few seconds: the first channels are in.
    ListView *memory = app.documents()->newDocument(dkMemory);
    app.documents()->windowOf(memory)->resize(640, 420);
    QTimer::singleShot(6000, &app, [] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *cancel = qobject_cast<TCancelDlg *>(widget); cancel && cancel->isVisible())
                click(cancel, ids::ctl::Cancel);
        }
    });
    memory->commandTable().execute(ids::cmd::GetFromRx);
    QTest::qWait(200);
    frame->grab().save(out + QStringLiteral("/%1-memory.png").arg(m));

    ui::setModalHandler([&](QDialog &modal) {
        auto *dialog = qobject_cast<TSearchDialog *>(&modal);
        if (!dialog)
            return int(ui::idCancel);
        dialog->move(30, 130);
        dialog->show();
        click(dialog, ids::ctl::search::Spectrum);
        TSpectrumWnd *spectrum = dialog->spectrum();
        spectrum->move(dialog->x() + dialog->frameGeometry().width() + 10, 130);
        ui::FindControl<QListWidget>(dialog, ids::ctl::search::Available)->setCurrentRow(0);
        click(dialog, ids::ctl::search::Add);
        // Peak hold and the history on from the start, so the waterfall fills.
        spectrum->setPeakHold(true);
        spectrum->setHistoryShown(true);
        click(dialog, ids::ctl::search::Start);
        QTest::qWait(15000);
        // The pointer over the plot, for the read-out and its markers.
        const SpectrumGeometry &g = spectrum->geometry();
        QTest::mouseMove(spectrum, QPoint(g.L + 372, spectrum->plotOrigin() + g.T + 60));
        QTest::qWait(100);
        frame->updateCommandStates();

        spectrum->grab().save(out + QStringLiteral("/%1-search-spectrum.png").arg(m));
        dialog->grab().save(out + QStringLiteral("/%1-search-dialog.png").arg(m));
        QPixmap all(frame->width() + spectrum->width() + 40, std::max(frame->height(), 130 + spectrum->height() + 40));
        all.fill(QColor(0x60, 0x60, 0x60));
        QPainter painter(&all);
        painter.drawPixmap(0, 0, frame->grab());
        painter.drawPixmap(dialog->pos(), dialog->grab());
        painter.drawPixmap(spectrum->pos(), spectrum->grab());
        painter.end();
        all.save(out + QStringLiteral("/%1-search.png").arg(m));

        // The hit log of the same search, sorted by its hit counts.
        app.client()->showHitLog();
        HitLogWindow *log = app.client()->hitLogWindow();
        log->table()->sortByColumn(HitLog::Hits, Qt::DescendingOrder);
        log->table()->selectRow(0);
        QTest::qWait(100);
        log->grab().save(out + QStringLiteral("/%1-hitlog.png").arg(m));

        click(dialog, ids::ctl::Cancel);
        return int(ui::idCancel);
    });
    frame->route(ids::cmd::SearchOperation);
    frame->close();
    return 0;
}
