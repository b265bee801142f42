// Drives the modal dialogs of the windows under test (GUI tests only).
#pragma once

#include "interaction.h"

// Runs each modal dialog through a function instead of exec(); the function returns
// ui::idOk or ui::idCancel (it may set controls and call the dialog's accept()).
class ModalDriver
{
public:
    explicit ModalDriver(ui::ModalHandler handler) : m_previous(ui::setModalHandler(std::move(handler))) {}
    ~ModalDriver() { ui::setModalHandler(std::move(m_previous)); }
    ModalDriver(const ModalDriver &) = delete;
    ModalDriver &operator=(const ModalDriver &) = delete;

private:
    ui::ModalHandler m_previous;
};
