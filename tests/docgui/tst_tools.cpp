// Undo and redo of a document's edits, comparing a document with the receiver, and
// the backup offered before a Send, against the simulator over a real pty.
#include "windowboxrecorder.h"
#include "documentlines.h"
#include "modaldriver.h"
#include "columns.h"
#include "memorytransfer.h"
#include "documentmanager.h"
#include "ids.h"
#include "inputdialog.h"
#include "interaction.h"
#include "listview.h"
#include "listbox.h"
#include "receivercompare.h"
#include "simrig.h"
#include "simulator.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QTest>

namespace {

// Copies the text of every line, so the result keeps its content while the store is edited
// afterwards. The tests take such copies before and after a command and compare whole documents
// with them.
std::vector<std::string> linesOf(const LineStore &store)
{
    std::vector<std::string> out;
    for (int i = 0; i < store.count(); ++i)
        out.push_back(store.text(i));
    return out;
}

rxsim::MemoryChannel channel(qint64 hz, int mode, const char *comment)
{
    rxsim::MemoryChannel ch;
    ch.used = true;
    ch.freqHz = hz;
    ch.stepHz = 12500;
    ch.mode = mode;
    ch.comment = comment;
    return ch;
}

rxsim::SearchBank bank(qint64 lower, qint64 upper, const char *comment)
{
    rxsim::SearchBank b;
    b.used = true;
    b.lowerHz = lower;
    b.upperHz = upper;
    b.stepHz = 25000;
    b.mode = 2;
    b.comment = comment;
    return b;
}

// Answers the auto-mode view's line dialog with `text`.
ModalDriver typing(const QString &text)
{
    // The text is captured by value: the driver is returned to the caller and runs its lambda
    // later, when the parameter this function got by reference may be gone.
    return ModalDriver([text](QDialog &d) {
        auto *input = qobject_cast<TInputDialog *>(&d);
        if (!input)
            return int(ui::idCancel);
        ui::FindControl<QLineEdit>(&d, ids::ctl::input::Edit)->setText(text);
        // The edit has to be filled before accept(), because accepting ends the dialog.
        input->accept();
        return int(ui::idOk);
    });
}

// A receiver with a few filled channels and banks.
rxsim::State filled()
{
    // Starts from a blank state, so that every channel and bank not set below is empty. The tests
    // lean on these positions: the comparison changes channels 1 and 4 and bank 0, takes channel
    // 17 and bank 3 as a source of text, and the Send test looks at channel 1 being overwritten.
    rxsim::State s = rxsim::State::blank(rxsim::Model::Zelkan);
    s.channels[1] = channel(145500000, 1, "BBC");
    s.channels[4] = channel(88100000, 0, "TWR");
    s.channels[17] = channel(446006250, 1, "PMR");
    s.banks[0] = bank(118000000, 136000000, "AIR");
    s.banks[3] = bank(156000000, 162000000, "SEA");
    return s;
}

struct Docs {
    Docs() : docs(&area, rig.rx) { rig.rx.channel.setTimeScale(0.05); }
    SimRig rig;
    WindowBoxRecorder boxes;
    QMdiArea area;
    DocumentManager docs;
};

} // namespace

class TestTools : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void undoRedo_eachEditComesBackAndGoesAgain_data();
    void undoRedo_eachEditComesBackAndGoesAgain();
    void undo_savedStateIsUnmodifiedAndAfterSaveEveryStepIsModified();
    void undo_refusedWhileTheLinkIsBusy();
    void redo_goesWithTheNextEdit();
    void compare_selectsExactlyTheDifferingLinesAndChangesNothing_data();
    void compare_selectsExactlyTheDifferingLinesAndChangesNothing();
    void compare_agreeingDocumentSelectsNothing();
    void differingLines_matchByIdentifier_data();
    void differingLines_matchByIdentifier();
    void send_backupAnswers_data();
    void send_backupAnswers();
    void send_lineLostMidwayOffersNoVerify();
    void send_garbageFileIsNotModifiedAndRefusedBeforeTheBackup();
};

