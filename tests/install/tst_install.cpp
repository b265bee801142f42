// The installer: its packing list, expansion, menu layer and dialogs, and whole
// installations from distribution folders made by the dist script.
#include "ddeapp.h"
#include "ddeprogtalk.h"
#include "desktopentry.h"
#include "directorydlg.h"
#include "helpviewer.h"
#include "installdata.h"
#include "installids.h"
#include "interaction.h"
#include "lzexpand.h"
#include "packagecopy.h"
#include "packinglist.h"
#include "progmanlink.h"
#include "targetdirectory.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sstream>

namespace {

// A message box as the installer asked for it, noted by the handler that init() sets. The strings
// stay in the installer's own 8-bit form, so a test passes them through Q() before it compares
// them with a QString.
struct Box {
    std::string text;
    std::string caption;
    inst::Icon icon;
};

// A file that cannot be opened reads as empty, the same as a file with no bytes. Where that
// difference matters, the caller tests for existence or for non-empty content as well.
QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An existing file is truncated first, and the bytes are on disk on return because the QFile
// closes as it leaves scope. QVERIFY2 returns from this helper alone: after a failed open the test
// is marked as failed, but its caller runs on.
void WriteAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    file.write(bytes);
}

// Std and Q both go through the local 8-bit encoding, the form in which paths and texts pass to
// and from the installer. Use them as a pair, since mixing in UTF-8 or Latin-1 would change names
// that are not plain ASCII.
std::string Std(const QString &text)
{
    return text.toLocal8Bit().toStdString();
}

QString Q(const std::string &text)
{
    return QString::fromLocal8Bit(text);
}

QByteArray Header()
{
    return "Kelvad QUORLIN packing list\nsource destination\n-----\n";
}

// Bytes of every value with runs that compress, so expansion is tested on both.
QByteArray ProgramBytes()
{
    // The result is 12 rounds of 256 + 100 bytes, 4272 in all. The tests of the size limit use
    // that size as their boundary, but take it from size(), so the pattern may change as long as
    // it still compresses.
    QByteArray bytes;
    for (int round = 0; round < 12; ++round) {
        // The counter is an int because a char would wrap before it reached 256 and the loop would
        // not end.
        for (int b = 0; b < 256; ++b)
            bytes += static_cast<char>(b);
        bytes += QByteArray(100, static_cast<char>(round));
    }
    return bytes;
}

// A desktop entry read back the way a desktop reads it: string escapes first, then the
// quoting of the Exec arguments.
QMap<QString, QString> ReadDesktopEntry(const QString &path)
{
    // Keys of all groups of the file land in one map, and a key that appears again replaces the
    // earlier value. That is enough for entries with a single group; a file with several would
    // need the group name in the key.
    QMap<QString, QString> keys;
    const QList<QByteArray> lines = ReadAll(path).split('\n');
    for (const QByteArray &line : lines) {
        const int equals = line.indexOf('=');
        // Skips lines with no equals sign (-1), such as group headers and blank lines, and lines
        // with an empty key (0). The split is at the first sign, so a value may hold more of them.
        if (equals <= 0)
            continue;
        QString value;
        const QString raw = QString::fromUtf8(line.mid(equals + 1));
        for (int i = 0; i < raw.size(); ++i) {
            // A backslash takes the next character with it, so a pair of backslashes becomes one
            // and the second does not start a new escape. Four in the file become two here, and
            // ExecArguments turns those two, inside quotes, into one. A backslash at the very end
            // has nothing to escape and is kept.
            if (raw[i] == u'\\' && i + 1 < raw.size()) {
                const QChar next = raw[++i];
                value += next == u's' ? QChar(u' ') : next == u'n' ? QChar(u'\n')
                       : next == u't' ? QChar(u'\t') : next == u'r' ? QChar(u'\r') : next;
            } else {
                value += raw[i];
            }
        }
        keys.insert(QString::fromUtf8(line.left(equals)), value);
    }
    return keys;
}

// Splits an Exec value at spaces outside double quotes and undoes the quoting, as the counterpart
// of inst::QuoteExecArgument. For example "/home/My Apps/A" in quotes followed by ZELKAN gives two
// arguments, /home/My Apps/A and ZELKAN. The text must have its string escapes undone already, as
// ReadDesktopEntry does.
QStringList ExecArguments(const QString &exec)
{
    QStringList arguments;
    QString current;
    bool quoted = false;
    // Remembers that the current argument had quotes. Without it a pair of quotes with nothing
    // between them would be lost instead of giving an empty argument.
    bool any = false;
    for (int i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        // Comes before the test for a quote, so an escaped quote joins the argument and does not
        // close it. Outside quotes a backslash is an ordinary character.
        if (quoted && c == u'\\' && i + 1 < exec.size()) {
            current += exec[++i];
        } else if (c == u'"') {
            quoted = !quoted;
            any = true;
        } else if (c == u'%' && i + 1 < exec.size() && exec[i + 1] == u'%') {
            // A doubled percent sign stands for one, inside quotes or outside: /100%% gives /100%.
            // A single one falls through to the last branch and is kept as it is.
            current += c;
            ++i;
        } else if (c == u' ' && !quoted) {
            // Several spaces in a row add no empty arguments, because after the first one both the
            // text and the quote flag are cleared.
            if (any || !current.isEmpty())
                arguments << current;
            current.clear();
            any = false;
        } else {
            current += c;
        }
    }
    // The last argument has no space after it to end it, so it is added here.
    if (any || !current.isEmpty())
        arguments << current;
    return arguments;
}

} // namespace

class TestInstall : public QObject {
    Q_OBJECT

private:
    // Owned here: made in init() and deleted in cleanup(). The path helpers below dereference it,
    // so they work only between the two.
    QTemporaryDir *m_root = nullptr;
    // In the order shown. Index 0 is the first box of the test, including boxes that came up while
    // the directory dialog was open.
    std::vector<Box> m_boxes;
    QString m_answerDirectory;      // typed into dialog 101; empty: keep the proposal
    // The modal handler types m_answerDirectory only if this is set and the string is not null. A
    // null string keeps the proposal, while an empty string that is not null is typed and clears
    // the field.
    bool m_answerDirectoryGiven = false;
    std::vector<std::string> m_dialogBoxes;  // boxes shown while dialog 101 was open
    int m_helpRequests = 0;
    int m_boxAnswer = inst::idOk;  // how every box is answered
    // Not reset between tests, so it means something only after m_helpRequests has gone above
    // zero.
    std::string m_helpFile;

    QString Home() const { return m_root->path() + QStringLiteral("/home"); }
    QString DataHome() const { return m_root->path() + QStringLiteral("/data"); }
    QString ConfigHome() const { return m_root->path() + QStringLiteral("/config"); }
    QString Applications() const { return DataHome() + QStringLiteral("/applications"); }
    // The applications-merged folder is where the freedesktop menu standard has a desktop look for
    // menu files to merge into its applications menu.
    QString MenuFile() const
    {
        return ConfigHome() + QStringLiteral("/menus/applications-merged/kelvad-quorlin-for-windows.menu");
    }

    QStringList BoxTexts() const
    {
        QStringList texts;
        for (const Box &box : m_boxes)
            texts << Q(box.text);
        return texts;
    }

    // Distribution folder made by the same script as the dist target.
    bool MakeDist(const QString &folder, const QMap<QString, QByteArray> &files, const QStringList &options = {})
    {
        // The script takes its input from files on disk, so the given contents are first written
        // to a folder of their own, apart from the distribution folder it is to make.
        const QString originals = m_root->path() + QStringLiteral("/originals");
        QDir().mkpath(originals);
        QStringList pairs;
        for (auto it = files.begin(); it != files.end(); ++it) {
            WriteAll(originals + u'/' + it.key(), it.value());
            // Each pair is the name and the path of its content, as in
            // QUORLIN.EXE=<root>/originals/QUORLIN.EXE. The pairs are then joined with | so that
            // they travel in the single FILES argument.
            pairs << it.key() + u'=' + originals + u'/' + it.key();
        }
        QProcess process;
        // CMake takes -D definitions for a script only when they stand before -P, so the caller's
        // options go in ahead of it.
        process.start(QStringLiteral(CMAKE_COMMAND_PATH),
                      QStringList{QStringLiteral("-DDIST_DIR=") + folder, QStringLiteral("-DMSCOMPRESS=" MSCOMPRESS_PATH),
                                  QStringLiteral("-DFILES=") + pairs.join(u'|')}
                          + options + QStringList{QStringLiteral("-P"), QStringLiteral(MAKEDIST_SCRIPT)});
        // waitForFinished is false both when the script could not be started and when it took over
        // a minute. The script's error output goes to the test log, since the caller sees no more
        // than false.
        if (!process.waitForFinished(60000) || process.exitCode() != 0) {
            qWarning() << process.readAllStandardError();
            return false;
        }
        return true;
    }

    // Writes a distribution folder by hand, with the files stored as they are. A test can so give
    // lists the script would not make: bad lines, names with no file behind them, or noise. A null
    // packingList leaves PACKING.LST out, while an empty one writes a file of no bytes.
    QString PlainDist(const QByteArray &packingList, const QMap<QString, QByteArray> &files)
    {
        const QString folder = m_root->path() + QStringLiteral("/disk");
        QDir().mkpath(folder);
        if (!packingList.isNull())
            WriteAll(folder + QStringLiteral("/PACKING.LST"), packingList);
        for (auto it = files.begin(); it != files.end(); ++it)
            WriteAll(folder + u'/' + it.key(), it.value());
        return folder;
    }

