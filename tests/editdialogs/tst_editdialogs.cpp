// The channel and bank dialogs: the plain checks (frequency limits, list matching,
// "Next" arithmetic) as functions, then the dialogs driven on a memory view's lines.
#include "windowboxrecorder.h"
#include "documentlines.h"
#include "modaldriver.h"
#include "channeledit.h"
#include "ids.h"
#include "interaction.h"
#include "memoryeditdialog.h"
#include "memoryedit.h"
#include "receiver.h"
#include "searcheditdialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Puts a receiver in the state the dialogs expect: its model, the bracketed section name such as
// "[ZELKAN]" for settings lookups, the frequency limits, and the settings lines that supply the
// step and mode lists.
void setUp(Receiver &rx, const char *model)
{
    rx.setModel(model);
    rx.SectionName = std::string("[") + model + "]";
    // The limits are taken from rx.model, so setModel has to run first.
    rx.limits = LimitsFor(rx.model);
    rx.SettingsLines = ReadLineArray(QUORLIN_INI);
}

// Steps in kHz, from 50 Hz up to 999.99 kHz. The order matters because the tests check positions:
// "12.5" is entry 9 of 0 to 17, and entry 0 is what an unmatched step falls back to.
const std::vector<std::string> zelkanSteps{"0.05", "0.1", "0.5", "1", "5", "6.25", "8.33", "9", "10",
                                           "12.5", "20", "25", "30", "50", "100", "200", "500", "999.99"};

// Empty when the variable is not set, and the screenshots test then skips itself.
QString shotDir()
{
    return qEnvironmentVariable("QUORLIN_SCREENSHOTS");
}

// Finds a child control by its numeric id and type. A missing control ends the whole run through
// qFatal, so callers use the result without a null check.
template<class T>
T *control(QWidget &dialog, int id)
{
    T *found = ui::FindControl<T>(&dialog, id);
    if (!found)
        qFatal("control %d missing", id);
    return found;
}

// A ZELKAN memory view's lines: channels A00..A09 with data, the rest of the 1000 empty.
DocumentLines memoryLines(Receiver &rx)
{
    DocumentLines lines;
    const LineFormat format = FormatOf(rx);
    for (int i = 0; i < 1000; ++i) {
        MemoryChannelInfo info;
        info.identifier = ChannelId(rx.model, i);
        if (i < 10) {
            info.frequencyHz = FrequencyHzOfText(FormatFixed(430.0 + i, 11, 6));
            info.stepHz = 25000;
            info.mode = mdNFM;
            info.comment = "R" + std::to_string(i);
        }
        lines.append(info.isEmpty() ? info.identifier + " " : ChannelLine(info, format));
    }
    return lines;
}

// Runs Add or Modify of a memory view on `lines` with `script` acting as the user.
bool runMemoryCommand(DocumentLines &lines, ViewState &state, Receiver &rx, bool addMode,
                      const std::function<void(TMemEditDialog &)> &script)
{
    std::optional<ChannelEdit> edit = addMode ? PrepareMemoryAdd(lines, rx) : PrepareMemoryModify(lines, rx);
    if (!edit)
        return false;
    ModalDriver driver([&](QDialog &d) {
        script(static_cast<TMemEditDialog &>(d));
        return d.result() == QDialog::Accepted ? int(ui::idOk) : int(ui::idCancel);
    });
    TMemEditDialog dialog(nullptr, edit->caption, edit->record, addMode, rx, MemoryEditHost(lines, state, FormatOf(rx), addMode));
    if (ui::RunModal(dialog) != ui::idOk)
        return false;
    if (addMode)
        FinishMemoryAdd(lines, state, edit->record, FormatOf(rx));
    else
        FinishMemoryModify(lines, state, edit->record, FormatOf(rx));
    return true;
}

// click() runs the connected slots before it returns, so a script can read the following channel
// from the fields straight away.
void clickNext(QWidget &dialog)
{
    control<QPushButton>(dialog, ids::ctl::memedit::Next)->click();
}

} // namespace

