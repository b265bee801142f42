#include "scandialog.h"

#include "commandchannel.h"

#include "columns.h"
#include "dialogparts.h"
#include "hitrecord.h"
#include "ids.h"
#include "interaction.h"
#include "receiver.h"
#include "recorderlink.h"
#include "settingscommands.h"
#include "settingscommandtable.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TScanDialog::TScanDialog(QWidget *parent, Receiver &rx, RecorderLink *recorder, PollTimer &poll)
    : QDialog(parent)
    , m_rx(rx)
    , m_recorder(recorder)
    , m_scan(rx, recorder, poll)
    , m_bankCount(rx.profile().bankCount())
    , m_available(new QListWidget(this))
    , m_selected(new QListWidget(this))
{
    namespace c = ids::ctl::scan;
    setWindowTitle(QStringLiteral("Scan Operation"));
    ui::SetControlId(this, ids::dlg::Scan);
    ui::SetControlId(m_available, c::Available);
    ui::SetControlId(m_selected, c::Selected);

    m_add = AddOperationButton(this, "->", c::Add);
    m_all = AddOperationButton(this, "All", c::All);
    m_del = AddOperationButton(this, "Del", c::Del);
    m_start = AddOperationButton(this, "Start", c::Start);
    m_stop = AddOperationButton(this, "Stop", c::Stop);
    m_skip = AddOperationButton(this, "Skip", c::Skip);
    m_pass = AddOperationButton(this, "Pass", c::Pass);
    m_close = AddOperationButton(this, "Close", ids::ctl::Cancel);
    m_expert = AddOperationButton(this, "Expert...", c::Expert);
    m_hitLog = AddOperationButton(this, "Hit Log...", c::HitLog);
    m_sonvira = AddOperationButton(this, "Sonvira...", c::Sonvira);
    m_help = AddOperationButton(this, "Help", ids::ctl::Help);

    for (int bank = 0; bank < m_bankCount; ++bank)
        m_available->addItem(QString(QLatin1Char(BankChar(rx.model, bank))));
    m_available->setCurrentRow(0);
    // One bank character a line: narrow lists, tall enough for the ZELKAN's twenty.
    const int width = m_available->fontMetrics().horizontalAdvance(QStringLiteral("WW")) + 40;
    for (QListWidget *list : {m_available, m_selected}) {
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setFixedWidth(width);
        list->setMinimumHeight(220);
    }

    setRunning(false);
    m_start->setEnabled(false);
    if (!m_recorder)
        m_sonvira->setEnabled(false);
    m_hitLog->setEnabled(false);

    connect(m_add, &QPushButton::clicked, this, &TScanDialog::addCurrent);
    connect(m_all, &QPushButton::clicked, this, &TScanDialog::addAll);
    connect(m_del, &QPushButton::clicked, this, &TScanDialog::deleteCurrent);
    connect(m_start, &QPushButton::clicked, this, &TScanDialog::start);
    connect(m_stop, &QPushButton::clicked, this, &TScanDialog::stop);
    // Nothing more comes over a lost line: the poll stops at once, as after Stop, and
    // the link's own message is the one the user sees.
    connect(&m_rx.channel, &CommandChannel::linkLost, this, [this] {
        if (m_stop->isEnabled())
            stop();
    });
    connect(m_skip, &QPushButton::clicked, this, [this] { m_scan.skip(); });
    connect(m_pass, &QPushButton::clicked, this, [this] { m_scan.pass(); });
    connect(m_close, &QPushButton::clicked, this, &TScanDialog::reject);
    connect(m_expert, &QPushButton::clicked, this, &TScanDialog::expert);
    connect(m_sonvira, &QPushButton::clicked, this, &TScanDialog::toggleRecorder);
    connect(m_hitLog, &QPushButton::clicked, this, [this] {
        if (m_openHitLog)
            m_openHitLog();
    });
    connect(m_help, &QPushButton::clicked, this, [this] { ui::OpenHelp(this, ids::dlg::Scan); });

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Available:"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Selected:"), this), 0, 2);
    grid->addWidget(m_available, 1, 0);
    auto *moves = new QVBoxLayout;
    moves->addStretch();
    moves->addWidget(m_add);
    moves->addWidget(m_all);
    moves->addWidget(m_del);
    moves->addStretch();
    grid->addLayout(moves, 1, 1);
    grid->addWidget(m_selected, 1, 2);
    auto *actions = new QVBoxLayout;
    for (QPushButton *b : {m_start, m_stop, m_skip, m_pass})
        actions->addWidget(b);
    actions->addSpacing(12);
    for (QPushButton *b : {m_expert, m_hitLog, m_sonvira})
        actions->addWidget(b);
    actions->addStretch();
    for (QPushButton *b : {m_close, m_help})
        actions->addWidget(b);
    grid->addLayout(actions, 1, 3);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TScanDialog::setHitLogOpener(std::function<void()> open)
{
    m_openHitLog = std::move(open);
    m_hitLog->setEnabled(bool(m_openHitLog));
}