    // Runs Install from a distribution folder with the given directory typed in.
    struct Run {
        // True only if the Ended signal came exactly once. All three fields stay false if
        // SetupWindow refuses, so a test that expects enabled buttons notices that case too.
        bool ended = false;
        bool installEnabled = false;
        bool quitEnabled = false;
    };
    // Runs one installation from start to end within this call. The handlers answer the dialog and
    // the boxes at once, so the state of the buttons and the signal count can be read as soon as
    // CmInstall returns.
    Run Install(const QString &dist, const QString &directory)
    {
        m_answerDirectory = directory;
        m_answerDirectoryGiven = true;
        TDDEProgTalk dialog(nullptr, Std(dist));
        // The spy must exist before SetupWindow is called, because Ended can already be emitted
        // there, as it is when no home folder is known.
        QSignalSpy ended(&dialog, &TDDEProgTalk::Ended);
        Run run;
        if (!dialog.SetupWindow())
            return run;
        dialog.CmInstall();
        run.ended = ended.count() == 1;
        run.installEnabled = inst::FindControl<QPushButton>(&dialog, instids::CtlInstall)->isEnabled();
        run.quitEnabled = inst::FindControl<QPushButton>(&dialog, instids::CtlQuit)->isEnabled();
        return run;
    }

    // Checks the whole menu group on disk: that the files exist, that desktop-file-validate
    // accepts them, and that commands, icons and names lead to the given directory. A failed check
    // returns only from this helper, so the calling test goes on with its next line.
    void VerifyGroup(const QString &directory)
    {
        // entries[n] is menu item n + 1, in the order of the AddItem commands: entries[0] is
        // QUORLIN for ZELKAN and entries[4] is the fifth item, READ ME FIRST!
        QStringList entries;
        for (int i = 1; i <= 9; ++i)
            entries << Applications() + QStringLiteral("/kelvad-quorlin-for-windows-%1.desktop").arg(i);
        const QString directoryEntry = DataHome() + QStringLiteral("/desktop-directories/kelvad-quorlin-for-windows.directory");
        for (const QString &file : entries + QStringList{directoryEntry, MenuFile()})
            QVERIFY2(QFileInfo::exists(file), qPrintable(file));

        QProcess validate;
        validate.start(QStringLiteral(DESKTOP_FILE_VALIDATE_PATH), entries + QStringList{directoryEntry});
        QVERIFY(validate.waitForFinished(30000));
        // Warnings fail the test as well as errors, because the tool must print nothing at all.
        // Comparing the output before the exit code puts the tool's own message into the failure
        // report.
        QCOMPARE(validate.readAllStandardOutput() + validate.readAllStandardError(), QByteArray());
        QCOMPARE(validate.exitCode(), 0);

        const QMap<QString, QString> first = ReadDesktopEntry(entries[0]);
        QCOMPARE(first.value(QStringLiteral("Name")), QStringLiteral("QUORLIN for ZELKAN"));
        // The arguments are compared after both layers of quoting are undone. A directory with
        // spaces, quotes or a dollar sign must come back character for character, and as one
        // argument.
        QCOMPARE(ExecArguments(first.value(QStringLiteral("Exec"))),
                 QStringList({directory + QStringLiteral("/QUORLIN.EXE"), QStringLiteral("ZELKAN")}));
        // Path is a plain string without argument quoting, so undoing the string escapes is enough
        // here.
        QCOMPARE(first.value(QStringLiteral("Path")), directory);
        const QMap<QString, QString> second = ReadDesktopEntry(entries[1]);
        QCOMPARE(ExecArguments(second.value(QStringLiteral("Exec"))),
                 QStringList({directory + QStringLiteral("/QUORLIN.EXE"), QStringLiteral("MORVID")}));
        const QMap<QString, QString> readMe = ReadDesktopEntry(entries[4]);
        QCOMPARE(readMe.value(QStringLiteral("Name")), QStringLiteral("READ ME FIRST!"));
        QCOMPARE(ExecArguments(readMe.value(QStringLiteral("Exec"))),
                 QStringList({QStringLiteral("xdg-open"), directory + QStringLiteral("/PRIMLYS.TXT")}));
        // The programs show the picture that came with them, else the theme's program
        // icon; documents the theme's text icon.
        const QString picture = directory + QStringLiteral("/QUORLIN.SVG");
        const QString programIcon = QFileInfo::exists(picture) ? picture : QStringLiteral("application-x-executable");
        QCOMPARE(first.value(QStringLiteral("Icon")), programIcon);
        QCOMPARE(second.value(QStringLiteral("Icon")), programIcon);
        QCOMPARE(readMe.value(QStringLiteral("Icon")), QStringLiteral("text-x-generic"));

        const QByteArray menu = ReadAll(MenuFile());
        QVERIFY(menu.contains("<Name>Kelvad QUORLIN for Windows</Name>"));
        QVERIFY(menu.contains("<Directory>kelvad-quorlin-for-windows.directory</Directory>"));
        // The menu names its entries one by one. The count ties it to the nine files checked
        // above, so an item added to the group has to be added to both checks.
        QCOMPARE(menu.count("<Filename>kelvad-quorlin-for-windows-"), 9);
        QCOMPARE(ReadDesktopEntry(directoryEntry).value(QStringLiteral("Name")),
                 QStringLiteral("Kelvad QUORLIN for Windows"));
    }

private Q_SLOTS:
    void init()
    {
        m_root = new QTemporaryDir;
        QVERIFY(m_root->isValid());
        QDir().mkpath(Home());
        // The installer finds its folders through these variables, so pointing them at the
        // temporary root keeps the tests out of the menu of whoever runs them. They are set anew
        // each time because one test unsets or empties some of them.
        qputenv("HOME", Home().toLocal8Bit());
        qputenv("XDG_DATA_HOME", DataHome().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", ConfigHome().toLocal8Bit());
        m_boxes.clear();
        m_dialogBoxes.clear();
        m_answerDirectoryGiven = false;
        m_helpRequests = 0;
        m_boxAnswer = inst::idOk;
        // Boxes are noted and answered without being shown. m_boxAnswer is read when the box comes
        // up, so a test can change it after init() and before it runs the installer.
        inst::setMessageBoxHandler([this](const inst::MessageBoxRequest &request) {
            m_boxes.push_back({request.text, request.caption, request.icon});
            return m_boxAnswer;
        });
        inst::setModalHandler([this](QDialog &dialog) {
            // A dialog without the directory field is not the one this handler can answer, and it
            // is cancelled.
            auto *edit = inst::FindControl<QLineEdit>(&dialog, instids::CtlDirectoryEdit);
            if (!edit)
                return int(inst::idCancel);
            if (m_answerDirectoryGiven && !m_answerDirectory.isNull())
                edit->setText(m_answerDirectory);
            // Marks where the boxes of this dialog begin, so that only those raised by the click
            // on OK are copied to m_dialogBoxes.
            const std::size_t before = m_boxes.size();
            // The dialog is not run with exec() here, so the result is set by hand first. After
            // the click it is Accepted only if the dialog took the text.
            dialog.setResult(QDialog::Rejected);
            inst::FindControl<QPushButton>(&dialog, instids::CtlOk)->click();
            for (std::size_t i = before; i < m_boxes.size(); ++i)
                m_dialogBoxes.push_back(m_boxes[i].text);
            // A refused text leaves the dialog open; the user then cancels it.
            return dialog.result() == QDialog::Accepted ? int(inst::idOk) : int(inst::idCancel);
        });
        inst::setHelpHandler([this](QWidget *, const std::string &file) {
            ++m_helpRequests;
            m_helpFile = file;
            return true;
        });
    }

    void cleanup()
    {
        // The handlers refer to this object, and the modal handler that keys() sets refers to a
        // local variable of that test. Clearing them here keeps a later call from reaching
        // something that is gone.
        inst::setMessageBoxHandler({});
        inst::setModalHandler({});
        inst::setHelpHandler({});
        // Deleting the QTemporaryDir also removes the folder with everything the test wrote into
        // it.
        delete m_root;
        m_root = nullptr;
    }

    // Each row gives a list and what must come out of it: accepted entries and refusals, both with
    // their line numbers. A list can yield both, since a bad line is refused on its own and
    // reading goes on with the next.
    void readPackingList_data()
    {
        QTest::addColumn<QByteArray>("list");
        QTest::addColumn<QStringList>("entries");   // "line:source>destination"
        QTest::addColumn<QStringList>("refusals");  // "line:reason"

        QTest::addRow("empty file") << QByteArray("") << QStringList() << QStringList();
        QTest::addRow("fewer lines than the header") << QByteArray("one\ntwo\n") << QStringList() << QStringList();
        QTest::addRow("header only") << Header() << QStringList() << QStringList();
        // The three header lines here would each be refused as entries: one has control bytes and
        // another is 200 characters long. They pass without a refusal, and the entry after them is
        // still numbered 4.
        QTest::addRow("header lines are not read")
            << QByteArray("no space\n\x01\x02\n" + QByteArray(200, 'x') + "\nA B\n")
            << QStringList{"4:A>B"} << QStringList();
        QTest::addRow("last entry without newline")
            << Header() + "QUORLIN.EX_ QUORLIN.EXE\nCOMMENTS.TX_ COMMENTS.TXT"
            << QStringList{"4:QUORLIN.EX_>QUORLIN.EXE", "5:COMMENTS.TX_>COMMENTS.TXT"} << QStringList();
        // The carriage return must not end up in the destination name, or the installed file would
        // be called A.TXT with an invisible character after it.
        QTest::addRow("DOS line ends")
            << Header() + "A.TX_ A.TXT\r\nB.TX_ B.TXT\r\n"
            << QStringList{"4:A.TX_>A.TXT", "5:B.TX_>B.TXT"} << QStringList();
        QTest::addRow("destination after the first space, spaces kept")
            << Header() + "A.TX_ READ ME.TXT\n" << QStringList{"4:A.TX_>READ ME.TXT"} << QStringList();
        // An empty line is no refusal but still counts: the blank line is 4, so the entry is on 5.
        QTest::addRow("empty lines passed over")
            << Header() + "\nA B\n\n" << QStringList{"5:A>B"} << QStringList();
        QTest::addRow("destination in a subdirectory")
            << Header() + "A sub/A\n" << QStringList{"4:A>sub/A"} << QStringList();
        // The newline counts towards the limit: 2 characters for the source and space, 76 for the
        // name and 1 for the newline make 79, the longest line accepted.
        QTest::addRow("79 characters with the newline")
            << Header() + "A " + QByteArray(76, 'd') + "\n" << QStringList{"4:A>" + QString(76, u'd')}
            << QStringList();
        QTest::addRow("80 characters with the newline")
            << Header() + "A " + QByteArray(77, 'd') + "\nB C\n" << QStringList{"5:B>C"}
            << QStringList{"4:line longer than 79 characters"};
        QTest::addRow("very long line without newline")
            << Header() + QByteArray(100000, 'z') << QStringList()
            << QStringList{"4:line longer than 79 characters"};
        QTest::addRow("line without a space")
            << Header() + "QUORLIN.EXE\nA B\n" << QStringList{"5:A>B"}
            << QStringList{"4:no space between source and destination"};
        // The length 6 is given because the text holds a NUL, at which a plain literal would end.
        // Bytes with the high bit set are refused as well as control bytes.
        QTest::addRow("binary bytes")
            << Header() + QByteArray("A\0B C\n", 6) + "D \xff\xfe\n" << QStringList()
            << QStringList{"4:line holds bytes that are not text", "5:line holds bytes that are not text"};
        QTest::addRow("no source") << Header() + " B\n" << QStringList() << QStringList{"4:no source name"};
        QTest::addRow("no destination") << Header() + "A \n" << QStringList() << QStringList{"4:no destination name"};
        QTest::addRow("source outside the distribution folder")
            << Header() + "../etc/passwd P\n/etc/passwd P\n" << QStringList()
            << QStringList{"4:source is not a file of the distribution folder",
                           "5:source is not a file of the distribution folder"};
        QTest::addRow("absolute destination")
            << Header() + "A /tmp/A\n" << QStringList() << QStringList{"4:destination is an absolute path"};
        // The second line shows that the path has to be resolved as a whole: sub/../../B starts
        // inside the directory, but resolves to ../B.
        QTest::addRow("traversal")
            << Header() + "A ../A\nB sub/../../B\nC ..\n" << QStringList()
            << QStringList{"4:destination climbs out of the installation directory",
                           "5:destination climbs out of the installation directory",
                           "6:destination climbs out of the installation directory"};
        QTest::addRow("same destination twice")
            << Header() + "A A.TXT\nB A.TXT\nC C.TXT\n" << QStringList{"4:A>A.TXT", "6:C>C.TXT"}
            << QStringList{"5:destination already given on line 4"};
        QTest::addRow("one file named two ways")
            << Header() + "A sub/A\nB sub/./A\nC ./sub//A\n" << QStringList{"4:A>sub/A"}
            << QStringList{"5:destination already given on line 4", "6:destination already given on line 4"};
        QTest::addRow("names that differ only in case are two files")
            << Header() + "A a.txt\nB A.TXT\n" << QStringList{"4:A>a.txt", "5:B>A.TXT"} << QStringList();
        QTest::addRow("a refused line claims no destination")
            << Header() + "A\x01 A.TXT\nB A.TXT\n" << QStringList{"5:B>A.TXT"}
            << QStringList{"4:line holds bytes that are not text"};
        // A name that ends in a slash has no last part to create, and a single dot is the
        // installation directory itself.
        QTest::addRow("destination names a directory")
            << Header() + "A sub/\nB .\n" << QStringList()
            << QStringList{"4:destination does not name a file", "5:destination does not name a file"};
    }

    void readPackingList()
    {
        QFETCH(QByteArray, list);
        QFETCH(QStringList, entries);
        QFETCH(QStringList, refusals);
        // toStdString carries the length along, so NUL bytes in a row reach the reader and do not
        // cut the list short.
        std::istringstream input(list.toStdString());
        const inst::PackingList read = inst::ReadPackingList(input);
        QStringList gotEntries;
        for (const inst::PackingEntry &entry : read.entries)
            gotEntries << QString::number(entry.line) + u':' + Q(entry.source) + u'>' + Q(entry.destination);
        QStringList gotRefusals;
        for (const inst::PackingRefusal &refusal : read.refusals) {
            gotRefusals << QString::number(refusal.line) + u':' + Q(refusal.reason);
            // A refusal keeps at most MaxPackingLine characters of its line. The row with 100000
            // characters would otherwise carry its whole line into the report.
            QVERIFY(refusal.text.size() <= inst::MaxPackingLine);
        }
        QCOMPARE(gotEntries, entries);
        QCOMPARE(gotRefusals, refusals);
    }

    // An empty message means that the text is accepted. The check looks at the text alone, so
    // these directories need not exist.
    void checkDirectoryText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::addRow("empty") << QString() << QStringLiteral("ERROR: No target directory specified");
        QTest::addRow("relative path") << QStringLiteral("QUORLIN") << QStringLiteral("ERROR: Drive incorrectly specified");
        QTest::addRow("drive letter") << QStringLiteral("c:\\QUORLIN") << QStringLiteral("ERROR: Drive incorrectly specified");
        // Blanks in front are not trimmed: the text has to begin with a slash, and with a blank
        // first it does not.
        QTest::addRow("leading blank") << QStringLiteral(" /home/ann") << QStringLiteral("ERROR: Drive incorrectly specified");
        QTest::addRow("absolute path") << QStringLiteral("/home/ann/QUORLIN") << QString();
        QTest::addRow("absolute path with a space") << QStringLiteral("/home/ann/My QUORLIN") << QString();
    }

