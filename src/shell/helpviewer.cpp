#include "helpviewer.h"

#include <QAction>
#include <QDesktopServices>
#include <QShortcut>
#include <QStyle>
#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

HelpViewer::HelpViewer(const QString &contentsPath, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_contents(contentsPath)
    , m_browser(new QTextBrowser(this))
    , m_tools(new QToolBar(this))
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    // Help left open does not keep the program running once the main window closes.
    setAttribute(Qt::WA_QuitOnClose, false);
    m_browser->setOpenLinks(true);
    m_browser->setOpenExternalLinks(false);
    // Pages of the set open here; anything else (web addresses) goes to the desktop.
    connect(m_browser, &QTextBrowser::anchorClicked, this, [this](const QUrl &url) {
        if (!url.isLocalFile() && !url.isRelative())
            QDesktopServices::openUrl(url);
    });
    m_browser->document()->setDocumentMargin(12);

    QStyle *s = style();
    QAction *contents = m_tools->addAction(s->standardIcon(QStyle::SP_DirHomeIcon), QStringLiteral("Contents"));
    QAction *back = m_tools->addAction(s->standardIcon(QStyle::SP_ArrowBack), QStringLiteral("Back"));
    QAction *forward = m_tools->addAction(s->standardIcon(QStyle::SP_ArrowForward), QStringLiteral("Forward"));
    m_tools->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    back->setEnabled(false);
    forward->setEnabled(false);
    back->setShortcut(QKeySequence::Back);
    forward->setShortcut(QKeySequence::Forward);
    connect(contents, &QAction::triggered, this, [this] { showPage(m_contents); });
    connect(back, &QAction::triggered, m_browser, &QTextBrowser::backward);
    connect(forward, &QAction::triggered, m_browser, &QTextBrowser::forward);
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
    connect(m_browser, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = m_browser->documentTitle();
        setWindowTitle(title.isEmpty() ? QStringLiteral("QUORLIN Help") : title);
    });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_tools);
    layout->addWidget(m_browser);
    // Read and put away from the keyboard, like the dialogs that open it.
    for (const QKeySequence &key : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)})
        connect(new QShortcut(key, this), &QShortcut::activated, this, &QWidget::close);
    resize(720, 560);
    showPage(contentsPath);
}

void HelpViewer::showPage(const QString &path)
{
    // A file: URL carries an anchor within a single-file help set.
    m_browser->setSource(path.startsWith(QStringLiteral("file:")) ? QUrl(path) : QUrl::fromLocalFile(path));
}

QString HelpViewer::currentPage() const
{
    return m_browser->source().toLocalFile();
}
