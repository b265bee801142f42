#include "mainwindow.h"

#include <algorithm>

#include "bandplan.h"
#include "capslock.h"
#include "hints.h"
#include "icons.h"
#include "ids.h"
#include "latin1text.h"
#include "mdiclient.h"
#include "menus.h"
#include "receiver.h"
#include "receivercontrol.h"
#include "toolbarlayout.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QClipboard>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QRawFont>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include <cmath>
#include <map>
#include <utility>

namespace {



const char *const CommandIdProperty = "quorlinCommandId";

// The fixed-pitch face of the text fields: named, so the field does not change with the
// fonts installed; the system's fixed font when it is missing.
// Chosen once: finding the font again at every pane change showed in a hit's cost.
const QFont &paneFont()
{
    static const QFont chosen = [] {
        QFont font(QStringLiteral("DejaVu Sans Mono"));
        font.setStyleHint(QFont::TypeWriter);
        if (!QFontInfo(font).fixedPitch())
            font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        font.setPointSize(10);
        return font;
    }();
    return chosen;
}

// The pane font has a fixed pitch: a text is as wide as its length in characters,
// each measured once per size. Shaping every new hit text to measure it cost more
// than showing it.
int paneTextWidth(const QFont &font, const QString &text)
{
    static std::map<int, qreal> advances;
    auto [it, added] = advances.try_emplace(font.pointSize(), 0.0);
    if (added)
        it->second = QFontMetricsF(font).horizontalAdvance(QLatin1Char('0'));
    return int(std::ceil(qreal(text.size()) * it->second));
}

// A text field of the tool bar. It paints its own background, so a new text repaints
// the field alone rather than the tool bar and the frame behind it; it keeps a picture
// of itself without text and draws its fixed-pitch text glyph by glyph, without
// shaping it (a new hit text at every hit). A text the font cannot show that way goes
// through the label's own painting.
class PaneLabel final : public QLabel
{
public:
    explicit PaneLabel(QWidget *parent)
        : QLabel(parent)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        painter.drawPixmap(0, 0, face());
        const QString shown = text();
        if (shown.isEmpty())
            return;
        if (!glyphsFor(shown)) {
            painter.end();
            QLabel::paintEvent(event);
            return;
        }
        const QRect room = this->room();
        painter.setClipRect(room);
        painter.setPen(palette().color(foregroundRole()));
        const QFontMetricsF metrics(font());
        const qreal baseline = room.top() + (room.height() - metrics.height()) / 2 + metrics.ascent();
        painter.drawGlyphRun(QPointF(room.left(), baseline), m_run);
    }
    void changeEvent(QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::FontChange:
            m_raw = QRawFont();
            m_face = QPixmap();
            break;
        case QEvent::PaletteChange:
        case QEvent::StyleChange:
        case QEvent::EnabledChange:
            m_face = QPixmap();
            break;
        default:
            break;
        }
        QLabel::changeEvent(event);
    }

private:
    // The empty field: background and frame, for the size, colours and screen of now.
    const QPixmap &face()
    {
        const QPalette::ColorGroup group = palette().currentColorGroup();
        const qreal ratio = devicePixelRatioF();
        if (m_face.isNull() || m_face.deviceIndependentSize() != QSizeF(size()) || m_faceGroup != group
            || m_face.devicePixelRatio() != ratio) {
            m_face = QPixmap(size() * ratio);
            m_face.setDevicePixelRatio(ratio);
            QPainter painter(&m_face);
            painter.fillRect(rect(), palette().brush(backgroundRole()));
            drawFrame(&painter);
            m_faceGroup = group;
            m_halfX = fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2;
        }
        return m_face;
    }
    // The label's own text place: inside the margin, indented half an x.
    QRect room() const
    {
        QRect room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
        if (indent() < 0 && frameWidth() > 0)
            room.setLeft(room.left() + std::max(0, m_halfX - margin()));
        return room;
    }

