// Who answers the logic's questions: a test's handler before the installed Questions,
// and nobody saying Yes when neither is there.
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

// Installs for one test and puts back what was there.
struct Installed {
    explicit Installed(ui::Questions *questions) : previous(ui::setQuestions(questions)) {}
    ~Installed() { ui::setQuestions(previous); }
    ui::Questions *previous;
};

} // namespace

class TestQuestions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void installedQuestions_getTheWholeRequestAndGiveTheAnswer()
    {
        RecordedQuestions questions(ui::idNo);
        Installed installed(&questions);
        QObject owner;
        QCOMPARE(ui::MessageBox(&owner, "Stop sending now?", "Send", ui::mbYesNo, ui::iconQuestion, "why"),
                 int(ui::idNo));
        QCOMPARE(questions.requests.size(), size_t(1));
        const ui::MessageBoxRequest &asked = questions.requests.front();
        QCOMPARE(asked.owner, &owner);
        QCOMPARE(asked.text, std::string("Stop sending now?"));
        QCOMPARE(asked.caption, std::string("Send"));
        QCOMPARE(asked.buttons, ui::mbYesNo);
        QCOMPARE(asked.icon, ui::iconQuestion);
        QCOMPARE(asked.detail, std::string("why"));
    }

    void linkMessage_isAnOkBoxWithItsStopSign()
    {
        RecordedQuestions questions(ui::idOk);
        Installed installed(&questions);
        ui::ShowLinkMessage(nullptr, {"Lost", "ERROR: Serial Port", true, "EIO"});
        QCOMPARE(questions.requests.size(), size_t(1));
        QCOMPARE(questions.requests[0].buttons, ui::mbOk);
        QCOMPARE(questions.requests[0].icon, ui::iconStop);
        QCOMPARE(questions.requests[0].detail, std::string("EIO"));
    }

    void handler_answersBeforeTheQuestionsUntilItIsRemoved()
    {
        RecordedQuestions questions(ui::idCancel);
        Installed installed(&questions);
        ui::MessageBoxHandler previous = ui::setMessageBoxHandler([](const ui::MessageBoxRequest &) {
            return int(ui::idYes);
        });
        QCOMPARE(ui::MessageBox(nullptr, "Erase?", "Delete", ui::mbYesNoCancel), int(ui::idYes));
        QVERIFY(questions.requests.empty());
        ui::setMessageBoxHandler(std::move(previous));
        QCOMPARE(ui::MessageBox(nullptr, "Erase?", "Delete", ui::mbYesNoCancel), int(ui::idCancel));
        QCOMPARE(questions.requests.size(), size_t(1));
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
        Installed none(nullptr);
        QCOMPARE(ui::MessageBox(nullptr, "Erase all banks?", "Delete", ui::Buttons(buttons)), answer);
    }
};

QTEST_GUILESS_MAIN(TestQuestions)
#include "tst_questions.moc"