// Qt Test runs the private slots as tests, and a slot whose name ends in _data supplies the rows
// for the slot named without that ending. Each test that needs a receiver and lines builds its
// own, so no state passes from one to the next.
class TestEditDialogs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void frequencyCheck_holdsValueAgainstModelLimits_data();
    void frequencyCheck_holdsValueAgainstModelLimits();
    void rangeMessage_namesTheLimits();
    void stepMatch_comparesValuesNotSubstrings_data();
    void stepMatch_comparesValuesNotSubstrings();
    void modeMatch_lastContainedEntryWins();
    void next_addsStepAndStopsAtLastChannel();
    void settingsList_missingKeysShowMessages();

    void memAdd_nextStoresAndAdvancesFrequency();
    void memModify_nextTwiceThenOk_fillsThreeLines();
    void memModify_nextOnLastChannelStaysThere();
    void memModify_nextAfterAnAdd_showsTheLineOkWillReplace();
    void memModify_okUntouched_keepsTheLine_data();
    void memModify_okUntouched_keepsTheLine();
    void memDialog_emptyFrequencyRefusedByOkAndNext();
    void memDialog_stepSelection_data();
    void memDialog_stepSelection();
    void memDialog_controlsCarryIdsAndHelp();
    void schDialog_autoModeDisablesLists();
    void schDialog_edgesCheckedSeparately_data();
    void schDialog_edgesCheckedSeparately();
    void schDialog_stepTooWideForFileRefused();
    void screenshots();
};

// Both limits belong to the range: 0.1 and 1950 pass while 0.09 and 1950.1 fail. The upper limit
// depends on the model, so 1300.1 fails for MORVID although ZELKAN would take it.
void TestEditDialogs::frequencyCheck_holdsValueAgainstModelLimits_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("passes");
    QTest::addRow("ZELKAN 1950") << "ZELKAN" << "1950" << true;
    QTest::addRow("ZELKAN 1950.1") << "ZELKAN" << "1950.1" << false;
    QTest::addRow("ZELKAN 0.1") << "ZELKAN" << "0.1" << true;
    QTest::addRow("ZELKAN 0.09") << "ZELKAN" << "0.09" << false;
    QTest::addRow("MORVID 1300.0") << "MORVID" << "1300.0" << true;
    QTest::addRow("MORVID 1300.1") << "MORVID" << "1300.1" << false;
    QTest::addRow("empty reads as 0") << "ZELKAN" << "" << false;
    QTest::addRow("letters read as 0") << "ZELKAN" << "abc" << false;
    QTest::addRow("leading blanks") << "ZELKAN" << " 145.500000" << true;
}

void TestEditDialogs::frequencyCheck_holdsValueAgainstModelLimits()
{
    QFETCH(QString, model);
    QFETCH(QString, text);
    QFETCH(bool, passes);
    QCOMPARE(FrequencyInRange(text.toStdString(), LimitsFor(ModelFromName(model.toStdString()))), passes);
}

// The caller's label starts the message, which lets the channel dialog's one field and the bank
// dialog's two edges share the function. The limits are printed without trailing zeros.
void TestEditDialogs::rangeMessage_namesTheLimits()
{
    QCOMPARE(RangeMessage("Frequency", LimitsFor(rmZELKAN)), std::string("Frequency is not in range 0.1 - 1950 MHz"));
    QCOMPARE(RangeMessage("Upper frequency", LimitsFor(rmMORVID)),
             std::string("Upper frequency is not in range 0.1 - 1300 MHz"));
}

// A step text comes in two units. With a decimal point it is kHz, so "12.50" is 12.5 kHz; a bare
// whole number is hertz, so "   50" is 0.05 kHz and must not select the entry "50".
void TestEditDialogs::stepMatch_comparesValuesNotSubstrings_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("entry");
    QTest::addRow("12.50 kHz, not 50") << "12.50" << "12.5";
    QTest::addRow("50 Hz column") << "   50" << "0.05";
    QTest::addRow("100.0 kHz, not 0.1") << "100.0" << "100";
    QTest::addRow("dialog's own text") << "1.0" << "1";
    QTest::addRow("no such step: first") << " 7.77" << "0.05";
    QTest::addRow("not a number: first") << "-----" << "0.05";
}