private:
    // The glyph run of `shown`; false when the font has no fixed pitch or lacks a glyph.
    bool glyphsFor(const QString &shown)
    {
        if (shown == m_runText && m_raw.isValid())
            return m_runValid;
        if (!m_raw.isValid()) {
            m_raw = QRawFont::fromFont(font());
            m_fixed = m_raw.isValid() && QFontInfo(font()).fixedPitch();
        }
        m_runText = shown;
        m_runValid = false;
        if (!m_fixed)
            return false;
        const QList<quint32> glyphs = m_raw.glyphIndexesForString(shown);
        if (glyphs.size() != shown.size() || std::find(glyphs.begin(), glyphs.end(), 0u) != glyphs.end())
            return false;
        const QList<QPointF> advances = m_raw.advancesForGlyphIndexes(glyphs);
        QList<QPointF> positions;
        positions.reserve(glyphs.size());
        qreal x = 0;
        for (const QPointF &advance : advances) {
            positions.append(QPointF(x, 0));
            x += advance.x();
        }
        m_run.setRawFont(m_raw);
        m_run.setGlyphIndexes(glyphs);
        m_run.setPositions(positions);
        m_runValid = true;
        return true;
    }

    QPixmap m_face;
    QPalette::ColorGroup m_faceGroup = QPalette::Active;
    int m_halfX = 0;
    QRawFont m_raw;
    bool m_fixed = false;
    QString m_runText;
    QGlyphRun m_run;
    bool m_runValid = false;
};

QLabel *makePane(int characters, QWidget *parent, const char *name)
{
    auto *pane = new PaneLabel(parent);
    pane->setObjectName(QString::fromLatin1(name));
    pane->setTextFormat(Qt::PlainText);
    pane->setFont(paneFont());
    pane->setFrameShape(QFrame::StyledPanel);
    pane->setFrameShadow(QFrame::Sunken);
    pane->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    pane->setMargin(2);
    const QFontMetrics metrics(pane->font());
    const int frame = 2 * (pane->frameWidth() + pane->margin()) + 4;
    pane->setFixedWidth(metrics.horizontalAdvance(QString(characters, QLatin1Char('0'))) + frame);
    pane->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    pane->setFixedHeight(metrics.height() + frame);
    return pane;
}

// A text longer than the field is set a size or two smaller, down to 7 points, so that
// it shows whole ("no reply from the receiver"); the field keeps its width.
void fitPaneText(QLabel *pane, const QString &text)
{
    QFont font = paneFont();
    const int room = pane->contentsRect().width() - 2 * pane->margin();
    while (font.pointSize() > 7 && paneTextWidth(font, text) > room)
        font.setPointSize(font.pointSize() - 1);
    if (pane->font() != font)
        pane->setFont(font);
    pane->setText(text);
}

QString hint(int id)
{
    return Latin1Text(HintText(id));
}

Qt::ToolBarArea areaOf(int position)
{
    switch (position) {
    case 1: return Qt::LeftToolBarArea;
    case 2: return Qt::RightToolBarArea;
    default: return Qt::TopToolBarArea;
    }
}

} // namespace

MainWindow::MainWindow(const QString &title, Receiver &rx, tarvexMDIClient *client, CommandTable *appCommands)
    : m_rx(rx)
    , m_client(client)
    , m_appCommands(appCommands)
{
    setWindowTitle(title);
    setWindowIcon(CommandIcon(ids::res::IconMain));
    setCentralWidget(client);
    setAcceptDrops(true);

    m_frameCommands.add(ids::cmd::Exit, [this] { close(); });
    buildMenus(rx.model);
    buildAccelerators();
    buildToolBar(rx.model);
    buildStatusBar();

    connect(&rx, &Receiver::panesChanged, this, &MainWindow::showPanes);
    connect(&rx, &Receiver::buttonChanged, this, [this](int command, bool down) {
        auto range = m_actions.equal_range(command);
        for (auto it = range.first; it != range.second; ++it) {
            if (it->second->isCheckable())
                it->second->setChecked(down);
        }
    });
    connect(client, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *window) {
        if (window) {
            if (auto *target = dynamic_cast<CommandTarget *>(window->widget()))
                listenTo(&target->commandTable());
        }
        updateCommandStates();
    });
    connect(client, &QMdiArea::subWindowActivated, this, &MainWindow::updateWindowList);
    // A conversation that holds the line long enables and disables at once.
    connect(&rx.session, &LinkSession::linkBusyChanged, this, &MainWindow::updateCommandStates);
    // So do the commands a running operation or the voice module keeps away.
    connect(&rx.operation(), &OperationState::modeChanged, this, &MainWindow::updateCommandStates);
    connect(&rx.operation(), &OperationState::voiceStateChanged, this, &MainWindow::updateCommandStates);
    // Whatever a document's, the manager's or the application's enablers read, their
    // owners say when it changed.
    listenTo(&client->commandTable());
    listenTo(appCommands);
    listenTo(&m_frameCommands);
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &MainWindow::commandStatesChanged);
    qApp->installEventFilter(this);

    m_capsDelay.setSingleShot(true);
    m_capsDelay.setInterval(50);
    connect(&m_capsDelay, &QTimer::timeout, this, &MainWindow::updateCaps);
    showPanes();
    syncToggles();
    // Wide enough for the whole tool bar, so nothing hides behind its extension button,
    // as far as the screen allows.
    QSize size(std::max(960, m_toolBar->sizeHint().width() + 16), 640);
    if (const QScreen *screen = this->screen())
        size = size.boundedTo(screen->availableGeometry().size() - QSize(8, 40));
    resize(size);
    fitToolBar();
    // The tables are filled after the frame is made; the items start from the menu's own states.
    commandStatesChanged();
}

