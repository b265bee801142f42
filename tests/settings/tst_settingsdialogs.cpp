// The settings dialogs on their own (expert options, password, priority, power save,
// communications) and the reply readers and command forms the settings commands use.
#include "commalocale.h"
#include "communications.h"
#include "expertmorviddialog.h"
#include "expertzelkandialog.h"
#include "ids.h"
#include "interaction.h"
#include "morvidsettingsdialog.h"
#include "powerdialog.h"
#include "prioritydialog.h"
#include "settingscommands.h"
#include "simrig.h"
#include "textinputdialog.h"
#include "tunechecks.h"
#include "windowboxrecorder.h"
#include "zelkansettingsdialog.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

// Lets whole records travel through QVariant, which addColumn<ExpertOptions>() and QFETCH rely on
// in the data tables below. The macro has to stand outside any namespace and needs the complete
// type.
Q_DECLARE_METATYPE(ExpertOptions)

namespace ex = ids::ctl::expert;

namespace {

// The id must exist in the dialog given: a lookup that finds nothing yields null, and the callers
// use the result without a check, so a wrong id crashes the test instead of failing it.
QScrollBar *bar(const QWidget *dialog, int id)
{
    return ui::FindControl<QScrollBar>(dialog, id);
}
QCheckBox *box(const QWidget *dialog, int id)
{
    return ui::FindControl<QCheckBox>(dialog, id);
}
// Reads the label as currently shown, so call it after the action under test. The label is
// dereferenced at once, so the id must name a QLabel of this dialog.
QString text(const QWidget *dialog, int id)
{
    return ui::FindControl<QLabel>(dialog, id)->text();
}
// click() runs the connected slots before it returns. That is why the tests can look at result()
// and at the caller's record on the next line, without exec() or an event loop.
void press(const QWidget *dialog, int id)
{
    ui::FindControl<QPushButton>(dialog, id)->click();
}

} // namespace

