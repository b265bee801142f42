// The receiver profiles answer what each model has, and the dialogs built from them
// show, for each model, the controls its own dialog showed.
#include "receiversettingsdialog.h"
#include "communications.h"
#include "expertmorviddialog.h"
#include "expertzelkandialog.h"
#include "ids.h"
#include "interaction.h"
#include "morvidsettingsdialog.h"
#include "receiverprofile.h"
#include "zelkansettingsdialog.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// One line per control in creation order (the Tab order): class, id, text, state.
QStringList controlsOf(const QWidget &dialog, bool withGeometry = false)
{
    QStringList lines;
    for (const QWidget *w : dialog.findChildren<QWidget *>()) {
        // The list's own viewport and scroll bars are Qt's, not the dialog's.
        bool inner = false;
        for (const QWidget *up = w->parentWidget(); up && up != &dialog; up = up->parentWidget())
            inner = inner || qobject_cast<const QAbstractScrollArea *>(up);
        if (inner)
            continue;
        QString line = QString::fromLatin1(w->metaObject()->className());
        if (const int id = ui::ControlId(w); id >= 0)
            line += QStringLiteral(" #%1").arg(id);
        if (const auto *label = qobject_cast<const QLabel *>(w))
            line += QStringLiteral(" '%1'").arg(label->text());
        if (const auto *button = qobject_cast<const QAbstractButton *>(w))
            line += QStringLiteral(" '%1'%2").arg(
                button->text(), button->isCheckable() && button->isChecked() ? QStringLiteral(" checked") : QString());
        if (const auto *group = qobject_cast<const QGroupBox *>(w))
            line += QStringLiteral(" '%1'").arg(group->title());
        if (const auto *bar = qobject_cast<const QScrollBar *>(w))
            line += QStringLiteral(" %1..%2 at %3 step %4/%5")
                        .arg(bar->minimum()).arg(bar->maximum()).arg(bar->value())
                        .arg(bar->singleStep()).arg(bar->pageStep());
        if (const auto *list = qobject_cast<const QListWidget *>(w))
            line += QStringLiteral(" rows %1 current %2").arg(list->count()).arg(list->currentRow());
        if (const auto *edit = qobject_cast<const QLineEdit *>(w))
            line += QStringLiteral(" '%1'").arg(edit->text());
        if (!w->isEnabled())
            line += QStringLiteral(" disabled");
        if (withGeometry)
            line += QStringLiteral(" @%1,%2 %3x%4").arg(w->x()).arg(w->y()).arg(w->width()).arg(w->height());
        lines << line;
    }
    return lines;
}

// With QUORLIN_DIALOG_SHOTS set, the dialog as a picture and its controls with their
// places go to that folder, to compare by eye and by diff.
void keepPicture(QDialog &dialog, const QString &name)
{
    const QString folder = qEnvironmentVariable("QUORLIN_DIALOG_SHOTS");
    if (folder.isEmpty())
        return;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QDir().mkpath(folder);
    QVERIFY(dialog.grab().save(folder + u'/' + name + QStringLiteral(".png")));
    QFile file(folder + u'/' + name + QStringLiteral(".txt"));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Text));
    file.write(controlsOf(dialog, true).join(u'\n').toUtf8() + '\n');
}

} // namespace

struct ProfileRow {
    std::string_view name;
    std::string_view banks;
    int channels;
    ModelLimits limits;
    std::vector<int> modes;
    std::vector<std::string_view> searchQueries;  // level, audio squelch, delay, free time, caption
    std::vector<std::string_view> scanQueries;
    bool hold;
    int expertDialog;
    int commDialog;
    std::string_view commCaption;
    std::vector<int> delimiters;
    std::string_view handshakeKey;
    std::vector<int> menuSwitches;  // power save, password, select scan, voice, pass per bank
    std::pair<int, int> deleteCommands;  // first bank's, last bank's
};
Q_DECLARE_METATYPE(ProfileRow)

using DialogMaker = std::function<std::unique_ptr<QDialog>()>;
Q_DECLARE_METATYPE(DialogMaker)

class TstProfile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void profile_answersWhatTheModelHas_data();
    void profile_answersWhatTheModelHas();
    void profile_lookups();
    void dialogs_showTheirModelsControls_data();
    void dialogs_showTheirModelsControls();
    void dialogs_anotherModelGetsTheDialogOfItsFields();
};

