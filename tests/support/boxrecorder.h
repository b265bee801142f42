// Records every message box the code under test asks and answers it, so tests assert
// the program's texts and choose the user's answer. It is the Questions a test hands the
// logic; WindowBoxRecorder (windowboxrecorder.h) also takes the boxes the windows show.
#pragma once

#include "questions.h"

#include <QObject>
#include <QPointer>

#include <deque>
#include <vector>

class CommandChannel;
class Receiver;

class BoxRecorder : public ui::Questions
{
public:
    // A box as asked, and the window it belongs to (none when the logic asked directly).
    struct Box : ui::MessageBoxRequest {
        const QObject *owner = nullptr;
    };

    BoxRecorder() = default;
    ~BoxRecorder() override;
    BoxRecorder(const BoxRecorder &) = delete;
    BoxRecorder &operator=(const BoxRecorder &) = delete;

    int ask(const ui::MessageBoxRequest &request) override { return record(request, nullptr); }
    int record(const ui::MessageBoxRequest &request, const QObject *owner);

    // Answers given in order; when they run out, OK/Yes boxes get idOk/idYes.
    void answer(int id) { m_answers.push_back(id); }

    // Answers what the receiver asks on its own (the settings commands, tune) until the
    // recorder ends.
    void answerFor(Receiver &rx);

    // Records the failures the link reports as the boxes the client would show, for
    // tests of a channel or receiver without a client window.
    void watch(CommandChannel &channel);
    void watch(Receiver &rx);

    const std::vector<Box> &boxes() const { return m_boxes; }
    std::vector<std::string> texts() const;
    void clear() { m_boxes.clear(); }

private:
    std::vector<Box> m_boxes;
    std::deque<int> m_answers;
    std::vector<QPointer<Receiver>> m_receivers;
    QObject m_context;  // ends the watches with the recorder
};