void TestEditDialogs::stepMatch_comparesValuesNotSubstrings()
{
    QFETCH(QString, step);
    QFETCH(QString, entry);
    // For these rows the result is always a usable index, because a step without a match gives 0
    // and not -1. An empty step is left to memDialog_stepSelection, where the list ends up with no
    // selection.
    const int index = MatchStep(zelkanSteps, step.toStdString());
    QCOMPARE(QString::fromStdString(zelkanSteps[std::size_t(index)]), entry);
}

void TestEditDialogs::modeMatch_lastContainedEntryWins()
{
    // Mode names are three characters wide, so AM and CW carry a leading blank that is part of the
    // text being compared.
    const std::vector<std::string> modes{"WFM", "NFM", " AM", "USB", "LSB", " CW"};
    QCOMPARE(MatchMode(modes, "NFM"), 1);
    QCOMPARE(MatchMode(modes, " AM"), 2);
    // Blanks alone match no entry and fall back to the first, as an unknown step does.
    QCOMPARE(MatchMode(modes, "   "), 0);
    // An entry the settings lacked is empty and must not match everything.
    QCOMPARE(MatchMode({"WFM", "", "USB"}, "WFM"), 0);
}

void TestEditDialogs::next_addsStepAndStopsAtLastChannel()
{
    // The step is in kHz and the frequency in MHz: 145.5 + 12.5 / 1000 = 145.5125, written back
    // eleven characters wide with six decimals. The next check feeds that result in again, as
    // repeated presses of "Next" do.
    QCOMPARE(NextFrequency(" 145.500000", "12.50"), std::string(" 145.512500"));
    QCOMPARE(NextFrequency(" 145.512500", "12.50"), std::string(" 145.525000"));
    QCOMPARE(NextFrequency("145.5", "   50"), std::string(" 145.500050"));  // hertz column
    // StepEntryText turns a list entry into step text that reads as kHz. The sum shows it: one kHz
    // gives 145.501000, where one hertz would give 145.500001.
    QCOMPARE(NextFrequency("145.5", StepEntryText("1")), std::string(" 145.501000"));
    // The index stops at count - 1 and does not wrap round, so 999 of 1000 and 499 of 500 stay
    // where they are.
    QCOMPARE(NextIndex(5, 1000), 6);
    QCOMPARE(NextIndex(998, 1000), 999);
    QCOMPARE(NextIndex(999, 1000), 999);
    QCOMPARE(NextIndex(499, 500), 499);
}

void TestEditDialogs::settingsList_missingKeysShowMessages()
{
    WindowBoxRecorder boxes;
    const LineArray lines{"[ZELKAN]\n", "nosteps=3\n", "step0=5\n", "step2=10\n", "[MORVID]\n", "nomodes=1\n"};
    const std::vector<std::string> steps = SettingsList(lines, "[ZELKAN]", "nosteps", "step", &boxes);
    QCOMPARE(steps, (std::vector<std::string>{"5", "", "10"}));
    QVERIFY(SettingsList(lines, "[ZELKAN]", "nomodes", "mode", &boxes).empty());
    QCOMPARE(boxes.texts(), (std::vector<std::string>{"Failed to find step", "Failed to find 'nomodes'"}));
    QCOMPARE(boxes.boxes().at(0).caption, std::string("ERROR: Initial Values File"));
}

