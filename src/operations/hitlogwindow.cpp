#include "hitlogwindow.h"

#include "columns.h"
#include "documentmanager.h"
#include "hitlog.h"
#include "hitstore.h"
#include "ids.h"
#include "interaction.h"
#include "listview.h"
#include "receiver.h"
#include "savepath.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

// The widest text each column can show (the log keeps its values as numbers, so the
// widths are known before the first hit).
const char *widestText(int column)
{
    switch (column) {
    case HitLog::Time: return "2088-08-28 20:58:58";
    case HitLog::Frequency: return "8888.888888";
    case HitLog::Level: return "S63";
    case HitLog::Stayed: return "88888.8";
    case HitLog::Hits: return "888888";
    }
    return "";
}

// The active document of the kind, else the first open one.
ListView *openDocument(const DocumentManager &docs, DocKind kind)
{
    if (ListView *active = docs.activeView(); active && active->kind() == kind)
        return active;
    for (ListView *candidate : docs.views()) {
        if (candidate->kind() == kind)
            return candidate;
    }
    return nullptr;
}

// The log's header: its texts and font are fixed, so its size is measured once. The
// table asked for it whenever the scroll bar followed the rows, and each time it
// measured every caption again.
class HitHeader final : public QHeaderView
{
public:
    explicit HitHeader(QWidget *parent)
        : QHeaderView(Qt::Horizontal, parent)
    {
        connect(this, &QHeaderView::sortIndicatorChanged, this, [this] { m_hint = QSize(); });
    }

    QSize sizeHint() const override
    {
        if (!m_hint.isValid())
            m_hint = QHeaderView::sizeHint();
        return m_hint;
    }

protected:
    bool event(QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::FontChange:
        case QEvent::StyleChange:
        case QEvent::LanguageChange:
            m_hint = QSize();
            break;
        default:
            break;
        }
        return QHeaderView::event(event);
    }

private:
    mutable QSize m_hint;
};

// The log's table. A hit adds a row, and the view laid out and repainted every row
// it shows for it, and its scroll bar: only what the new row moves, from it down, is
// painted again, and the scroll bar, which repaints whole, follows the rows at most
// once a second.
class HitTable final : public QTableView
{
public:
    explicit HitTable(QWidget *parent)
        : QTableView(parent)
    {
        setHorizontalHeader(new HitHeader(this));
        // Opaque, so that following the rows repaints the scroll bar alone, not the
        // frame and window behind it.
        verticalScrollBar()->setAutoFillBackground(true);
        m_geometry.setSingleShot(true);
        m_geometry.setInterval(GeometryIntervalMs);
        connect(&m_geometry, &QTimer::timeout, this, [this] { updateGeometries(); });
    }

    void setModel(QAbstractItemModel *model) override
    {
        QTableView::setModel(model);
        if (!model)
            return;
        const auto full = [this] { m_fullLayout = true; };
        connect(model, &QAbstractItemModel::layoutChanged, this, full);
        connect(model, &QAbstractItemModel::modelReset, this, full);
        connect(model, &QAbstractItemModel::rowsRemoved, this, full);
        connect(model, &QAbstractItemModel::rowsMoved, this, full);
        connect(model, &QAbstractItemModel::columnsInserted, this, full);
        connect(model, &QAbstractItemModel::columnsRemoved, this, full);
        m_fullLayout = true;
    }

protected:
    void rowsInserted(const QModelIndex &parent, int start, int end) override
    {
        QTableView::rowsInserted(parent, start, end);
        m_insertedFrom = m_insertedFrom < 0 ? start : std::min(m_insertedFrom, start);
    }

    void dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles) override
    {
        // The view leaves cells that change while rows wait to be laid out to that
        // layout, which here repaints only the new rows: it is done first.
        if (m_insertedFrom >= 0)
            executeDelayedItemsLayout();
        QTableView::dataChanged(topLeft, bottomRight, roles);
    }

    void doItemsLayout() override
    {
        const int from = std::exchange(m_insertedFrom, -1);
        if (std::exchange(m_fullLayout, false) || from < 0) {
            m_geometry.stop();
            QTableView::doItemsLayout();
            return;
        }
        if (!m_geometry.isActive())
            m_geometry.start();
        // A row above the first one shown moves them all.
        const int y = std::max(0, rowViewportPosition(from));
        if (y < viewport()->height())
            viewport()->update(0, y, viewport()->width(), viewport()->height() - y);
    }