MainWindow::~MainWindow()
{
    // The client and its windows go with the frame; their last signals find no one.
    qApp->removeEventFilter(this);
    m_capsDelay.stop();
    // The tables may outlive the frame: their listeners find it gone.
    *m_alive = false;
    m_closeQuery = nullptr;
    disconnect(m_client, nullptr, this, nullptr);
    disconnect(&m_rx, nullptr, this, nullptr);
    // While this is still a whole frame: the document windows' last notices may ask
    // for an update, which then finds no client.
    delete std::exchange(m_client, nullptr);
}

void MainWindow::setDocumentCommands(CommandTable *table)
{
    m_documentCommands = table;
    listenTo(table);
    commandStatesChanged();
}

void MainWindow::listenTo(CommandTable *table)
{
    if (table)
        table->setChangeListener([this, alive = m_alive] {
            if (*alive)
                commandStatesChanged();
        });
}

void MainWindow::commandStatesChanged()
{
    // A change is told from the middle of an edit or a transfer's step: the enablers
    // are asked once that is over, and a burst of changes costs one pass.
    if (m_updatePending || !m_client)
        return;
    m_updatePending = true;
    QMetaObject::invokeMethod(this, [this] {
        m_updatePending = false;
        updateCommandStates();
    }, Qt::QueuedConnection);
}

void MainWindow::setDropHandler(std::function<void(const std::vector<TFileDrop> &)> handler)
{
    m_dropHandler = std::move(handler);
    m_client->setDropHandler(m_dropHandler);
}

QAction *MainWindow::commandAction(int id, const QString &text, QObject *parent)
{
    auto *action = new QAction(text, parent);
    action->setProperty(CommandIdProperty, id);
    action->setStatusTip(hint(id));
    connect(action, &QAction::triggered, this, [this, id] {
        route(id);
        syncToggles();
        updateCommandStates();
        // A dialog the command opened took the pointer's leave with it: the hint would
        // stay up long after the button was left.
        if (!m_toolBar || !m_toolBar->rect().contains(m_toolBar->mapFromGlobal(QCursor::pos())))
            statusBar()->clearMessage();
    });
    m_actions.emplace(id, action);
    return action;
}

void MainWindow::buildMenus(ReceiverModel model)
{
    menuBar()->setProperty("quorlinMenuId", MenuResourceId(model));
    for (const MenuItem &popup : MainMenu(model)) {
        QMenu *menu = menuBar()->addMenu(Latin1Text(popup.text));
        fillMenu(menu, popup);
        const bool arranges = std::any_of(popup.items.begin(), popup.items.end(),
                                          [](const MenuItem &entry) { return entry.id == ids::cmd::Cascade; });
        if (arranges && !m_windowMenu) {
            m_windowMenu = menu;
            connect(menu, &QMenu::aboutToShow, this, &MainWindow::updateWindowList);
        }
    }
}

