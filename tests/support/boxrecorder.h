// Records every message box the code under test shows and answers it, so tests assert
// the Part's texts and choose the user's answer. Restores the previous handler on exit.
#pragma once

#include "interaction.h"

#include <deque>
#include <vector>

class BoxRecorder
{
public:
    BoxRecorder();
    ~BoxRecorder();
    BoxRecorder(const BoxRecorder &) = delete;
    BoxRecorder &operator=(const BoxRecorder &) = delete;

    // Answers given in order; when they run out, OK/Yes boxes get idOk/idYes.
    void answer(int id) { m_answers.push_back(id); }

    const std::vector<ui::MessageBoxRequest> &boxes() const { return m_boxes; }
    std::vector<std::string> texts() const;
    void clear() { m_boxes.clear(); }

private:
    ui::MessageBoxHandler m_previous;
    std::vector<ui::MessageBoxRequest> m_boxes;
    std::deque<int> m_answers;
};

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