class TestSettingsDialogs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Reply readers and command forms.

    void replyInteger_readsFromTheThirdCharacter_data()
    {
        // The first two characters are skipped whatever they are. A blank or leading zeros before
        // the number do no harm, the number ends at the first character that does not belong to
        // it, and a reply without a number counts as 0.
        QTest::addColumn<QString>("reply");
        QTest::addColumn<int>("value");
        QTest::addRow("plain") << "SB3" << 3;
        QTest::addRow("two digits") << "SP07" << 7;
        QTest::addRow("blank before the number") << "TI 5" << 5;
        QTest::addRow("trailing text") << "PA12 x" << 12;
        QTest::addRow("empty reply") << "" << 0;
        QTest::addRow("letters only") << "SB" << 0;
        // The hex escape ends at '#', which is not a hex digit, so the reader starts at '#' and
        // finds no number.
        QTest::addRow("garbage") << "S\x7f#@" << 0;
        QTest::addRow("negative") << "SB-2" << -2;
        // The result is held at the 16-bit maximum. Cut down to 16 bits, 999999999 would come out
        // as -13825 instead.
        QTest::addRow("too large for 16 bits") << "TI999999999" << 32767;
    }
    void replyInteger_readsFromTheThirdCharacter()
    {
        // The reader's result is widened to int in the comparison because QCOMPARE wants both
        // sides to have the same type.
        QFETCH(QString, reply);
        QFETCH(int, value);
        QCOMPARE(int(ReplyInteger(reply.toStdString())), value);
    }

    void replyDelay_readsTenthsOrHold_data()
    {
        // The second column is the exact reply that means hold for the command asked. A reply
        // equal to it gives 255; otherwise the seconds after the two-letter prefix are turned into
        // tenths, held at 99 at most.
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("hold");
        QTest::addColumn<int>("tenths");
        QTest::addRow("1.5 s") << "SD1.5" << "SDFF" << 15;
        // 2.46 s is 24.6 tenths, which rounds up to 25; cutting off the fraction would give 24.
        QTest::addRow("rounded") << "SD2.46" << "SDFF" << 25;
        QTest::addRow("hold") << "SDFF" << "SDFF" << 255;
        QTest::addRow("scan hold") << "XDFF" << "XDFF" << 255;
        // Hold is recognised by the whole reply, prefix included. With XDFF expected, the FF of
        // SDFF is just text that holds no number, hence 0.
        QTest::addRow("the search hold form in a scan reply") << "SDFF" << "XDFF" << 0;
        // An empty hold text is passed where the reply has no hold form, so the number is read as
        // usual: 9.9 s gives 99.
        QTest::addRow("MORVID") << "TD9.9" << "" << 99;
        QTest::addRow("empty") << "" << "SDFF" << 0;
        QTest::addRow("garbage") << "SDx.y" << "SDFF" << 0;
        // 25.5 s would be 255 tenths, the very value that means hold. The limit of 99 keeps a long
        // delay from being taken for it.
        QTest::addRow("25.5 s is not hold") << "SD25.5" << "SDFF" << 99;
        // The limit has to act before the conversion to an integer, since converting a
        // floating-point value outside the integer's range is undefined in C++.
        QTest::addRow("far too large") << "SD1e30" << "SDFF" << 99;
        // NaN compares false with both ends of a range, so a plain range check lets it through; it
        // has to end up as 0 like other unreadable replies.
        QTest::addRow("not a number") << "SDnan" << "SDFF" << 0;
    }
    void replyDelay_readsTenthsOrHold()
    {
        QFETCH(QString, reply);
        QFETCH(QString, hold);
        QFETCH(int, tenths);
        QCOMPARE(int(ReplyDelay(reply.toStdString(), hold.toStdString())), tenths);
    }

    void settingCommand_formsTheValue()
    {
        // SettingCommand appends the number as it is, while SettingCommand2 pads it to two digits,
        // so 7 becomes "07" and 0 becomes "00". Choosing the wrong one changes the text sent for
        // values below 10.
        QCOMPARE(SettingCommand("PI", 3), std::string("PI3"));
        QCOMPARE(SettingCommand("SD", 15), std::string("SD15"));
        QCOMPARE(SettingCommand2("SP", 7), std::string("SP07"));
        QCOMPARE(SettingCommand2("TP", 12), std::string("TP12"));
        QCOMPARE(SettingCommand2("PA", 0), std::string("PA00"));
        // The flag is 0 when the reply equals the text given as the off form. An empty reply does
        // not equal it and therefore reads as 1.
        QCOMPARE(ReplyFlag("SA0", "SA0"), int16_t(0));
        QCOMPARE(ReplyFlag("", "SA0"), int16_t(1));
        // The password stays text so that leading zeros survive; as a number, 0042 would turn into
        // 42. A short reply is returned as it came, not padded.
        QCOMPARE(ReplyPassword("SN0042"), std::string("0042"));
        QCOMPARE(ReplyPassword("SN4"), std::string("4"));
    }

    void bankForCommand_mapsTheMenus()
    {
        // The bank letter follows from the distance to the first id of its range, so the ids of a
        // range must be consecutive: first + 9 is 'J' or 'j'. The command for all banks belongs to
        // no single bank and gives '\0'.
        QCOMPARE(BankForCommand(ids::cmd::DeleteBankFirstUpper), 'A');
        QCOMPARE(BankForCommand(ids::cmd::DeleteBankFirstUpper + 9), 'J');
        QCOMPARE(BankForCommand(ids::cmd::DeleteBankFirstLower + 9), 'j');
        QCOMPARE(BankForCommand(ids::cmd::DeleteBankFirstDigit), '0');
        QCOMPARE(BankForCommand(ids::cmd::DeleteAllBanks), '\0');
    }

    // The tune dialog's frequency check in a German desktop session, where the C library
    // would read "0.1" as 0 and write the limits as "0,1".
    void tuneCheck_sameUnderADecimalCommaLocale_data()
    {
        // An empty message means the frequency is accepted. Both the typed text and the limits in
        // the message must use a decimal point whatever the locale, and the upper limit depends on
        // the model: 1950 MHz for ZELKAN and 1300 MHz for MORVID.
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addRow("MORVID 0.1 accepted") << "MORVID" << "0.1" << "";
        QTest::addRow("ZELKAN 1949.9875 accepted") << "ZELKAN" << "1949.9875" << "";
        QTest::addRow("ZELKAN 1950.5 refused")
            << "ZELKAN" << "1950.5" << "Frequency is not in range 0.1 - 1950 MHz";
        QTest::addRow("MORVID 0.09 refused") << "MORVID" << "0.09" << "Frequency is not in range 0.1 - 1300 MHz";
    }
    void tuneCheck_sameUnderADecimalCommaLocale()
    {
        QFETCH(QString, model);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        // A named object, so that it lives until the end of the test; an unnamed temporary would
        // be destroyed before the check runs.
        const CommaLocale comma;
        // Without a decimal comma in force the comparison would pass and prove nothing, so the row
        // is reported as skipped.
        if (!comma.active())
            QSKIP("no locale with a decimal comma can be made here");
        // The check returns no value for an accepted frequency. value_or() turns that into the
        // empty message the table uses.
        const auto result = CheckTuneFrequency(typed.toStdString(), LimitsFor(ModelFromName(model.toStdString())));
        QCOMPARE(QString::fromStdString(result.value_or(std::string())), message);
    }

    // Expert options, ZELKAN.

    void expertZelkan_loadsTheRecord_data()
    {
        // The four numbers of a record are level, audio squelch, delay in tenths of a second, and
        // free time. Level 0 and free time 0 mean off, delay 0 means off, and delay 255 means
        // hold.
        QTest::addColumn<ExpertOptions>("record");
        QTest::addColumn<QString>("checked");  // the boxes checked, in id order
        QTest::addColumn<QString>("enabled");  // level, delay, free-time bar
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QList<int>>("positions");
        // Off and hold live in the check boxes, as the bars cannot go below 1. The bars therefore
        // rest at 1, disabled, and on opening the texts follow the bars: hold shows "0.1s" here.
        QTest::addRow("(0,1,255,0): all off, hold")
            << ExpertOptions{0, 1, 255, 0} << "LevelOff AudioSquelch DelayHold FreeOff" << "000"
            << QStringList{"1", "0.1s", "1"} << QList<int>{1, 1, 1};
        QTest::addRow("(4,0,25,30)") << ExpertOptions{4, 0, 25, 30} << "" << "111"
                                     << QStringList{"4", "2.5s", "30"} << QList<int>{4, 25, 30};
        // Delay 0 disables just its own bar; level 7 and free time 99 are the upper ends of the
        // other two.
        QTest::addRow("delay off") << ExpertOptions{7, 1, 0, 99} << "AudioSquelch DelayOff" << "101"
                                   << QStringList{"7", "0.1s", "99"} << QList<int>{7, 1, 99};
        // A delay of 120 is neither off nor hold, so it is pulled to 99. An audio squelch value of
        // 2 leaves the box unchecked, since 1 is what checks it.
        QTest::addRow("out of range clamps") << ExpertOptions{9, 2, 120, 150} << "" << "111"
                                             << QStringList{"7", "9.9s", "99"} << QList<int>{7, 99, 99};
        // Values below zero are not taken for off: that needs exactly 0. They move up to 1 and the
        // bars stay enabled.
        QTest::addRow("negative clamps") << ExpertOptions{-3, 0, -1, -5} << "" << "111"
                                         << QStringList{"1", "0.1s", "1"} << QList<int>{1, 1, 1};
    }
    void expertZelkan_loadsTheRecord()
    {
        QFETCH(ExpertOptions, record);
        QFETCH(QString, checked);
        QFETCH(QString, enabled);
        QFETCH(QStringList, texts);
        QFETCH(QList<int>, positions);

        TExpertZELKANDialog dialog(nullptr, "Search Expert Options", record);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Search Expert Options"));
        // The order here must match the order of the names in the "checked" column, because the
        // names found are joined with blanks and compared as one string.
        const std::pair<int, const char *> boxes[] = {{ex::LevelOff, "LevelOff"},
                                                      {ex::AudioSquelch, "AudioSquelch"},
                                                      {ex::DelayOff, "DelayOff"},
                                                      {ex::DelayHold, "DelayHold"},
                                                      {ex::FreeOff, "FreeOff"}};
        QStringList seen;
        for (const auto &[id, name] : boxes)
            if (box(&dialog, id)->isChecked())
                seen << QString::fromLatin1(name);
        QCOMPARE(seen.join(QLatin1Char(' ')), checked);
        // The two arrays run in parallel with the "enabled" string and the lists of the table:
        // index 0 is level, 1 is delay, 2 is free time.
        const int bars[] = {ex::LevelBar, ex::DelayBar, ex::FreeBar};
        const int values[] = {ex::LevelText, ex::DelayText, ex::FreeText};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(bar(&dialog, bars[i])->isEnabled(), enabled[i] == QLatin1Char('1'));
            QCOMPARE(bar(&dialog, bars[i])->value(), positions[i]);
            QCOMPARE(text(&dialog, values[i]), texts[i]);
        }
    }

    void expertZelkan_okUnchangedReturnsTheRecord_data()
    {
        // All records here are within range, so opening the dialog and pressing OK must not change
        // them. The first row is the hard one: its bars stand at 1, and 0, 255 and 0 have to be
        // recovered from the check boxes.
        QTest::addColumn<ExpertOptions>("record");
        QTest::addRow("(0,1,255,0)") << ExpertOptions{0, 1, 255, 0};
        QTest::addRow("(4,0,25,30)") << ExpertOptions{4, 0, 25, 30};
        QTest::addRow("delay off") << ExpertOptions{1, 1, 0, 1};
        QTest::addRow("largest") << ExpertOptions{7, 1, 99, 99};
    }
    void expertZelkan_okUnchangedReturnsTheRecord()
    {
        QFETCH(ExpertOptions, record);
        // The dialog writes into options, so the row's own record is kept apart as the expected
        // value.
        ExpertOptions options = record;
        TExpertZELKANDialog dialog(nullptr, "Scan Expert Options", options);
        press(&dialog, ids::ctl::Ok);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(options, record);
    }

    void expertZelkan_delayOffAndHoldExcludeEachOther()
    {
        // Starts from a plain delay of 2.5 s, with neither box checked, so that each change seen
        // below comes from a click.
        ExpertOptions options{4, 0, 25, 30};
        TExpertZELKANDialog dialog(nullptr, "Search Expert Options", options);
        QCheckBox *off = box(&dialog, ex::DelayOff);
        QCheckBox *hold = box(&dialog, ex::DelayHold);

        // click() acts like a user's press and emits clicked(), which setChecked() does not.
        hold->click();
        QVERIFY(hold->isChecked());
        QVERIFY(!bar(&dialog, ex::DelayBar)->isEnabled());
        // Clicking hold blanks the text, whereas clicking off, further down, writes "0s".
        QCOMPARE(text(&dialog, ex::DelayText), QString());

        off->click();
        QVERIFY(off->isChecked());
        // The dialog has to clear the other box itself, as both boxes together would leave OK with
        // two answers for a single delay field.
        QVERIFY(!hold->isChecked());
        QVERIFY(!bar(&dialog, ex::DelayBar)->isEnabled());
        QCOMPARE(text(&dialog, ex::DelayText), QStringLiteral("0s"));

        press(&dialog, ids::ctl::Ok);
        // The stored value comes from the box; the disabled bar does not decide it.
        QCOMPARE(options.delay, int16_t(0));

        // And back: hold clears off, and is what OK stores.
        ExpertOptions again{4, 0, 0, 30};
        TExpertZELKANDialog second(nullptr, "Search Expert Options", again);
        box(&second, ex::DelayHold)->click();
        QVERIFY(!box(&second, ex::DelayOff)->isChecked());
        press(&second, ids::ctl::Ok);
        // DelayHold without the ex:: prefix is the record value for hold, not the id of the check
        // box used three lines above.
        QCOMPARE(again.delay, DelayHold);
    }

    void expertZelkan_checkBoxesAndScrollingSetTheTexts()
    {
        ExpertOptions options{4, 0, 25, 30};
        TExpertZELKANDialog dialog(nullptr, "Search Expert Options", options);

        // Switching the level off shows 0 but leaves the bar's position alone, so the second click
        // can bring back 4.
        box(&dialog, ex::LevelOff)->click();
        QCOMPARE(text(&dialog, ex::LevelText), QStringLiteral("0"));
        QVERIFY(!bar(&dialog, ex::LevelBar)->isEnabled());
        box(&dialog, ex::LevelOff)->click();
        QCOMPARE(text(&dialog, ex::LevelText), QStringLiteral("4"));

        // The box writes the free time with its unit, "0s" or "30s", while loading and scrolling
        // write the bare number. The expected texts below differ for that reason.
        box(&dialog, ex::FreeOff)->click();
        QCOMPARE(text(&dialog, ex::FreeText), QStringLiteral("0s"));
        box(&dialog, ex::FreeOff)->click();
        QCOMPARE(text(&dialog, ex::FreeText), QStringLiteral("30s"));

        // A page of the delay bar is ten tenths; any scroll rewrites all three texts.
        bar(&dialog, ex::DelayBar)->triggerAction(QAbstractSlider::SliderPageStepAdd);
        // From 25 tenths one page leads to 35, shown as 3.5s.
        QCOMPARE(text(&dialog, ex::DelayText), QStringLiteral("3.5s"));
        QCOMPARE(text(&dialog, ex::FreeText), QStringLiteral("30"));
        bar(&dialog, ex::DelayBar)->setValue(99);
        QCOMPARE(text(&dialog, ex::DelayText), QStringLiteral("9.9s"));

        // Ten steps in each direction are more than the range holds, which tests both ends: the
        // level stops at 7 going up and at 1 going down. Level 0 can be had from its check box but
        // not from the bar.
        QScrollBar *level = bar(&dialog, ex::LevelBar);
        for (int i = 0; i < 10; ++i)
            level->triggerAction(QAbstractSlider::SliderPageStepAdd);
        QCOMPARE(level->value(), 7);
        for (int i = 0; i < 10; ++i)
            level->triggerAction(QAbstractSlider::SliderSingleStepSub);
        QCOMPARE(level->value(), 1);
        QCOMPARE(text(&dialog, ex::LevelText), QStringLiteral("1"));

        box(&dialog, ex::AudioSquelch)->click();
        press(&dialog, ids::ctl::Ok);
        // The result gathers the whole sequence: level 1 from the scrolling, audio squelch turned
        // on, delay 99 from setValue(), and free time 30 back after its box was clicked twice. The
        // extra parentheses keep the macro from splitting the braces at their commas.
        QCOMPARE(options, (ExpertOptions{1, 1, 99, 30}));
    }

    void expertDialogs_cancelLeavesTheRecord()
    {
        // One record serves both dialogs. The controls are changed first, so the test shows that
        // the dialogs keep edits in their controls and that Cancel does not copy them back.
        ExpertOptions options{4, 0, 25, 30};
        TExpertZELKANDialog zelkan(nullptr, "Search Expert Options", options);
        box(&zelkan, ex::DelayHold)->click();
        box(&zelkan, ex::AudioSquelch)->click();
        bar(&zelkan, ex::FreeBar)->setValue(2);
        press(&zelkan, ids::ctl::Cancel);
        QCOMPARE(zelkan.result(), int(QDialog::Rejected));
        QCOMPARE(options, (ExpertOptions{4, 0, 25, 30}));

        // Opened on the record the first dialog left behind, which the check above has just shown
        // to be unchanged.
        TExpertMORVIDDialog morvid(nullptr, "Search/Scan Expert Options", options);
        bar(&morvid, ex::DelayBar)->setValue(2);
        box(&morvid, ex::FreeOff)->click();
        press(&morvid, ids::ctl::Cancel);
        QCOMPARE(options, (ExpertOptions{4, 0, 25, 30}));
    }

    // Expert options, MORVID.

    void expertMorvid_loadsAndStoresDelayAndPause_data()
    {
        // This dialog edits only the delay and the pause, which is the record's free time field.
        // Level and audio squelch must come through OK untouched, as 3 and 1 do in the first row.
        QTest::addColumn<ExpertOptions>("record");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<bool>("delayEnabled");
        QTest::addColumn<bool>("pauseOff");
        QTest::addColumn<ExpertOptions>("stored");
        QTest::addRow("delay 1.5 s, pause 12 s")
            << ExpertOptions{3, 1, 15, 12} << QStringList{"1.5s", "12"} << true << false
            << ExpertOptions{3, 1, 15, 12};
        // The dialog treats 255 as an ordinary value above the range: the bar opens at its end,
        // 99, and OK stores that position, so hold does not survive OK here.
        QTest::addRow("hold shows 9.9s and stores 99")
            << ExpertOptions{0, 0, 255, 5} << QStringList{"9.9s", "5"} << true << false
            << ExpertOptions{0, 0, 99, 5};
        // Pause 0 checks the box and parks the bar at 1, which is why the text reads "1"; OK still
        // stores 0.
        QTest::addRow("pause off") << ExpertOptions{0, 0, 20, 0} << QStringList{"2.0s", "1"} << true << true
                                   << ExpertOptions{0, 0, 20, 0};
        // With delay 0 the bar is disabled and rests at 1, shown as 0.1s. OK must store 0 and not
        // the resting position.
        QTest::addRow("delay off stays off") << ExpertOptions{0, 0, 0, 7} << QStringList{"0.1s", "7"} << false
                                             << false << ExpertOptions{0, 0, 0, 7};
    }
    void expertMorvid_loadsAndStoresDelayAndPause()
    {
        QFETCH(ExpertOptions, record);
        QFETCH(QStringList, texts);
        QFETCH(bool, delayEnabled);
        QFETCH(bool, pauseOff);
        QFETCH(ExpertOptions, stored);

        ExpertOptions options = record;
        TExpertMORVIDDialog dialog(nullptr, "Search/Scan Expert Options", options);
        QCOMPARE(text(&dialog, ex::DelayText), texts[0]);
        QCOMPARE(text(&dialog, ex::FreeText), texts[1]);
        QCOMPARE(bar(&dialog, ex::DelayBar)->isEnabled(), delayEnabled);
        QCOMPARE(box(&dialog, ex::FreeOff)->isChecked(), pauseOff);
        QCOMPARE(bar(&dialog, ex::FreeBar)->isEnabled(), !pauseOff);
        // Looked up as a plain QWidget so that a control of whatever kind under this id would be
        // found. There must be none, as the dialog does not offer the level.
        QVERIFY(!ui::FindControl<QWidget>(&dialog, ex::LevelBar));
        press(&dialog, ids::ctl::Ok);
        QCOMPARE(options, stored);
    }

    void expertMorvid_pauseOffTexts()
    {
        // The bar keeps 12 while the pause is off, so clicking the box again restores the pause
        // without the user setting it anew.
        ExpertOptions options{0, 0, 20, 12};
        TExpertMORVIDDialog dialog(nullptr, "Search/Scan Expert Options", options);
        box(&dialog, ex::FreeOff)->click();
        QCOMPARE(text(&dialog, ex::FreeText), QStringLiteral("0s"));
        box(&dialog, ex::FreeOff)->click();
        QCOMPARE(text(&dialog, ex::FreeText), QStringLiteral("12s"));
    }

    // Priority and power save.

    void priority_opensInsideTheRange_data()
    {
        // The interval runs from 1 to 19. A value outside moves to the nearer end when the dialog
        // opens, and it is the moved value that OK stores.
        QTest::addColumn<int>("interval");
        QTest::addColumn<int>("stored");
        QTest::addRow("5") << 5 << 5;
        QTest::addRow("25 opens at 19") << 25 << 19;
        QTest::addRow("0 opens at 1") << 0 << 1;
    }
    void priority_opensInsideTheRange()
    {
        QFETCH(int, interval);
        QFETCH(int, stored);
        int16_t value = int16_t(interval);
        TPriorityDialog dialog(nullptr, "Priority Scan Interval", value);
        QCOMPARE(text(&dialog, ids::ctl::priority::Text), QString::number(stored));
        // Opening alone must not write the corrected interval back; 25 stays 25 until OK is
        // pressed, and then becomes 19.
        QCOMPARE(value, int16_t(interval));
        press(&dialog, ids::ctl::Ok);
        QCOMPARE(value, int16_t(stored));
    }

    void priority_scrollsAndCancels()
    {
        // Starts one below the upper end, so the page steps have to stop at 19 instead of running
        // past it. Cancel then leaves the caller's 18.
        int16_t value = 18;
        TPriorityDialog dialog(nullptr, "Priority Scan Interval", value);
        QScrollBar *interval = bar(&dialog, ids::ctl::priority::Bar);
        interval->triggerAction(QAbstractSlider::SliderPageStepAdd);
        interval->triggerAction(QAbstractSlider::SliderPageStepAdd);
        QCOMPARE(text(&dialog, ids::ctl::priority::Text), QStringLiteral("19"));
        press(&dialog, ids::ctl::Cancel);
        QCOMPARE(value, int16_t(18));
    }

    void power_loadsAndStores_data()
    {
        // The delay goes up to 90 s and the cycle up to 9 s. Delay 0 is not a bar position but
        // means that power saving is off, which the check box shows.
        QTest::addColumn<int>("delay");
        QTest::addColumn<int>("cycle");
        QTest::addColumn<QString>("delayText");
        QTest::addColumn<QString>("cycleText");
        QTest::addColumn<bool>("saveOff");
        QTest::addColumn<int>("storedDelay");
        QTest::addColumn<int>("storedCycle");
        QTest::addRow("3 and 3") << 3 << 3 << "3s" << "3s" << false << 3 << 3;
        QTest::addRow("delay 99 opens at 90") << 99 << 9 << "90s" << "9s" << false << 90 << 9;
        // The cycle is kept even with power saving off: 5 is shown and stored again, while the
        // delay bar rests at 1 and 0 is stored for it.
        QTest::addRow("delay 0 is save off") << 0 << 5 << "1s" << "5s" << true << 0 << 5;
        QTest::addRow("cycle 12 opens at 9") << 10 << 12 << "10s" << "9s" << false << 10 << 9;
    }
    void power_loadsAndStores()
    {
        QFETCH(int, delay);
        QFETCH(int, cycle);
        QFETCH(QString, delayText);
        QFETCH(QString, cycleText);
        QFETCH(bool, saveOff);
        QFETCH(int, storedDelay);
        QFETCH(int, storedCycle);
        PowerSaveOptions options{int16_t(delay), int16_t(cycle)};
        TPowerDialog dialog(nullptr, "Power Save Options", options);
        QCOMPARE(text(&dialog, ids::ctl::power::DelayText), delayText);
        QCOMPARE(text(&dialog, ids::ctl::power::CycleText), cycleText);
        QCOMPARE(box(&dialog, ids::ctl::power::SaveOff)->isChecked(), saveOff);
        QCOMPARE(bar(&dialog, ids::ctl::power::DelayBar)->isEnabled(), !saveOff);
        // The resting position is checked for this case only; in the other rows the delay text
        // already gives the position.
        if (saveOff)
            QCOMPARE(bar(&dialog, ids::ctl::power::DelayBar)->value(), 1);
        press(&dialog, ids::ctl::Ok);
        QCOMPARE(options, (PowerSaveOptions{int16_t(storedDelay), int16_t(storedCycle)}));
    }

    void power_saveOffShowsOneSecondAndStoresZero()
    {
        // Save off shows the resting text "1s" although 0 is what OK stores, so the label must not
        // be used to predict the stored value.
        PowerSaveOptions options{40, 2};
        TPowerDialog dialog(nullptr, "Power Save Options", options);
        box(&dialog, ids::ctl::power::SaveOff)->click();
        QCOMPARE(text(&dialog, ids::ctl::power::DelayText), QStringLiteral("1s"));
        QVERIFY(!bar(&dialog, ids::ctl::power::DelayBar)->isEnabled());
        // The cycle bar still works while power saving is off: 2 plus one step gives 3, and OK
        // stores it beside the delay of 0.
        bar(&dialog, ids::ctl::power::CycleBar)->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QCOMPARE(text(&dialog, ids::ctl::power::CycleText), QStringLiteral("3s"));
        press(&dialog, ids::ctl::Ok);
        QCOMPARE(options, (PowerSaveOptions{0, 3}));

        // Two clicks on the box cancel out, so the earlier 40 s must come back. The bar is then
        // moved before Cancel, to show that neither change reaches the record.
        PowerSaveOptions kept{40, 2};
        TPowerDialog second(nullptr, "Power Save Options", kept);
        box(&second, ids::ctl::power::SaveOff)->click();
        box(&second, ids::ctl::power::SaveOff)->click();
        QCOMPARE(text(&second, ids::ctl::power::DelayText), QStringLiteral("40s"));
        bar(&second, ids::ctl::power::DelayBar)->setValue(99);
        press(&second, ids::ctl::Cancel);
        QCOMPARE(kept, (PowerSaveOptions{40, 2}));
    }

    // Password.

    void password_rule_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::addRow("four digits") << "1234" << true;
        QTest::addRow("lowest") << "0000" << true;
        QTest::addRow("highest") << "9999" << true;
        QTest::addRow("three digits") << "123" << false;
        QTest::addRow("five digits") << "12345" << false;
        QTest::addRow("letters") << "abcd" << false;
        QTest::addRow("digits and letters") << "12a4" << false;
        QTest::addRow("blank and three digits") << " 123" << false;
        QTest::addRow("empty") << "" << false;
    }
    void password_rule()
    {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        WindowBoxRecorder boxes;
        std::string buffer = "0042";
        TextInputDlg dialog(nullptr, TextInputDlg::PasswordRule, "Password", "Edit password", buffer);
        auto *edit = ui::FindControl<QLineEdit>(&dialog, ids::ctl::input::Edit);
        QCOMPARE(edit->echoMode(), QLineEdit::Password);
        QCOMPARE(edit->text(), QStringLiteral("0042"));
        QCOMPARE(ui::FindControl<QLabel>(&dialog, ids::ctl::input::Prompt)->text(), QStringLiteral("Edit password"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Password"));
        edit->setText(typed);
        press(&dialog, ids::ctl::Ok);
        if (accepted) {
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QCOMPARE(QString::fromStdString(buffer), typed);
            QVERIFY(boxes.boxes().empty());
        } else {
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
            QCOMPARE(buffer, std::string("0042"));
            QCOMPARE(boxes.boxes().size(), std::size_t(1));
            QCOMPARE(boxes.boxes()[0].text, std::string("Invalid - type 4 digits\n 0000 - 9999"));
            QCOMPARE(boxes.boxes()[0].caption, std::string("ERROR: Password"));
            QCOMPARE(boxes.boxes()[0].buttons, ui::mbOk);
            QCOMPARE(boxes.boxes()[0].icon, ui::iconNone);
        }
    }

    void password_cancelLeavesTheBufferAndClearsTheField()
    {
        std::string buffer = "0042";
        TextInputDlg dialog(nullptr, TextInputDlg::PasswordRule, "Password", "Edit password", buffer);
        auto *edit = ui::FindControl<QLineEdit>(&dialog, ids::ctl::input::Edit);
        // The text is selected and typed over because real key presses enter the undo history.
        // setText() would clear that history and leave the undo check below with nothing to find.
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("7777"));
        press(&dialog, ids::ctl::Cancel);
        QCOMPARE(buffer, std::string("0042"));
        QCOMPARE(edit->text(), QString());
        // Nor does the field's edit history keep what was typed.
        edit->setEchoMode(QLineEdit::Normal);
        // In a password echo mode, undo merely clears the line. The switch to normal echo makes
        // undo step back through the history, so "7777" or "0042" would reappear if the history
        // still held them.
        edit->undo();
        QCOMPARE(edit->text(), QString());
    }

    void dialogs_helpOpensTheirContexts()
    {
        std::vector<int> contexts;
        // The handler records the context of each request and returns true to report it as
        // handled. The handler in place before is kept so that it can be put back.
        const ui::HelpHandler previous = ui::setHelpHandler([&contexts](const ui::HelpRequest &request) {
            contexts.push_back(request.context);
            return true;
        });
        std::string buffer;
        TextInputDlg dialog(nullptr, TextInputDlg::PasswordRule, "Password", "Edit password", buffer);
        press(&dialog, ids::ctl::Help);
        // Default-built records are enough from here on, because the Help buttons do not depend on
        // the values.
        ExpertOptions options;
        TExpertZELKANDialog zelkan(nullptr, "Search Expert Options", options);
        press(&zelkan, ids::ctl::Help);
        TExpertMORVIDDialog morvid(nullptr, "Search/Scan Expert Options", options);
        press(&morvid, ids::ctl::Help);
        int16_t interval = 1;
        TPriorityDialog priority(nullptr, "Priority Scan Interval", interval);
        press(&priority, ids::ctl::Help);
        PowerSaveOptions power;
        TPowerDialog powerDialog(nullptr, "Power Save Options", power);
        press(&powerDialog, ids::ctl::Help);
        CommSettings settings;
        ZELKANSettingsDlg zelkanComm(nullptr, settings, CommPortList({}, {}));
        press(&zelkanComm, ids::ctl::Help);
        MORVIDSettingsDlg morvidComm(nullptr, settings, CommPortList({}, {}));
        press(&morvidComm, ids::ctl::Help);
        // Put back before the comparison: a failing QCOMPARE leaves the function at once, and the
        // handler refers to the local vector, which would then be gone while later tests could
        // still call it.
        ui::setHelpHandler(previous);
        // The contexts are compared in the order of the presses. The password dialog has a help id
        // of its own, while the others use their dialog id.
        QCOMPARE(contexts, (std::vector<int>{ids::help::Password, ids::dlg::ExpertZelkan, ids::dlg::ExpertMorvid,
                                             ids::dlg::Priority, ids::dlg::Power, ids::dlg::CommZelkan,
                                             ids::dlg::CommMorvid}));
    }

    // Communications dialogs.

    void portList_comEntriesThenDevices()
    {
        // Of the four devices found, /dev/ttyS0 is already covered by COM1 and the second
        // /dev/ttyUSB0 is a repeat, so two are added. The configured device comes last, even
        // though it was not among those found.
        const std::vector<PortEntry> ports =
            CommPortList({"/dev/ttyS0", "/dev/ttyUSB0", "/dev/ttyACM0", "/dev/ttyUSB0"}, "/dev/pts/7");
        QStringList labels;
        for (const PortEntry &entry : ports)
            labels << QString::fromStdString(entry.label);
        QCOMPARE(labels, (QStringList{"(none)", "COM1:", "COM2:", "COM3:", "COM4:", "/dev/ttyUSB0", "/dev/ttyACM0",
                                      "/dev/pts/7"}));
        // The five fixed entries take rows 0 to 4, so the first device is at index 5. Other tests
        // below rely on that row number.
        QCOMPARE(ports[5].path, std::string("/dev/ttyUSB0"));
        // A device already listed, or one that could break a settings line, is not added.
        QCOMPARE(CommPortList({"/dev/ttyUSB0"}, "/dev/ttyUSB0").size(), std::size_t(6));
        // A line break in the path could start a new line, here even a section heading, in the
        // settings file. Such a device is dropped and just the fixed entries remain.
        QCOMPARE(CommPortList({}, "/dev/x\n[ZELKAN]").size(), std::size_t(ComEntries));
    }

    void commDialog_showsTheSettings_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("baud");
        QTest::addColumn<int>("delimiter");
        QTest::addColumn<int>("handshake");
        QTest::addColumn<QString>("device");
        QTest::addColumn<QList<int>>("checkedRadios");
        QTest::addColumn<int>("row");
        QTest::addRow("ZELKAN CR, none, COM2") << int(rmZELKAN) << 4800 << int(dlCR) << int(hsNone) << ""
                                               << QList<int>{4800, 6, 8} << 2;
        QTest::addRow("ZELKAN NONE shows CR, LF") << int(rmZELKAN) << 9600 << int(dlNone) << int(hsXonXoff) << ""
                                                  << QList<int>{9600, 5, 9} << 2;
        QTest::addRow("ZELKAN odd speed selects none") << int(rmZELKAN) << 1200 << int(dlCRLF) << 0 << ""
                                                       << QList<int>{5, 9} << 2;
        QTest::addRow("MORVID CR shows LF") << int(rmMORVID) << 2400 << int(dlCR) << 0 << ""
                                            << QList<int>{2400, 10} << 2;
        QTest::addRow("MORVID none") << int(rmMORVID) << 9600 << int(dlNone) << 0 << ""
                                     << QList<int>{9600, 11} << 2;
        QTest::addRow("device selects its entry") << int(rmMORVID) << 9600 << int(dlLF) << 0 << "/dev/ttyUSB0"
                                                  << QList<int>{9600, 10} << 5;
        QTest::addRow("a COM device selects the COM entry")
            << int(rmMORVID) << 9600 << int(dlLF) << 0 << "/dev/ttyS2" << QList<int>{9600, 10} << 3;
    }
    void commDialog_showsTheSettings()
    {
        QFETCH(int, model);
        QFETCH(int, baud);
        QFETCH(int, delimiter);
        QFETCH(int, handshake);
        QFETCH(QString, device);
        QFETCH(QList<int>, checkedRadios);
        QFETCH(int, row);
        CommSettings settings;
        settings.CommPort = 2;
        settings.CommBaud = int16_t(baud);
        settings.CommDelimiter = int16_t(delimiter);
        settings.CommHandshake = int16_t(handshake);
        settings.device = device.toStdString();
        const std::vector<PortEntry> ports = CommPortList({"/dev/ttyUSB0"}, settings.device);
        std::unique_ptr<ReceiverSettingsDialog> dialog;
        if (model == rmZELKAN)
            dialog = std::make_unique<ZELKANSettingsDlg>(nullptr, settings, ports);
        else
            dialog = std::make_unique<MORVIDSettingsDlg>(nullptr, settings, ports);
        QList<int> checked;
        for (int id : {2400, 4800, 9600, 5, 6, 8, 9, 10, 11})
            if (auto *radio = ui::FindControl<QRadioButton>(dialog.get(), id); radio && radio->isChecked())
                checked << id;
        QCOMPARE(checked, checkedRadios);
        QCOMPARE(bool(ui::FindControl<QRadioButton>(dialog.get(), ids::ctl::comm::XonXoff)), model == rmZELKAN);
        auto *list = ui::FindControl<QListWidget>(dialog.get(), ids::ctl::comm::PortList);
        QCOMPARE(list->currentRow(), row);
        QCOMPARE(list->count(), 6);
        QCOMPARE(list->item(0)->text(), QStringLiteral("(none)"));
        QCOMPARE(list->item(4)->text(), QStringLiteral("COM4:"));
        QCOMPARE(dialog->windowTitle(), model == rmZELKAN ? QStringLiteral("ZELKAN Communications Settings")
                                                          : QStringLiteral("MORVID Communications Settings"));
    }

    void commDialog_okStoresTheSelection()
    {
        CommSettings settings;
        settings.CommPort = 1;
        settings.CommBaud = 9600;
        settings.CommDelimiter = dlCR;
        settings.CommHandshake = hsNone;
        settings.exactWaits = true;
        const std::vector<PortEntry> ports = CommPortList({"/dev/ttyUSB0"}, {});

        // Cancel is tried on a copy, so that the OK part below starts from settings nothing has
        // touched.
        CommSettings cancelled = settings;
        ZELKANSettingsDlg cancelDialog(nullptr, cancelled, ports);
        ui::FindControl<QRadioButton>(&cancelDialog, ids::ctl::comm::Baud2400)->click();
        press(&cancelDialog, ids::ctl::Cancel);
        QCOMPARE(cancelled.CommBaud, int16_t(9600));

        ZELKANSettingsDlg dialog(nullptr, settings, ports);
        ui::FindControl<QRadioButton>(&dialog, ids::ctl::comm::Baud2400)->click();
        ui::FindControl<QRadioButton>(&dialog, ids::ctl::comm::XonXoff)->click();
        ui::FindControl<QRadioButton>(&dialog, ids::ctl::comm::DelimCRLF)->click();
        ui::FindControl<QListWidget>(&dialog, ids::ctl::comm::PortList)->setCurrentRow(5);
        press(&dialog, ids::ctl::Ok);
        QCOMPARE(settings.CommBaud, int16_t(2400));
        QCOMPARE(settings.CommHandshake, int16_t(hsXonXoff));
        QCOMPARE(settings.CommDelimiter, int16_t(dlCRLF));
        QCOMPARE(settings.device, std::string("/dev/ttyUSB0"));
        // Choosing a device leaves the port number as it was; the device path alone marks the
        // choice.
        QCOMPARE(settings.CommPort, int16_t(1));
        // The full-wait flag was not clicked, so OK has to write back the true it was loaded with.
        QVERIFY(settings.exactWaits);

        // Back to a COM entry: the device path is cleared.
        MORVIDSettingsDlg morvid(nullptr, settings, ports);
        // Row 0 is "(none)", stored as port 0. The path must be cleared with it, because a path
        // left behind would take precedence over the port.
        ui::FindControl<QListWidget>(&morvid, ids::ctl::comm::PortList)->setCurrentRow(0);
        ui::FindControl<QRadioButton>(&morvid, ids::ctl::comm::DelimNone)->click();
        press(&morvid, ids::ctl::Ok);
        QCOMPARE(settings.CommPort, int16_t(0));
        QCOMPARE(settings.device, std::string());
        QCOMPARE(settings.CommDelimiter, int16_t(dlNone));
    }

    void commDialog_fullWaitBoxInBothModels()
    {
        const std::vector<PortEntry> ports = CommPortList({}, {});
        for (bool zelkan : {true, false}) {
            CommSettings settings;
            settings.exactWaits = true;
            std::unique_ptr<ReceiverSettingsDialog> dialog;
            const auto open = [&] {
                if (zelkan)
                    dialog = std::make_unique<ZELKANSettingsDlg>(nullptr, settings, ports);
                else
                    dialog = std::make_unique<MORVIDSettingsDlg>(nullptr, settings, ports);
                return ui::FindControl<QCheckBox>(dialog.get(), ids::ctl::comm::ExactWaits);
            };
            QCheckBox *box = open();
            QVERIFY(box);
            QCOMPARE(box->text(), QStringLiteral("&Wait the full time for every reply"));
            QVERIFY(box->isChecked());
            box->setChecked(false);
            press(dialog.get(), ids::ctl::Cancel);
            QVERIFY(settings.exactWaits);
            open()->setChecked(false);
            press(dialog.get(), ids::ctl::Ok);
            QVERIFY(!settings.exactWaits);
        }
    }

    // Each entry names the device it opens: COM entries beside their Linux name, long
    // paths in full in the tool tip.
    void commDialog_entriesShowTheirDevices()
    {
        const std::string byId = "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0";
        CommSettings settings;
        ZELKANSettingsDlg dialog(nullptr, settings, CommPortList({"/dev/ttyUSB0"}, byId));
        auto *list = ui::FindControl<QListWidget>(&dialog, ids::ctl::comm::PortList);
        // Five fixed entries, the device found, and the configured path at row 6.
        QCOMPARE(list->count(), 7);
        // "(none)" opens no device, so it has no tool tip; COM1 to COM4 stand for ttyS0 to ttyS3,
        // one number lower.
        QCOMPARE(list->item(0)->toolTip(), QString());
        QCOMPARE(list->item(1)->toolTip(), QStringLiteral("/dev/ttyS0"));
        QCOMPARE(list->item(4)->toolTip(), QStringLiteral("/dev/ttyS3"));
        QCOMPARE(list->item(6)->toolTip(), QString::fromStdString(byId));
        // Takes over the list's font and style state, so that the size hints are measured in the
        // same font as the metrics used below.
        QStyleOptionViewItem option;
        option.initFrom(list);
        const auto shownWidth = [&](int row) {
            // The delegate's size hint is the width a row needs for what it draws, which lets the
            // test check the drawn text without looking at pixels.
            return list->itemDelegate()->sizeHint(option, list->model()->index(row, 0)).width();
        };
        const QFontMetrics metrics = list->fontMetrics();
        // A COM row must have room for its label and the device in parentheses. The next two rows
        // must be narrower than their label with even a one-letter addition, which shows that
        // nothing is appended to them.
        QVERIFY(shownWidth(1) >= metrics.horizontalAdvance(QStringLiteral("COM1: (/dev/ttyS0)")));
        QVERIFY(shownWidth(0) < metrics.horizontalAdvance(QStringLiteral("(none) (x)")));
        QVERIFY(shownWidth(5) < metrics.horizontalAdvance(QStringLiteral("/dev/ttyUSB0 (x)")));
        // The list is wide enough for the adapter's path.
        dialog.show();
        // Measured after show(), since the layout gives the list its real width only then.
        QVERIFY(list->width() >= list->fontMetrics().horizontalAdvance(QStringLiteral("/dev/ttyUSB0")));
    }

    // The device entry: any path, also one that no row of the list opens.
    void commDialog_deviceEntry_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("row");      // the list's row once typed
        QTest::addColumn<int>("port");     // CommPort after OK
        QTest::addColumn<QString>("device");  // device after OK
        const QString longName = QStringLiteral("/dev/serial/by-id/usb-Prolific_Technology_Inc._USB-Serial_Controller_D-if00-port0");
        QTest::addRow("the simulator's link, not listed") << "/tmp/rxsim/zelkan" << true << -1 << 1 << "/tmp/rxsim/zelkan";
        QTest::addRow("a by-id name") << "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0" << true << -1
                                      << 1 << "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0";
        QTest::addRow("a listed device selects its row") << "/dev/ttyUSB0" << true << 5 << 1 << "/dev/ttyUSB0";
        QTest::addRow("a COM device selects the COM entry") << "/dev/ttyS1" << true << 2 << 2 << "";
        QTest::addRow("blanks around are dropped") << "  /tmp/link " << true << -1 << 1 << "/tmp/link";
        QTest::addRow("not a full path") << "ttyUSB0" << false << -1 << 1 << "/dev/ttyACM0";
        QTest::addRow("a blank inside") << "/dev/my port" << false << -1 << 1 << "/dev/ttyACM0";
        QTest::addRow("longer than a settings line keeps") << longName << false << -1 << 1 << "/dev/ttyACM0";
    }
    void commDialog_deviceEntry()
    {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QFETCH(int, row);
        QFETCH(int, port);
        QFETCH(QString, device);
        CommSettings settings;
        settings.CommPort = 1;
        settings.device = "/dev/ttyACM0";
        WindowBoxRecorder boxes;
        ZELKANSettingsDlg dialog(nullptr, settings, CommPortList({"/dev/ttyUSB0"}, settings.device));
        auto *edit = ui::FindControl<QLineEdit>(&dialog, ids::ctl::comm::Device);
        QVERIFY(edit);
        auto *list = ui::FindControl<QListWidget>(&dialog, ids::ctl::comm::PortList);
        QCOMPARE(edit->text(), QStringLiteral("/dev/ttyACM0"));
        edit->selectAll();
        QTest::keyClicks(edit, typed);
        QCOMPARE(list->selectedItems().isEmpty() ? -1 : list->currentRow(), row);
        press(&dialog, ids::ctl::Ok);
        QCOMPARE(dialog.result() == QDialog::Accepted, accepted);
        QCOMPARE(boxes.boxes().size(), std::size_t(accepted ? 0 : 1));
        if (!accepted)
            QCOMPARE(boxes.boxes().front().caption, std::string("ZELKAN Communications Settings"));
        QCOMPARE(settings.CommPort, int16_t(port));
        QCOMPARE(QString::fromStdString(settings.device), device);
    }

    // A listed by-id name too long for a settings line is refused at OK, not lost at exit.
    void commDialog_listedNameTooLongIsRefused()
    {
        const std::string longName = "/dev/serial/by-id/usb-Prolific_Technology_Inc._USB-Serial_Controller_D-if00-port0";
        CommSettings settings;
        settings.CommPort = 1;
        WindowBoxRecorder boxes;
        ZELKANSettingsDlg dialog(nullptr, settings, CommPortList({longName}, {}));
        ui::FindControl<QListWidget>(&dialog, ids::ctl::comm::PortList)->setCurrentRow(5);
        press(&dialog, ids::ctl::Ok);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(boxes.boxes().size(), std::size_t(1));
        QVERIFY(boxes.boxes().front().text.find("at most 71 characters") != std::string::npos);
        QCOMPARE(settings.device, std::string());
    }

    void commDialog_choosingARowFillsTheDeviceEntry()
    {
        CommSettings settings;
        MORVIDSettingsDlg dialog(nullptr, settings, CommPortList({"/dev/ttyUSB0"}, {}));
        auto *edit = ui::FindControl<QLineEdit>(&dialog, ids::ctl::comm::Device);
        auto *list = ui::FindControl<QListWidget>(&dialog, ids::ctl::comm::PortList);
        QCOMPARE(list->currentRow(), 0);
        QCOMPARE(edit->text(), QString());
        list->setCurrentRow(5);
        QCOMPARE(edit->text(), QStringLiteral("/dev/ttyUSB0"));
        list->setCurrentRow(3);
        QCOMPARE(edit->text(), QStringLiteral("/dev/ttyS2"));
        press(&dialog, ids::ctl::Ok);
        QCOMPARE(settings.CommPort, int16_t(3));
        QCOMPARE(settings.device, std::string());
    }

    // /dev/serial/by-id holds links named after the adapter: listed whole, sorted, and
    // only while their device is there.
    void deviceNamesIn_listsTheLinksWhoseDeviceIsThere()
    {
        QTemporaryDir dir;
        const QString byId = dir.filePath(QStringLiteral("by-id"));
        QVERIFY(QDir().mkpath(byId));
        QVERIFY(QFile::link(QStringLiteral("/dev/null"), byId + QStringLiteral("/usb-b-if00-port0")));
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), byId + QStringLiteral("/usb-a-if00-port0")));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("gone")), byId + QStringLiteral("/usb-c-if00-port0")));
        QCOMPARE(DeviceNamesIn(byId.toStdString()),
                 (std::vector<std::string>{QString(byId + QStringLiteral("/usb-a-if00-port0")).toStdString(),
                                           QString(byId + QStringLiteral("/usb-b-if00-port0")).toStdString()}));
        QCOMPARE(DeviceNamesIn(dir.filePath(QStringLiteral("none")).toStdString()), std::vector<std::string>());
    }

    void storeExactWaits_data()
    {
        // A missing key counts as off. Turning the option off therefore leaves a file without the
        // key as it is, and just turning it on adds one.
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("on");
        QTest::addColumn<QString>("stored");
        const QString withKey = QStringLiteral("[ZELKAN]\nport=1\nexactwaits=0\nnosteps=1\n[MORVID]\nport=1\n");
        const QString without = QStringLiteral("[ZELKAN]\nport=1\nnosteps=1\n\n[MORVID]\nport=1\n");
        QTest::addRow("key replaced") << withKey << true
                                      << QStringLiteral("[ZELKAN]\nport=1\nexactwaits=1\nnosteps=1\n[MORVID]\nport=1\n");
        // The key already reads 0, so the file must come out identical, down to the order of its
        // lines.
        QTest::addRow("key turned off") << withKey << false << withKey;
        QTest::addRow("missing key stays missing when off") << without << false << without;
        // The new line goes after the section's last entry and before the blank line, so the gap
        // in front of the next heading is preserved.
        QTest::addRow("missing key added at the section's end")
            << without << true << QStringLiteral("[ZELKAN]\nport=1\nnosteps=1\nexactwaits=1\n\n[MORVID]\nport=1\n");
        // The last line has no line break. It must be given one first, or the new key would be
        // glued to it as "port=1exactwaits=1".
        QTest::addRow("last section") << QStringLiteral("[ZELKAN]\nport=1") << true
                                      << QStringLiteral("[ZELKAN]\nport=1\nexactwaits=1\n");
    }
    void storeExactWaits()
    {
        QFETCH(QString, file);
        QFETCH(bool, on);
        QFETCH(QString, stored);
        // The lines keep their own line breaks, which is why they are joined below without a
        // separator.
        LineArray lines = linesOf(file.toStdString());
        StoreExactWaits(lines, "[ZELKAN]", on);
        std::string text;
        for (const std::string &line : lines)
            text += line;
        QCOMPARE(QString::fromStdString(text), stored);
    }

    void applySelection_keepsWhatIsNotSelected()
    {
        CommSettings settings;
        settings.CommPort = 3;
        settings.CommBaud = 4800;
        settings.device = "/dev/ttyUSB0";
        const std::vector<PortEntry> ports = CommPortList({"/dev/ttyUSB0"}, {});
        // A fresh selection stands for nothing chosen. The delimiter is set so that one real
        // choice is applied while port and speed have to stay as they were.
        CommSelection nothing;
        nothing.delimiter = ids::ctl::comm::DelimCR;
        ApplySelection(rmZELKAN, nothing, ports, settings);
        QCOMPARE(settings.CommPort, int16_t(3));
        QCOMPARE(settings.CommBaud, int16_t(4800));
        QCOMPARE(settings.device, std::string("/dev/ttyUSB0"));
        QCOMPARE(settings.CommDelimiter, int16_t(dlCR));
        // The handshake was set neither in the settings nor in the selection and ends up as
        // XON/XOFF, the same choice the dialog shows for such a value.
        QCOMPARE(settings.CommHandshake, int16_t(hsXonXoff));

        CommSelection outside = nothing;
        // One past the last valid index: it must be ignored and not used to read from the list of
        // ports.
        outside.port = int(ports.size());
        ApplySelection(rmZELKAN, outside, ports, settings);
        QCOMPARE(settings.device, std::string("/dev/ttyUSB0"));
    }

    void commValuesToStore_followTheModel()
    {
        CommSettings settings;
        settings.CommPort = 2;
        settings.CommBaud = 4800;
        settings.CommDelimiter = dlNone;
        settings.CommHandshake = hsXonXoff;
        using Values = std::vector<std::pair<std::string, std::string>>;
        // The pairs are compared in order. An empty device is still written, so that an old path
        // in the file gets replaced. A delimiter of none becomes CR,LF, as ZELKAN has no such
        // choice.
        QCOMPARE(CommValuesToStore(rmZELKAN, settings),
                 (Values{{"port", "2"}, {"device", ""}, {"baud", "4800"}, {"delimiter", "CR,LF"},
                         {"handshake", "XON/XOFF"}}));
        settings.device = "/dev/ttyUSB0";
        // For MORVID there is no handshake entry and none is a valid delimiter. The port number is
        // written beside the device, not replaced by it.
        QCOMPARE(CommValuesToStore(rmMORVID, settings),
                 (Values{{"port", "2"}, {"device", "/dev/ttyUSB0"}, {"baud", "4800"}, {"delimiter", "NONE"}}));
        settings.CommDelimiter = dlCR;
        // Index 3 is the delimiter in the list checked above. MORVID has no CR, so it is stored as
        // LF, matching what the dialog shows.
        QCOMPARE(CommValuesToStore(rmMORVID, settings)[3].second, std::string("LF"));
    }

    // Pictures of the dialogs for a look by eye: QUORLIN_SCREENSHOTS=<dir>.
    void screenshots()
    {
        const QString dir = qEnvironmentVariable("QUORLIN_SCREENSHOTS");
        if (dir.isEmpty())
            QSKIP("QUORLIN_SCREENSHOTS not set");
        QDir().mkpath(dir);
        // Shows the dialog, fits it to its contents and handles pending events so that the layout
        // has settled before the picture is taken. A failed QVERIFY leaves only this lambda: the
        // failure is recorded and the remaining pictures are still made.
        const auto save = [&dir](QWidget &widget, const char *name) {
            widget.show();
            widget.adjustSize();
            QCoreApplication::processEvents();
            QVERIFY(widget.grab().save(dir + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png")));
            widget.hide();
        };
        ExpertOptions zelkanOptions{4, 1, 25, 30};
        TExpertZELKANDialog zelkan(nullptr, "Search Expert Options", zelkanOptions);
        save(zelkan, "expert-zelkan");
        // Free time 0 gives a picture of the dialog with the pause switched off.
        ExpertOptions morvidOptions{0, 0, 15, 0};
        TExpertMORVIDDialog morvid(nullptr, "Search/Scan Expert Options", morvidOptions);
        save(morvid, "expert-morvid");
        int16_t interval = 5;
        TPriorityDialog priority(nullptr, "Priority Scan Interval", interval);
        save(priority, "priority");
        PowerSaveOptions power{30, 3};
        TPowerDialog powerDialog(nullptr, "Power Save Options", power);
        save(powerDialog, "power");
        std::string buffer = "1234";
        TextInputDlg password(nullptr, TextInputDlg::PasswordRule, "Password", "Edit password", buffer);
        save(password, "password");
        CommSettings settings;
        settings.CommPort = 1;
        settings.CommBaud = 9600;
        settings.CommDelimiter = dlCR;
        settings.CommHandshake = hsNone;
        // The long path is included to show how the port list copes with an entry wider than the
        // usual device names.
        const std::vector<PortEntry> ports = CommPortList(
            {"/dev/ttyUSB0", "/dev/ttyACM0"}, "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0");
        ZELKANSettingsDlg zelkanComm(nullptr, settings, ports);
        save(zelkanComm, "comm-zelkan");
        MORVIDSettingsDlg morvidComm(nullptr, settings, ports);
        save(morvidComm, "comm-morvid");
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc file is included below
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestSettingsDialogs)
#include "tst_settingsdialogs.moc"
