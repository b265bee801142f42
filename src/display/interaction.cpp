#include "interaction.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QKeyEvent>
#include <QGridLayout>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QVariant>
#include <QWidget>

#include "ids.h"
#include "windowfit.h"

#include <cstdio>
#include <memory>

namespace ui {
namespace {

const char *const ControlIdProperty = "quorlinControlId";
const char *const HelpContextProperty = "quorlinHelpContext";

// The window's own Help button, not one of a window it owns.
QAbstractButton *helpButtonOf(const QWidget *window)
{
    const QList<QAbstractButton *> buttons = window->findChildren<QAbstractButton *>();
    for (QAbstractButton *button : buttons) {
        if (button->window() == window && ControlId(button) == ids::ctl::Help)
            return button;
    }
    return nullptr;
}

bool isPlainF1(const QEvent *event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    const auto *key = static_cast<const QKeyEvent *>(event);
    return key->key() == Qt::Key_F1 && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// One filter for every window: F1 reaches the focus widget first, whatever it is.
class HelpKeyFilter final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!isPlainF1(event) || !watched->isWidgetType())
            return false;
        QWidget *window = static_cast<QWidget *>(watched)->window();
        QAbstractButton *button = helpButtonOf(window);
        const int context = button ? 0 : HelpContextOf(window);
        if (!button && context == 0)
            return false;
        // Taken from the shortcuts, so that no other F1 of the window answers as well.
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept();
            return true;
        }
        if (static_cast<QKeyEvent *>(event)->isAutoRepeat())
            return true;
        if (button) {
            if (button->isEnabled())
                button->click();
        } else {
            OpenHelp(window, context);
        }
        return true;
    }
};

int showBox(const WindowBoxRequest &request)
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return Unanswered(request);

    QMessageBox box(request.owner);
    box.setWindowTitle(QString::fromStdString(request.caption));
    box.setText(QString::fromStdString(request.text));
    if (!request.detail.empty())
        box.setInformativeText(QString::fromStdString(request.detail));
    switch (request.icon) {
    case iconStop: box.setIcon(QMessageBox::Critical); break;
    case iconExclamation: box.setIcon(QMessageBox::Warning); break;
    case iconInformation: box.setIcon(QMessageBox::Information); break;
    case iconQuestion: box.setIcon(QMessageBox::Question); break;
    case iconNone: break;
    }
    switch (request.buttons) {
    case mbOk: box.setStandardButtons(QMessageBox::Ok); break;
    case mbOkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case mbYesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case mbYesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    // A box narrower than its caption gets the caption cut by the window manager; the
    // box ignores a minimum width of its own, its layout does not.
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout())) {
        grid->addItem(new QSpacerItem(CaptionWidth(box.windowTitle()), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    switch (box.exec()) {
    case QMessageBox::Ok: return idOk;
    case QMessageBox::Yes: return idYes;
    case QMessageBox::No: return idNo;
    default: return idCancel;
    }
}

// The one installed handler of its kind, empty until a test or the program sets one. The
// kinds differ in signature, so each type has a slot of its own.
template<class Handler>
Handler &installed()
{
    static Handler handler;
    return handler;
}

// Events are looked at this often during the work; a step in between costs a clock read.
constexpr qint64 eventsEveryMs = 25;

std::string megabytes(long long bytes)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MB", double(bytes) / (1024.0 * 1024.0));
    return text;
}

class ProgressWork
{
public:
    ProgressWork(QWidget *owner, std::string_view text, std::string_view caption)
        : m_owner(owner), m_text(text), m_caption(caption)
    {
        m_clock.start();
    }
    ~ProgressWork() { delete m_window.data(); }

    bool step(long long done, long long total)
    {
        if (m_cancelled)
            return false;
        const qint64 now = m_clock.elapsed();
        if (now - m_lastEvents < eventsEveryMs)
            return true;
        m_lastEvents = now;
        if (now < ProgressDelayMs) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            return true;
        }
        if (installed<ProgressHandler>()) {
            m_cancelled = !installed<ProgressHandler>()({m_owner, m_text, m_caption, done, total});
            return !m_cancelled;
        }
        if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
            QCoreApplication::processEvents();
            return true;
        }
        show(done, total);
        QCoreApplication::processEvents();
        m_cancelled = !m_window || m_window->wasCanceled();
        return !m_cancelled;
    }