void TestTools::undoRedo_eachEditComesBackAndGoesAgain_data()
{
    // `typed` is what goes into the line dialog, so it is filled for the two auto rows alone. The
    // other commands run without that dialog and leave the string empty.
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("typed");
    QTest::addRow("memory: Cut") << int(dkMemory) << ids::cmd::Cut << QString();
    QTest::addRow("memory: Paste") << int(dkMemory) << ids::cmd::Paste << QString();
    QTest::addRow("memory: Delete") << int(dkMemory) << ids::cmd::Delete << QString();
    QTest::addRow("memory: Clear") << int(dkMemory) << ids::cmd::Clear << QString();
    QTest::addRow("memory: Renumber") << int(dkMemory) << ids::cmd::Renumber << QString();
    QTest::addRow("memory: Get from RX") << int(dkMemory) << ids::cmd::GetFromRx << QString();
    QTest::addRow("search: Delete") << int(dkSearch) << ids::cmd::Delete << QString();
    QTest::addRow("search: Get from RX") << int(dkSearch) << ids::cmd::GetFromRx << QString();
    QTest::addRow("auto: Add") << int(dkAuto) << ids::cmd::AddItem << QStringLiteral("1, 146, NFM, 12.5, N");
    QTest::addRow("auto: Modify") << int(dkAuto) << ids::cmd::ModifyItem << QStringLiteral("2, 147, AM, 10, N");
}

void TestTools::undoRedo_eachEditComesBackAndGoesAgain()
{
    QFETCH(int, kind);
    QFETCH(int, command);
    QFETCH(QString, typed);
    Docs d;
    QVERIFY(d.rig.started);
    rxsim::State s = rxsim::State::blank(rxsim::Model::Zelkan);
    s.channels[1] = channel(145500000, 1, "BBC");
    s.banks[2] = bank(118000000, 136000000, "AIR");
    d.rig.sim->setState(s);
    ListView *view = d.docs.newDocument(DocKind(kind));
    QVERIFY(view);
    DocumentLines &list = view->lines();
    if (kind == dkAuto) {
        list.append("1, 145, NFM, 12.5, N");
    } else if (kind == dkMemory) {
        // A line out of place, for Renumber, and lines on the clipboard, for Paste.
        list.setText(3, "A07  145.500000 12.50 NFM      OLD");
        QApplication::clipboard()->setText(QStringLiteral("A00  146.000000 12.50 NFM      NEW\n"));
    }
    list.clearSelection();
    list.select(kind == dkAuto ? list.count() - 1 : 3);
    const std::vector<std::string> before = linesOf(list);
    const bool modifiedBefore = view->isDirty();
    QVERIFY(!view->commandTable().enabled(ids::cmd::Undo));

    ModalDriver driver = typing(typed);
    QVERIFY(view->commandTable().execute(command));
    const std::vector<std::string> after = linesOf(list);
    QVERIFY(after != before);
    QVERIFY(view->isDirty());
    QVERIFY(view->commandTable().enabled(ids::cmd::Undo));
    QVERIFY(!view->commandTable().enabled(ids::cmd::Redo));

    QVERIFY(view->commandTable().execute(ids::cmd::Undo));
    QCOMPARE(linesOf(list), before);
    QCOMPARE(view->isDirty(), modifiedBefore);
    QCOMPARE(list.focus(), kind == dkAuto ? list.count() - 1 : 3);
    QVERIFY(view->commandTable().enabled(ids::cmd::Redo));

    QVERIFY(view->commandTable().execute(ids::cmd::Redo));
    QCOMPARE(linesOf(list), after);
    QVERIFY(view->isDirty());
    // Alt+Backspace's command undoes as well.
    QVERIFY(view->commandTable().execute(ids::cmd::EditUndo));
    QCOMPARE(linesOf(list), before);
}

void TestTools::undo_savedStateIsUnmodifiedAndAfterSaveEveryStepIsModified()
{
    Docs d;
    ListView *view = d.docs.newDocument(dkMemory);
    const std::vector<std::string> fresh = linesOf(view->lines());
    view->lines().select(0);
    QVERIFY(view->commandTable().execute(ids::cmd::Delete));
    QVERIFY(view->commandTable().execute(ids::cmd::Undo));
    QCOMPARE(linesOf(view->lines()), fresh);
    QVERIFY(!view->isDirty());

    QVERIFY(view->commandTable().execute(ids::cmd::Redo));
    view->markSaved();
    view->fileWrittenElsewhere();  // the notice of our own write
    QVERIFY(!view->isDirty());
    // The file now holds the lines without the first one: back to the fresh lines differs from it.
    QVERIFY(view->commandTable().execute(ids::cmd::Undo));
    QCOMPARE(linesOf(view->lines()), fresh);
    QVERIFY(view->isDirty());
    // Forward again to what the file holds.
    QVERIFY(view->commandTable().execute(ids::cmd::Redo));
    QVERIFY(!view->isDirty());
}

