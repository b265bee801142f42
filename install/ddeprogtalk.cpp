/*
 * Runs the installation from a dialog with three buttons. SetupWindow comes first, since it
 * creates the link that CmInstall needs. CmInstall then asks for a directory, creates it, copies
 * the package and has PROGMAN carry out the group commands over the link. Progress appears in the
 * message label, results in message boxes. Ended tells the owner that the dialog is done, and the
 * destructor closes a conversation that is still open.
 */
#include "ddeprogtalk.h"

#include "directorydlg.h"
#include "installdata.h"
#include "installids.h"
#include "interaction.h"
#include "packagecopy.h"
#include "targetdirectory.h"

#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include <cerrno>
#include <sys/stat.h>

namespace {

constexpr std::string_view Introduction =
    "Click on the \"Install...\" push button to install Kelvad QUORLIN for Windows onto your system.";

QPushButton *MakeButton(QWidget *parent, const QString &text, int id)
{
    auto *button = new QPushButton(text, parent);
    // Buttons in a QDialog are auto-default, so the default mark would follow the focus; switched
    // off, it stays on Install.
    button->setAutoDefault(false);
    button->setMinimumWidth(button->fontMetrics().averageCharWidth() * 14);
    inst::SetControlId(button, id);
    return button;
}

// "I" or "i" and the like: a plain key, with or without Shift.
void AddAccelerator(QWidget *owner, Qt::Key key, QPushButton *button)
{
    for (const QKeyCombination combination : {QKeyCombination(key), QKeyCombination(Qt::ShiftModifier, key)}) {
        auto *shortcut = new QShortcut(QKeySequence(combination), owner);
        // The shortcut belongs to the dialog and stays active while its button is disabled, hence
        // the check before the click.
        QObject::connect(shortcut, &QShortcut::activated, button, [button] {
            if (button->isEnabled())
                button->click();
        });
    }
}

} // namespace

TDDEProgTalk::TDDEProgTalk(QWidget *parent, std::string distributionFolder)
    : QDialog(parent)
    , m_distributionFolder(std::move(distributionFolder))
    , m_install(MakeButton(this, QStringLiteral("&Install..."), instids::CtlInstall))
    , m_quit(MakeButton(this, QStringLiteral("&Quit"), instids::CtlQuit))
    , m_help(MakeButton(this, QStringLiteral("&Help"), instids::CtlHelp))
    , m_message(new QLabel(QString::fromLatin1(Introduction), this))
{
    setWindowTitle(QStringLiteral("Kelvad QUORLIN for Windows Install"));
    inst::SetControlId(this, instids::DlgProgTalk);
    m_install->setDefault(true);

    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    const QFontMetrics metrics = m_message->fontMetrics();
    m_message->setFixedWidth(metrics.averageCharWidth() * 54);
    // Four lines are reserved from the start, so that a shorter status text does not shrink the
    // label.
    m_message->setMinimumHeight(metrics.lineSpacing() * 4);
    inst::SetControlId(m_message, instids::CtlMessage);

    connect(m_install, &QPushButton::clicked, this, &TDDEProgTalk::CmInstall);
    connect(m_quit, &QPushButton::clicked, this, &TDDEProgTalk::CmQuit);
    connect(m_help, &QPushButton::clicked, this, &TDDEProgTalk::CmHelp);
    AddAccelerator(this, Qt::Key_I, m_install);
    AddAccelerator(this, Qt::Key_H, m_help);
    AddAccelerator(this, Qt::Key_Q, m_quit);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_install);
    buttons->addWidget(m_quit);
    buttons->addWidget(m_help);
    buttons->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->addWidget(m_message, 0, Qt::AlignHCenter);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

TDDEProgTalk::~TDDEProgTalk()
{
    // The link is empty if SetupWindow failed or never ran, so it is tested before Connected().
    if (m_link && m_link->Connected())
        m_link->Disconnect();
}

bool TDDEProgTalk::SetupWindow()
{
    std::optional<inst::XdgFolders> folders = inst::XdgFoldersFromEnvironment();
    if (!folders) {
        inst::MessageBox(this, "Initialization failed.", inst::CaptionInstall, inst::mbOk, inst::iconStop);
        Q_EMIT Ended();
        return false;
    }
    m_link.emplace(std::move(*folders));
    m_link->setErrorCallback([this] { OnLinkError(); });
    return true;
}

