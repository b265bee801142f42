#include "windowboxrecorder.h"

#include <QWidget>

WindowBoxRecorder::WindowBoxRecorder()
    : m_previous(ui::setMessageBoxHandler(
          [this](const ui::WindowBoxRequest &request) { return record(request, request.owner); }))
{
}

WindowBoxRecorder::~WindowBoxRecorder()
{
    ui::setMessageBoxHandler(std::move(m_previous));
}