void TestTools::undo_refusedWhileTheLinkIsBusy()
{
    Docs d;
    ListView *view = d.docs.newDocument(dkMemory);
    view->lines().select(0);
    QVERIFY(view->commandTable().execute(ids::cmd::Delete));
    const std::vector<std::string> edited = linesOf(view->lines());
    LinkLease linkBusy = d.rig.rx.session.take(Conversation::Transfer);
    QVERIFY(!view->commandTable().enabled(ids::cmd::Undo));
    QVERIFY(!view->undo());
    QCOMPARE(linesOf(view->lines()), edited);
    linkBusy.release();
    QVERIFY(view->undo());
}

void TestTools::redo_goesWithTheNextEdit()
{
    Docs d;
    ListView *view = d.docs.newDocument(dkMemory);
    view->lines().select(0);
    QVERIFY(view->commandTable().execute(ids::cmd::Delete));
    QVERIFY(view->commandTable().execute(ids::cmd::Undo));
    view->lines().select(5);
    QVERIFY(view->commandTable().execute(ids::cmd::Delete));
    QVERIFY(!view->commandTable().enabled(ids::cmd::Redo));
    // Copy changes no line: it is no step.
    QVERIFY(view->commandTable().execute(ids::cmd::Copy));
    QVERIFY(view->commandTable().execute(ids::cmd::Undo));
    QVERIFY(!view->commandTable().enabled(ids::cmd::Undo));
}

void TestTools::compare_selectsExactlyTheDifferingLinesAndChangesNothing_data()
{
    QTest::addColumn<int>("kind");
    // The positions are in ascending order, because the test compares them directly with the
    // list's selection and expects the focus on the first.
    QTest::addColumn<std::vector<int>>("changed");  // positions of the document edited
    // With the receiver from filled(), channel 1 is filled and gets an X appended, channel 4 is
    // filled and is cleared, and channel 9 is empty and gets another line's text.
    QTest::addRow("memory: one changed, one cleared, one filled")
        << int(dkMemory) << std::vector<int>{1, 4, 9};
    QTest::addRow("memory: the last channel") << int(dkMemory) << std::vector<int>{999};
    QTest::addRow("search: a filled bank and an empty one") << int(dkSearch) << std::vector<int>{0, 5};
}

void TestTools::compare_selectsExactlyTheDifferingLinesAndChangesNothing()
{
    QFETCH(int, kind);
    QFETCH(std::vector<int>, changed);
    Docs d;
    QVERIFY(d.rig.started);
    d.rig.sim->setState(filled());
    ListView *view = d.docs.newDocument(DocKind(kind));
    QVERIFY(view->commandTable().execute(ids::cmd::GetFromRx));
    DocumentLines &list = view->lines();
    const std::string source = list.text(kind == dkMemory ? 17 : 3);
    for (int i : changed) {
        const std::string empty = EmptyLine(DocKind(kind), rmZELKAN, i);
        // A filled line is cleared or changed, an empty one gets the text of another.
        if (list.text(i) != empty)
            list.setText(i, i == 4 ? empty : list.text(i) + "X");
        else
            list.setText(i, empty.substr(0, empty.find(' ')) + source.substr(source.find(' ')));
    }
    const std::vector<std::string> document = linesOf(list);
    const rxsim::State held = d.rig.sim->state();
    d.boxes.clear();

    QVERIFY(view->commandTable().enabled(ids::cmd::CompareWithRx));
    QVERIFY(view->commandTable().execute(ids::cmd::CompareWithRx));
    QCOMPARE(list.selected(), changed);
    QCOMPARE(list.focus(), changed.front());
    QCOMPARE(linesOf(list), document);
    QVERIFY(d.rig.sim->state() == held);
    QCOMPARE(d.boxes.boxes().size(), std::size_t(1));
    const std::string report = d.boxes.boxes().front().text;
    const std::string count = std::to_string(changed.size()) + (changed.size() == 1 ? " line differs" : " lines differ");
    QVERIFY2(report.rfind(count, 0) == 0, report.c_str());
    QVERIFY2(report.find("Document: " + document[std::size_t(changed.front())]) != std::string::npos, report.c_str());
}

