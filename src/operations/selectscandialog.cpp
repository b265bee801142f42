#include "selectscandialog.h"

#include "latin1text.h"
#include "columns.h"
#include "dialogparts.h"
#include "ids.h"
#include "interaction.h"
#include "linestore.h"
#include "listbox.h"
#include "receiver.h"
#include "settingscommands.h"
#include "settingscommandtable.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// How often the dialog shows the time and reads what the receiver reported.
constexpr int WatchIntervalMs = 250;

} // namespace

TSelScanDialog::TSelScanDialog(QWidget *parent, Receiver &rx, const LineStore &lines,
                               const std::vector<int> &positions)
    : QDialog(parent)
    , m_rx(rx)
    , m_scan(rx)
    , m_selected(new QListWidget(this))
    , m_status(new QLabel(this))
    , m_watch(new QTimer(this))
{
    namespace c = ids::ctl::scan;
    setWindowTitle(QStringLiteral("Select Scan Operation"));
    ui::SetControlId(this, ids::dlg::SelScan);
    ui::SetControlId(m_selected, c::Selected);

    m_start = AddOperationButton(this, "Start", c::Start);
    m_stop = AddOperationButton(this, "Stop", c::Stop);
    m_skip = AddOperationButton(this, "Skip", c::Skip);
    m_pass = AddOperationButton(this, "Pass", c::Pass);
    m_close = AddOperationButton(this, "Close", ids::ctl::Cancel);
    m_expert = AddOperationButton(this, "Expert...", c::Expert);
    m_help = AddOperationButton(this, "Help", ids::ctl::Help);

    for (int position : positions) {
        const std::string line = lines.text(position);
        m_selected->addItem(Latin1Text(line));
        m_channelIds.push_back(ChannelId(rx.model, position));
    }
    m_selected->setCurrentRow(0);
    m_selected->setSelectionMode(QAbstractItemView::SingleSelection);
    m_selected->setFont(TODListBox::listFont());
    m_selected->setMinimumWidth(m_selected->fontMetrics().horizontalAdvance(QString(40, QLatin1Char('0'))) + 24);
    m_selected->setMinimumHeight(200);
    ui::SetControlId(m_status, ids::ctl::selscan::Status);
    // Two lines of room from the start: the dialog keeps its size while the text changes.
    m_status->setMinimumHeight(m_status->fontMetrics().lineSpacing() * 2 + 4);
    m_status->setMinimumWidth(m_selected->minimumWidth());
    m_status->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_status->setText(QStringLiteral("Press Start to load these channels into the receiver and scan them."));
    m_status->setWordWrap(true);
    m_watch->setInterval(WatchIntervalMs);
    connect(m_watch, &QTimer::timeout, this, [this] {
        m_scan.poll();
        showStatus();
    });
    setRunning(false);

    connect(m_start, &QPushButton::clicked, this, &TSelScanDialog::start);
    connect(m_stop, &QPushButton::clicked, this, &TSelScanDialog::stop);
    connect(m_skip, &QPushButton::clicked, this, [this] { m_scan.skip(); });
    connect(m_pass, &QPushButton::clicked, this, [this] { m_scan.pass(); });
    connect(m_close, &QPushButton::clicked, this, &TSelScanDialog::reject);
    connect(m_expert, &QPushButton::clicked, this,
            [this] { RunExpertOptions(m_rx, ExpertScope::Scan, ExpertDialogEditor(this)); });
    connect(m_help, &QPushButton::clicked, this, [this] { ui::OpenHelp(this, ids::dlg::SelScan); });

    auto *actions = new QVBoxLayout;
    for (QPushButton *b : {m_start, m_stop, m_skip, m_pass})
        actions->addWidget(b);
    actions->addSpacing(12);
    actions->addWidget(m_expert);
    actions->addStretch();
    for (QPushButton *b : {m_close, m_help})
        actions->addWidget(b);
    auto *left = new QVBoxLayout;
    left->addWidget(m_selected, 1);
    left->addWidget(m_status);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addLayout(actions);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TSelScanDialog::setRunning(bool running)
{
    m_start->setEnabled(!running);
    m_expert->setEnabled(!running);
    m_stop->setEnabled(running);
    m_skip->setEnabled(running);
    m_pass->setEnabled(running);
}

void TSelScanDialog::start()
{
    setRunning(true);
    m_watch->start();
    showStatus();
    if (m_scan.start(m_channelIds))
        showStatus();
}

void TSelScanDialog::stop()
{
    setRunning(false);
    m_watch->stop();
    const int64_t elapsed = m_scan.elapsedMs();
    m_scan.stop();
    m_status->setText(QString::fromStdString(SelectScanStoppedText(elapsed, m_scan.lastSignal())));
}

void TSelScanDialog::showStatus()
{
    if (!m_scan.running())
        return;
    m_status->setText(QString::fromStdString(
        SelectScanStatusText(m_scan.settingUp(), m_scan.elapsedMs(), m_scan.lastSignal())));
}

void TSelScanDialog::reject()
{
    if (m_closing)
        return;
    m_closing = true;
    m_watch->stop();
    m_scan.close();
    QDialog::reject();
}

void OpenSelectScan(QWidget *view, Receiver &rx, const LineStore &lines, const std::vector<int> &positions)
{
    switch (ChooseSelectScan(rx.LinkBusy(), lines.count(), lines.focus(), int(positions.size()))) {
    case SelectScanChoice::Nothing:
        return;
    case SelectScanChoice::Refuse:
        ui::MessageBox(view, SelectScanRefusalText, SelectScanRefusalCaption, ui::mbOk, ui::iconStop);
        return;
    case SelectScanChoice::Open:
        break;
    }
    TSelScanDialog dialog(view, rx, lines, positions);
    ui::RunModal(dialog);
}