void TestEditDialogs::memAdd_nextStoresAndAdvancesFrequency()
{
    Receiver rx;
    setUp(rx, "ZELKAN");
    rx.setReceiverPane(" 145.500000 NFM  12.50");
    DocumentLines lines = memoryLines(rx);
    ViewState state(dkMemory, rx.model);
    lines.select(20);
    QStringList shown;
    QVERIFY(runMemoryCommand(lines, state, rx, true, [&](TMemEditDialog &d) {
        auto *frequency = control<QLineEdit>(d, ids::ctl::memedit::Frequency);
        shown << frequency->text();
        clickNext(d);
        shown << frequency->text();
        clickNext(d);
        shown << frequency->text();
        d.accept();
    }));
    QCOMPARE(shown, (QStringList{"145.500000", "145.512500", "145.525000"}));
    // Three channels inserted before the old A20, which moved down to position 23.
    QCOMPARE(lines.count(), 1003);
    QCOMPARE(QString::fromStdString(lines.text(20)).left(21), QStringLiteral("A20  145.500000 12.50"));
    QCOMPARE(QString::fromStdString(lines.text(21)).left(21), QStringLiteral("A21  145.512500 12.50"));
    QCOMPARE(QString::fromStdString(lines.text(22)).left(21), QStringLiteral("A22  145.525000 12.50"));
    QCOMPARE(lines.text(23), std::string("A20 "));
    QCOMPARE(lines.selected(), std::vector<int>{22});
    QCOMPARE(state.DirtyFlag, int16_t(1));
}

void TestEditDialogs::memModify_nextTwiceThenOk_fillsThreeLines()
{
    Receiver rx;
    setUp(rx, "ZELKAN");
    DocumentLines lines = memoryLines(rx);
    ViewState state(dkMemory, rx.model);
    lines.select(2);
    QStringList shown;
    QVERIFY(runMemoryCommand(lines, state, rx, false, [&](TMemEditDialog &d) {
        auto *frequency = control<QLineEdit>(d, ids::ctl::memedit::Frequency);
        auto *comment = control<QLineEdit>(d, ids::ctl::memedit::Comment);
        for (const char *mhz : {"150.1", "150.2", "150.3"}) {
            shown << frequency->text() + QLatin1Char('/') + comment->text();
            frequency->setText(QString::fromLatin1(mhz));
            comment->setText(QStringLiteral("NEW"));
            if (QByteArray(mhz) != "150.3")
                clickNext(d);
        }
        d.accept();
    }));
    // Each "Next" showed the following line as it was in the view.
    QCOMPARE(shown, (QStringList{"432.000000/R2", "433.000000/R3", "434.000000/R4"}));
    for (int i = 2; i <= 4; ++i) {
        const QString line = QString::fromStdString(lines.text(i));
        const QString id = QString::fromStdString(ChannelId(rx.model, i));
        QVERIFY2(line.startsWith(QStringLiteral("%1  150.%2000").arg(id).arg(i - 1)), qPrintable(line));
        QVERIFY2(line.contains(QStringLiteral("NEW")), qPrintable(line));
    }
    QVERIFY(QString::fromStdString(lines.text(5)).contains(QStringLiteral("R5")));
    QCOMPARE(lines.count(), 1000);
}

void TestEditDialogs::memModify_nextOnLastChannelStaysThere()
{
    Receiver rx;
    setUp(rx, "MORVID");
    DocumentLines lines;
    for (int i = 0; i < 500; ++i)
        lines.append(ChannelId(rx.model, i) + " ");
    ViewState state(dkMemory, rx.model);
    lines.select(499);
    QVERIFY(runMemoryCommand(lines, state, rx, false, [&](TMemEditDialog &d) {
        control<QLineEdit>(d, ids::ctl::memedit::Frequency)->setText(QStringLiteral("440"));
        clickNext(d);
        QCOMPARE(d.currentIndex(), 499);
        // The last channel is shown again, as stored.
        QCOMPARE(control<QLineEdit>(d, ids::ctl::memedit::Frequency)->text(), QStringLiteral("440.000000"));
        control<QLineEdit>(d, ids::ctl::memedit::Frequency)->setText(QStringLiteral("441"));
        d.accept();
    }));
    QCOMPARE(lines.count(), 500);
    QVERIFY(QString::fromStdString(lines.text(499)).startsWith(QStringLiteral("949  441.000000")));
    QCOMPARE(lines.text(498), std::string("948 "));
}

