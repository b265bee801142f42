#include "searchdialog.h"

#include "latin1text.h"
#include "bandplan.h"
#include "commandchannel.h"
#include "dialogparts.h"
#include "hitlog.h"
#include "hitrecord.h"
#include "ids.h"
#include "interaction.h"
#include "receiver.h"
#include "recorderlink.h"
#include "settingscommands.h"
#include "settingscommandtable.h"
#include "noticedialog.h"
#include "spectrumwnd.h"
#include "tune.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

namespace ctl = ids::ctl::search;

constexpr int SpectrumHeight = 192;
constexpr int SpectrumWidth = 500;

// Qt quietly substitutes another font when the named one is not installed, so the font really
// found is tested through QFontInfo. If that one is proportional the system's fixed font is used,
// since the columns of the bank lines align only in a fixed pitch.
QFont fixedFont()
{
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    if (!QFontInfo(font).fixedPitch())
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    return font;
}

// The line is kept whole for the comparisons of "->"; the list shows its TABs as
// columns of blanks.
QListWidgetItem *lineItem(const std::string &line)
{
    QString shown = Latin1Text(line);
    shown.replace(QLatin1Char('\t'), QStringLiteral("  "));
    auto *item = new QListWidgetItem(shown);
    // The bytes are stored as they are, not as a QString, so lineOf() returns exactly the line
    // that went in, without a conversion to text and back.
    item->setData(Qt::UserRole, QByteArray::fromStdString(line));
    return item;
}

// The Selected list is only as wide as a bank character: it shows that, and the whole
// line as the tool tip.
QListWidgetItem *selectedItem(const std::string &line)
{
    QListWidgetItem *item = lineItem(line);
    item->setToolTip(item->text());
    item->setText(line.empty() ? QString() : QString(QLatin1Char(line[0])));
    return item;
}

// The counterpart of lineItem(). The item's text() will not do instead, because its TABs have
// become blanks.
std::string lineOf(const QListWidgetItem *item)
{
    return item->data(Qt::UserRole).toByteArray().toStdString();
}

} // namespace

TSearchDialog::TSearchDialog(QWidget *parent, Receiver &rx, PollTimer &poll, RecorderLink *recorder)
    : QDialog(parent)
    , m_rx(rx)
    , m_op(rx, poll, recorder)
    , m_available(new QListWidget(this))
    , m_selected(new QListWidget(this))
{
    setWindowTitle(QStringLiteral("Search Operation"));
    ui::SetControlId(this, ids::dlg::Search);
    ui::SetControlId(m_available, ctl::Available);
    ui::SetControlId(m_selected, ctl::Selected);

    const QFont fixed = fixedFont();
    const QFontMetrics metrics(fixed);
    for (QListWidget *list : {m_available, m_selected}) {
        list->setFont(fixed);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setMinimumHeight(metrics.height() * 10);
    }
    m_available->setMinimumWidth(metrics.horizontalAdvance(QStringLiteral("A  0000.000000   0000.000000  000.0   WFM  AUTO  ATT  XXXXXXX")) + 24);
    m_selected->setFixedWidth(metrics.horizontalAdvance(QStringLiteral("AAA")) + 24);
    m_selected->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    m_add = AddOperationButton(this, "->", ctl::Add);
    m_all = AddOperationButton(this, "All", ctl::All);
    m_del = AddOperationButton(this, "Del", ctl::Del);
    m_start = AddOperationButton(this, "Start", ctl::Start);
    m_stop = AddOperationButton(this, "Stop", ctl::Stop);
    m_skip = AddOperationButton(this, "Skip", ctl::Skip);
    m_pass = AddOperationButton(this, "Pass", ctl::Pass);
    m_close = AddOperationButton(this, "Close", ids::ctl::Cancel);
    m_expert = AddOperationButton(this, "Expert...", ctl::Expert);
    m_spectrumButton = AddOperationButton(this, "Spectrum...", ctl::Spectrum);
    m_hitLogButton = AddOperationButton(this, "Hit Log...", ctl::HitLog);
    m_sonvira = AddOperationButton(this, "Sonvira...", ctl::Sonvira);
    m_help = AddOperationButton(this, "Help", ids::ctl::Help);

    auto *listButtons = new QVBoxLayout;
    listButtons->addStretch();
    listButtons->addWidget(m_add);
    listButtons->addWidget(m_all);
    listButtons->addWidget(m_del);
    listButtons->addStretch();

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Available:"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Selected:"), this), 0, 2);
    grid->addWidget(m_available, 1, 0);
    grid->addLayout(listButtons, 1, 1);
    grid->addWidget(m_selected, 1, 2);

    auto *operate = new QVBoxLayout;
    for (QPushButton *button : {m_start, m_stop, m_skip, m_pass, m_close})
        operate->addWidget(button);
    operate->addSpacing(10);
    for (QPushButton *button : {m_expert, m_spectrumButton, m_hitLogButton, m_sonvira, m_help})
        operate->addWidget(button);
    operate->addStretch();

    auto *layout = new QHBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addSpacing(6);
    layout->addLayout(operate);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_add, &QPushButton::clicked, this, &TSearchDialog::addLine);
    connect(m_all, &QPushButton::clicked, this, &TSearchDialog::addAll);
    connect(m_del, &QPushButton::clicked, this, &TSearchDialog::deleteLine);
    connect(m_start, &QPushButton::clicked, this, &TSearchDialog::start);
    connect(m_stop, &QPushButton::clicked, this, &TSearchDialog::stop);
    // Nothing more comes over a lost line: the poll stops at once, as after Stop, and
    // the link's own message is the one the user sees.
    connect(&m_rx.channel, &CommandChannel::linkLost, this, [this] {
        if (m_stop->isEnabled())
            stop();
    });
    connect(m_skip, &QPushButton::clicked, this, [this] { m_op.Skip(); });
    connect(m_pass, &QPushButton::clicked, this, [this] { m_op.Pass(); });
    connect(m_close, &QPushButton::clicked, this, &TSearchDialog::reject);
    connect(m_expert, &QPushButton::clicked, this, &TSearchDialog::expert);
    connect(m_spectrumButton, &QPushButton::clicked, this, &TSearchDialog::openSpectrum);
    connect(m_hitLogButton, &QPushButton::clicked, this, [this] {
        if (m_openHitLog)
            m_openHitLog();
    });
    connect(m_sonvira, &QPushButton::clicked, this, &TSearchDialog::toggleRecorder);
    connect(m_help, &QPushButton::clicked, this, [this] { ui::OpenHelp(this, ids::dlg::Search); });

    m_start->setEnabled(false);
    m_stop->setEnabled(false);
    m_skip->setEnabled(false);
    m_pass->setEnabled(false);
    m_sonvira->setEnabled(m_op.recorder() != nullptr);
    m_hitLogButton->setEnabled(false);
}

