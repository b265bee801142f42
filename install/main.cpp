// install: copies the package named in PACKING.LST into a chosen directory and creates
// the "Kelvad QUORLIN for Windows" menu group.
#include "ddeapp.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(true);
    // The packing list and its files sit beside the installer on the distribution medium.
    TDDEApp installer(QCoreApplication::applicationDirPath().toLocal8Bit().toStdString());
    if (!installer.InitMainWindow())
        return 1;
    return app.exec();
}
