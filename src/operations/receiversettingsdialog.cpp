#include "receiversettingsdialog.h"

#include "dialogbuttons.h"
#include "ids.h"
#include "morvidsettingsdialog.h"
#include "zelkansettingsdialog.h"
#include "interaction.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

constexpr int DeviceRole = Qt::UserRole + 1;

// A COM entry keeps its own name as its text and shows the Linux name beside it:
// "COM1: (/dev/ttyS0)".
class PortDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const QString device = index.data(DeviceRole).toString();
        if (!device.isEmpty() && device != option->text)
            option->text += QStringLiteral(" (") + device + u')';
    }
};

struct Choice {
    int id;
    std::string_view text;
};

QGroupBox *radioGroup(QWidget *parent, const char *title, const std::vector<Choice> &choices,
                      QButtonGroup *&buttons)
{
    auto *box = new QGroupBox(QString::fromLatin1(title), parent);
    auto *layout = new QVBoxLayout(box);
    buttons = new QButtonGroup(box);
    for (const Choice &choice : choices) {
        auto *radio = new QRadioButton(QString::fromLatin1(choice.text.data(), qsizetype(choice.text.size())), box);
        ui::SetControlId(radio, choice.id);
        buttons->addButton(radio, choice.id);
        layout->addWidget(radio);
    }
    layout->addStretch();
    return box;
}

void selectRadio(QButtonGroup *buttons, int id)
{
    if (!buttons)
        return;
    if (QAbstractButton *button = buttons->button(id))
        button->setChecked(true);
}

} // namespace

ReceiverSettingsDialog::ReceiverSettingsDialog(QWidget *parent, const ReceiverProfile &profile, CommSettings &settings,
                                 std::vector<PortEntry> ports)
    : QDialog(parent)
    , m_model(profile.model)
    , m_settings(settings)
    , m_ports(std::move(ports))
{
    using namespace ids::ctl;
    const ReceiverSettingsFields &fields = profile.commDialog;
    setWindowTitle(QString::fromLatin1(fields.caption.data(), qsizetype(fields.caption.size())));

    auto *groups = new QHBoxLayout;
    groups->addWidget(radioGroup(this, "&Baudrate",
                                 {{comm::Baud2400, "2400"}, {comm::Baud4800, "4800"}, {comm::Baud9600, "9600"}},
                                 m_baud));
    if (fields.handshake)
        groups->addWidget(radioGroup(this, "&Handshaking",
                                     {{comm::XonXoff, "Xon/Xoff"}, {comm::HandshakeNone, "None"}}, m_handshake));
    std::vector<Choice> delimiters;
    for (const DelimiterChoice &choice : fields.delimiters)
        delimiters.push_back({choice.code, choice.caption});
    groups->addWidget(radioGroup(this, "&Delimiter", delimiters, m_delimiter));

    auto *connection = new QLabel(QStringLiteral("&Connection"), this);
    m_portList = new QListWidget(this);
    ui::SetControlId(m_portList, comm::PortList);
    m_portList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_portList->setItemDelegate(new PortDelegate(m_portList));
    // /dev/serial/by-id names are long: keep their start and their end in view (the
    // tool tip has the whole path).
    m_portList->setTextElideMode(Qt::ElideMiddle);
    m_portList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (int row = 0; row < int(m_ports.size()); ++row) {
        auto *item = new QListWidgetItem(QString::fromStdString(m_ports[std::size_t(row)].label), m_portList);
        const QString device = QString::fromStdString(EntryDevice(m_ports, row));
        item->setData(DeviceRole, device);
        // A by-id name is a link: the tool tip also says which device it is now.
        const QFileInfo link(device);
        const QString target = link.isSymLink() ? link.canonicalFilePath() : QString();
        if (!device.isEmpty())
            item->setToolTip(target.isEmpty() || target == device ? device : device + QStringLiteral(" (") + target + u')');
    }
    const int widest = m_portList->sizeHintForColumn(0);
    // Wide enough for most device paths without making the dialog fill the screen.
    const int cap = m_portList->fontMetrics().averageCharWidth() * 72;
    m_portList->setMinimumWidth(std::min(widest, cap) + 2 * m_portList->frameWidth()
                                + m_portList->verticalScrollBar()->sizeHint().width());
    m_portList->setMinimumHeight(m_portList->sizeHintForRow(0) * 6 + 2 * m_portList->frameWidth());
    connection->setBuddy(m_portList);

    // Any device, also one the system does not list: the simulator's link, an adapter
    // that is not plugged in yet.
    auto *deviceLabel = new QLabel(QStringLiteral("De&vice:"), this);
    m_device = new QLineEdit(this);
    ui::SetControlId(m_device, comm::Device);
    m_device->setPlaceholderText(QStringLiteral("/dev/serial/by-id/... or the simulator's link"));
    m_device->setToolTip(QStringLiteral("The device the port list's choice opens; type any other path to open "
                                        "that instead (kept in quorlin.ini as device=)."));
    m_device->setMaxLength(int(DevicePathMax) + 40);
    deviceLabel->setBuddy(m_device);
    connect(m_portList, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            m_device->setText(QString::fromStdString(EntryDevice(m_ports, row)));
    });
    connect(m_device, &QLineEdit::textEdited, this, [this](const QString &text) {
        const int row = EntryForDevice(m_ports, text.trimmed().toStdString());
        const QSignalBlocker quiet(m_portList);
        m_portList->setCurrentRow(row);
        if (row < 0)
            m_portList->clearSelection();
    });
    auto *deviceRow = new QHBoxLayout;
    deviceRow->addWidget(deviceLabel);
    deviceRow->addWidget(m_device, 1);

    m_exactWaits = new QCheckBox(QStringLiteral("&Wait the full time for every reply"), this);
    ui::SetControlId(m_exactWaits, comm::ExactWaits);
    m_exactWaits->setToolTip(QStringLiteral("For receivers or adapters whose replies arrive late or in pieces: "
                                            "every query waits its full time instead of ending when the reply "
                                            "is complete."));
    m_exactWaits->setChecked(settings.exactWaits);

    QVBoxLayout *buttons = DialogButtonColumn(this, fields.dialogId);

    auto *left = new QVBoxLayout;
    left->addLayout(groups);
    left->addWidget(connection);
    left->addWidget(m_portList);
    left->addLayout(deviceRow);
    left->addWidget(m_exactWaits);

    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);

    const CommSelection selection = SelectionFromSettings(m_model, settings, m_ports);
    selectRadio(m_baud, selection.baud);
    selectRadio(m_handshake, selection.handshake);
    selectRadio(m_delimiter, selection.delimiter);
    if (selection.port >= 0)
        m_portList->setCurrentRow(selection.port);
    else
        m_portList->setCurrentRow(-1);
    m_device->setText(QString::fromStdString(selection.port >= 0 ? EntryDevice(m_ports, selection.port)
                                                                 : settings.device));
}

