// The MDI child frame of every document window: icon 1002, the view as its widget,
// "[*]" in the title for the modified mark. Whether it may close is asked of a guard
// (the document manager's: transfers running, unsaved changes).
#pragma once

#include <QMdiSubWindow>

#include <functional>

class tarvexMDIChild final : public QMdiSubWindow
{
    Q_OBJECT
public:
    explicit tarvexMDIChild(QWidget *view, QWidget *parent = nullptr);

    // Called on every close request; false keeps the window open.
    void setCloseGuard(std::function<bool()> guard) { m_guard = std::move(guard); }
    // Title without the mark; "[*]" is appended so that setWindowModified shows it.
    void setTitle(const QString &title);

    // Shows the window wide enough for a view `contentWidth` pixels wide, as far as the
    // client area allows, and wholly inside it.
    void showFitted(int contentWidth);

    static QIcon documentIcon();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    std::function<bool()> m_guard;
};
