/*
 * Shows the chosen memory channels and turns button clicks into calls of the select scan.
 * OpenSelectScan() checks the view's state and runs the dialog modally; the constructor fixes the
 * channel list, which every Start loads again. The scan's calls return only after their waits,
 * with clicks handled meanwhile, so the buttons are switched before a call and closing is guarded
 * against a second entry.
 */
#include "selscandialog.h"

#include "latin1text.h"
#include "columns.h"
#include "dialogparts.h"
#include "ids.h"
#include "interaction.h"
#include "linestore.h"
#include "odlistbox.h"
#include "receiver.h"
#include "settingscommands.h"
#include "settingscommandtable.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TSelScanDialog::TSelScanDialog(QWidget *parent, Receiver &rx, const LineStore &lines,
                               const std::vector<int> &positions)
    : QDialog(parent)
    , m_rx(rx)
    , m_scan(rx)
    , m_selected(new QListWidget(this))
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
        // Filled in step with the list rows, so the ids go to the receiver in the order the user
        // sees.
        m_channelIds.push_back(ChannelId(rx.model, position));
    }
    // With no positions the list is empty and this selects nothing.
    m_selected->setCurrentRow(0);
    m_selected->setSelectionMode(QAbstractItemView::SingleSelection);
    m_selected->setFont(TODListBox::listFont());
    m_selected->setMinimumWidth(m_selected->fontMetrics().horizontalAdvance(QString(40, QLatin1Char('0'))) + 24);
    m_selected->setMinimumHeight(200);
    // Needs all the buttons to exist; leaves Start and Expert as the way in, with Stop, Skip and
    // Pass disabled.
    setRunning(false);

    connect(m_start, &QPushButton::clicked, this, &TSelScanDialog::start);
    connect(m_stop, &QPushButton::clicked, this, &TSelScanDialog::stop);
    connect(m_skip, &QPushButton::clicked, this, [this] { m_scan.skip(); });
    connect(m_pass, &QPushButton::clicked, this, [this] { m_scan.pass(); });
    // Goes through reject(), as Escape and the window's close box do, so each way out ends the
    // scan.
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
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_selected);
    layout->addLayout(actions);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TSelScanDialog::setRunning(bool running)
{
    m_start->setEnabled(!running);
    // The expert options hold their own exchange on the same channel, which must not fall between
    // the scan's commands.
    m_expert->setEnabled(!running);
    m_stop->setEnabled(running);
    m_skip->setEnabled(running);
    m_pass->setEnabled(running);
}

void TSelScanDialog::start()
{
    // Comes first because m_scan.start() returns only after the whole list is loaded: Stop has to
    // be enabled during its waits, and Start disabled.
    setRunning(true);
    m_scan.start(m_channelIds);
}

void TSelScanDialog::stop()
{
    setRunning(false);
    m_scan.stop();
}

void TSelScanDialog::reject()
{
    // close() below waits with clicks still handled, so a second Close or Escape can arrive here
    // before the first has finished.
    if (m_closing)
        return;
    m_closing = true;
    m_scan.close();
    QDialog::reject();
}

void OpenSelectScan(QWidget *view, Receiver &rx, const LineStore &lines, const std::vector<int> &positions)
{
    // No positions at all still opens the dialog with an empty list; exactly one is refused.
    switch (ChooseSelectScan(rx.LinkBusy != 0, lines.count(), lines.focus(), int(positions.size()))) {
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
