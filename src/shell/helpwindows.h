// The program's help viewer: answers every help request (menus, F1, each dialog's
// Help button) with a window per help set, and closes the program's own set at
// shutdown. Installed as the handler of ui::OpenHelpFile.
#pragma once

#include "interaction.h"

#include <QObject>
#include <QPointer>

#include <map>
#include <string>

class HelpViewer;

class HelpWindows final : public QObject
{
    Q_OBJECT
public:
    // `helpDir` holds the sets (see helplibrary.h).
    explicit HelpWindows(std::string helpDir, QObject *parent = nullptr);
    ~HelpWindows() override;

    // Shows the requested page; false when the set or its pages cannot be found.
    bool open(const ui::HelpRequest &request);
    // The help file is no longer needed: its window closes.
    void closeFile(const std::string &file);

    // The window of a set ("quorlin", "brindal", "usinghelp"), if one was opened.
    HelpViewer *viewer(const std::string &folder) const;
    const std::string &helpDir() const { return m_dir; }

    void install();    // becomes the help handler
    void uninstall();  // puts the previous one back

private:
    std::string m_dir;
    std::map<std::string, QPointer<HelpViewer>> m_viewers;
    ui::HelpHandler m_previous;
    bool m_installed = false;
};
