#include "interaction.h"

#include "helpviewer.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStyle>
#include <QString>
#include <QVariant>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

namespace inst {

namespace {

const char *const IdProperty = "installerControlId";

QMessageBox::Icon BoxIcon(Icon icon)
{
    switch (icon) {
    case iconStop: return QMessageBox::Critical;
    case iconExclamation: return QMessageBox::Warning;
    case iconInformation: return QMessageBox::Information;
    case iconNone: break;
    }
    return QMessageBox::NoIcon;
}

QStyle::StandardPixmap StylePixmap(Icon icon)
{
    switch (icon) {
    case iconStop: return QStyle::SP_MessageBoxCritical;
    case iconExclamation: return QStyle::SP_MessageBoxWarning;
    default: return QStyle::SP_MessageBoxInformation;
    }
}

// A message box grows with its text past the screen; a long text scrolls in a box of
// its own, every line kept.
int LongMessageBox(const MessageBoxRequest &request)
{
    QDialog box(request.owner);
    box.setWindowTitle(QString::fromLocal8Bit(request.caption));
    auto *layout = new QVBoxLayout(&box);
    auto *row = new QHBoxLayout;
    layout->addLayout(row);
    if (request.icon != iconNone) {
        auto *icon = new QLabel(&box);
        const int size = box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box);
        icon->setPixmap(box.style()->standardIcon(StylePixmap(request.icon), nullptr, &box).pixmap(size, size));
        row->addWidget(icon, 0, Qt::AlignTop);
    }
    auto *text = new QPlainTextEdit(QString::fromLocal8Bit(request.text), &box);
    text->setReadOnly(true);
    // Lines keep their full length and scroll sideways, so one line of the message stays one line
    // on screen.
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    text->setMinimumSize(520, 320);
    row->addWidget(text);
    auto *buttons = new QDialogButtonBox(request.buttons == mbOkCancel
                                             ? QDialogButtonBox::Ok | QDialogButtonBox::Cancel
                                             : QDialogButtonBox::Ok,
                                         &box);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &box, &QDialog::reject);
    layout->addWidget(buttons);
    const bool accepted = box.exec() == QDialog::Accepted;
    // With OK as the sole button, closing the window or pressing Escape also counts as idOk, just
    // as in the short box.
    return request.buttons == mbOk || accepted ? idOk : idCancel;
}

int DefaultMessageBox(const MessageBoxRequest &request)
{
    // Counts newlines, not lines: 20 newlines still go to the ordinary box, 21 go to the scrolling
    // one.
    if (std::count(request.text.begin(), request.text.end(), '\n') > LongMessageLines)
        return LongMessageBox(request);
    QMessageBox box(request.owner);
    box.setWindowTitle(QString::fromLocal8Bit(request.caption));
    box.setText(QString::fromLocal8Bit(request.text));
    box.setIcon(BoxIcon(request.icon));
    if (request.buttons == mbOkCancel) {
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        // Escape and the window's close button act as Cancel here, so dismissing the box gives
        // idCancel.
        return box.exec() == QMessageBox::Ok ? idOk : idCancel;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return idOk;
}

int DefaultModal(QDialog &dialog)
{
    return dialog.exec() == QDialog::Accepted ? idOk : idCancel;
}

bool DefaultHelp(QWidget *owner, const std::string &file)
{
    // One viewer per owner; a second request raises it.
    static QPointer<HelpViewer> viewer;
    if (!viewer) {
        viewer = new HelpViewer(owner);
        if (!viewer->Load(file)) {
            delete viewer;
            return false;
        }
    }
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
    return true;
}

// The handler is a local static, built on first use, so it is ready even for a call made while
// other statics are being initialised. The two slots below work the same way.
MessageBoxHandler &MessageBoxSlot()
{
    static MessageBoxHandler handler = DefaultMessageBox;
    return handler;
}

ModalHandler &ModalSlot()
{
    static ModalHandler handler = DefaultModal;
    return handler;
}

HelpHandler &HelpSlot()
{
    static HelpHandler handler = DefaultHelp;
    return handler;
}

} // namespace

int MessageBox(QWidget *owner, std::string_view text, std::string_view caption, Buttons buttons,
               Icon icon)
{
    // The text and caption are copied into the request, so a handler that records requests may
    // keep them after the caller's strings are gone.
    return MessageBoxSlot()({owner, std::string(text), std::string(caption), buttons, icon});
}

MessageBoxHandler setMessageBoxHandler(MessageBoxHandler handler)
{
    // Moving out leaves the slot in an unspecified state, so the assignment that follows must
    // happen in every case. An empty handler would throw when called; the default takes its place,
    // and so the slot is never left empty.
    MessageBoxHandler previous = std::move(MessageBoxSlot());
    MessageBoxSlot() = handler ? std::move(handler) : MessageBoxHandler(DefaultMessageBox);
    return previous;
}

int RunModal(QDialog &dialog)
{
    return ModalSlot()(dialog);
}

ModalHandler setModalHandler(ModalHandler handler)
{
    ModalHandler previous = std::move(ModalSlot());
    ModalSlot() = handler ? std::move(handler) : ModalHandler(DefaultModal);
    return previous;
}

bool OpenHelp(QWidget *owner, const std::string &file)
{
    return HelpSlot()(owner, file);
}

HelpHandler setHelpHandler(HelpHandler handler)
{
    HelpHandler previous = std::move(HelpSlot());
    HelpSlot() = handler ? std::move(handler) : HelpHandler(DefaultHelp);
    return previous;
}

void SetControlId(QWidget *control, int id)
{
    control->setProperty(IdProperty, id);
}

int ControlId(const QWidget *control)
{
    // A property that was never set reads back as an invalid QVariant, which tells "no id" apart
    // from an id of 0.
    const QVariant id = control->property(IdProperty);
    return id.isValid() ? id.toInt() : -1;
}

QWidget *FindControlWidget(const QWidget *root, int id)
{
    // Searches all levels below root but not root itself, and the first match wins. Ids repeat
    // between the two dialogs (2 and 102 occur in both), so root should be the dialog that is
    // meant. Asking for -1 finds the first child without an id.
    const QList<QWidget *> children = root->findChildren<QWidget *>();
    for (QWidget *child : children) {
        if (ControlId(child) == id)
            return child;
    }
    return nullptr;
}

} // namespace inst
