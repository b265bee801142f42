// Records every message box the code under test shows and answers it, so tests assert
// the program's texts and choose the user's answer. Restores the previous handler on exit.
#pragma once

#include "questions.h"

#include <QObject>

#include <deque>
#include <vector>

class CommandChannel;
class Receiver;

class BoxRecorder
{
public:
    BoxRecorder();
    ~BoxRecorder();
    BoxRecorder(const BoxRecorder &) = delete;
    BoxRecorder &operator=(const BoxRecorder &) = delete;

    // Answers given in order; when they run out, OK/Yes boxes get idOk/idYes.
    void answer(int id) { m_answers.push_back(id); }

    // Records the failures the link reports as the boxes the client would show, for
    // tests of a channel or receiver without a client window.
    void watch(CommandChannel &channel);
    void watch(Receiver &rx);

    const std::vector<ui::MessageBoxRequest> &boxes() const { return m_boxes; }
    std::vector<std::string> texts() const;
    void clear() { m_boxes.clear(); }

private:
    ui::MessageBoxHandler m_previous;
    std::vector<ui::MessageBoxRequest> m_boxes;
    std::deque<int> m_answers;
    QObject m_context;  // ends the watches with the recorder
};
