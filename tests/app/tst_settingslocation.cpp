// The folder the program runs in: a quorlin.ini in the current folder wins; otherwise
// the user's configuration folder, which gets the installed defaults on first start.
#include "files.h"
#include "settingslocation.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Lays out throwaway folder trees, asks ChooseSettingsFolder which folder to use, and checks both
// the answer and the files left in the user's folder. The three places go in as current, user and
// defaults, in that order, and the reason for a failed copy comes back through the error string. A
// second test blocks the copy on purpose, and the last one drives UserSettingsDir through two
// environment variables. Each test builds its own data, so they can run in any order. The two
// constants are both the installed files and the result expected of a copy.
const QByteArray InstalledIni = "[Full Comments]\nfile=COMMENTS.TXT\n";
// AIR has another value here than the "AIR=Mine" some rows give the user, so a copy over the
// user's comments would show.
const QByteArray InstalledComments = "[Full Comments]\nAIR=Civil aviation\n";

} // namespace

class TestSettingsLocation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The values of a row are matched to the columns by position, so a new column needs a value at
    // the same place in each row.
    void folder_chosenAndDefaultsCopiedOnce_data()
    {
        // Files present before the start ("" = absent), the folder expected, and the
        // user's two files after it.
        QTest::addColumn<QByteArray>("currentIni");
        QTest::addColumn<QByteArray>("userIni");
        QTest::addColumn<QByteArray>("userComments");
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QByteArray>("userIniAfter");
        QTest::addColumn<QByteArray>("userCommentsAfter");

        // The user has settings too, which makes this a test of precedence. COMMENTS.TXT is
        // missing from the user's folder and stays so although defaults are installed: no copying
        // happens when the current folder is chosen.
        QTest::addRow("quorlin.ini in the current folder wins")
            << QByteArray("[ZELKAN]\n") << QByteArray("mine\n") << QByteArray() << true << "current"
            << QByteArray("mine\n") << QByteArray();
        QTest::addRow("first start copies both defaults")
            << QByteArray() << QByteArray() << QByteArray() << true << "user" << InstalledIni << InstalledComments;
        QTest::addRow("the user's settings are kept")
            << QByteArray() << QByteArray("port=2\n") << QByteArray("AIR=Mine\n") << true << "user"
            << QByteArray("port=2\n") << QByteArray("AIR=Mine\n");
        // A copy cut short after the comments: the settings follow, the comments stay.
        QTest::addRow("an interrupted copy is finished")
            << QByteArray() << QByteArray() << QByteArray("AIR=Mine\n") << true << "user" << InstalledIni
            << QByteArray("AIR=Mine\n");
        // The settings file alone is enough for the user's folder to be chosen; the absent
        // comments file neither changes the choice nor counts as an error.
        QTest::addRow("the user's settings without an installation")
            << QByteArray() << QByteArray("port=2\n") << QByteArray() << false << "user" << QByteArray("port=2\n")
            << QByteArray();
        // The missing file is then reported in the current folder.
        QTest::addRow("nothing installed, nothing of the user")
            << QByteArray() << QByteArray() << QByteArray() << false << "current" << QByteArray() << QByteArray();
    }
    void folder_chosenAndDefaultsCopiedOnce()
    {
        QFETCH(QByteArray, currentIni);
        QFETCH(QByteArray, userIni);
        QFETCH(QByteArray, userComments);
        QFETCH(bool, installed);
        QFETCH(QString, expected);
        QFETCH(QByteArray, userIniAfter);
        QFETCH(QByteArray, userCommentsAfter);

        QTemporaryDir root;
        const QDir dir(root.path());
        // mkpath makes missing parents as well. All three folders exist in each row, so the rows
        // differ only in the files inside them.
        for (const char *sub : {"start", "config/quorlin", "share/quorlin"})
            QVERIFY(dir.mkpath(QString::fromLatin1(sub)));
        const QString current = dir.filePath(QStringLiteral("start"));
        const QString user = dir.filePath(QStringLiteral("config/quorlin"));
        const QString defaults = dir.filePath(QStringLiteral("share/quorlin"));
        // An empty column means no file at all, so a row cannot ask for a file of zero length.
        if (!currentIni.isEmpty())
            QVERIFY(writeFile(current + QStringLiteral("/quorlin.ini"), currentIni));
        if (!userIni.isEmpty())
            QVERIFY(writeFile(user + QStringLiteral("/quorlin.ini"), userIni));
        if (!userComments.isEmpty())
            QVERIFY(writeFile(user + QStringLiteral("/COMMENTS.TXT"), userComments));
        if (installed) {
            QVERIFY(writeFile(defaults + QStringLiteral("/quorlin.ini"), InstalledIni));
            QVERIFY(writeFile(defaults + QStringLiteral("/COMMENTS.TXT"), InstalledComments));
            // As a package installs them: nobody's to write.
            for (const char *name : {"/quorlin.ini", "/COMMENTS.TXT"})
                QVERIFY(QFile::setPermissions(defaults + QLatin1String(name),
                                              QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        }

        std::string error;
        const std::string chosen
            = ChooseSettingsFolder({current.toStdString(), user.toStdString(), defaults.toStdString()}, &error);
        // Only the exact word "user" stands for the user's folder; any other text in the column
        // counts as the current one.
        QCOMPARE(QString::fromStdString(chosen), expected == u"user" ? user : current);
        // No row is an error, not even the one where no settings exist anywhere.
        QCOMPARE(QString::fromStdString(error), QString());
        QCOMPARE(readFile(user + QStringLiteral("/quorlin.ini")), userIniAfter);
        QCOMPARE(readFile(user + QStringLiteral("/COMMENTS.TXT")), userCommentsAfter);
        QVERIFY(!QFile::exists(user + QStringLiteral("/quorlin.ini.part")));
        // The installed files were made read-only above, so a copy that took their permissions
        // along would fail here. Rows that expect no settings file have nothing to ask about.
        if (!userIniAfter.isEmpty()) {
            // Communications writes the file back at shutdown.
            QVERIFY(QFile::permissions(user + QStringLiteral("/quorlin.ini")) & QFile::WriteOwner);
        }
    }

    // The root itself is the current folder and holds no quorlin.ini, so the defaults have to be
    // copied, and that must fail. A plain file in the way stops even root, which permission bits
    // would not.
    void folder_uncopyableDefaultsLeaveTheCurrentFolderAndSayWhy()
    {
        QTemporaryDir root;
        const QDir dir(root.path());
        QVERIFY(dir.mkpath(QStringLiteral("share/quorlin")));
        QVERIFY(writeFile(dir.filePath(QStringLiteral("share/quorlin/quorlin.ini")), InstalledIni));
        // The configuration folder would have to be made below a plain file.
        QVERIFY(writeFile(dir.filePath(QStringLiteral("config")), "not a folder"));

        std::string error;
        const std::string chosen = ChooseSettingsFolder({root.path().toStdString(),
                                                         dir.filePath(QStringLiteral("config/quorlin")).toStdString(),
                                                         dir.filePath(QStringLiteral("share/quorlin")).toStdString()},
                                                        &error);
        QCOMPARE(QString::fromStdString(chosen), root.path());
        // Only the path is looked for, so the wording around it is free to change.
        QVERIFY2(QString::fromStdString(error).contains(dir.filePath(QStringLiteral("config/quorlin"))), error.c_str());
    }

    void userDir_followsXdgConfigHomeElseHome_data()
    {
        QTest::addColumn<QByteArray>("configHome");
        QTest::addColumn<QByteArray>("home");
        QTest::addColumn<QString>("expected");
        // HOME is set as well, to show that XDG_CONFIG_HOME goes first.
        QTest::addRow("XDG_CONFIG_HOME set") << QByteArray("/x/cfg") << QByteArray("/home/ann") << "/x/cfg/quorlin";
        QTest::addRow("unset") << QByteArray() << QByteArray("/home/ann") << "/home/ann/.config/quorlin";
        // The base directory rules ignore a relative value.
        QTest::addRow("relative") << QByteArray("cfg") << QByteArray("/home/ann") << "/home/ann/.config/quorlin";
        // With neither variable there is no folder to name, and the result is an empty string
        // rather than a relative path.
        QTest::addRow("no home either") << QByteArray() << QByteArray() << "";
    }
    void userDir_followsXdgConfigHomeElseHome()
    {
        QFETCH(QByteArray, configHome);
        QFETCH(QByteArray, home);
        QFETCH(QString, expected);
        const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
        const QByteArray savedHome = qgetenv("HOME");
        // qgetenv gives an empty array for an unset variable, so passing a saved value back
        // through here unsets it again.
        auto set = [](const char *name, const QByteArray &value) {
            if (value.isEmpty())
                qunsetenv(name);
            else
                qputenv(name, value);
        };
        set("XDG_CONFIG_HOME", configHome);
        set("HOME", home);
        // The result is kept and compared after the environment is restored, because a failing
        // QCOMPARE returns at once and would leave the changed variables to whatever runs next.
        const QString dir = QString::fromStdString(UserSettingsDir());
        set("XDG_CONFIG_HOME", savedConfig);
        set("HOME", savedHome);
        QCOMPARE(dir, expected);
    }
};

QTEST_GUILESS_MAIN(TestSettingsLocation)
#include "tst_settingslocation.moc"