CommSelection ReceiverSettingsDialog::selection() const
{
    CommSelection selection;
    selection.baud = std::max(0, m_baud->checkedId());
    selection.handshake = m_handshake ? std::max(0, m_handshake->checkedId()) : 0;
    selection.delimiter = std::max(0, m_delimiter->checkedId());
    const QList<QListWidgetItem *> selected = m_portList->selectedItems();
    selection.port = selected.isEmpty() ? -1 : m_portList->row(selected.front());
    const std::string typed = m_device->text().trimmed().toStdString();
    if (selection.port < 0 || typed != EntryDevice(m_ports, selection.port))
        selection.device = typed;
    return selection;
}

void ReceiverSettingsDialog::accept()
{
    const CommSelection chosen = selection();
    // The path that goes into quorlin.ini: typed, or a listed device (a long by-id name
    // may not fit in a settings line).
    const int row = chosen.device.empty() ? chosen.port : EntryForDevice(m_ports, chosen.device);
    const std::string stored = row < 0 ? chosen.device
                             : row >= ComEntries && row < int(m_ports.size()) ? m_ports[std::size_t(row)].path
                                                                               : std::string();
    if (const std::string problem = stored.empty() ? std::string() : DevicePathProblem(stored); !problem.empty()) {
        ui::MessageBox(this, problem, windowTitle().toStdString(), ui::mbOk, ui::iconExclamation);
        m_device->setFocus();
        return;
    }
    ApplySelection(m_model, chosen, m_ports, m_settings);
    m_settings.exactWaits = m_exactWaits->isChecked();
    QDialog::accept();
}

std::unique_ptr<ReceiverSettingsDialog> MakeCommDialog(QWidget *parent, const ReceiverProfile &profile,
                                                CommSettings &settings, std::vector<PortEntry> ports)
{
    switch (profile.commDialog.dialogId) {
    case ids::dlg::CommZelkan: return std::make_unique<ZELKANSettingsDlg>(parent, settings, std::move(ports));
    case ids::dlg::CommMorvid: return std::make_unique<MORVIDSettingsDlg>(parent, settings, std::move(ports));
    default: return std::make_unique<ReceiverSettingsDialog>(parent, profile, settings, std::move(ports));
    }
}