void TestTools::compare_agreeingDocumentSelectsNothing()
{
    Docs d;
    QVERIFY(d.rig.started);
    d.rig.sim->setState(filled());
    ListView *view = d.docs.newDocument(dkMemory);
    QVERIFY(view->commandTable().execute(ids::cmd::GetFromRx));
    d.boxes.clear();
    QVERIFY(view->compareWithReceiver());
    QCOMPARE(view->lines().selected(), std::vector<int>{});
    QCOMPARE(d.boxes.texts(), std::vector<std::string>{"The document and the receiver agree."});
}

void TestTools::differingLines_matchByIdentifier_data()
{
    QTest::addColumn<std::vector<std::string>>("document");
    QTest::addColumn<std::vector<int>>("differing");
    // `differing` holds positions in the document, while `missing` counts filled receiver lines
    // whose identifier the document lacks. A lost line has no position in the document, so it
    // cannot be reported among the first.
    QTest::addColumn<int>("missing");
    // The receiver: A00 empty, A01 BBC, A02 TWR, A03 empty.
    QTest::addRow("the same lines") << std::vector<std::string>{"A00 ", "A01 145.5 BBC", "A02 88.1 TWR", "A03 "}
                                    << std::vector<int>{} << 0;
    // With A01 gone, A02 stands at position 1 instead of 2. Matching by position would report
    // every line after the gap; matching by identifier reports none and counts A01 as missing.
    QTest::addRow("a filled line deleted: the rest still match")
        << std::vector<std::string>{"A00 ", "A02 88.1 TWR", "A03 "} << std::vector<int>{} << 1;
    QTest::addRow("an empty line deleted is no loss") << std::vector<std::string>{"A01 145.5 BBC", "A02 88.1 TWR", "A03 "}
                                                      << std::vector<int>{} << 0;
    QTest::addRow("changed and filled") << std::vector<std::string>{"A00 1.0 NEW", "A01 145.5 BBC", "A02 88.1 TWO", "A03 "}
                                        << std::vector<int>{0, 2} << 0;
    // Z9 has no counterpart, so its position 3 differs. A03 is absent from the document, but it is
    // empty in the receiver and does not count as missing.
    QTest::addRow("an identifier the receiver lacks") << std::vector<std::string>{"A00 ", "A01 145.5 BBC", "A02 88.1 TWR", "Z9 x"}
                                                      << std::vector<int>{3} << 0;
}

void TestTools::differingLines_matchByIdentifier()
{
    QFETCH(std::vector<std::string>, document);
    QFETCH(std::vector<int>, differing);
    QFETCH(int, missing);
    DocumentLines receiver;
    for (const char *line : {"A00 ", "A01 145.5 BBC", "A02 88.1 TWR", "A03 "})
        receiver.append(line);
    DocumentLines mine;
    for (const std::string &line : document)
        mine.append(line);
    QCOMPARE(DifferingLines(mine, receiver), differing);
    QCOMPARE(int(MissingLines(mine, receiver, ViewState(dkMemory, rmZELKAN)).size()), missing);
}

void TestTools::send_backupAnswers_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("backedUp");
    QTest::addColumn<bool>("sent");
    QTest::addRow("Yes: backup, then Send") << int(ui::idYes) << true << true;
    QTest::addRow("No: Send without") << int(ui::idNo) << false << true;
    QTest::addRow("Cancel: nothing") << int(ui::idCancel) << false << false;
}