private:
    static constexpr int GeometryIntervalMs = 1000;
    QTimer m_geometry;
    int m_insertedFrom = -1;  // the first row inserted since the last layout
    bool m_fullLayout = true;
};

} // namespace

StoreResult StoreInMemoryDocument(DocumentManager &docs, const Receiver &rx, const HitEntry &hit)
{
    ListView *view = openDocument(docs, dkMemory);
    if (!view)
        return StoreResult::NoMemoryDocument;
    // A transfer owns the lines while it runs.
    if (!view->canClose() || rx.LinkBusy())
        return StoreResult::DocumentBusy;
    if (hit.frequencyHz <= 0)
        return StoreResult::NothingSelected;
    int stored = -1;
    docs.editView(view, [&] { stored = StoreHitAsChannel(view->lines(), FormatOf(rx), hit); });
    return stored < 0 ? StoreResult::NoEmptyChannel : StoreResult::Stored;
}

PassResult AddToPassDocument(DocumentManager &docs, const Receiver &rx, const HitEntry &hit)
{
    ListView *view = openDocument(docs, dkPass);
    if (!view)
        return PassResult::NoPassDocument;
    // A transfer owns the lines while it runs.
    if (!view->canClose() || rx.LinkBusy())
        return PassResult::DocumentBusy;
    if (hit.frequencyHz <= 0)
        return PassResult::NothingSelected;
    PassOutcome outcome = PassOutcome::Added;
    docs.editView(view, [&] { outcome = AddHitToPasses(view->lines(), FormatOf(rx).model, hit).outcome; });
    switch (outcome) {
    case PassOutcome::Added:
        break;
    case PassOutcome::NoSearchBank:
        return PassResult::NoSearchBank;
    case PassOutcome::BankFull:
        return PassResult::BankFull;
    case PassOutcome::AlreadyPassed:
        return PassResult::AlreadyPassed;
    }
    return PassResult::Added;
}

HitLogWindow::HitLogWindow(HitLog &log, Receiver &rx, DocumentManager *docs, QWidget *owner)
    // A dialog-type window, which the window manager keeps above the window it serves.
    : QWidget(owner, Qt::Dialog | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint)
    , m_log(log)
    , m_rx(rx)
    , m_docs(docs)
    , m_sorted(new QSortFilterProxyModel(this))
    , m_table(new HitTable(this))
{
    setWindowTitle(QStringLiteral("Hit Log"));
    ui::SetHelpContext(this, ids::cmd::HitLog);
    m_sorted->setSourceModel(&m_log);
    m_sorted->setSortRole(HitLog::SortRole);
    m_table->setModel(m_sorted);
    m_table->setSortingEnabled(true);
    m_table->sortByColumn(HitLog::Time, Qt::AscendingOrder);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    // Columns as wide as their widest text, set once; the bank or channel takes what
    // is left. Fitting them to the contents measured rows of text at every hit, which
    // cost more than all else a hit does.
    QHeaderView *header = m_table->horizontalHeader();
    const QFontMetrics metrics(m_table->font());
    const int padding = 2 * metrics.horizontalAdvance(QLatin1Char('0'));
    for (int column = 0; column < HitLog::ColumnCount; ++column) {
        if (column == HitLog::Where)
            continue;
        header->setSectionResizeMode(column, QHeaderView::Interactive);
        header->resizeSection(column, std::max(header->sectionSizeHint(column),
                                               metrics.horizontalAdvance(QLatin1String(widestText(column))) + padding));
    }
    header->setSectionResizeMode(HitLog::Where, QHeaderView::Stretch);
    m_table->setAlternatingRowColors(true);
    ui::SetControlId(m_table, ids::ctl::hitlog::Table);

    auto *save = new QPushButton(QStringLiteral("&Save as CSV..."), this);
    auto *store = new QPushButton(QStringLiteral("S&tore as Channel"), this);
    auto *pass = new QPushButton(QStringLiteral("Add to &Pass Frequencies"), this);
    auto *close = new QPushButton(QStringLiteral("&Close"), this);
    ui::SetControlId(save, ids::ctl::hitlog::SaveCsv);
    ui::SetControlId(store, ids::ctl::hitlog::Store);
    ui::SetControlId(pass, ids::ctl::hitlog::Pass);
    connect(save, &QPushButton::clicked, this, &HitLogWindow::saveCsv);
    connect(store, &QPushButton::clicked, this, &HitLogWindow::storeSelected);
    connect(pass, &QPushButton::clicked, this, &HitLogWindow::passSelected);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(m_table, &QTableView::doubleClicked, this, &HitLogWindow::storeSelected);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(save);
    buttons->addWidget(store);
    buttons->addWidget(pass);
    buttons->addStretch();
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_table);
    layout->addLayout(buttons);
    resize(720, 320);
}

