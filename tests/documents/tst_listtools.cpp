// Find in the lines of any document, and sorting and duplicates of memory channels.
#include "channelsort.h"
#include "listfind.h"
#include "memorychannel.h"

#include <QTest>

#include <set>

// QTest stores column values in QVariant, which needs this declaration for a vector of
// std::string. It has to stand at global scope, outside the unnamed namespace below.
Q_DECLARE_METATYPE(std::vector<std::string>)

namespace {

// A few ZELKAN memory lines: positions 0-5, 2 and 4 empty, 5 kept as text.
std::vector<std::string> memoryLines()
{
    return {
        "A00  145.500000 12.50 NFM      ROAD",
        "A01 ",
        "A02  118.100000 25.00  AM      tower",
        "A03  145.500000 12.50 NFM      Relay",
        "A04 ",
        "A05 ? MXA05 ST01250 MD1",
        "A06  145.500000 12.50 WFM      ROAD",
        "A07  433.500000 12.50 NFM",
    };
}

// One line of each kind of document.
std::vector<std::string> mixedLines()
{
    return {
        "A  118.000000  136.000000 25.00   AM ---- ---  AIR",  // search bank
        "012  145.500000 12.50 NFM",                          // MORVID channel 012
        "7, 0.100000 1.000000 5",                             // auto-mode item
        "A05  144.800000 12.50 NFM      APRS",
    };
}

} // namespace

// QTest runs a slot ending in _data first, then its twin once for each row that was added.
class TestListTools : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void find_data();
    void find();
    void parse_blankIsNothing();
    void sort_data();
    void sort();
    void sort_keepsEveryLineAndMovesOnlyProgrammedOnes();
    void duplicates_sameFrequencyAndMode();
};

void TestListTools::find_data()
{
    QTest::addColumn<std::vector<std::string>>("lines");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("from");  // focus line; -1 none
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("wrapped");

    const auto memory = memoryLines();
    const auto mixed = mixedLines();
    QTest::addRow("frequency, next after the focus") << memory << "145.5" << 0 << 3 << false;
    QTest::addRow("frequency typed in full") << memory << "145.500000" << 3 << 6 << false;
    QTest::addRow("frequency wraps to the top") << memory << "145.5" << 6 << 0 << true;
    QTest::addRow("frequency, no focus: from the top") << memory << "145.5" << -1 << 0 << false;
    // The text 12.50 stands in the step column of several lines. Finding nothing shows that a
    // typed number is not looked up there.
    QTest::addRow("frequency is not a step") << memory << "12.5" << -1 << -1 << false;
    QTest::addRow("range") << memory << "144-146" << 0 << 3 << false;
    QTest::addRow("range with blanks, reversed") << memory << "440 - 400" << -1 << 7 << false;
    QTest::addRow("range edge included") << memory << "118.1-118.1" << -1 << 2 << false;
    // The bank runs from 118 to 136 MHz. Its upper edge lies within 130-140, and that one edge is
    // enough.
    QTest::addRow("range of a search bank's edges") << mixed << "130-140" << -1 << 0 << false;
    QTest::addRow("text ignores case") << memory << "TOWER" << -1 << 2 << false;
    QTest::addRow("text in kept lines too") << memory << "MXA05" << -1 << 5 << false;
    QTest::addRow("identifier") << memory << "A07" << 0 << 7 << false;
    // Upper and lower case name different channels, and the query does not fall back to a text
    // search that would find A07.
    QTest::addRow("identifier: case counts") << memory << "a07" << -1 << -1 << false;
    QTest::addRow("number as identifier") << mixed << "7" << -1 << 2 << false;
    QTest::addRow("number as MORVID identifier") << mixed << "012" << -1 << 1 << false;
    QTest::addRow("no match") << memory << "nowhere" << 3 << -1 << false;
    // The search goes full circle and ends with the focus line itself, which counts as wrapped.
    QTest::addRow("only match is the focus line") << memory << "Relay" << 3 << 3 << true;
    QTest::addRow("empty list") << std::vector<std::string>{} << "145" << -1 << -1 << false;
}

void TestListTools::find()
{
    QFETCH(std::vector<std::string>, lines);
    QFETCH(QString, typed);
    QFETCH(int, from);
    QFETCH(int, index);
    QFETCH(bool, wrapped);
    const std::optional<FindQuery> query = ParseFindQuery(typed.toStdString());
    // The optional must hold a query before it is dereferenced below; a failed QVERIFY leaves the
    // function.
    QVERIFY(query);
    const FindResult result = FindNextLine(lines, from, *query);
    QCOMPARE(result.index, index);
    QCOMPARE(result.wrapped, wrapped);
}

void TestListTools::parse_blankIsNothing()
{
    QVERIFY(!ParseFindQuery("   "));
    QCOMPARE(ParseFindQuery(" 144-146 ")->kind, FindQuery::Range);
    // With no number before the minus sign this is no range, so it is searched as text.
    QCOMPARE(ParseFindQuery("-5")->kind, FindQuery::Text);
}