void TstProfile::profile_answersWhatTheModelHas_data()
{
    using namespace ids;
    QTest::addColumn<int>("model");
    QTest::addColumn<ProfileRow>("want");
    QTest::addRow("ZELKAN") << int(rmZELKAN)
        << ProfileRow{"ZELKAN", "ABCDEFGHIJabcdefghij", 1000, {0.1, 1950.0, 50, 999995}, {0, 1, 2, 3, 4, 5},
                      {"SB", "SA", "SD", "SP", "Search Expert Options"},
                      {"XB", "XA", "XD", "XP", "Scan Expert Options"}, true, dlg::ExpertZelkan, dlg::CommZelkan,
                      "ZELKAN Communications Settings", {dlCR, dlCRLF}, "handshake", {1, 1, 1, 0, 1},
                      {cmd::DeleteBankFirstUpper, cmd::DeleteBankFirstLower + 9}};
    QTest::addRow("MORVID") << int(rmMORVID)
        << ProfileRow{"MORVID", "0123456789", 500, {0.1, 1300.0, 5000, 100000}, {0, 1, 2},
                      {"", "", "TD", "TP", "Search/Scan Expert Options"},
                      {"", "", "TD", "TP", "Search/Scan Expert Options"}, false, dlg::ExpertMorvid, dlg::CommMorvid,
                      "MORVID Communications Settings", {dlNone, dlLF}, "", {0, 0, 0, 1, 0},
                      {cmd::DeleteBankFirstDigit, cmd::DeleteBankLast}};
}

void TstProfile::profile_answersWhatTheModelHas()
{
    QFETCH(int, model);
    QFETCH(ProfileRow, want);
    const ReceiverModel m = ReceiverModel(model);
    const ReceiverProfile *p = FindProfile(m);
    QVERIFY(p);
    QCOMPARE(p->model, m);
    QCOMPARE(p->name, want.name);
    QCOMPARE(ModelFromName(want.name), m);
    QCOMPARE(p->section, "[" + std::string(want.name) + "]");
    QCOMPARE(p->bankLetters, want.banks);
    QCOMPARE(BankLetters(m), want.banks);
    QCOMPARE(p->channelCount(), want.channels);
    QCOMPARE(p->limits.LowestMHz, want.limits.LowestMHz);
    QCOMPARE(p->limits.HighestMHz, want.limits.HighestMHz);
    QCOMPARE(p->limits.SmallestStepHz, want.limits.SmallestStepHz);
    QCOMPARE(p->limits.LargestStepHz, want.limits.LargestStepHz);
    QCOMPARE(LimitsFor(m).HighestMHz, want.limits.HighestMHz);
    for (int digit = -1; digit <= 6; ++digit) {
        const bool has = std::find(want.modes.begin(), want.modes.end(), digit) != want.modes.end();
        QCOMPARE(p->hasMode(digit), has);
        QCOMPARE(ModelHasMode(m, digit), has);
    }
    for (const bool scan : {false, true}) {
        const ExpertQueries &q = p->expert(scan);
        const std::vector<std::string_view> got = {q.level, q.audioSquelch, q.delay, q.freeTime, q.caption};
        QCOMPARE(got, scan ? want.scanQueries : want.searchQueries);
    }
    QCOMPARE(p->delayHold, want.hold);
    QCOMPARE(p->settingWaitMs, 150);
    QCOMPARE(p->bankEraseWaitMs, 1000);
    QCOMPARE(p->expertDialog.dialogId, want.expertDialog);
    QCOMPARE(p->expertDialog.levelRow, want.hold);
    QCOMPARE(p->expertDialog.delayChecks, want.hold);
    QCOMPARE(p->commDialog.dialogId, want.commDialog);
    QCOMPARE(p->commDialog.caption, want.commCaption);
    std::vector<int> delimiters;
    for (const DelimiterChoice &choice : p->commDialog.delimiters)
        delimiters.push_back(choice.code);
    QCOMPARE(delimiters, want.delimiters);
    QCOMPARE(p->handshakeKey, want.handshakeKey);
    QCOMPARE(p->commDialog.handshake, !want.handshakeKey.empty());
    const std::vector<int> switches = {p->powerSave, p->password, p->selectScan, p->voiceModule, p->passListPerBank};
    QCOMPARE(switches, want.menuSwitches);
    QCOMPARE(p->deleteBankCommand(0), want.deleteCommands.first);
    QCOMPARE(p->deleteBankCommand(p->bankCount() - 1), want.deleteCommands.second);
    QCOMPARE(p->deleteBankCommand(p->bankCount()), 0);
    QCOMPARE(p->deleteBankCommand(-1), 0);
}

