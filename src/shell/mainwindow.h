// The main window: the model's menu bar, the tool bar with the receiver's two text
// fields, the status bar with the menu hints, and the routing of every command id to
// the active document view, the document manager, the MDI client and the application,
// in that order. Enabling asks the same chain, for menus and tool bar alike.
#pragma once

#include "commandtable.h"
#include "dropregistry.h"
#include "interaction.h"
#include "receivermodel.h"

#include <QMainWindow>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QToolBar;
class Receiver;
class tarvexMDIClient;
struct MenuItem;

class MainWindow final : public QMainWindow
{
    Q_OBJECT
public:
    MainWindow(const QString &title, Receiver &rx, tarvexMDIClient *client, CommandTable *appCommands);
    ~MainWindow() override;

    tarvexMDIClient *client() const { return m_client; }
    // The frame's message boxes, for the logic it calls.
    ui::Questions *questions() { return &m_questions; }

    // The document manager's table, between the active view and the client.
    void setDocumentCommands(CommandTable *table);
    // Asked when the window is about to close; false keeps it open.
    void setCloseQuery(std::function<bool()> query) { m_closeQuery = std::move(query); }
    void setDropHandler(std::function<void(const std::vector<TFileDrop> &)> handler);

    // Carries a command out through the routing chain; false when no window in the
    // chain carries it or it is disabled.
    bool route(int id);
    bool commandEnabled(int id) const;
    // Brings every menu item and tool-bar button up to date.
    void updateCommandStates();
    // What the enablers answer may have changed: one update follows, once the event
    // loop comes round, however many changes came before it.
    void commandStatesChanged();

    // 0 top (horizontal), 1 left, 2 right (vertical).
    int toolBarPosition() const { return m_toolBarPosition; }
    void setToolBarPosition(int position);

    QToolBar *toolBar() const { return m_toolBar; }
    QLabel *receiverPane() const { return m_receiverPane; }
    QLabel *activityPane() const { return m_activityPane; }
    QLabel *capsIndicator() const { return m_caps; }
    // The Window menu, whose end lists the open document windows.
    QMenu *windowMenu() const { return m_windowMenu; }
    void updateWindowList();

    // The actions of a command: its menu item, tool-bar button, status-bar buttons.
    std::vector<QAction *> actionsFor(int id) const;

protected:
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenus(ReceiverModel model);
    void fillMenu(QMenu *menu, const MenuItem &popup);
    void buildAccelerators();
    void buildToolBar(ReceiverModel model);
    void buildStatusBar();
    QAction *commandAction(int id, const QString &text, QObject *parent);
    void syncToggles();
    void showPanes();
    void updateCaps();
    void listenTo(CommandTable *table);
    void fitToolBar();
    std::vector<CommandTable *> chain() const;

    Receiver &m_rx;
    ui::WindowQuestions m_questions{this};
    tarvexMDIClient *m_client;
    CommandTable *m_appCommands;
    CommandTable *m_documentCommands = nullptr;
    mutable CommandTable m_frameCommands;  // last in the chain: Exit
    std::function<bool()> m_closeQuery;
    std::function<void(const std::vector<TFileDrop> &)> m_dropHandler;

    std::multimap<int, QAction *> m_actions;
    QMenu *m_windowMenu = nullptr;
    QAction *m_windowListSeparator = nullptr;
    std::vector<QAction *> m_windowList;
    QToolBar *m_toolBar = nullptr;
    QLabel *m_receiverPane = nullptr;
    QLabel *m_activityPane = nullptr;
    QLabel *m_caps = nullptr;
    // Shown in the status bar instead of the tool bar's text fields while it is upright.
    QWidget *m_sidePanes = nullptr;
    QLabel *m_sideReceiverPane = nullptr;
    QLabel *m_sideActivityPane = nullptr;
    std::vector<QAction *> m_horizontalOnly;  // the text fields and the doubled separators
    int m_toolBarPosition = 0;
    bool m_updatePending = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    // The LED shows the new state a moment after the key.
    QTimer m_capsDelay;
};