void TestTools::send_backupAnswers()
{
    QFETCH(int, answer);
    QFETCH(bool, backedUp);
    QFETCH(bool, sent);
    Docs d;
    QVERIFY(d.rig.started);
    QTemporaryDir dir;
    const rxsim::State before = filled();
    d.rig.sim->setState(before);
    // What the receiver holds, read the ordinary way.
    ViewState expectedState(dkMemory, rmZELKAN);
    DocumentLines expected;
    for (int i = 0; i < expectedState.LineCount; ++i)
        expected.append(EmptyLine(dkMemory, rmZELKAN, i));
    QVERIFY(MemoryGet(expected, expectedState, d.rig.rx, &d.boxes, nullptr));

    d.docs.setSendSafeguards(true);
    ListView *view = d.docs.newDocument(dkMemory);
    view->lines().setText(2, "A02  162.550000 12.50 NFM      WX");
    d.boxes.clear();
    d.boxes.answer(answer);
    const QString path = dir.filePath(QStringLiteral("backup.mem"));
    int dialogs = 0;
    ModalDriver saveDriver([&](QDialog &dialog) {
        ++dialogs;
        static_cast<QFileDialog &>(dialog).selectFile(path);
        return int(ui::idOk);
    });
    d.rig.sim->clearLog();
    QVERIFY(view->commandTable().execute(ids::cmd::SendToRx));

    QCOMPARE(dialogs, backedUp ? 1 : 0);
    QCOMPARE(QFile::exists(path), backedUp);
    if (backedUp) {
        ListView *backup = d.docs.findView(path);
        QVERIFY(backup);
        QCOMPARE(linesOf(backup->lines()), expected.lines());
        QVERIFY(!backup->isDirty());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll().toStdString(), backup->fileText());
        QCOMPARE(d.docs.activeView(), view);
    }
    const rxsim::State after = d.rig.sim->state();
    QCOMPARE(after.channels[2].used, sent);
    QCOMPARE(after.channels[1].used, !sent);
    std::vector<std::string> captions;
    for (const auto &box : d.boxes.boxes())
        captions.push_back(box.caption + ": " + box.text.substr(0, 20));
    std::vector<std::string> expectedBoxes{"File|Send to RX...: Save the receiver's "};
    if (sent) {
        // The Send's warning, the offer to verify, and the comparison (Yes to each).
        expectedBoxes.insert(expectedBoxes.end(), {"File|Send to RX...: Warning: THIS WILL O",
                                                   "File|Send to RX...: Verify: compare the ",
                                                   "Compare with RX: The document and the"});
        QCOMPARE(d.boxes.boxes().back().text, std::string("The document and the receiver agree."));
    }
    QCOMPARE(captions, expectedBoxes);
}

// A Send that the line stopped has told the user so; a comparison over the dead line
// could only fail again.
void TestTools::send_lineLostMidwayOffersNoVerify()
{
    Docs d;
    QVERIFY(d.rig.started);
    d.docs.setSendSafeguards(true);
    ListView *view = d.docs.newDocument(dkMemory);
    view->lines().setText(2, "A02  162.550000 12.50 NFM      WX");
    d.boxes.clear();
    d.boxes.answer(int(ui::idNo));  // no backup
    rxsim::LineFaults faults;
    faults.closeAt = 6;
    d.rig.sim->setFaults(faults);
    QVERIFY(view->commandTable().execute(ids::cmd::SendToRx));

    bool stopped = false;
    for (const auto &box : d.boxes.boxes()) {
        QVERIFY2(box.text.find("Verify") == std::string::npos, box.text.c_str());
        stopped = stopped || box.text.find("line to the receiver was lost") != std::string::npos;
    }
    QVERIFY(stopped);
}

// The macro supplies main() with the application object the widgets need. The moc output is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestTools)
#include "tst_tools.moc"

// A file of junk opens with a warning that counts its lines, unmodified; a Send of it
// is refused before the backup is offered, and nothing reaches the receiver.
void TestTools::send_garbageFileIsNotModifiedAndRefusedBeforeTheBackup()
{
    Docs d;
    QVERIFY(d.rig.started);
    d.rig.sim->fillDemo(5);
    const rxsim::State before = d.rig.sim->state();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("junk.mem"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QByteArray bytes;
        for (int line = 0; line < 18; ++line)
            bytes += QByteArray("q.\xd9" "4\xec\x01\x7f junk that is no channel at all ") + QByteArray::number(line) + '\n';
        file.write(bytes);
    }
    d.docs.setSendSafeguards(true);
    ListView *view = d.docs.openFile(path);
    QVERIFY(view);
    QVERIFY(!view->isDirty());
    QCOMPARE(d.boxes.texts(), std::vector<std::string>{"Wrong data format!  Attempting to read data for ZELKAN.\n18 of 18 "
                                                       "lines of junk.mem are not channels; they are not sent to the "
                                                       "receiver."});
    d.boxes.clear();
    d.rig.sim->clearLog();
    QVERIFY(view->commandTable().execute(ids::cmd::SendToRx));
    QCOMPARE(d.boxes.texts(), std::vector<std::string>{NoChannelToSendText});
    QVERIFY(!d.rig.sim->waitForCommands(1, 300));
    QVERIFY(d.rig.sim->state() == before);
    QVERIFY(!view->isDirty());
}