TSearchDialog::~TSearchDialog() = default;

void TSearchDialog::setHitLogOpener(std::function<void()> open)
{
    m_openHitLog = std::move(open);
    // Idle or running alike: the hits are what a running search is for.
    m_hitLogButton->setEnabled(bool(m_openHitLog));
}

void TSearchDialog::SetupWindow()
{
    {
        // The notice lives for this inner block only and goes away at its end. Reading takes a
        // query with a 150 ms wait for each bank, so twenty banks can take 3 s. It is placed over
        // the parent where there is one, as this dialog is not shown yet.
        TSimpleDlg notice(parentWidget() ? parentWidget() : this, "Getting search bank data...");
        notice.Create();
        for (const std::string &line : m_op.AvailableLines())
            m_available->addItem(lineItem(line));
        if (m_available->count() > 0)
            m_available->setCurrentRow(0);
    }
    m_sonvira->setEnabled(m_op.recorder() != nullptr);
}

void TSearchDialog::addLine()
{
    m_start->setEnabled(true);
    const QListWidgetItem *current = m_available->currentItem();
    if (!current)
        return;
    const std::string line = lineOf(current);
    for (int i = 0; i < m_selected->count(); ++i) {
        if (lineOf(m_selected->item(i)) == line)
            return;
    }
    m_selected->addItem(selectedItem(line));
}

void TSearchDialog::addAll()
{
    m_start->setEnabled(true);
    m_selected->clear();
    for (int i = 0; i < m_available->count(); ++i)
        m_selected->addItem(selectedItem(lineOf(m_available->item(i))));
}

void TSearchDialog::deleteLine()
{
    const int row = m_selected->currentRow();
    // currentRow() is -1 when no row is current. A taken item no longer belongs to the list and
    // must be deleted by hand.
    if (row >= 0)
        delete m_selected->takeItem(row);
    if (m_selected->count() == 0)
        m_start->setEnabled(false);
}

// While a search runs the list buttons are locked too, so Selected keeps showing the banks that
// start() passed on. The recorder button needs both an idle search and a recorder.
void TSearchDialog::setRunning(bool running)
{
    for (QPushButton *button : {m_start, m_add, m_all, m_del, m_expert, m_spectrumButton})
        button->setEnabled(!running);
    m_sonvira->setEnabled(!running && m_op.recorder() != nullptr);
    for (QPushButton *button : {m_stop, m_skip, m_pass})
        button->setEnabled(running);
}

void TSearchDialog::start()
{
    setRunning(true);
    std::vector<std::string> selected;
    for (int i = 0; i < m_selected->count(); ++i)
        selected.push_back(lineOf(m_selected->item(i)));
    if (m_op.Start(selected) != SearchOperation::StartResult::Started)
        return;
    if (m_hitLog)
        m_hitLog->setStep(m_op.bankInfo().bank, StepColumnOf(m_op.bankInfo().stepHz, m_op.bankInfo().stepKept, m_rx.limits.SmallestStepHz));
    if (m_spectrum)
        m_spectrum->BeginSweep(SweepBankOf(m_op.bankInfo(), m_rx.limits.SmallestStepHz), true);
}

void TSearchDialog::stop()
{
    setRunning(false);
    m_op.Stop();
}

void TSearchDialog::reject()
{
    // m_op.Close() waits on the receiver, and another Escape in that wait would otherwise come
    // through here a second time.
    if (m_closing)
        return;
    m_closing = true;
    m_op.Close();
    QDialog::reject();
}

void TSearchDialog::openSpectrum()
{
    if (m_selected->count() > 1)
        return;
    if (m_spectrum) {
        m_spectrum->raise();
        m_spectrum->activateWindow();
        m_spectrum->setFocus();
        return;
    }
    m_spectrumLayout = 1;
    m_spectrum = new TSpectrumWnd(this, m_spectrumLayout, SpectrumHeight, SpectrumWidth, m_rx.model);
    // A click on a bar tunes there once the search has stopped.
    connect(m_spectrum, &TSpectrumWnd::tuneRequested, this, [this](double mhz) { TuneTo(m_rx, mhz); });
    m_spectrum->setBandRegion(RegionSetting(m_rx.SettingsLines));
    m_op.setSpectrum(m_spectrum);
    m_spectrum->show();
}

void TSearchDialog::toggleRecorder()
{
    if (!m_op.recorder())
        return;
    ToggleRecorder(m_rx, m_op.recorder());
    activateWindow();
    setFocus();
}

void TSearchDialog::expert()
{
    RunExpertOptions(m_rx, ExpertScope::Search, ExpertDialogEditor(this));
}