void TestEditDialogs::memModify_nextAfterAnAdd_showsTheLineOkWillReplace()
{
    Receiver rx;
    setUp(rx, "ZELKAN");
    const LineFormat format = FormatOf(rx);
    DocumentLines lines = memoryLines(rx);
    // An Add before A05 leaves the lines below with their old identifiers until
    // Renumber: line 6 holds A05 (435 MHz), line 7 A06 (here c33), line 8 A07.
    MemoryChannelInfo added;
    added.identifier = "A05";
    added.frequencyHz = 145500000;
    added.stepHz = 12500;
    added.mode = mdNFM;
    lines.insert(5, ChannelLine(added, format));
    // A line pasted from elsewhere keeps its own identifier until Renumber as well.
    lines.setText(7, "c33" + lines.text(7).substr(3));
    std::vector<std::string> before;
    for (int i = 0; i < 12; ++i)
        before.push_back(lines.text(i));
    ViewState state(dkMemory, rx.model);
    lines.select(6);
    QStringList shown;
    QVERIFY(runMemoryCommand(lines, state, rx, false, [&](TMemEditDialog &d) {
        auto *frequency = control<QLineEdit>(d, ids::ctl::memedit::Frequency);
        shown << frequency->text();
        clickNext(d);
        shown << frequency->text();
        clickNext(d);
        shown << frequency->text();
        d.accept();
    }));
    // Walking on without a change shows each line the dialog moved to and changes none.
    QCOMPARE(shown, (QStringList{"435.000000", "436.000000", "437.000000"}));
    for (int i = 0; i < 12; ++i)
        QCOMPARE(lines.text(i), before[std::size_t(i)]);
    QCOMPARE(lines.focus(), 8);
}

void TestEditDialogs::memModify_okUntouched_keepsTheLine_data()
{
    // RF holds hertz in ten digits and ST tens of hertz in five: ST01250 is 1250 x 10 Hz = 12.5
    // kHz, and ST00005 is 50 Hz. The rows cover steps that are displayed in different ways, where
    // a reload through the step list could alter the value.
    QTest::addColumn<QString>("fileLine");
    QTest::addRow("12.5 kHz") << "MXA00 RF0145500000 ST01250 MD1 AT0 TMBBC";
    QTest::addRow("50 Hz") << "MXA00 RF0007100000 ST00005 MD3 AT1 TMHAM";
    QTest::addRow("100 kHz") << "MXA00 RF0098500000 ST10000 MD0 AT0 TMFM";
    QTest::addRow("8.33 kHz") << "MXA00 RF0118005000 ST00833 MD2 AT0 TMAIR";
}

void TestEditDialogs::memModify_okUntouched_keepsTheLine()
{
    QFETCH(QString, fileLine);
    Receiver rx;
    setUp(rx, "ZELKAN");
    const LineFormat format = FormatOf(rx);
    DocumentLines lines;
    lines.append(ChannelLineFromFile(fileLine.toStdString(), format));
    lines.append("A01 ");
    const std::string before = lines.text(0);
    ViewState state(dkMemory, rx.model);
    lines.select(0);
    QVERIFY(runMemoryCommand(lines, state, rx, false, [](TMemEditDialog &d) { d.accept(); }));
    QCOMPARE(lines.text(0), before);
    QCOMPARE(MemoryFileLineOf(lines.text(0), format), fileLine.toStdString());
}

void TestEditDialogs::memDialog_emptyFrequencyRefusedByOkAndNext()
{
    Receiver rx;
    setUp(rx, "ZELKAN");
    DocumentLines lines = memoryLines(rx);
    ViewState state(dkMemory, rx.model);
    lines.select(50);  // an empty channel
    WindowBoxRecorder boxes;
    const bool stored = runMemoryCommand(lines, state, rx, false, [&](TMemEditDialog &d) {
        clickNext(d);
        d.accept();
        d.reject();
    });
    QVERIFY(!stored);
    QCOMPARE(boxes.texts(), (std::vector<std::string>(2, "Frequency is not in range 0.1 - 1950 MHz")));
    QCOMPARE(boxes.boxes().at(0).caption, std::string("ERROR: Add/Modify Channel"));
    QCOMPARE(boxes.boxes().at(0).icon, ui::iconStop);
    QCOMPARE(lines.text(50), std::string("B00 "));
    QCOMPARE(state.DirtyFlag, int16_t(0));
}