void MainWindow::updateWindowList()
{
    if (!m_windowMenu || !m_client)
        return;
    // Later: the list may be rebuilt from one of its own entries' signals.
    if (m_windowListSeparator)
        m_windowList.push_back(std::exchange(m_windowListSeparator, nullptr));
    for (QAction *action : m_windowList) {
        m_windowMenu->removeAction(action);
        action->deleteLater();
    }
    m_windowList.clear();
    const QList<QMdiSubWindow *> windows = m_client->subWindowList(QMdiArea::CreationOrder);
    if (windows.isEmpty())
        return;
    m_windowListSeparator = m_windowMenu->addSeparator();
    QMdiSubWindow *active = m_client->currentSubWindow();
    int number = 0;
    for (QMdiSubWindow *window : windows) {
        QString title = window->windowTitle();
        title.replace(QStringLiteral("[*]"), window->isWindowModified() ? QStringLiteral("*") : QString());
        const std::string text = WindowListText(++number, title.toLocal8Bit().toStdString());
        QAction *action = m_windowMenu->addAction(QString::fromLocal8Bit(text.c_str()));
        action->setCheckable(true);
        action->setChecked(window == active);
        action->setStatusTip(QStringLiteral("Activate this window"));
        connect(action, &QAction::triggered, this, [this, guarded = QPointer<QMdiSubWindow>(window)] {
            if (guarded && m_client)
                m_client->setActiveSubWindow(guarded);
            updateWindowList();
        });
        m_windowList.push_back(action);
    }
}

void MainWindow::fillMenu(QMenu *menu, const MenuItem &popup)
{
    if (const int hintId = PopupHintId(popup))
        menu->menuAction()->setStatusTip(hint(hintId));
    connect(menu, &QMenu::aboutToShow, this, &MainWindow::updateCommandStates);
    // The last highlighted item's hint is not taken back when the menu closes.
    connect(menu, &QMenu::aboutToHide, statusBar(), &QStatusBar::clearMessage);
    for (const MenuItem &entry : popup.items) {
        if (entry.isSeparator()) {
            menu->addSeparator();
        } else if (entry.isPopup()) {
            fillMenu(menu->addMenu(Latin1Text(entry.text)), entry);
        } else {
            QAction *action = commandAction(entry.id, Latin1Text(entry.text), menu);
            action->setEnabled(entry.state == ItemState::Enabled);
            menu->addAction(action);
        }
    }
}

void MainWindow::buildAccelerators()
{
    for (const Accelerator &accelerator : Accelerators()) {
        const QKeySequence key(QString::fromLatin1(accelerator.key), QKeySequence::PortableText);
        auto range = m_actions.equal_range(accelerator.command);
        if (range.first != range.second) {
            range.first->second->setShortcut(key);
            continue;
        }
        // Keys without a menu item of their own.
        QAction *action = commandAction(accelerator.command, QString(), this);
        action->setShortcut(key);
        addAction(action);
    }
}

void MainWindow::buildToolBar(ReceiverModel model)
{
    m_toolBar = new QToolBar(QStringLiteral("Receiver"), this);
    m_toolBar->setObjectName(QStringLiteral("toolBar"));
    m_toolBar->setMovable(false);
    m_toolBar->setFloatable(false);
    m_toolBar->setIconSize(QSize(24, 24));
    m_toolBar->toggleViewAction()->setVisible(false);
    QFont font = m_toolBar->font();
    font.setPointSize(10);
    m_toolBar->setFont(font);

    ToolItem::Kind previous = ToolItem::Button;
    for (const ToolItem &item : ToolBarLayout(model)) {
        switch (item.kind) {
        case ToolItem::Separator: {
            QAction *separator = m_toolBar->addSeparator();
            // Around the text fields the separators come in pairs; upright, one will do.
            if (previous != ToolItem::Button && previous != ToolItem::Toggle)
                m_horizontalOnly.push_back(separator);
            break;
        }
        case ToolItem::ReceiverPane:
            m_receiverPane = makePane(ReceiverPaneChars, m_toolBar, "ReceiverPane");
            m_horizontalOnly.push_back(m_toolBar->addWidget(m_receiverPane));
            break;
        case ToolItem::ActivityPane:
            m_activityPane = makePane(ActivityPaneChars, m_toolBar, "ActivityPane");
            m_horizontalOnly.push_back(m_toolBar->addWidget(m_activityPane));
            break;
        case ToolItem::Button:
        case ToolItem::Toggle: {
            QAction *action = commandAction(item.id, QString::fromLatin1(ToolTipText(item.id)), m_toolBar);
            action->setIcon(CommandIcon(item.id));
            action->setCheckable(item.kind == ToolItem::Toggle);
            m_toolBar->addAction(action);
            break;
        }
        }
        previous = item.kind;
    }
    addToolBar(Qt::TopToolBarArea, m_toolBar);
}

