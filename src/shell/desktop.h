// The desktop file commands of the Window menu: Save Desktop (22203), Save Desktop As
// (22204) and Load Desktop (22205), and the write every time the main window is asked
// to close. A desktop records the main window, the open documents with their windows
// and views, and the tool bar's edge (desktopfile.h has the contents).
#pragma once

#include "desktopfile.h"

#include <QString>

class CommandTable;
class DocumentManager;
class Receiver;
class MainWindow;

class Desktop final
{
public:
    Desktop(MainWindow &frame, DocumentManager &docs, Receiver &rx);

    void addCommands(CommandTable &table);

    // The current desktop file name: "quorlin.dsk" (in the current folder) at start,
    // the name chosen in Save As or Load afterwards, and empty after a cancelled Load.
    const QString &fileName() const { return m_fileName; }
    void setFileName(const QString &name) { m_fileName = name; }

    // Writes the current arrangement under the current name, whole or not at all;
    // a failure shows "Unable to write desktop file.".
    bool write();
    bool saveAs();
    // The Load dialog, then the file. Refused while a transfer owns the link; the
    // open documents are offered for saving first, as Close All does.
    bool load();
    // Loads a chosen file (Load's steps after its dialog).
    bool loadFrom(const QString &path);

    DesktopData capture() const;
    void restore(const DesktopData &data);

private:
    MainWindow &m_frame;
    DocumentManager &m_docs;
    Receiver &m_rx;
    QString m_fileName = QStringLiteral("quorlin.dsk");
};