void TstProfile::profile_lookups()
{
    QCOMPARE(FindProfile(rmNone), nullptr);
    QCOMPARE(ModelFromName("zelkan"), rmNone);
    // A name that is neither receiver: no limits, no banks, the default model's menus.
    QCOMPARE(LimitsFor(rmNone).HighestMHz, 0.0);
    QVERIFY(BankLetters(rmNone).empty());
    QCOMPARE(ProfileOrDefault(rmNone).model, rmZELKAN);
    // A heading with more text after it still opens the section.
    QCOMPARE(ProfileForSection("[MORVID] receiver 2"), FindProfile(rmMORVID));
    QCOMPARE(ProfileForSection("[ZELKAN]"), FindProfile(rmZELKAN));
    QCOMPARE(ProfileForSection("[OTHER]"), nullptr);
    QCOMPARE(int(AllProfiles().size()), 2);
}

void TstProfile::dialogs_showTheirModelsControls_data()
{
    QTest::addColumn<DialogMaker>("make");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("controls");
    QTest::addColumn<QString>("picture");
    static ExpertOptions zelkanOptions{4, 1, DelayHold, 0};
    static ExpertOptions morvidOptions{0, 0, 25, 12};
    static CommSettings zelkanComm;
    zelkanComm.CommBaud = 9600;
    zelkanComm.CommPort = 2;
    zelkanComm.CommDelimiter = dlCR;
    zelkanComm.CommHandshake = hsNone;
    static CommSettings morvidComm;
    morvidComm.CommBaud = 4800;
    morvidComm.CommPort = 1;
    morvidComm.CommDelimiter = dlNone;
    const QStringList buttons = {"QPushButton #1 'OK'", "QPushButton #2 'Cancel'", "QPushButton #998 'Help'"};

    QTest::addRow("expert ZELKAN") << DialogMaker([] {
        return std::make_unique<TExpertZELKANDialog>(nullptr, "Search Expert Options", zelkanOptions);
    }) << "Search Expert Options" << QStringList{
        "QLabel 'Squelch &Level:'", "QLabel '1'", "QScrollBar #5001 1..7 at 4 step 1/1", "QLabel '7'",
        "QLabel #5009 '4'",
        "QLabel '&Delay Time:'", "QLabel '0.1s'", "QScrollBar #5004 1..99 at 1 step 1/10 disabled",
        "QLabel '9.9s'", "QLabel #5010 '0.1s'",
        "QLabel '&Free Time:'", "QLabel '1s'", "QScrollBar #5007 1..99 at 1 step 1/10 disabled", "QLabel '99s'",
        "QLabel #5011 '1'",
        "QCheckBox #5002 'Level &Off'", "QCheckBox #5003 '&Audio Squelch' checked", "QCheckBox #5005 'Dela&y Off'",
        "QCheckBox #5006 'Delay &Hold' checked", "QCheckBox #5008 'Free &Time Off' checked",
        "QDialogButtonBox"} + buttons << "expert-zelkan";
    QTest::addRow("expert MORVID") << DialogMaker([] {
        return std::make_unique<TExpertMORVIDDialog>(nullptr, "Search/Scan Expert Options", morvidOptions);
    }) << "Search/Scan Expert Options" << QStringList{
        "QLabel '&Delay Time:'", "QLabel '0.1s'", "QScrollBar #5004 1..99 at 25 step 1/10", "QLabel '9.9s'",
        "QLabel #5010 '2.5s'",
        "QLabel '&Pause Time:'", "QLabel '1s'", "QScrollBar #5007 1..99 at 12 step 1/10", "QLabel '99s'",
        "QLabel #5011 '12'", "QCheckBox #5008 'Pause &Off'",
        "QDialogButtonBox"} + buttons << "expert-morvid";
    QTest::addRow("communications ZELKAN") << DialogMaker([] {
        return std::make_unique<ZELKANSettingsDlg>(nullptr, zelkanComm, CommPortList({}, {}));
    }) << "ZELKAN Communications Settings" << QStringList{
        "QGroupBox '&Baudrate'", "QRadioButton #2400 '2400'", "QRadioButton #4800 '4800'",
        "QRadioButton #9600 '9600' checked",
        "QGroupBox '&Handshaking'", "QRadioButton #5 'Xon/Xoff'", "QRadioButton #6 'None' checked",
        "QGroupBox '&Delimiter'", "QRadioButton #8 'CR' checked", "QRadioButton #9 'CR, LF'",
        "QLabel '&Connection'", "QListWidget #7 rows 5 current 2", "QLabel 'De&vice:'",
        "QLineEdit #13 '/dev/ttyS1'", "QCheckBox #12 '&Wait the full time for every reply'"} + buttons
        << "comm-zelkan";
    QTest::addRow("communications MORVID") << DialogMaker([] {
        return std::make_unique<MORVIDSettingsDlg>(nullptr, morvidComm, CommPortList({}, {}));
    }) << "MORVID Communications Settings" << QStringList{
        "QGroupBox '&Baudrate'", "QRadioButton #2400 '2400'", "QRadioButton #4800 '4800' checked",
        "QRadioButton #9600 '9600'",
        "QGroupBox '&Delimiter'", "QRadioButton #11 'None' checked", "QRadioButton #10 'LF'",
        "QLabel '&Connection'", "QListWidget #7 rows 5 current 1", "QLabel 'De&vice:'",
        "QLineEdit #13 '/dev/ttyS0'", "QCheckBox #12 '&Wait the full time for every reply'"} + buttons
        << "comm-morvid";
}

