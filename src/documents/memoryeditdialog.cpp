#include "memoryeditdialog.h"

#include "channeledit.h"
#include "editformparts.h"
#include "ids.h"
#include "interaction.h"
#include "latin1text.h"
#include "memoryedit.h"
#include "receiver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr int FrequencyLimit = 11;
const char *const RangeCaption = "ERROR: Add/Modify Channel";
} // namespace

MemoryDialogHost MemoryEditHost(LineStore &lines, ViewState &state, const LineFormat &format, bool addMode)
{
    MemoryDialogHost host;
    host.channelCount = state.LineCount;
    host.store = [&lines, &state, format, addMode](const MemoryChannelInfo &record) {
        if (addMode) {
            InsertRecordBeforeFocus(lines, state, record, format);
            return;
        }
        const bool last = lines.focus() >= lines.count() - 1;
        ReplaceFocusRecord(lines, state, record, format);
        if (last)
            lines.select(lines.count() - 1);
    };
    host.read = [&lines, format] { return RecordAt(lines, lines.focus(), format); };
    return host;
}

TMemEditDialog::TMemEditDialog(QWidget *parent, const std::string &caption, MemoryChannelInfo &record,
                               bool addMode, Receiver &rx, MemoryDialogHost host)
    : QDialog(parent)
    , m_record(record)
    , m_addMode(addMode)
    , m_rx(rx)
    , m_host(std::move(host))
    , m_frequency(editform::FrequencyEdit(this, ids::ctl::memedit::Frequency, FrequencyLimit))
    , m_lists(this, ids::ctl::memedit::Step, ids::ctl::memedit::Mode)
{
    setWindowTitle(Latin1Text(caption));

    m_comment = editform::CommentEdit(this, ids::ctl::memedit::Comment, int(MemoryCommentMax));
    m_attenuator = new QCheckBox(QStringLiteral("&Attenuator"), this);
    ui::SetControlId(m_attenuator, ids::ctl::memedit::Attenuator);

    auto *form = new QGridLayout;
    editform::AddRow(form, 0, QStringLiteral("&Frequency:"), m_frequency, QStringLiteral("MHz"));
    editform::AddRow(form, 1, QStringLiteral("&Step Size:"), m_lists.step(), QStringLiteral("kHz"));
    editform::AddRow(form, 2, QStringLiteral("M&ode:"), m_lists.mode());
    editform::AddRow(form, 3, QStringLiteral("&Comment:"), m_comment);
    form->addWidget(m_attenuator, 4, 1, 1, 2);

    auto *buttons = editform::Buttons(this, ids::dlg::MemEdit);
    auto *next = new QPushButton(QStringLiteral("&Next"), this);
    ui::SetControlId(next, ids::ctl::memedit::Next);
    next->setAutoDefault(false);
    buttons->insertWidget(2, next);
    connect(next, &QPushButton::clicked, this, &TMemEditDialog::next);

    auto *layout = new QHBoxLayout(this);
    layout->addLayout(form, 1);
    layout->addSpacing(12);
    layout->addLayout(buttons);

    // Filling: the current index from the identifier, the lists from the settings.
    const int position = ChannelPosition(m_rx.model, m_record.identifier);
    m_index = std::clamp(position, 0, std::max(0, m_host.channelCount - 1));
    m_lists.fill(m_rx, this);
    showRecord(true);
}

TMemEditDialog::~TMemEditDialog() = default;

void TMemEditDialog::showRecord(bool lookUpLists)
{
    m_frequency->setText(editform::FrequencyText(m_record.frequencyHz));
    // Without a text of its own the list shows no choice (or keeps the previous one).
    if (m_record.stepHz)
        m_lists.showStep(*m_record.stepHz);
    else if (lookUpLists)
        m_lists.step()->setCurrentIndex(-1);
    if (m_record.mode)
        m_lists.showMode(ModeColumnOf(m_record.mode));
    else if (lookUpLists)
        m_lists.mode()->setCurrentIndex(-1);
    m_attenuator->setChecked(m_record.attenuator);
    m_comment->setText(Latin1Text(m_record.comment.substr(0, MemoryCommentMax)));
}

bool TMemEditDialog::checkFrequency()
{
    return FrequencyAccepted(this, m_frequency, "Frequency", m_rx.limits, RangeCaption)
        && m_lists.stepAccepted(this, m_record.stepHz, RangeCaption);
}

void TMemEditDialog::readControls()
{
    m_record.frequencyHz = editform::FrequencyHz(m_frequency->text(), FrequencyLimit);
    m_lists.read(m_record.stepHz, m_record.stepKept, m_record.mode);
    m_record.attenuator = m_attenuator->isChecked();
    m_record.comment = editform::Bytes(m_comment->text()).substr(0, MemoryCommentMax);
}

void TMemEditDialog::accept()
{
    if (!checkFrequency())
        return;
    readControls();
    QDialog::accept();
}

void TMemEditDialog::next()
{
    if (!checkFrequency())
        return;
    readControls();
    if (m_host.store)
        m_host.store(m_record);
    // Past the last channel there is none to move to: "Next" stays on the last one.
    m_index = NextIndex(m_index, m_host.channelCount);
    if (m_addMode) {
        m_record.identifier = ChannelId(m_rx.model, m_index);
        m_record.frequencyHz = m_record.frequencyHz.value_or(0) + m_record.stepHz.value_or(0);
        m_frequency->setText(editform::FrequencyText(m_record.frequencyHz));
    } else {
        m_record.identifier = ChannelId(m_rx.model, m_index);
        // The line keeps its own identifier (a line without one takes the index's).
        if (m_host.read) {
            MemoryChannelInfo line = m_host.read();
            if (line.identifier.empty())
                line.identifier = m_record.identifier;
            m_record = std::move(line);
        }
        showRecord(false);
    }
    m_frequency->setFocus();
    m_frequency->selectAll();
}
