// One help window: a page browser with Contents, Back and Forward, showing one help
// set (a folder of HTML pages).
#pragma once

#include <QWidget>

class QTextBrowser;
class QToolBar;

class HelpViewer final : public QWidget
{
    Q_OBJECT
public:
    explicit HelpViewer(const QString &contentsPath, QWidget *parent = nullptr);

    void showPage(const QString &path);
    QString currentPage() const;
    QTextBrowser *browser() const { return m_browser; }

private:
    QString m_contents;
    QTextBrowser *m_browser;
    QToolBar *m_tools;
};