// Switches between the idle and the running set of buttons. Without a recorder its button is left
// out, so that the constructor's disabling holds after every scan.
void TScanDialog::setRunning(bool running)
{
    m_start->setEnabled(!running);
    m_expert->setEnabled(!running);
    if (m_recorder)
        m_sonvira->setEnabled(!running);
    m_stop->setEnabled(running);
    m_skip->setEnabled(running);
    m_pass->setEnabled(running);
}

void TScanDialog::addCurrent()
{
    m_start->setEnabled(true);
    QListWidgetItem *current = m_available->currentItem();
    if (!current)
        return;
    // The whole text is compared with case, so "a" and "A" would be two banks, while a bank
    // already selected is not added again.
    if (m_selected->findItems(current->text(), Qt::MatchExactly | Qt::MatchCaseSensitive).isEmpty())
        m_selected->addItem(current->text());
}

void TScanDialog::addAll()
{
    m_start->setEnabled(true);
    // Clearing first avoids duplicates and replaces any order the user had built with that of
    // Available.
    m_selected->clear();
    for (int row = 0; row < m_available->count(); ++row)
        m_selected->addItem(m_available->item(row)->text());
}

void TScanDialog::deleteCurrent()
{
    const int row = m_selected->currentRow();
    // takeItem() gives the item's ownership to the caller, so it has to be deleted here.
    if (row >= 0)
        delete m_selected->takeItem(row);
    if (m_selected->count() == 0)
        m_start->setEnabled(false);
}

void TScanDialog::start()
{
    // Must come before m_scan.start(): during its waits Stop has to be clickable and Start must
    // not be.
    setRunning(true);
    std::vector<char> banks;
    for (int row = 0; row < m_selected->count(); ++row) {
        const QString text = m_selected->item(row)->text();
        if (!text.isEmpty())
            banks.push_back(text.at(0).toLatin1());
    }
    // The result can be ignored: false means that a Stop or Close ran in one of the waits, and
    // that call has already dealt with the receiver and the panes.
    m_scan.start(banks);
}

void TScanDialog::stop()
{
    setRunning(false);
    // If start() is still waiting further up the call stack, this makes it give up once its wait
    // returns.
    m_scan.stop();
}

void TScanDialog::reject()
{
    // m_scan.close() waits for the receiver, and a second Escape or Close in that wait would begin
    // the same conversation again.
    if (m_closing)
        return;
    m_closing = true;
    m_scan.close();
    QDialog::reject();
}

void TScanDialog::toggleRecorder()
{
    if (!m_recorder)
        return;
    ToggleRecorder(m_rx, m_recorder);
    activateWindow();
    setFocus();
}

void TScanDialog::expert()
{
    // The button is disabled during a scan, so the options are not edited in the middle of one.
    RunExpertOptions(m_rx, ExpertScope::Scan, ExpertDialogEditor(this));
}