void MainWindow::buildStatusBar()
{
    QStatusBar *bar = statusBar();
    m_caps = new QLabel(QStringLiteral("CAPS"), bar);
    m_caps->setObjectName(QStringLiteral("capsIndicator"));
    m_caps->setToolTip(QStringLiteral("Caps Lock"));
    m_caps->setAlignment(Qt::AlignCenter);
    m_caps->setMinimumWidth(m_caps->fontMetrics().horizontalAdvance(QStringLiteral("CAPS")) + 12);
    // The text fields' place while the tool bar stands upright: there they would make
    // it as wide as a frequency and push the last buttons off its end.
    m_sidePanes = new QWidget(bar);
    m_sidePanes->setObjectName(QStringLiteral("statusPanes"));
    auto *sideLayout = new QHBoxLayout(m_sidePanes);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    m_sideReceiverPane = makePane(ReceiverPaneChars, m_sidePanes, "statusReceiverPane");
    m_sideActivityPane = makePane(ActivityPaneChars, m_sidePanes, "statusActivityPane");
    sideLayout->addWidget(m_sideReceiverPane);
    sideLayout->addWidget(m_sideActivityPane);
    bar->addPermanentWidget(m_sidePanes);
    m_sidePanes->hide();
    bar->addPermanentWidget(m_caps);

    auto aboutButton = [this, bar](int picture) {
        QAction *action = commandAction(ids::cmd::About, QStringLiteral("About QUORLIN"), bar);
        action->setIcon(CommandIcon(picture));
        action->setToolTip(QStringLiteral("About QUORLIN"));
        auto *button = new QToolButton(bar);
        button->setDefaultAction(action);
        button->setAutoRaise(true);
        button->setIconSize(QSize(16, 16));
        button->setObjectName(QStringLiteral("about%1").arg(picture));
        return button;
    };
    bar->addPermanentWidget(aboutButton(ids::res::BitmapStatusAbout));
    auto *gap = new QWidget(bar);
    gap->setFixedWidth(6);
    bar->addPermanentWidget(gap);
    bar->addPermanentWidget(aboutButton(ids::cmd::About));
    updateCaps();
}

std::vector<CommandTable *> MainWindow::chain() const
{
    std::vector<CommandTable *> tables;
    if (!m_client)
        return tables;
    if (QMdiSubWindow *window = m_client->currentSubWindow()) {
        if (auto *target = dynamic_cast<CommandTarget *>(window->widget()))
            tables.push_back(&target->commandTable());
    }
    if (m_documentCommands)
        tables.push_back(m_documentCommands);
    tables.push_back(&m_client->commandTable());
    if (m_appCommands)
        tables.push_back(m_appCommands);
    tables.push_back(&m_frameCommands);
    return tables;
}

bool MainWindow::route(int id)
{
    for (CommandTable *table : chain()) {
        if (table->handles(id))
            return table->execute(id);
    }
    return false;
}

bool MainWindow::commandEnabled(int id) const
{
    for (CommandTable *table : chain()) {
        if (table->handles(id))
            return table->enabled(id);
    }
    return false;
}

void MainWindow::updateCommandStates()
{
    if (!m_client)
        return;
    const std::vector<CommandTable *> tables = chain();
    int lastId = -1;
    bool enabled = false;
    for (const auto &[id, action] : m_actions) {
        if (id != lastId) {
            enabled = false;
            for (CommandTable *table : tables) {
                if (table->handles(id)) {
                    enabled = table->enabled(id);
                    break;
                }
            }
            lastId = id;
        }
        action->setEnabled(enabled);
    }
}

std::vector<QAction *> MainWindow::actionsFor(int id) const
{
    std::vector<QAction *> actions;
    auto range = m_actions.equal_range(id);
    for (auto it = range.first; it != range.second; ++it)
        actions.push_back(it->second);
    return actions;
}

void MainWindow::syncToggles()
{
    // A click flips a checkable button by itself; the command decides what it shows.
    for (const auto &[id, action] : m_actions) {
        if (action->isCheckable())
            action->setChecked(m_rx.buttonDown(id));
    }
}

