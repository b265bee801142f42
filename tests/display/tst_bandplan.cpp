// The allocation plan: the service of a frequency by region at the edges of bands and
// regions, the built-in table against the help page made from it, and tables that do
// not read.
#include "bandplan.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

// Looks up frequencies in the built-in plan, compares that plan with an HTML page, feeds malformed
// tables to the parser, and reads the region from settings lines. A band takes in its low edge and
// leaves out its high edge, and an empty name means that no service was found, be it for the
// frequency or for the region. The look-up and page tests share BandPlan::builtIn() and only read
// it, while the parser test makes a plan of its own, so no order is needed. Service names are
// written out here, so rewording one in the plan at a probed frequency means changing it here too.
class TestBandPlan : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void serviceAt_bandAndRegionEdges_data();
    void serviceAt_bandAndRegionEdges();
    void builtIn_agreesWithTheHelpPage();
    void fromText_refusesLinesThatDoNotRead_data();
    void fromText_refusesLinesThatDoNotRead();
    void regionSetting_data();
    void regionSetting();
};

void TestBandPlan::serviceAt_bandAndRegionEdges_data()
{
    // The top edge, 3000000000, is beyond a signed 32-bit number (2147483647), hence qint64. The
    // literals are cast because a value must have exactly the type of its column.
    QTest::addColumn<qint64>("hz");
    QTest::addColumn<int>("region");
    QTest::addColumn<QString>("service");

    const QString longWave = QStringLiteral("broadcasting (long wave)");
    // Regions 2 and 3 share this text in the range where region 1 has long wave broadcasting.
    const QString lfOther = QStringLiteral("fixed, maritime mobile, aeronautical radionavigation");
    QTest::addRow("below the plan") << qint64(8999) << 1 << QString();
    QTest::addRow("lowest edge") << qint64(9000) << 2 << QStringLiteral("radionavigation");
    QTest::addRow("long wave low edge, region 1") << qint64(148500) << 1 << longWave;
    QTest::addRow("long wave low edge, region 2") << qint64(148500) << 2 << lfOther;
    // One hertz under the low edge the previous band still answers: 148499 gives maritime mobile,
    // 148500 gives long wave.
    QTest::addRow("just below long wave, region 1") << qint64(148499) << 1 << QStringLiteral("maritime mobile, fixed");
    QTest::addRow("long wave, region 3") << qint64(200000) << 3 << lfOther;
    QTest::addRow("long wave high edge is the next band") << qint64(283500) << 1
        << QStringLiteral("maritime and aeronautical radionavigation");
    // One frequency inside three bands with the same start and different ends; the range in the
    // name tells which region's entry was picked.
    QTest::addRow("80 m, region 1") << qint64(3600000) << 1 << QStringLiteral("amateur 3500 - 3800 kHz");
    QTest::addRow("80 m, region 2") << qint64(3600000) << 2 << QStringLiteral("amateur 3500 - 4000 kHz");
    QTest::addRow("80 m, region 3") << qint64(3600000) << 3 << QStringLiteral("amateur 3500 - 3900 kHz");
    QTest::addRow("gap between bands") << qint64(5800000) << 1 << QString();
    QTest::addRow("2 m low edge") << qint64(144000000) << 1 << QStringLiteral("amateur, amateur-satellite");
    // 145999999 still belongs to the band and 146000000 already to the next, so no frequency on an
    // edge is claimed by both.
    QTest::addRow("2 m last hertz") << qint64(145999999) << 3 << QStringLiteral("amateur, amateur-satellite");
    QTest::addRow("2 m high edge") << qint64(146000000) << 1 << QStringLiteral("fixed, mobile");
    QTest::addRow("air band low edge") << qint64(117975000) << 2 << QStringLiteral("aeronautical mobile");
    QTest::addRow("band III, region 2") << qint64(200000000) << 2 << QStringLiteral("broadcasting 174 - 216 MHz");
    // A band covers this frequency, but without services for region 3, and that reads the same as
    // a gap.
    QTest::addRow("region 3 not named in 223-230 MHz") << qint64(225000000) << 3 << QString();
    // Two bands reach 1660.2 MHz. The one starting later is given alone, not merged with the
    // other; one hertz below 1660 MHz the earlier band still answers.
    QTest::addRow("overlap: the higher start wins") << qint64(1660200000) << 1
        << QStringLiteral("radio astronomy, meteorological aids, meteorological satellite");
    QTest::addRow("just below the overlap") << qint64(1659999999) << 1
        << QStringLiteral("mobile-satellite (Earth-to-space), aeronautical radionavigation");
    QTest::addRow("highest hertz") << qint64(2999999999) << 1 << QStringLiteral("maritime radionavigation, radiolocation");
    QTest::addRow("top edge") << qint64(3000000000) << 1 << QString();
    // 145 MHz has a service in regions 1 to 3's numbering range, so the empty result comes from
    // the region number alone.
    QTest::addRow("region 0") << qint64(145000000) << 0 << QString();
    QTest::addRow("region 4") << qint64(145000000) << 4 << QString();
}

