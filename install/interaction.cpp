#include "interaction.h"

#include "helpviewer.h"

#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

namespace inst {

namespace {

const char *const IdProperty = "installerControlId";

int DefaultMessageBox(const MessageBoxRequest &request)
{
    QMessageBox box(request.owner);
    box.setWindowTitle(QString::fromLocal8Bit(request.caption));
    box.setText(QString::fromLocal8Bit(request.text));
    switch (request.icon) {
    case iconStop: box.setIcon(QMessageBox::Critical); break;
    case iconExclamation: box.setIcon(QMessageBox::Warning); break;
    case iconInformation: box.setIcon(QMessageBox::Information); break;
    case iconNone: break;
    }
    if (request.buttons == mbOkCancel) {
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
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
    static QPointer<THelpViewer> viewer;
    if (!viewer) {
        viewer = new THelpViewer(owner);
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
    return MessageBoxSlot()({owner, std::string(text), std::string(caption), buttons, icon});
}

MessageBoxHandler setMessageBoxHandler(MessageBoxHandler handler)
{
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
    const QVariant id = control->property(IdProperty);
    return id.isValid() ? id.toInt() : -1;
}

QWidget *FindControlWidget(const QWidget *root, int id)
{
    const QList<QWidget *> children = root->findChildren<QWidget *>();
    for (QWidget *child : children) {
        if (ControlId(child) == id)
            return child;
    }
    return nullptr;
}

} // namespace inst
