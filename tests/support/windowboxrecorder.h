// A box recorder that also answers every message box a window would show, with the
// window it belongs to, for as long as it lives; the previous window handler comes back
// at its end.
#pragma once

#include "boxrecorder.h"
#include "interaction.h"

class WindowBoxRecorder final : public BoxRecorder
{
public:
    WindowBoxRecorder();
    ~WindowBoxRecorder() override;

private:
    ui::MessageBoxHandler m_previous;
};