void TestBandPlan::serviceAt_bandAndRegionEdges()
{
    QFETCH(qint64, hz);
    QFETCH(int, region);
    QFETCH(QString, service);
    QCOMPARE(QString::fromStdString(BandPlan::builtIn().serviceAt(hz, region)), service);
}

// Every band of the built-in plan is a row of the page the build made, with the same
// services for region 1 as the program names.
void TestBandPlan::builtIn_agreesWithTheHelpPage()
{
    const BandPlan &plan = BandPlan::builtIn();
    QVERIFY(!plan.isEmpty());
    QFile page(QStringLiteral(QUORLIN_PLAN_PAGE));
    QVERIFY2(page.open(QIODevice::ReadOnly), qPrintable(page.fileName()));
    const QString html = QString::fromUtf8(page.readAll());
    const int rows = int(html.count(QStringLiteral("<tr><td><code>")));
    int bands = 0;
    // No band has a negative edge, so the first entry is counted as a new band.
    qint64 lastLow = -1;
    for (const BandEntry &entry : plan.entries()) {
        // A band may have several entries, one after another with the same low edge. Entries
        // starting at 9, 9 and 14 kHz would count as two bands.
        if (entry.lowHz != lastLow)
            ++bands;
        lastLow = entry.lowHz;
        QString text = QString::fromStdString(entry.services);
        // The page holds HTML, where an ampersand is escaped, while the entry holds plain text.
        text.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
        QString plain = html;
        // Bold tags inside a list of services would break it up and keep the plain text from being
        // found.
        plain.remove(QRegularExpression(QStringLiteral("</?b>")));
        QVERIFY2(plain.contains(text), qPrintable(text));
    }
    QCOMPARE(bands, rows);
    // Equal counts would not show a band missing from both sides. The fixed number does, and has
    // to be changed along with the plan.
    QCOMPARE(rows, 100);
}

void TestBandPlan::fromText_refusesLinesThatDoNotRead_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error");
    QTest::addRow("no notes field") << QStringLiteral("# x\n9 - 14 kHz | all: radionavigation\n")
                                    << QStringLiteral("line 2: a band needs its services and a notes field");
    QTest::addRow("unit") << QStringLiteral("9 - 14 Hz | all: x |\n") << QStringLiteral("line 1: the band does not read");
    QTest::addRow("edges reversed") << QStringLiteral("14 - 9 kHz | all: x |\n") << QStringLiteral("line 1: the band does not read");
    QTest::addRow("region 4") << QStringLiteral("9 - 14 kHz | 4: x |\n") << QStringLiteral("line 1: services without their regions");
    // Region 1 has its own services and then turns up again in the list "1,2".
    QTest::addRow("region twice") << QStringLiteral("9 - 14 kHz | 1: x | 1,2: y |\n") << QStringLiteral("line 1: a region named twice");
}

void TestBandPlan::fromText_refusesLinesThatDoNotRead()
{
    QFETCH(QString, text);
    QFETCH(QString, error);
    std::string why;
    const BandPlan plan = BandPlan::fromText(text.toStdString(), &why);
    // A refused table must give an empty plan along with the reason.
    QVERIFY(plan.isEmpty());
    QCOMPARE(QString::fromStdString(why), error);
}

// Region 1 is the fallback for a missing, unusable or out-of-range setting, so only the first row
// can show that the value is read.
void TestBandPlan::regionSetting_data()
{
    QTest::addColumn<QString>("ini");
    QTest::addColumn<int>("region");
    QTest::addRow("set to 2") << QStringLiteral("[ZELKAN]\nport=1\n[Band Plan]\nregion=2\n") << 2;
    QTest::addRow("missing section") << QStringLiteral("[ZELKAN]\nport=1\n") << 1;
    QTest::addRow("out of range") << QStringLiteral("[Band Plan]\nregion=7\n") << 1;
    QTest::addRow("not a number") << QStringLiteral("[Band Plan]\nregion=two\n") << 1;
}

void TestBandPlan::regionSetting()
{
    QFETCH(QString, ini);
    QFETCH(int, region);
    LineArray lines;
    // split takes the newlines away, and each line gets its own back before it is stored. The
    // empty piece after the last newline is skipped.
    for (const QString &line : ini.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        lines.push_back(line.toStdString() + '\n');
    QCOMPARE(RegionSetting(lines), region);
}

QTEST_GUILESS_MAIN(TestBandPlan)
#include "tst_bandplan.moc"