void TDDEProgTalk::CmInstall()
{
    // Without a successful SetupWindow there is no link, and Install does nothing.
    if (!m_link)
        return;
    const std::string home = QDir::homePath().toLocal8Bit().toStdString();
    TdirectoryDlg dialog(this, inst::ProposedDirectory(home));
    if (inst::RunModal(dialog) != inst::idOk)
        return;

    // One level only: the parent must exist, and a directory that exists already is refused,
    // unless it holds an earlier installation that the user chooses to install over.
    const std::string directory = dialog.Directory();
    bool over = false;
    // mkdir tests and creates in one step, so no separate check for existence is needed before it.
    if (::mkdir(directory.c_str(), 0777) != 0) {
        // Saved at once, because later calls may overwrite errno and the message below needs it.
        const int error = errno;
        // A missing parent (ENOENT) or an existing directory without an earlier installation ends
        // here with a message; only EEXIST on an earlier installation leads to the question below.
        if (error != EEXIST || !inst::HoldsEarlierInstallation(directory)) {
            inst::MessageBox(this, inst::NotCreatedMessage(directory, error), inst::CaptionInstall, inst::mbOk,
                             inst::iconStop);
            return;
        }
        if (inst::MessageBox(this, inst::InstallOverQuestion(directory), inst::CaptionInstall, inst::mbOkCancel,
                             inst::iconExclamation)
            != inst::idOk)
            return;
        over = true;
    }

    // SetStatus processes events during the copy, so Install and Quit are disabled to keep a
    // second run or an early end from starting inside this one.
    EnableButtons(false);
    const std::string directoryText = inst::DirectoryText(directory);
    const inst::CopyReport report = inst::CopyPackage(
        m_distributionFolder, directoryText,
        [this](const std::string &path) { SetStatus("Copying " + path + "..."); }, over);
    // Neither this message nor the next one stops the run: the group commands are still sent, and
    // only the completion message is withheld.
    if (report.listMissing)
        inst::MessageBox(this, "ERROR: PACKING.LST file missing.", inst::CaptionInstall, inst::mbOk,
                         inst::iconStop);
    if (!report.notInstalled.empty())
        inst::MessageBox(this, inst::NotInstalledMessage(report.notInstalled), inst::CaptionInstall,
                         inst::mbOk, inst::iconExclamation);

    if (!m_link->Connect()) {
        inst::MessageBox(this, "Can't start DDE conversation.\nMake sure PROGMAN is running.",
                         inst::CaptionInstall, inst::mbOk, inst::iconStop);
        return;
    }
    // The group is made for what was installed, but only a whole installation is complete.
    if (m_link->Execute(inst::BuildProgmanCommands(directoryText)) && !report.listMissing
        && report.notInstalled.empty())
        inst::MessageBox(this, "Installation complete.", "QUORLIN for Windows - Install", inst::mbOk);
    // Reached even when Execute fails, which merely skips the completion message; the installer
    // ends either way.
    EnableButtons(true);
    Q_EMIT Ended();
}

void TDDEProgTalk::CmQuit()
{
    Q_EMIT Ended();
}

void TDDEProgTalk::CmHelp()
{
    inst::OpenHelp(this, "INSTALL.HLP");
}

void TDDEProgTalk::keyPressEvent(QKeyEvent *event)
{
    // Enter issues a command that nothing handles.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Stopping the event here keeps it from QDialog, which would click the default button,
        // Install.
        event->accept();
        return;
    }
    // Escape goes this way too: QDialog answers it by calling reject().
    QDialog::keyPressEvent(event);
}

// The base version is not called, as it would hide the dialog inside its frame. Going through the
// Quit button also means that Escape does nothing while a copy has that button disabled.
void TDDEProgTalk::reject()
{
    // Escape is the Cancel command, id 2, which is Quit here.
    if (m_quit->isEnabled())
        m_quit->click();
}

void TDDEProgTalk::SetStatus(const std::string &text)
{
    // The text holds a path in the system's local encoding, so it is decoded as such.
    m_message->setText(QString::fromLocal8Bit(text));
    // Show each name while the copy runs, without taking clicks.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Help keeps its state. Quit's state also decides whether Escape works.
void TDDEProgTalk::EnableButtons(bool enable)
{
    m_install->setEnabled(enable);
    m_quit->setEnabled(enable);
}

// Only informs the user; CmInstall chooses its next step from the results of Connect and Execute.
void TDDEProgTalk::OnLinkError()
{
    inst::MessageBox(this, "A critical DDE error has occured.", inst::CaptionInstall, inst::mbOk,
                     inst::iconInformation);
}