void TestEditDialogs::memDialog_stepSelection_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<int>("selected");
    // 9 is the position of "12.5" in the settings list. An unlisted step and an empty one are kept
    // apart: the first selects entry 0, the second leaves the list without a selection (-1).
    QTest::addRow("12.50 selects 12.5") << "12.50" << 9;
    QTest::addRow("unlisted step selects the first") << "7.77" << 0;
    QTest::addRow("empty step selects none") << "" << -1;
}

void TestEditDialogs::memDialog_stepSelection()
{
    QFETCH(QString, step);
    QFETCH(int, selected);
    Receiver rx;
    setUp(rx, "ZELKAN");
    MemoryChannelInfo record;
    record.identifier = "A05";
    record.frequencyHz = 145500000;
    record.stepHz = StepOfColumn(step.toStdString());
    record.mode = mdNFM;
    TMemEditDialog dialog(nullptr, "Modify Channel: A05", record, false, rx, {});
    QCOMPARE(control<QComboBox>(dialog, ids::ctl::memedit::Step)->currentIndex(), selected);
    QCOMPARE(control<QComboBox>(dialog, ids::ctl::memedit::Mode)->currentText(), QStringLiteral("NFM"));
}

void TestEditDialogs::memDialog_controlsCarryIdsAndHelp()
{
    Receiver rx;
    setUp(rx, "ZELKAN");
    MemoryChannelInfo record;
    record.identifier = "A05";
    TMemEditDialog dialog(nullptr, "Add Channel: A05", record, true, rx, {});
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Add Channel: A05"));
    // The limit equals the width of the frequency column, so typed text cannot outgrow its place
    // in the line.
    QCOMPARE(control<QLineEdit>(dialog, ids::ctl::memedit::Frequency)->maxLength(), 11);
    QCOMPARE(control<QLineEdit>(dialog, ids::ctl::memedit::Comment)->maxLength(), 7);
    QCOMPARE(control<QComboBox>(dialog, ids::ctl::memedit::Step)->count(), 18);
    QCOMPARE(control<QComboBox>(dialog, ids::ctl::memedit::Mode)->count(), 6);
    QVERIFY(control<QCheckBox>(dialog, ids::ctl::memedit::Attenuator));
    QVERIFY(control<QPushButton>(dialog, ids::ctl::Ok)->isDefault());
    QVERIFY(control<QPushButton>(dialog, ids::ctl::Cancel));
    std::vector<int> contexts;
    // The handler holds a reference to the local vector, so the previous one is put back before
    // the test ends. No check stands between the two calls, since a failing one would return early
    // and leave this handler installed.
    const ui::HelpHandler previous = ui::setHelpHandler([&](const ui::HelpRequest &r) {
        contexts.push_back(r.context);
        return true;
    });
    control<QPushButton>(dialog, ids::ctl::Help)->click();
    ui::setHelpHandler(previous);
    QCOMPARE(contexts, std::vector<int>{ids::dlg::MemEdit});
}

void TestEditDialogs::schDialog_autoModeDisablesLists()
{
    Receiver rx;
    setUp(rx, "ZELKAN");
    SearchBankInfo record;
    record.bank = "A";
    record.lowerHz = 118000000;
    record.upperHz = 136000000;
    record.stepHz = 25000;
    record.mode = mdAM;
    record.autoMode = true;
    TSchEditDialog dialog(nullptr, "Modify Bank: A", record, rx);
    auto *step = control<QComboBox>(dialog, ids::ctl::schedit::Step);
    auto *mode = control<QComboBox>(dialog, ids::ctl::schedit::Mode);
    auto *autoMode = control<QCheckBox>(dialog, ids::ctl::schedit::AutoMode);
    QVERIFY(autoMode->isChecked());
    QVERIFY(!step->isEnabled());
    QVERIFY(!mode->isEnabled());
    autoMode->click();
    QVERIFY(step->isEnabled());
    QVERIFY(mode->isEnabled());
    QCOMPARE(step->currentText(), QStringLiteral("25"));
    QCOMPARE(mode->currentText(), QStringLiteral(" AM"));
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(record.autoMode, false);
    QCOMPARE(record.stepHz, std::optional<int64_t>(25000));
}