void TstProfile::dialogs_showTheirModelsControls()
{
    QFETCH(DialogMaker, make);
    QFETCH(QString, caption);
    QFETCH(QStringList, controls);
    QFETCH(QString, picture);
    std::unique_ptr<QDialog> dialog = make();
    keepPicture(*dialog, picture);
    QCOMPARE(dialog->windowTitle(), caption);
    QCOMPARE(controlsOf(*dialog), controls);
}

void TstProfile::dialogs_anotherModelGetsTheDialogOfItsFields()
{
    // A model of its own dialog id with a level row but no delay check boxes.
    ReceiverProfile other = *FindProfile(rmZELKAN);
    other.expertDialog = {5100, true, false, "&Pause Time:", "Pause &Off"};
    ExpertOptions options{3, 1, 0, 9};
    const std::unique_ptr<ExpertOptionsDialog> dialog = MakeExpertDialog(nullptr, other, "Expert", options);
    QCOMPARE(QByteArray(dialog->metaObject()->className()), QByteArray("ExpertOptionsDialog"));
    QVERIFY(ui::FindControl<QScrollBar>(dialog.get(), ids::ctl::expert::LevelBar));
    QVERIFY(!ui::FindControl<QCheckBox>(dialog.get(), ids::ctl::expert::DelayHold));
    QVERIFY(!ui::FindControl<QScrollBar>(dialog.get(), ids::ctl::expert::DelayBar)->isEnabled());
    dialog->accept();
    QCOMPARE(options, (ExpertOptions{3, 1, 0, 9}));

    // The named dialogs are what each model's resource gets.
    ExpertOptions any;
    QCOMPARE(QByteArray(MakeExpertDialog(nullptr, *FindProfile(rmMORVID), {}, any)->metaObject()->className()),
             QByteArray("TExpertMORVIDDialog"));
    CommSettings settings;
    QCOMPARE(QByteArray(MakeCommDialog(nullptr, *FindProfile(rmZELKAN), settings, CommPortList({}, {}))
                            ->metaObject()->className()),
             QByteArray("ZELKANSettingsDlg"));
    ReceiverProfile third = *FindProfile(rmMORVID);
    third.commDialog.dialogId = 22100;
    third.commDialog.caption = "Third Communications Settings";
    const std::unique_ptr<ReceiverSettingsDialog> comm = MakeCommDialog(nullptr, third, settings, CommPortList({}, {}));
    QCOMPARE(comm->windowTitle(), QStringLiteral("Third Communications Settings"));
    QVERIFY(ui::FindControl<QRadioButton>(comm.get(), ids::ctl::comm::DelimLF));
    QVERIFY(!ui::FindControl<QRadioButton>(comm.get(), ids::ctl::comm::XonXoff));
}

QTEST_MAIN(TstProfile)
#include "tst_profile.moc"