    void checkDirectoryText()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        const auto problem = inst::CheckDirectoryText(Std(text));
        // The message is built from pointer and length, without counting on a NUL at its end. No
        // problem becomes an empty string, which equals the empty message in the rows.
        QCOMPARE(problem ? QString::fromLatin1(problem->data(), qsizetype(problem->size())) : QString(), message);
    }

    // The three homes cover the join: without a slash, with one at the end, and the root, which is
    // nothing but a slash. Each must give exactly one slash before QUORLIN.
    void proposedDirectory_isHomeFolderAndQuorlin()
    {
        QCOMPARE(Q(inst::ProposedDirectory("/home/ann")), QStringLiteral("/home/ann/QUORLIN"));
        QCOMPARE(Q(inst::ProposedDirectory("/home/ann/")), QStringLiteral("/home/ann/QUORLIN"));
        QCOMPARE(Q(inst::ProposedDirectory("/")), QStringLiteral("/QUORLIN"));
    }

    void buildProgmanCommands_groupThenNineItemsJoinedToTheDirectory()
    {
        // The order of the items fixes the numbers of the desktop entries, so a change here shifts
        // the files that VerifyGroup and the test of the real distribution look at. Paths go into
        // the commands unquoted; quoting is done only when the entry is written.
        const std::string expected =
            "[CreateGroup(Kelvad QUORLIN for Windows)]"
            "[AddItem(/home/ann/QUORLIN/QUORLIN.EXE ZELKAN, QUORLIN for ZELKAN)]"
            "[AddItem(/home/ann/QUORLIN/QUORLIN.EXE MORVID, QUORLIN for MORVID)]"
            "[AddItem(/home/ann/QUORLIN/SONVIRA.EXE, Sonvira)]"
            "[AddItem(/home/ann/QUORLIN/RESPONSE.WRI, Response Form)]"
            "[AddItem(/home/ann/QUORLIN/PRIMLYS.TXT, READ ME FIRST!)]"
            "[AddItem(/home/ann/QUORLIN/ZELKAN.TRM, Terminal settings for ZELKAN)]"
            "[AddItem(/home/ann/QUORLIN/ZELKAN.HT, HyperTerminal settings for ZELKAN)]"
            "[AddItem(/home/ann/QUORLIN/BRINDAL.HLP, International Brindal)]"
            "[AddItem(/home/ann/QUORLIN/COMMENTS.TXT, Full Comments)]";
        QCOMPARE(inst::BuildProgmanCommands(inst::DirectoryText("/home/ann/QUORLIN")), expected);
        // A directory that already ends in a slash comes back unchanged, so joining a file name to
        // it does not double the slash.
        QCOMPARE(inst::DirectoryText("/home/ann/QUORLIN/"), std::string("/home/ann/QUORLIN/"));
    }

    void parseProgmanCommands_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("parsed");  // "group" then "command line|title"

        QTest::addRow("group and item")
            << QStringLiteral("[CreateGroup(G)][AddItem(/d/QUORLIN.EXE ZELKAN, QUORLIN for ZELKAN)]")
            << QStringList{"G", "/d/QUORLIN.EXE ZELKAN|QUORLIN for ZELKAN"};
        // Since paths are not quoted, the comma before the title cannot be taken as the first one,
        // nor the end of the item as the first closing parenthesis. Here the path /a, b (c)/X.TXT
        // must stay whole and Title be split off after it.
        QTest::addRow("directory with a comma and parentheses")
            << QStringLiteral("[CreateGroup(G)][AddItem(/a, b (c)/X.TXT, Title)][AddItem(/a, b (c)/Y.TXT, T2)]")
            << QStringList{"G", "/a, b (c)/X.TXT|Title", "/a, b (c)/Y.TXT|T2"};
        // Without a title the last part of the path is used, so /d/X.TXT is called X.TXT.
        QTest::addRow("item without a title takes the file name")
            << QStringLiteral("[CreateGroup(G)][AddItem(/d/X.TXT)]") << QStringList{"G", "/d/X.TXT|X.TXT"};
        // In this and the following rows the text is refused as a whole: even a valid group in
        // front of the fault gives no result. The dash stands for that outcome.
        QTest::addRow("item before any group") << QStringLiteral("[AddItem(/d/X.TXT, X)]") << QStringList{"-"};
        QTest::addRow("unknown command") << QStringLiteral("[CreateGroup(G)][DeleteGroup(G)]") << QStringList{"-"};
        QTest::addRow("unterminated") << QStringLiteral("[CreateGroup(G)][AddItem(/d/X") << QStringList{"-"};
        QTest::addRow("text after the last command") << QStringLiteral("[CreateGroup(G)][AddItem(/d/X, X)] ") << QStringList{"-"};
    }

    void parseProgmanCommands()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, parsed);
        const auto groups = inst::ParseProgmanCommands(Std(text));
        QStringList got;
        if (!groups)
            got << QStringLiteral("-");
        else
            for (const inst::ProgmanGroup &group : *groups) {
                got << Q(group.name);
                for (const inst::ProgmanItem &item : group.items)
                    got << Q(item.commandLine) + u'|' + Q(item.title);
            }
        QCOMPARE(got, parsed);
    }

    // An argument is put in quotes only when it holds a character that needs them. Inside the
    // quotes a double quote, backslash, dollar sign and backtick also get a backslash, while an
    // apostrophe needs the quotes alone.
    void quoteExecArgument_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("quoted");
        QTest::addRow("plain path") << QStringLiteral("/home/ann/QUORLIN/QUORLIN.EXE") << QStringLiteral("/home/ann/QUORLIN/QUORLIN.EXE");
        QTest::addRow("space") << QStringLiteral("/home/My Apps/A") << QStringLiteral("\"/home/My Apps/A\"");
        QTest::addRow("double quote") << QStringLiteral("/a\"b") << QStringLiteral("\"/a\\\"b\"");
        QTest::addRow("backslash") << QStringLiteral("/a\\b") << QStringLiteral("\"/a\\\\b\"");
        QTest::addRow("dollar and backtick") << QStringLiteral("/$x`y`") << QStringLiteral("\"/\\$x\\`y\\`\"");
        QTest::addRow("apostrophe") << QStringLiteral("/it's") << QStringLiteral("\"/it's\"");
        // A percent sign starts a field code in an Exec line, so it is doubled. That alone does
        // not call for quotes.
        QTest::addRow("percent") << QStringLiteral("/100%") << QStringLiteral("/100%%");
    }

    void quoteExecArgument()
    {
        QFETCH(QString, argument);
        QFETCH(QString, quoted);
        QCOMPARE(Q(inst::QuoteExecArgument(Std(argument))), quoted);
        // Checks the round trip too: the parser in this file must get the argument back unchanged,
        // which ties it to the quoting that VerifyGroup relies on.
        QCOMPARE(ExecArguments(quoted), QStringList{argument});
    }

    void expandFile_data()
    {
        QTest::addColumn<QString>("kind");  // how the source is made
        QTest::addColumn<int>("outcome");
        QTest::addRow("plain file copied unchanged") << QStringLiteral("plain") << int(inst::CopyOutcome::Copied);
        QTest::addRow("plain file shorter than a header") << QStringLiteral("tiny") << int(inst::CopyOutcome::Copied);
        QTest::addRow("compressed file expanded") << QStringLiteral("compressed") << int(inst::CopyOutcome::Copied);
        QTest::addRow("compressed file cut short") << QStringLiteral("truncated") << int(inst::CopyOutcome::Damaged);
        QTest::addRow("compressed header alone") << QStringLiteral("header") << int(inst::CopyOutcome::Damaged);
        QTest::addRow("missing source") << QStringLiteral("missing") << int(inst::CopyOutcome::SourceUnreadable);
        QTest::addRow("source is a directory") << QStringLiteral("directory") << int(inst::CopyOutcome::SourceUnreadable);
        QTest::addRow("destination folder missing") << QStringLiteral("nowhere") << int(inst::CopyOutcome::WriteFailed);
    }

    void expandFile()
    {
        QFETCH(QString, kind);
        QFETCH(int, outcome);
        const QString from = m_root->path() + QStringLiteral("/from");
        const QString to = m_root->path() + QStringLiteral("/to");
        QDir().mkpath(from);
        QDir().mkpath(to);
        // The tiny content is 4 bytes with a NUL among them, shorter than the 14-byte header of a
        // compressed file. It must be recognised as plain and copied, not refused as damaged.
        const QByteArray original = kind == u"tiny" ? QByteArray("ab\0c", 4) : ProgramBytes();
        QString source = from + QStringLiteral("/FILE");
        if (kind == u"plain" || kind == u"tiny" || kind == u"nowhere") {
            WriteAll(source, original);
        } else if (kind == u"directory") {
            QDir().mkpath(source);
        } else if (kind != u"missing") {
            WriteAll(source, original);
            // The tool writes its result beside the source under the same name with an underscore
            // added, which is why the source name gets one next.
            QCOMPARE(QProcess::execute(QStringLiteral(MSCOMPRESS_PATH), {source}), 0);
            source += u'_';
            QByteArray packed = ReadAll(source);
            // Makes sure that the tool did compress the file. If it had not, the truncated and
            // header rows would test a plain file, which has no damage to find.
            QVERIFY(packed.startsWith("SZDD"));
            if (kind == u"truncated")
                packed.truncate(packed.size() / 2);
            if (kind == u"header")
                packed.truncate(14);
            WriteAll(source, packed);
        }
        const QString destination = kind == u"nowhere" ? to + QStringLiteral("/no/FILE") : to + QStringLiteral("/FILE");

        // Outcomes are compared as int because the data table stores them in an int column.
        QCOMPARE(int(inst::ExpandFile(Std(source), Std(destination))), outcome);
        if (outcome == int(inst::CopyOutcome::Copied)) {
            QCOMPARE(ReadAll(destination), original);
        } else {
            // A failed expansion must leave nothing under the final name, so that half a program
            // cannot be mistaken for an installed one.
            QVERIFY(!QFileInfo::exists(destination));
            // No half file and no temporary left behind.
            QCOMPARE(QDir(to).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
        }
    }

    // The destination takes the executable bit from the source file, not from its name. The menu
    // entries start QUORLIN.EXE directly, so an installation without that bit could not be run
    // from the menu.
    void expandFile_keepsExecutableBit()
    {
        const QString source = m_root->path() + QStringLiteral("/PROG");
        WriteAll(source, ProgramBytes());
        QFile::setPermissions(source, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString destination = m_root->path() + QStringLiteral("/PROG.EXE");
        QCOMPARE(inst::ExpandFile(Std(source), Std(destination)), inst::CopyOutcome::Copied);
        QVERIFY(QFileInfo(destination).isExecutable());
    }

    void copyPackage_symbolicLinkLeadingOutsideIsRefused()
    {
        // As text out/A is a fine relative path without any dots, so reading the list accepts it.
        // Only at copy time, when the directories on the way are resolved, does it show that the
        // link leads elsewhere.
        const QString dist = PlainDist(Header() + "A out/A\nB inside/B\n", {{"A", "a"}, {"B", "b"}});
        const QString directory = m_root->path() + QStringLiteral("/QUORLIN");
        const QString outside = m_root->path() + QStringLiteral("/outside");
        QDir().mkpath(directory + QStringLiteral("/inside"));
        QDir().mkpath(outside);
        QVERIFY(QFile::link(outside, directory + QStringLiteral("/out")));

        const inst::CopyReport report = inst::CopyPackage(Std(dist), inst::DirectoryText(Std(directory)), {});
        // The entry after the refused one is still copied: inside is a real directory, so B counts
        // as the one file installed.
        QCOMPARE(report.copied, 1);
        QCOMPARE(report.notInstalled.size(), std::size_t(1));
        QCOMPARE(report.notInstalled[0].line, 4);
        QCOMPARE(Q(report.notInstalled[0].reason), QStringLiteral("destination leads outside the installation directory"));
        QCOMPARE(QDir(outside).entryList(QDir::Files), QStringList());
        QCOMPARE(ReadAll(directory + QStringLiteral("/inside/B")), QByteArray("b"));
    }

    void copyPackage_sourceLinks_data()
    {
        QTest::addColumn<QString>("target");  // of the link, relative to the temporary root
        QTest::addColumn<bool>("installed");
        QTest::addRow("file outside the distribution folder") << QStringLiteral("secret") << false;
        // The path of disk2 begins with the same characters as that of disk. A comparison of
        // prefixes that did not mind the slash after the name would take this file for part of the
        // distribution.
        QTest::addRow("file in a folder whose name starts alike") << QStringLiteral("disk2/A") << false;
        QTest::addRow("file of the distribution folder") << QStringLiteral("disk/A") << true;
    }

    void copyPackage_sourceLinks()
    {
        QFETCH(QString, target);
        QFETCH(bool, installed);
        const QString dist = PlainDist(Header() + "A A.TXT\nL L.TXT\n", {{"A", "a"}});
        WriteAll(m_root->path() + QStringLiteral("/secret"), "secret");
        QDir().mkpath(m_root->path() + QStringLiteral("/disk2"));
        WriteAll(m_root->path() + QStringLiteral("/disk2/A"), "other");
        QVERIFY(QFile::link(m_root->path() + u'/' + target, dist + QStringLiteral("/L")));
        const QString directory = m_root->path() + QStringLiteral("/QUORLIN");
        QDir().mkpath(directory);

        const inst::CopyReport report = inst::CopyPackage(Std(dist), inst::DirectoryText(Std(directory)), {});
        QCOMPARE(ReadAll(directory + QStringLiteral("/A.TXT")), QByteArray("a"));
        QCOMPARE(QFileInfo::exists(directory + QStringLiteral("/L.TXT")), installed);
        QCOMPARE(report.copied, installed ? 2 : 1);
        QCOMPARE(report.notInstalled.size(), std::size_t(installed ? 0 : 1));
        if (!installed) {
            QCOMPARE(report.notInstalled[0].line, 5);
            // The link is judged by where it leads and not by being a link: one that points to a
            // file inside the folder is installed, and then both files are counted.
            QCOMPARE(Q(report.notInstalled[0].reason), QStringLiteral("source leads outside the distribution folder"));
        }
    }

    void install_endToEnd_data()
    {
        QTest::addColumn<QString>("name");  // of the installation directory, under home
        QTest::addRow("proposed directory") << QString();
        QTest::addRow("directory with a space") << QStringLiteral("Kelvad QUORLIN");
        // Brings together what the command text and the entry files treat specially: comma and
        // parentheses for the commands, quotes, dollar sign and space for Exec. $HOME must stay
        // literal and not be replaced by a path.
        QTest::addRow("directory with quotes, comma and parentheses") << QStringLiteral("it's \"Q\", $HOME (1)");
    }

    void install_endToEnd()
    {
        QFETCH(QString, name);
        // The text has a NUL in its middle, so its length comes from sizeof, less one for the
        // terminator that the compiler adds.
        static const char help[] = "International Brindal\n\0\x01\x02 frequency guide\n";
        const QMap<QString, QByteArray> files = {
            {"QUORLIN.EXE", ProgramBytes()},
            {"BRINDAL.HLP", QByteArray(help, sizeof help - 1).repeated(20)},
            {"COMMENTS.TXT", "[Full Comments]\nBBC=BBC World Service relay\nWX=Weather broadcast\n"},
            {"PRIMLYS.TXT", "Read me first: connect the receiver, then start QUORLIN.\n"},
            {"RESPONSE.WRI", "Response form\nName: ____\nReceiver: ____\n"},
            {"ZELKAN.TRM", "picocom --baud 9600 --databits 8 --parity n --stopbits 2\n"},
            {"ZELKAN.HT", "pu bits 8\n"},  // under 16 bytes: stored as it is
        };
        const QString dist = m_root->path() + QStringLiteral("/dist");
        QVERIFY(MakeDist(dist, files));

        const QList<QByteArray> list = ReadAll(dist + QStringLiteral("/PACKING.LST")).split('\n');
        // 3 header lines, 7 files and the empty piece that split() yields after the last newline
        // make 11.
        QCOMPARE(list.size(), 3 + files.size() + 1);
        QVERIFY(list.contains("QUORLIN.EX_ QUORLIN.EXE"));
        QVERIFY(list.contains("ZELKAN.HT ZELKAN.HT"));
        // This set has no SONVIRA.EXE, and the script lists only what it was given. The menu is
        // written with its nine items all the same, as VerifyGroup checks below.
        QVERIFY(!list.contains("SONVIRA.EXE SONVIRA.EXE"));
        QVERIFY(inst::IsCompressed(Std(dist + QStringLiteral("/QUORLIN.EX_"))));
        QVERIFY(QFileInfo(dist + QStringLiteral("/QUORLIN.EX_")).isExecutable());

        const QString directory = Home() + u'/' + (name.isNull() ? QStringLiteral("QUORLIN") : name);
        // A null name passes a null string, so the dialog's proposal is taken untouched. It must
        // then be the QUORLIN folder under the test's HOME, which is where the files are looked
        // for.
        const Run run = Install(dist, name.isNull() ? QString() : directory);
        QCOMPARE(BoxTexts(), QStringList{QStringLiteral("Installation complete.")});
        QCOMPARE(Q(m_boxes[0].caption), QStringLiteral("QUORLIN for Windows - Install"));
        QVERIFY(run.ended);
        QVERIFY(run.installEnabled && run.quitEnabled);

        QStringList names = files.keys();
        names.sort();
        // The folder must hold exactly the files of the distribution. Hidden files are listed too,
        // so that a leftover temporary shows up.
        QCOMPARE(QDir(directory).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name), names);
        for (auto it = files.begin(); it != files.end(); ++it)
            QVERIFY2(ReadAll(directory + u'/' + it.key()) == it.value(), qPrintable(it.key()));
        QVERIFY(QFileInfo(directory + QStringLiteral("/QUORLIN.EXE")).isExecutable());
        VerifyGroup(directory);
        if (name.isNull()) {
            // Read as raw bytes, because ReadDesktopEntry with ExecArguments would give the same
            // result for a path quoted without need. A plain path has to be written without
            // quotes.
            const QByteArray first = ReadAll(Applications() + QStringLiteral("/kelvad-quorlin-for-windows-1.desktop"));
            QVERIFY(first.contains(QByteArray("Exec=" + directory.toLocal8Bit() + "/QUORLIN.EXE ZELKAN\n")));
        }
    }

    void makeDist_filesOverTheLimitStoredPlain_data()
    {
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<bool>("compressed");
        // ProgramBytes gives 4272 bytes, so the rows set limits of 4272 and 4271. A file that is
        // exactly as large as the limit is still compressed, and a limit of 0 means that there is
        // none.
        const qint64 size = ProgramBytes().size();
        QTest::addRow("no limit") << qint64(0) << true;
        QTest::addRow("exactly the limit") << size << true;
        QTest::addRow("one byte over the limit") << size - 1 << false;
    }

    void makeDist_filesOverTheLimitStoredPlain()
    {
        QFETCH(qint64, limit);
        QFETCH(bool, compressed);
        const QByteArray program = ProgramBytes();
        // 20 lines of 15 bytes make 300, far below both limits. This file is therefore compressed
        // in each row, which shows that the limit is applied per file.
        const QByteArray readMe = QByteArray("Read me first.\n").repeated(20);
        const QString dist = m_root->path() + QStringLiteral("/dist");
        QVERIFY(MakeDist(dist, {{"QUORLIN.EXE", program}, {"PRIMLYS.TXT", readMe}},
                         {QStringLiteral("-DCOMPRESS_LIMIT=%1").arg(limit)}));

        const QList<QByteArray> list = ReadAll(dist + QStringLiteral("/PACKING.LST")).split('\n');
        QVERIFY(list.contains(compressed ? "QUORLIN.EX_ QUORLIN.EXE" : "QUORLIN.EXE QUORLIN.EXE"));
        QVERIFY(list.contains("PRIMLYS.TX_ PRIMLYS.TXT"));
        const QString stored = dist + (compressed ? QStringLiteral("/QUORLIN.EX_") : QStringLiteral("/QUORLIN.EXE"));
        QCOMPARE(inst::IsCompressed(Std(stored)), compressed);
        QVERIFY(QFileInfo(stored).isExecutable());

        const QString directory = Home() + QStringLiteral("/QUORLIN");
        // The same program must arrive whether it was stored compressed or plain, since the
        // installer tells the two apart by the content of the file.
        QVERIFY(Install(dist, directory).ended);
        QCOMPARE(ReadAll(directory + QStringLiteral("/QUORLIN.EXE")), program);
        QCOMPARE(ReadAll(directory + QStringLiteral("/PRIMLYS.TXT")), readMe);
    }

    void install_directoryDialogKeepsBadTextOpen_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::addRow("empty") << QStringLiteral("") << QStringLiteral("ERROR: No target directory specified");
        QTest::addRow("relative path") << QStringLiteral("QUORLIN") << QStringLiteral("ERROR: Drive incorrectly specified");
    }

    void install_directoryDialogKeepsBadTextOpen()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        const QString dist = PlainDist(Header(), {});
        const Run run = Install(dist, text);
        // Exactly one message, raised while the dialog was open. The handler then reports the
        // dialog as cancelled, as a user would after a refusal, and the installer goes back to its
        // buttons without having ended.
        QCOMPARE(m_dialogBoxes, std::vector<std::string>{Std(message)});
        QCOMPARE(Q(m_boxes[0].caption), QStringLiteral("QUORLIN Install"));
        QCOMPARE(m_boxes[0].icon, inst::iconStop);
        QCOMPARE(m_boxes.size(), std::size_t(1));  // then cancelled: nothing more happens
        QVERIFY(!run.ended && run.installEnabled && run.quitEnabled);
        QVERIFY(!QFileInfo::exists(MenuFile()));
    }

    void install_directoryNotCreated_data()
    {
        QTest::addColumn<QString>("directory");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QString>("advice");  // what the box tells the user to do
        // An existing folder is refused even though it is empty. Only a folder that holds an
        // earlier installation can be installed over, after a question.
        QTest::addRow("directory exists") << QStringLiteral("QUORLIN") << true
                                          << QStringLiteral("Choose another directory, or remove the old one first.");
        // Just the last folder of the path is created. For APPS/QUORLIN the message names APPS as
        // the part to create first.
        QTest::addRow("parent missing") << QStringLiteral("APPS/QUORLIN") << false
                                        << QStringLiteral("/APPS, does not exist.\n\nCreate it first");
    }

    void install_directoryNotCreated()
    {
        QFETCH(QString, directory);
        QFETCH(bool, exists);
        QFETCH(QString, advice);
        const QString dist = PlainDist(Header() + "A A.TXT\n", {{"A", "a"}});
        const QString path = Home() + u'/' + directory;
        if (exists)
            QDir().mkpath(path);
        const Run run = Install(dist, path);
        QCOMPARE(BoxTexts().size(), 1);
        // The first line is the fixed error; the advice that depends on the cause follows further
        // down and is checked on its own.
        QCOMPARE(BoxTexts()[0].section(u'\n', 0, 0), QStringLiteral("ERROR: Could not create target subdirectory."));
        QVERIFY2(BoxTexts()[0].contains(advice), qPrintable(BoxTexts()[0]));
        QCOMPARE(Q(m_boxes[0].caption), QStringLiteral("QUORLIN Install"));
        QCOMPARE(m_boxes[0].icon, inst::iconStop);
        QVERIFY(!run.ended && run.installEnabled && run.quitEnabled);
        QCOMPARE(QFileInfo::exists(path), exists);
        if (exists)
            QCOMPARE(QDir(path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
        QVERIFY(!QFileInfo::exists(MenuFile()));
    }

    // Installing into the folder of an earlier installation is how users upgrade.
    void install_overEarlierInstallation_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addRow("accepted") << int(inst::idOk);
        QTest::addRow("cancelled") << int(inst::idCancel);
    }

    void install_overEarlierInstallation()
    {
        QFETCH(int, answer);
        // The list delivers a quorlin.ini of its own, so the test shows that the copy is held back
        // when the user already has one, and not merely that nothing tried to replace it.
        const QString dist = PlainDist(Header() + "Q QUORLIN.EXE\nI quorlin.ini\nC COMMENTS.TXT\n",
                                       {{"Q", "new program"}, {"I", "[ZELKAN]\nport=1\n"}, {"C", "new comments"}});
        const QString directory = Home() + QStringLiteral("/QUORLIN");
        QDir().mkpath(directory);
        WriteAll(directory + QStringLiteral("/QUORLIN.EXE"), "old program");
        WriteAll(directory + QStringLiteral("/quorlin.ini"), "[ZELKAN]\ndevice=/dev/ttyUSB0\n");
        // Must be set before the run, because the question comes up within Install. The same
        // answer also goes to the boxes that follow, such as the closing message.
        m_boxAnswer = answer;
        const Run run = Install(dist, directory);

        QCOMPARE(m_boxes.size() >= 1, true);
        QVERIFY2(Q(m_boxes[0].text).contains(QStringLiteral("already holds an installation of QUORLIN")),
                 qPrintable(Q(m_boxes[0].text)));
        QVERIFY(Q(m_boxes[0].text).contains(QStringLiteral("quorlin.ini are kept")));
        // The user's settings survive either way.
        QCOMPARE(ReadAll(directory + QStringLiteral("/quorlin.ini")), QByteArray("[ZELKAN]\ndevice=/dev/ttyUSB0\n"));
        // Accepted replaces the program and adds the new file, and the kept settings file is not
        // reported as a failure: the last box still says that the installation is complete.
        // Cancelled leaves the old program, writes no menu and asks nothing more.
        if (answer == inst::idOk) {
            QVERIFY(run.ended);
            QCOMPARE(ReadAll(directory + QStringLiteral("/QUORLIN.EXE")), QByteArray("new program"));
            QCOMPARE(ReadAll(directory + QStringLiteral("/COMMENTS.TXT")), QByteArray("new comments"));
            QCOMPARE(BoxTexts().last(), QStringLiteral("Installation complete."));
            VerifyGroup(directory);
        } else {
            QVERIFY(!run.ended && run.installEnabled && run.quitEnabled);
            QCOMPARE(m_boxes.size(), std::size_t(1));
            QCOMPARE(ReadAll(directory + QStringLiteral("/QUORLIN.EXE")), QByteArray("old program"));
            QVERIFY(!QFileInfo::exists(MenuFile()));
        }
    }

    void install_packingList_data()
    {
        QTest::addColumn<QByteArray>("list");  // null: no PACKING.LST
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QStringList>("installed");

        const QString complete = QStringLiteral("Installation complete.");
        // A list that is not there gives an error, while an empty list or a bare header counts as
        // a complete installation of no files.
        QTest::addRow("list missing") << QByteArray() << QStringList{"ERROR: PACKING.LST file missing."}
                                      << QStringList();
        QTest::addRow("list empty") << QByteArray("") << QStringList{complete} << QStringList();
        QTest::addRow("header only") << Header() << QStringList{complete} << QStringList();
        QTest::addRow("last entry without newline")
            << Header() + "A A.TXT\nB B.TXT" << QStringList{complete} << QStringList{"A.TXT", "B.TXT"};
    }

    void install_packingList()
    {
        QFETCH(QByteArray, list);
        QFETCH(QStringList, boxes);
        QFETCH(QStringList, installed);
        const QString dist = PlainDist(list, {{"A", "a"}, {"B", "b"}});
        const QString directory = Home() + QStringLiteral("/QUORLIN");
        const Run run = Install(dist, directory);
        QCOMPARE(BoxTexts(), boxes);
        QVERIFY(run.ended);
        QCOMPARE(QDir(directory).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name), installed);
        // The stored contents are the lower-case first letters of the names, so A.TXT must hold a
        // and B.TXT must hold b.
        for (const QString &file : installed)
            QCOMPARE(ReadAll(directory + u'/' + file), file.left(1).toLower().toLatin1());
        // The menu group is made in each of these rows, even when PACKING.LST was not found and no
        // file was copied.
        VerifyGroup(directory);
    }

    void install_badLinesAreListedAndTheRestInstalled()
    {
        QByteArray list = Header();
        list += "GOOD GOOD.TXT\n";                          // 4
        list += "EVIL ../EVIL.TXT\n";                       // 5
        // The absolute path depends on the temporary root, so the check below looks only for the
        // reason of this line and not for its text.
        list += "EVIL " + m_root->path().toLocal8Bit() + "/EVIL.TXT\n"; // 6
        list += "NOSPACE\n";                                // 7
        // 5 + 90 characters and the newline are over the limit of 79.
        list += "GOOD " + QByteArray(90, 'L') + "\n";       // 8
        // The length is given because of the NUL. The message shows that byte as a question mark,
        // since a NUL could end the text of the box early.
        list += QByteArray("GO\0OD BIN.TXT\n", 14);         // 9
        // This line is well formed and passes the reading of the list; it fails only when its file
        // is opened. The single box must therefore bring together refusals from reading and from
        // copying.
        list += "MISSING MISSING.TXT\n";                    // 10
        const QString dist = PlainDist(list, {{"GOOD", "good"}, {"EVIL", "evil"}});
        const QString directory = Home() + QStringLiteral("/QUORLIN");
        const Run run = Install(dist, directory);

        QCOMPARE(m_boxes.size(), std::size_t(1));  // and never "Installation complete."
        const QString listing = Q(m_boxes[0].text);
        QCOMPARE(Q(m_boxes[0].caption), QStringLiteral("QUORLIN Install"));
        QCOMPARE(m_boxes[0].icon, inst::iconExclamation);
        QVERIFY(listing.startsWith(QStringLiteral("These lines of PACKING.LST were not installed:")));
        for (const char *expected : {"line 5: EVIL ../EVIL.TXT\n    destination climbs out of the installation directory",
                                     "\n    destination is an absolute path",
                                     "line 7: NOSPACE\n    no space between source and destination",
                                     "line 8: GOOD LLL", "line longer than 79 characters",
                                     "line 9: GO?OD BIN.TXT\n    line holds bytes that are not text",
                                     "line 10: MISSING MISSING.TXT\n    source file missing or unreadable"})
            QVERIFY2(listing.contains(QString::fromLatin1(expected)), expected);
        QVERIFY(!listing.contains(QStringLiteral("line 4:")));
        QVERIFY(listing.endsWith(QStringLiteral("\n\nInstallation is not complete.")));
        QVERIFY(run.ended);
        VerifyGroup(directory);  // the menu still leads to what was installed

        QCOMPARE(QDir(directory).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"GOOD.TXT"});
        // The two places where the climbing and the absolute destination would have put the file:
        // one level above the installation directory, and in the temporary root.
        QVERIFY(!QFileInfo::exists(Home() + QStringLiteral("/EVIL.TXT")));
        QVERIFY(!QFileInfo::exists(m_root->path() + QStringLiteral("/EVIL.TXT")));
    }

    void install_binaryPackingList_doesNotCrash()
    {
        QByteArray noise;
        quint32 noiseState = 12345;
        // The start value is fixed, so each run gets the same bytes and a failure can be repeated.
        // The top byte is used because the low bits of such a generator repeat after short
        // periods.
        for (int i = 0; i < 200000; ++i) {
            noiseState = noiseState * 1103515245u + 12345u;
            noise += static_cast<char>(noiseState >> 24);
        }
        const QString dist = PlainDist(noise, {});
        const Run run = Install(dist, Home() + QStringLiteral("/QUORLIN"));
        QVERIFY(run.ended);
        QCOMPARE(BoxTexts().size(), 1);
        QVERIFY(BoxTexts().first().endsWith(QStringLiteral("Installation is not complete.")));
    }

    void install_everyRefusedLineIsNamed_data()
    {
        QTest::addColumn<int>("refused");
        QTest::addRow("one") << 1;
        QTest::addRow("23, as many as a damaged list gave") << 23;
        QTest::addRow("500") << 500;
    }

    void install_everyRefusedLineIsNamed()
    {
        QFETCH(int, refused);
        QByteArray list = Header() + "A A.TXT\n";
        for (int i = 0; i < refused; ++i)
            list += "A A.TXT\n";  // each one the same destination again
        const QString dist = PlainDist(list, {{"A", "a"}});
        const Run run = Install(dist, Home() + QStringLiteral("/QUORLIN"));
        QVERIFY(run.ended);
        QCOMPARE(BoxTexts().size(), 1);
        const QString listing = BoxTexts().first();
        for (int line = 5; line < 5 + refused; ++line)
            QVERIFY2(listing.contains(QStringLiteral("\nline %1: A A.TXT\n    destination already given on line 4").arg(line)),
                     qPrintable(QString::number(line)));
        // The list must not be shortened with a note of how many lines are left out, however long
        // it gets; the message box scrolls instead.
        QVERIFY(!listing.contains(QStringLiteral("more.")));
    }

    void messageBox_longTextScrollsWithEveryLine_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("scrolls");
        QTest::addRow("short: a plain message box") << 5 << false;
        // The number counts the lines below the heading, which is also the number of newlines in
        // the text. At LongMessageLines itself the plain box is still used.
        QTest::addRow("at the limit") << inst::LongMessageLines << false;
        QTest::addRow("long: a scrolling box") << 400 << true;
    }

    void messageBox_longTextScrollsWithEveryLine()
    {
        QFETCH(int, lines);
        QFETCH(bool, scrolls);
        std::string text = "Heading";
        for (int i = 1; i <= lines; ++i)
            text += "\nline " + std::to_string(i);
        // With no handler set, MessageBox shows a real box. This is what the test is about, so the
        // handler from init() has to go first.
        inst::setMessageBoxHandler({});
        QString shown;
        bool sawScroller = false;
        // MessageBox blocks until it is answered, so the answer has to be queued before the call.
        // The timer fires once the box runs its event loop, reads the text and clicks OK.
        QTimer::singleShot(0, [&] {
            QWidget *box = QApplication::activeModalWidget();
            QVERIFY(box);
            // The two kinds of box are told apart by the text field inside: the scrolling one has
            // a QPlainTextEdit, the short one is a QMessageBox. Both have a button box, which is
            // how either is closed.
            if (auto *edit = box->findChild<QPlainTextEdit *>()) {
                sawScroller = true;
                shown = edit->toPlainText();
                QVERIFY(edit->isReadOnly());
            } else if (auto *message = qobject_cast<QMessageBox *>(box)) {
                shown = message->text();
            }
            box->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        });
        QCOMPARE(inst::MessageBox(nullptr, text, "QUORLIN Install", inst::mbOk, inst::iconExclamation), int(inst::idOk));
        QCOMPARE(sawScroller, scrolls);
        QCOMPARE(shown, Q(text));
    }

    void install_menuLayerCannotStart_leavesButtonsDisabled()
    {
        // A file where the data folder should be: its folders cannot be created.
        WriteAll(DataHome(), "not a folder");
        const QString dist = PlainDist(Header() + "A A.TXT\n", {{"A", "a"}});
        const QString directory = Home() + QStringLiteral("/QUORLIN");
        const Run run = Install(dist, directory);
        // This error is final for the dialog: no Ended signal and both buttons disabled, unlike
        // the failure to write the menu, after which the installer ends.
        QCOMPARE(BoxTexts(), QStringList{QStringLiteral("Can't start DDE conversation.\nMake sure PROGMAN is running.")});
        QCOMPARE(m_boxes[0].icon, inst::iconStop);
        QVERIFY(!run.ended);
        QVERIFY(!run.installEnabled && !run.quitEnabled);
        // Files are copied before the menu layer is started, so they are in place although the
        // menu could not be made.
        QCOMPARE(ReadAll(directory + QStringLiteral("/A.TXT")), QByteArray("a"));
    }

    void install_menuWriteFails_reportsCriticalErrorAndLeavesNoEntries()
    {
        // A directory where the menu file goes: the group cannot be written.
        QDir().mkpath(MenuFile() + QStringLiteral("/blocked"));
        const QString dist = PlainDist(Header() + "A A.TXT\n", {{"A", "a"}});
        const Run run = Install(dist, Home() + QStringLiteral("/QUORLIN"));
        QCOMPARE(BoxTexts(), QStringList{QStringLiteral("A critical DDE error has occured.")});
        QCOMPARE(m_boxes[0].icon, inst::iconInformation);
        QVERIFY(run.ended);  // the transaction failed: no message of success, the installer ends
        // Entries that were written before the menu file failed must be taken back. Otherwise the
        // desktop would show items of a group that does not exist.
        QCOMPARE(QDir(Applications()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    void setup_withoutHomeOrDataFolders_endsWithMessage()
    {
        // With XDG_DATA_HOME unset the data folder would come from HOME, and that is empty as
        // well, so there is no place left for the menu entries. init() sets both again for the
        // next test.
        qunsetenv("XDG_DATA_HOME");
        qputenv("HOME", "");
        TDDEProgTalk dialog(nullptr, Std(m_root->path()));
        QSignalSpy ended(&dialog, &TDDEProgTalk::Ended);
        QVERIFY(!dialog.SetupWindow());
        QCOMPARE(BoxTexts(), QStringList{QStringLiteral("Initialization failed.")});
        QCOMPARE(m_boxes[0].icon, inst::iconStop);
        // Ended is emitted although SetupWindow returned false, so whoever waits for the signal
        // also learns of a failed start.
        QCOMPARE(ended.count(), 1);
    }

    void keys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("ends");
        QTest::addColumn<int>("helps");
        QTest::addColumn<bool>("opensDirectory");
        QTest::addRow("q quits") << int(Qt::Key_Q) << int(Qt::NoModifier) << true << 0 << false;
        QTest::addRow("Q quits") << int(Qt::Key_Q) << int(Qt::ShiftModifier) << true << 0 << false;
        QTest::addRow("Escape quits") << int(Qt::Key_Escape) << int(Qt::NoModifier) << true << 0 << false;
        QTest::addRow("h helps") << int(Qt::Key_H) << int(Qt::NoModifier) << false << 1 << false;
        QTest::addRow("H helps") << int(Qt::Key_H) << int(Qt::ShiftModifier) << false << 1 << false;
        QTest::addRow("i installs") << int(Qt::Key_I) << int(Qt::NoModifier) << false << 0 << true;
        // Install is the default button, yet Return sent to the client must neither start an
        // installation nor end the program.
        QTest::addRow("Enter does nothing") << int(Qt::Key_Return) << int(Qt::NoModifier) << false << 0 << false;
    }

    void keys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, ends);
        QFETCH(int, helps);
        QFETCH(bool, opensDirectory);
        bool opened = false;
        // Replaces the handler from init(), since this test only asks whether the directory dialog
        // was opened. Cancelling it stops the installation before it touches the disk.
        inst::setModalHandler([&opened](QDialog &dialog) {
            opened = dynamic_cast<TdirectoryDlg *>(&dialog) != nullptr;
            return int(inst::idCancel);
        });
        TDDEApp app(Std(PlainDist(Header(), {})));
        QSignalSpy ended(app.Client(), &TDDEProgTalk::Ended);
        QVERIFY(app.InitMainWindow());
        QVERIFY(QTest::qWaitForWindowActive(&app));
        QTest::keyClick(app.Client(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(ended.count(), ends ? 1 : 0);
        QCOMPARE(m_helpRequests, helps);
        if (helps)
            QCOMPARE(m_helpFile, std::string("INSTALL.HLP"));
        QCOMPARE(opened, opensDirectory);
        // Ending must hide the main window, and the help and install keys must leave it open.
        QCOMPARE(app.isVisible(), !ends);
    }

    void dialogs_carryTheirTexts()
    {
        TDDEApp app(Std(PlainDist(Header(), {})));
        QCOMPARE(app.windowTitle(), QStringLiteral("Kelvad QUORLIN for Windows - Install"));
        TDDEProgTalk *client = app.Client();
        QCOMPARE(client->windowTitle(), QStringLiteral("Kelvad QUORLIN for Windows Install"));
        auto *install = inst::FindControl<QPushButton>(client, instids::CtlInstall);
        QCOMPARE(install->text(), QStringLiteral("&Install..."));
        QVERIFY(install->isDefault());
        QCOMPARE(inst::FindControl<QPushButton>(client, instids::CtlQuit)->text(), QStringLiteral("&Quit"));
        QCOMPARE(inst::FindControl<QPushButton>(client, instids::CtlHelp)->text(), QStringLiteral("&Help"));
        QCOMPARE(inst::FindControl<QLabel>(client, instids::CtlMessage)->text(),
                 QStringLiteral("Click on the \"Install...\" push button to install Kelvad QUORLIN for Windows onto your system."));

        // The dialog is made directly and not shown, so its texts can be read without an
        // installation or a handler.
        TdirectoryDlg directory(nullptr, "/home/ann/QUORLIN");
        QCOMPARE(directory.windowTitle(), QStringLiteral("Installation Directory"));
        auto *edit = inst::FindControl<QLineEdit>(&directory, instids::CtlDirectoryEdit);
        QCOMPARE(edit->text(), QStringLiteral("/home/ann/QUORLIN"));
        QCOMPARE(edit->maxLength(), 255);
        QVERIFY(directory.findChild<QLabel *>()->text() == QStringLiteral("What directory do you want to install Kelvad QUORLIN into ?"));
        QCOMPARE(inst::FindControl<QPushButton>(&directory, instids::CtlOk)->text(), QStringLiteral("OK"));
        QCOMPARE(inst::FindControl<QPushButton>(&directory, instids::CtlCancel)->text(), QStringLiteral("Cancel"));
    }

    void help_showsInstallHlp()
    {
        HelpViewer viewer(nullptr);
        QVERIFY(viewer.Load("INSTALL.HLP"));
        QVERIFY(viewer.Text().startsWith(QStringLiteral("Installing Kelvad QUORLIN for Windows")));
        QVERIFY(!viewer.Load("NOSUCH.HLP"));
    }

    void screenshots_bothDialogs()
    {
        TDDEApp app(Std(PlainDist(Header(), {})));
        QVERIFY(app.InitMainWindow());
        QVERIFY(QTest::qWaitForWindowExposed(&app));
        QVERIFY(app.grab().save(QStringLiteral(SCREENSHOT_DIR "/install-dialog100.png")));

        TdirectoryDlg directory(&app, Std(Home() + QStringLiteral("/QUORLIN")));
        directory.show();
        QVERIFY(QTest::qWaitForWindowExposed(&directory));
        QVERIFY(directory.grab().save(QStringLiteral(SCREENSHOT_DIR "/install-dialog101.png")));

        HelpViewer viewer(&app);
        QVERIFY(viewer.Load("INSTALL.HLP"));
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        QVERIFY(viewer.grab().save(QStringLiteral(SCREENSHOT_DIR "/install-help.png")));
    }

    // The folder that the dist target made, installed as a user would. Run on its own by
    // the ctest tst_install_dist, after the fixture that runs the target.
    void realDist_installsEveryFile()
    {
        // Skipped unless the variable is set, because the distribution folder exists only after
        // the dist target has run. An ordinary run of these tests does not need it.
        if (qEnvironmentVariableIsEmpty("QUORLIN_REAL_DIST"))
            QSKIP("run by the ctest tst_install_dist");
        const QString dist = QStringLiteral(DIST_DIR);
        QVERIFY2(QFileInfo::exists(dist + QStringLiteral("/PACKING.LST")), "no distribution folder: the dist target did not run");
        const QString directory = Home() + QStringLiteral("/QUORLIN");
        const Run run = Install(dist, directory);
        QCOMPARE(BoxTexts(), QStringList{QStringLiteral("Installation complete.")});
        QVERIFY(run.ended);

        const QList<QByteArray> manifest = ReadAll(QStringLiteral(DIST_MANIFEST)).split('\n');
        QStringList names;
        for (const QByteArray &line : manifest) {
            const int equals = line.indexOf('=');
            if (equals <= 0)
                continue;
            const QString name = QString::fromLocal8Bit(line.left(equals));
            const QString original = QString::fromLocal8Bit(line.mid(equals + 1));
            const QByteArray installed = ReadAll(directory + u'/' + name);
            // The check for content is needed because ReadAll gives empty bytes for a file that is
            // not there: two missing files would otherwise compare as equal.
            QVERIFY2(!installed.isEmpty() && installed == ReadAll(original), qPrintable(name));
            names << name;
        }
        // The settings file and the help sets (the single files the build made) arrive
        // beside the program.
        for (const char *name : {"QUORLIN.EXE", "quorlin.ini", "QUORLIN.HLP", "BRINDAL.HLP", "COMMENTS.TXT", "QUORLIN.SVG"})
            QVERIFY2(names.contains(QLatin1String(name)), name);
        names.sort();
        // Together with the loop above this holds in both directions: what the manifest names is
        // installed, and nothing else is.
        QCOMPARE(QDir(directory).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name), names);
        QVERIFY(QFileInfo(directory + QStringLiteral("/QUORLIN.EXE")).isExecutable());
        VerifyGroup(directory);
        // Item 8 opens the installed allocation plan, not a missing file.
        const QMap<QString, QString> plan =
            ReadDesktopEntry(Applications() + QStringLiteral("/kelvad-quorlin-for-windows-8.desktop"));
        QCOMPARE(plan.value(QStringLiteral("Name")), QStringLiteral("International Brindal"));
        QCOMPARE(ExecArguments(plan.value(QStringLiteral("Exec"))),
                 QStringList({QStringLiteral("xdg-open"), directory + QStringLiteral("/BRINDAL.HLP")}));

        // Item 3 starts the installed recorder, which takes its bus name.
        const QMap<QString, QString> sonvira =
            ReadDesktopEntry(Applications() + QStringLiteral("/kelvad-quorlin-for-windows-3.desktop"));
        QCOMPARE(sonvira.value(QStringLiteral("Name")), QStringLiteral("Sonvira"));
        const QStringList exec = ExecArguments(sonvira.value(QStringLiteral("Exec")));
        QCOMPARE(exec, QStringList{directory + QStringLiteral("/SONVIRA.EXE")});
        QVERIFY(QFileInfo(exec.first()).isExecutable());
        // The checks of the files and the menu are done by this point. Without a session bus only
        // the start of the recorder is left out.
        if (!QDBusConnection::sessionBus().isConnected())
            QSKIP("no session bus to start the recorder on");
        QProcess recorder;
        recorder.setWorkingDirectory(directory);
        // The recorder is started by the path taken from its menu entry, so the entry itself is
        // put to use. Its recordings go under the temporary home, outside the installation
        // directory.
        recorder.start(exec.first(), {QStringLiteral("--headless"), QStringLiteral("--dir"), Home() + QStringLiteral("/recordings")});
        const QString name = QStringLiteral("TRENK.Sonvira");
        // The recorder needs time to start and register, so the condition is polled until it holds
        // or the macro's time runs out.
        QTRY_VERIFY(QDBusConnection::sessionBus().interface()->isServiceRegistered(name).value());
        QDBusMessage close = QDBusMessage::createMethodCall(name, QStringLiteral("/Waveaudio"), name, QStringLiteral("Execute"));
        close << QStringLiteral("CLOSE:");
        // A reply message shows that the command was taken; an error or no answer within a second
        // gives another type. After CLOSE: the recorder has to end by itself with exit code 0.
        QCOMPARE(QDBusConnection::sessionBus().call(close, QDBus::Block, 1000).type(), QDBusMessage::ReplyMessage);
        QVERIFY(recorder.waitForFinished(5000));
        QCOMPARE(recorder.exitCode(), 0);
    }
};

// The class with Q_OBJECT is declared in this source file and not in a header, so the output of
// moc has to be included after it for the program to link.
QTEST_MAIN(TestInstall)
#include "tst_install.moc"