void TestEditDialogs::schDialog_edgesCheckedSeparately_data()
{
    QTest::addColumn<QString>("lower");
    QTest::addColumn<QString>("upper");
    QTest::addColumn<QString>("message");
    // Each edge is held against the model's limits alone and never against the other edge, so 200
    // to 100 passes. An empty message column stands for an accepted dialog.
    QTest::addRow("lower 200 above upper 100 is accepted") << "200" << "100" << "";
    QTest::addRow("lower out of range") << "2000" << "100" << "Lower frequency is not in range 0.1 - 1950 MHz";
    QTest::addRow("upper empty") << "100" << "" << "Upper frequency is not in range 0.1 - 1950 MHz";
}

void TestEditDialogs::schDialog_edgesCheckedSeparately()
{
    QFETCH(QString, lower);
    QFETCH(QString, upper);
    QFETCH(QString, message);
    Receiver rx;
    setUp(rx, "ZELKAN");
    SearchBankInfo record;
    record.bank = "C";
    TSchEditDialog dialog(nullptr, "Add Bank: C", record, rx);
    control<QLineEdit>(dialog, ids::ctl::schedit::Lower)->setText(lower);
    control<QLineEdit>(dialog, ids::ctl::schedit::Upper)->setText(upper);
    WindowBoxRecorder boxes;
    dialog.accept();
    if (message.isEmpty()) {
        QVERIFY(boxes.boxes().empty());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(record.lowerHz, FrequencyHzOfText(lower.toStdString()));
    } else {
        QCOMPARE(boxes.texts(), std::vector<std::string>{message.toStdString()});
        QCOMPARE(boxes.boxes().at(0).caption, std::string("ERROR: Modify Bank"));
        QVERIFY(dialog.result() != QDialog::Accepted);
        QVERIFY(!record.lowerHz);
    }
}

void TestEditDialogs::schDialog_stepTooWideForFileRefused()
{
    // A settings file may offer a step the file's five digits cannot hold.
    Receiver rx;
    setUp(rx, "ZELKAN");
    rx.SettingsLines = {"[ZELKAN]\n", "nosteps=2\n", "step0=12.5\n", "step1=1500\n", "nomodes=1\n", "mode0=NFM\n"};
    SearchBankInfo record;
    record.bank = "A";
    TSchEditDialog dialog(nullptr, "Add Bank: A", record, rx);
    control<QLineEdit>(dialog, ids::ctl::schedit::Lower)->setText(QStringLiteral("100"));
    control<QLineEdit>(dialog, ids::ctl::schedit::Upper)->setText(QStringLiteral("110"));
    control<QComboBox>(dialog, ids::ctl::schedit::Step)->setCurrentIndex(1);
    WindowBoxRecorder boxes;
    dialog.accept();
    QVERIFY(dialog.result() != QDialog::Accepted);
    QCOMPARE(boxes.texts(), std::vector<std::string>{StepMessage()});
    control<QComboBox>(dialog, ids::ctl::schedit::Step)->setCurrentIndex(0);
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(record.stepHz, std::optional<int64_t>(12500));
}

void TestEditDialogs::screenshots()
{
    if (shotDir().isEmpty())
        QSKIP("set QUORLIN_SCREENSHOTS to a folder to write the screenshots");
    Receiver rx;
    setUp(rx, "ZELKAN");
    MemoryChannelInfo channel{"A05", 145500000, 12500, mdNFM, 0, "BBC"};
    TMemEditDialog mem(nullptr, "Modify Channel: A05", channel, false, rx, {});
    mem.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mem));
    QVERIFY(mem.grab().save(QDir(shotDir()).filePath(QStringLiteral("memedit.png"))));
    SearchBankInfo bank{"A", 118000000, 136000000, 25000, 0, mdAM, 1, "AIR"};
    TSchEditDialog sch(nullptr, "Modify Bank: A", bank, rx);
    sch.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sch));
    QVERIFY(sch.grab().save(QDir(shotDir()).filePath(QStringLiteral("schedit.png"))));
}

// Supplies main() with the application object that widgets need. The moc output is included below
// it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestEditDialogs)
#include "tst_editdialogs.moc"
