// Who answers the logic's questions: the Questions each caller hands, and nobody saying
// Yes when none is handed.
#include "questions.h"

#include <QObject>
#include <QTest>

#include <vector>

namespace {

class RecordedQuestions final : public ui::Questions
{
public:
    explicit RecordedQuestions(int answer) : m_answer(answer) {}
    int ask(const ui::MessageBoxRequest &request) override
    {
        requests.push_back(request);
        return m_answer;
    }
    std::vector<ui::MessageBoxRequest> requests;

private:
    int m_answer;
};

} // namespace

class TestQuestions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void handedQuestions_getTheWholeRequestAndGiveTheAnswer()
    {
        RecordedQuestions questions(ui::idNo);
        QCOMPARE(ui::MessageBox(&questions, "Stop sending now?", "Send", ui::mbYesNo, ui::iconQuestion, "why"),
                 int(ui::idNo));
        QCOMPARE(questions.requests.size(), size_t(1));
        const ui::MessageBoxRequest &asked = questions.requests.front();
        QCOMPARE(asked.text, std::string("Stop sending now?"));
        QCOMPARE(asked.caption, std::string("Send"));
        QCOMPARE(asked.buttons, ui::mbYesNo);
        QCOMPARE(asked.icon, ui::iconQuestion);
        QCOMPARE(asked.detail, std::string("why"));
    }

    // Two callers at once (two windows, a window and the network port): each question
    // reaches the one its caller handed, with that one's answer, and never the other.
    void twoCallers_eachAsksItsOwnQuestions()
    {
        RecordedQuestions first(ui::idYes);
        RecordedQuestions second(ui::idCancel);
        QCOMPARE(ui::MessageBox(&first, "Erase?", "Delete", ui::mbYesNoCancel), int(ui::idYes));
        QCOMPARE(ui::MessageBox(&second, "Erase?", "Delete", ui::mbYesNoCancel), int(ui::idCancel));
        ui::ShowLinkMessage(&second, {"Lost", "ERROR: Serial Port", true, ""});
        QCOMPARE(first.requests.size(), size_t(1));
        QCOMPARE(second.requests.size(), size_t(2));
        QCOMPARE(second.requests[1].text, std::string("Lost"));
    }

    void linkMessage_isAnOkBoxWithItsStopSign()
    {
        RecordedQuestions questions(ui::idOk);
        ui::ShowLinkMessage(&questions, {"Lost", "ERROR: Serial Port", true, "EIO"});
        QCOMPARE(questions.requests.size(), size_t(1));
        QCOMPARE(questions.requests[0].buttons, ui::mbOk);
        QCOMPARE(questions.requests[0].icon, ui::iconStop);
        QCOMPARE(questions.requests[0].detail, std::string("EIO"));
    }

    void nobodyToAsk_neverAgrees_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("answer");
        QTest::addRow("OK") << int(ui::mbOk) << int(ui::idOk);
        QTest::addRow("OK Cancel") << int(ui::mbOkCancel) << int(ui::idCancel);
        QTest::addRow("Yes No") << int(ui::mbYesNo) << int(ui::idCancel);
        QTest::addRow("Yes No Cancel") << int(ui::mbYesNoCancel) << int(ui::idCancel);
    }
    void nobodyToAsk_neverAgrees()
    {
        QFETCH(int, buttons);
        QFETCH(int, answer);
        QCOMPARE(ui::MessageBox(nullptr, "Erase all banks?", "Delete", ui::Buttons(buttons)), answer);
    }
};

QTEST_GUILESS_MAIN(TestQuestions)
#include "tst_questions.moc"