private:
    void show(long long done, long long total)
    {
        if (!m_window) {
            m_window = new QProgressDialog(m_owner);
            m_window->setWindowTitle(QString::fromStdString(m_caption));
            m_window->setCancelButtonText(QStringLiteral("Cancel"));
            // step lets user input through once the window is up; the modality keeps that input
            // from the program's other windows.
            m_window->setWindowModality(Qt::ApplicationModal);
            // By default the dialog resets and hides itself at its maximum, although the work may
            // still be going on.
            m_window->setAutoClose(false);
            m_window->setAutoReset(false);
            // step has already waited out the delay, so the dialog adds none of its own.
            m_window->setMinimumDuration(0);
            m_window->setMinimumWidth(CaptionWidth(m_window->windowTitle()));
        }
        std::string line = m_text + "\n";
        if (total > 0) {
            line += megabytes(done) + " of " + megabytes(total);
            m_window->setRange(0, 1000);
            // The bar counts in thousandths because byte counts may not fit its int: 3 MB of 4 MB
            // gives 750. The cap holds the bar at its end when more arrives than was announced.
            m_window->setValue(int(std::min<long long>(1000, done * 1000 / total)));
        } else {
            line += done > 0 ? megabytes(done) + " read" : std::string("Nothing has come yet");
            // A range of 0 to 0 makes the bar show activity without a position, for a total that
            // is not known.
            m_window->setRange(0, 0);
        }
        m_window->setLabelText(QString::fromStdString(line));
        if (!m_window->isVisible())
            m_window->show();
    }

    QWidget *m_owner;
    std::string m_text;
    std::string m_caption;
    QElapsedTimer m_clock;
    qint64 m_lastEvents = 0;
    bool m_cancelled = false;
    QPointer<QProgressDialog> m_window;
};

} // namespace

WindowQuestions::WindowQuestions(QWidget *owner) : m_owner(owner) {}

int WindowQuestions::ask(const MessageBoxRequest &asked)
{
    WindowBoxRequest request;
    static_cast<MessageBoxRequest &>(request) = asked;
    request.owner = m_owner;
    if (installed<MessageBoxHandler>())
        return installed<MessageBoxHandler>()(request);
    return showBox(request);
}

int MessageBox(QWidget *owner, std::string_view text, std::string_view caption, Buttons buttons, Icon icon,
               std::string_view detail)
{
    WindowQuestions questions(owner);
    return MessageBox(&questions, text, caption, buttons, icon, detail);
}

MessageBoxHandler setMessageBoxHandler(MessageBoxHandler handler)
{
    return std::exchange(installed<MessageBoxHandler>(), std::move(handler));
}

int RunModal(QDialog &dialog)
{
    if (auto *files = qobject_cast<QFileDialog *>(&dialog))
        FitFileDialogColumns(files);
    if (installed<ModalHandler>())
        return installed<ModalHandler>()(dialog);
    return dialog.exec() == QDialog::Accepted ? idOk : idCancel;
}

ModalHandler setModalHandler(ModalHandler handler)
{
    return std::exchange(installed<ModalHandler>(), std::move(handler));
}

ProgressStep StartProgress(QWidget *owner, std::string_view text, std::string_view caption)
{
    // Copies of the returned function share one state and one window; the window goes when the
    // last copy is destroyed. The caller must therefore drop the function when the work ends.
    auto work = std::make_shared<ProgressWork>(owner, text, caption);
    return [work](long long done, long long total) { return work->step(done, total); };
}

ProgressHandler setProgressHandler(ProgressHandler handler)
{
    return std::exchange(installed<ProgressHandler>(), std::move(handler));
}

bool OpenHelp(QWidget *owner, int context)
{
    return OpenHelpFile({owner, "quorlin.hlp", context});
}

bool OpenHelpFile(const HelpRequest &request)
{
    return installed<HelpHandler>() ? installed<HelpHandler>()(request) : false;
}

HelpHandler setHelpHandler(HelpHandler handler)
{
    return std::exchange(installed<HelpHandler>(), std::move(handler));
}

void SetHelpContext(QWidget *window, int context)
{
    window->setProperty(HelpContextProperty, context);
    InstallHelpKey();
}

int HelpContextOf(const QWidget *widget)
{
    if (!widget)
        return 0;
    const QVariant context = widget->window()->property(HelpContextProperty);
    return context.isValid() ? context.toInt() : 0;
}

void InstallHelpKey()
{
    static QPointer<HelpKeyFilter> filter;
    if (filter || !qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    filter = new HelpKeyFilter(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(filter);
}

void SetControlId(QWidget *control, int id)
{
    if (id == ids::ctl::Help)
        InstallHelpKey();
    control->setProperty(ControlIdProperty, id);
    control->setObjectName(QStringLiteral("id%1").arg(id));
}

int ControlId(const QWidget *control)
{
    const QVariant id = control->property(ControlIdProperty);
    // A control that never got an id gives -1.
    return id.isValid() ? id.toInt() : -1;
}

QWidget *FindControlWidget(const QWidget *root, int id)
{
    if (!root)
        return nullptr;
    // Searches the descendants at any depth but not root itself.
    return root->findChild<QWidget *>(QStringLiteral("id%1").arg(id));
}

} // namespace ui