const HitEntry *HitLogWindow::entryAt(int viewRow) const
{
    const QModelIndex source = m_sorted->mapToSource(m_sorted->index(viewRow, 0));
    if (!source.isValid())
        return nullptr;
    return &m_log.entries()[std::size_t(source.row())];
}

void HitLogWindow::saveCsv()
{
    const QString path = AskSavePath(this, QStringLiteral("Save Hit Log"), QStringLiteral("CSV files (*.csv)"),
                                     QStringLiteral("csv"));
    if (!path.isEmpty())
        SaveExport(this, path, m_log.csvText());
}

const HitEntry *HitLogWindow::selectedHit(const char *caption)
{
    const QModelIndexList rows = m_table->selectionModel()->selectedRows();
    const HitEntry *hit = rows.isEmpty() ? nullptr : entryAt(rows.constFirst().row());
    if (!hit)
        ui::MessageBox(this, "Select a hit first.", caption, ui::mbOk, ui::iconInformation);
    return hit;
}

void HitLogWindow::storeSelected()
{
    const HitEntry *hit = selectedHit("Store as Channel");
    if (!hit)
        return;
    switch (m_docs ? StoreInMemoryDocument(*m_docs, m_rx, *hit) : StoreResult::NoMemoryDocument) {
    case StoreResult::Stored:
        return;
    case StoreResult::NoMemoryDocument:
        ui::MessageBox(this, "Open a memory channel document first.", "Store as Channel", ui::mbOk, ui::iconExclamation);
        return;
    case StoreResult::DocumentBusy:
        ui::MessageBox(this, "The memory document is busy with the receiver.", "Store as Channel", ui::mbOk,
                       ui::iconExclamation);
        return;
    case StoreResult::NoEmptyChannel:
        ui::MessageBox(this, "The memory document has no empty channel.\n"
                                 "Make room by clearing a channel you no longer need (select it, Edit, Clear), "
                                 "or open another memory document, and store the hit again.",
                       "Store as Channel", ui::mbOk,
                       ui::iconExclamation);
        return;
    case StoreResult::NothingSelected:
        ui::MessageBox(this, "The hit has no frequency.", "Store as Channel", ui::mbOk, ui::iconExclamation);
        return;
    }
}

void HitLogWindow::passSelected()
{
    static constexpr const char *caption = "Add to Pass Frequencies";
    const HitEntry *hit = selectedHit(caption);
    if (!hit)
        return;
    const char *problem = nullptr;
    switch (m_docs ? AddToPassDocument(*m_docs, m_rx, *hit) : PassResult::NoPassDocument) {
    case PassResult::Added:
        return;
    case PassResult::NoPassDocument:
        problem = "Open a pass frequency document first.";
        break;
    case PassResult::DocumentBusy:
        problem = "The pass frequency document is busy with the receiver.";
        break;
    case PassResult::NoSearchBank:
        problem = "The hit came from no search bank, so it has no pass list.";
        break;
    case PassResult::BankFull:
        problem = "The bank's pass list is full.";
        break;
    case PassResult::AlreadyPassed:
        problem = "The frequency is already in the bank's pass list.";
        break;
    case PassResult::NothingSelected:
        problem = "The hit has no frequency.";
        break;
    }
    ui::MessageBox(this, problem, caption, ui::mbOk, ui::iconExclamation);
}