void TestListTools::sort_data()
{
    // The sort key travels as a plain int, and sort() casts it back.
    QTest::addColumn<int>("key");
    QTest::addColumn<std::vector<int>>("positions");
    QTest::addColumn<std::vector<std::string>>("expected");
    QTest::addRow("frequency, equal ones keep their order") << int(ChannelSortKey::Frequency)
        << std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}
        << std::vector<std::string>{
               "A00  118.100000 25.00  AM      tower",
               "A01 ",
               "A02  145.500000 12.50 NFM      ROAD",
               "A03  145.500000 12.50 NFM      Relay",
               "A04 ",
               "A05 ? MXA05 ST01250 MD1",
               "A06  145.500000 12.50 WFM      ROAD",
               "A07  433.500000 12.50 NFM",
           };
    // Relay before ROAD proves that case is ignored, since a plain byte comparison would put ROAD
    // first.
    QTest::addRow("comment, case ignored, no comment first") << int(ChannelSortKey::Comment)
        << std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}
        << std::vector<std::string>{
               "A00  433.500000 12.50 NFM",
               "A01 ",
               "A02  145.500000 12.50 NFM      Relay",
               "A03  145.500000 12.50 NFM      ROAD",
               "A04 ",
               "A05 ? MXA05 ST01250 MD1",
               "A06  145.500000 12.50 WFM      ROAD",
               "A07  118.100000 25.00  AM      tower",
           };
    // A03 and A06 are not given: they stay, though A00 and A02 change places around them.
    std::vector<std::string> swapped = memoryLines();
    // The identifier belongs to the place, so only the text from column 3 on changes lines.
    swapped[0] = "A00" + memoryLines()[2].substr(3);
    swapped[2] = "A02" + memoryLines()[0].substr(3);
    // The positions are passed out of order on purpose. The lowest frequency still goes to the
    // lowest position, 0.
    QTest::addRow("only the given positions") << int(ChannelSortKey::Frequency) << std::vector<int>{7, 2, 0}
                                              << swapped;
    // Positions 0 and 2 alone would change places, so the unchanged list shows that a repeated
    // position stops the whole sort.
    QTest::addRow("a position twice moves nothing") << int(ChannelSortKey::Frequency) << std::vector<int>{0, 2, 2}
        << memoryLines();
}

void TestListTools::sort()
{
    QFETCH(int, key);
    QFETCH(std::vector<int>, positions);
    QFETCH(std::vector<std::string>, expected);
    const std::vector<std::string> sorted =
        SortedChannels(memoryLines(), positions, ChannelSortKey(key), FormatFor(rmZELKAN));
    QCOMPARE(sorted, expected);
}

// A full MORVID document, every third channel programmed in falling frequency: the
// same channels afterwards, each under the identifier of its new place.
void TestListTools::sort_keepsEveryLineAndMovesOnlyProgrammedOnes()
{
    const LineFormat format = FormatFor(rmMORVID);
    std::vector<std::string> lines;
    std::vector<int> all;
    std::multiset<std::string> channelsBefore;
    for (int i = 0; i < 500; ++i) {
        all.push_back(i);
        if (i % 3) {
            lines.push_back(ChannelId(rmMORVID, i) + " ");
            continue;
        }
        const MemoryChannelInfo info{ChannelId(rmMORVID, i), FrequencyHzOfText(FormatFixed(400.0 - i * 0.5, 11, 6)), 12500, mdNFM, 0, ""};
        lines.push_back(ChannelLine(info, format));
        channelsBefore.insert(lines.back().substr(3));
    }
    const std::vector<std::string> sorted = SortedChannels(lines, all, ChannelSortKey::Frequency, format);
    QCOMPARE(sorted.size(), lines.size());
    std::multiset<std::string> channelsAfter;
    double last = 0;
    for (int i = 0; i < 500; ++i) {
        QCOMPARE(sorted[std::size_t(i)].substr(0, 3), ChannelId(rmMORVID, i));
        const MemoryChannelInfo info = ParseChannelLine(sorted[std::size_t(i)], format);
        QCOMPARE(info.isEmpty(), i % 3 != 0);
        if (info.isEmpty())
            continue;
        channelsAfter.insert(sorted[std::size_t(i)].substr(3));
        const double mhz = double(*info.frequencyHz) / 1e6;
        QVERIFY(mhz > last);
        last = mhz;
    }
    QVERIFY(channelsAfter == channelsBefore);
}

void TestListTools::duplicates_sameFrequencyAndMode()
{
    std::vector<std::string> lines = memoryLines();
    lines.push_back("A08  145.500000 25.00 NFM      other");  // step differs: still the same channel
    lines.push_back("A09  118.100000 25.00  AM");
    const auto pairs = DuplicateChannels(lines, FormatFor(rmZELKAN));
    // A06 is WFM: not a duplicate of A00. Kept and empty lines are never counted.
    QCOMPARE(pairs, (std::vector<std::pair<int, int>>{{0, 3}, {0, 8}, {2, 9}}));
}

// These tests need no GUI application object, so they run without a display.
QTEST_GUILESS_MAIN(TestListTools)
#include "tst_listtools.moc"