void MainWindow::showPanes()
{
    // Longer text is clipped by the field, not cut: the tool tip shows all of it.
    fitPaneText(m_receiverPane, Latin1Text(m_rx.ReceiverPane()));
    // The frequency's service from the band plan follows the pane's text.
    const std::string service = ServiceOfText(m_rx.ReceiverPane(), RegionSetting(m_rx.SettingsLines));
    m_receiverPane->setToolTip(service.empty() ? m_receiverPane->text()
                                               : m_receiverPane->text() + QLatin1Char('\n') + Latin1Text(service));
    m_activityPane->setText(Latin1Text(m_rx.ActivityPane()));
    if (m_rx.ReceiverPane() == NoReplyPane) {
        const std::string port = DevicePath(m_rx.channel.settings());
        statusBar()->showMessage(port.empty() ? QStringLiteral("No reply: no serial port is chosen (Setup, Communications)")
                                              : QString::fromStdString(NoReplyText(port)));
    } else if (statusBar()->currentMessage().startsWith(QLatin1String("No reply"))) {
        statusBar()->clearMessage();
    }
    m_activityPane->setToolTip(m_activityPane->text());
    // The status bar's copies while the tool bar stands upright; they catch up when shown.
    if (m_sidePanes->isHidden())
        return;
    fitPaneText(m_sideReceiverPane, m_receiverPane->text());
    m_sideReceiverPane->setToolTip(m_receiverPane->text());
    m_sideActivityPane->setText(m_activityPane->text());
    m_sideActivityPane->setToolTip(m_activityPane->text());
}

void MainWindow::setToolBarPosition(int position)
{
    m_toolBarPosition = position;
    const bool upright = position != 0;
    for (QAction *action : m_horizontalOnly)
        action->setVisible(!upright);
    m_sidePanes->setVisible(upright);
    if (upright)
        showPanes();
    addToolBar(areaOf(position), m_toolBar);
    m_toolBar->show();
    fitToolBar();
}

void MainWindow::fitToolBar()
{
    // The bar has no room to spare along its length: the frame grows to show every
    // button (and may not be made smaller than that), and on a screen too small for
    // that the pictures get smaller.
    setMinimumSize(0, 0);
    const QScreen *screen = this->screen();
    if (!screen)
        return;
    const bool upright = m_toolBarPosition != 0;
    const QSize frameRoom = frameGeometry().size() - geometry().size();
    const QSize room = screen->availableGeometry().size() - frameRoom.expandedTo(QSize(8, 32));
    // What the frame needs besides the bar along its length: menu and status bar, or margins.
    layout()->activate();
    const int around = upright ? std::max(height() - m_toolBar->height(),
                                          menuBar()->sizeHint().height() + statusBar()->sizeHint().height())
                               : 16;
    const auto length = [this, upright, around] {
        const QSize hint = m_toolBar->sizeHint();
        return (upright ? hint.height() : hint.width()) + around;
    };
    const int roomLength = upright ? room.height() : room.width();
    m_toolBar->setIconSize(QSize(24, 24));
    if (length() > roomLength)
        m_toolBar->setIconSize(QSize(16, 16));
    const int needed = std::min(length(), roomLength);
    if (upright) {
        setMinimumHeight(needed);
        if (height() < needed)
            resize(width(), needed);
    } else {
        setMinimumWidth(needed);
        if (width() < needed)
            resize(needed, height());
    }
}

void MainWindow::updateCaps()
{
    const std::optional<bool> on = CapsLockOn();
    m_caps->setEnabled(on.value_or(false));
    m_caps->setToolTip(!on ? QStringLiteral("Caps Lock (state unknown)")
                           : *on ? QStringLiteral("Caps Lock is on") : QStringLiteral("Caps Lock is off"));
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_toolBar && event->type() == QEvent::Leave)
        statusBar()->clearMessage();
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_CapsLock)
        m_capsDelay.start();
    // Caps Lock may have been pressed in another program.
    if (watched == this && event->type() == QEvent::WindowActivate)
        updateCaps();
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (m_closeQuery && !m_closeQuery()) {
        event->ignore();
        return;
    }
    event->accept();
}

void MainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void MainWindow::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent *event)
{
    const QPoint point = event->position().toPoint();
    const std::vector<TFileDrop> files = DroppedFiles(event->mimeData(), point, centralWidget()->geometry().contains(point));
    event->acceptProposedAction();
    if (m_dropHandler && !files.empty())
        m_dropHandler(files);
}
