#include "noticedialog.h"

#include "ids.h"
#include "interaction.h"
#include "latin1text.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr std::size_t TextMax = 79;
}

TSimpleDlg::TSimpleDlg(QWidget *parent, const std::string &text)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_text(text.substr(0, TextMax))
{
    setModal(false);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // Without a caption the window needs a border of its own.
    auto *frame = new QFrame(this);
    frame->setFrameShape(QFrame::Box);
    frame->setLineWidth(1);
    outer->addWidget(frame);
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(18, 12, 18, 12);
    auto *label = new QLabel(Latin1Text(m_text), frame);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    ui::SetControlId(label, ids::ctl::simple::Text);
    layout->addWidget(label);
    outer->setSizeConstraint(QLayout::SetFixedSize);
}

void TSimpleDlg::Create()
{
    show();
    raise();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TSimpleDlg::closeEvent(QCloseEvent *event)
{
    event->ignore();
}
