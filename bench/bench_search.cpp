// The search operation's set-up against the simulator at line speed (one "SR" per bank,
// each ending once its reply is in), and the spectrum display repainting every bar.
// Run: bench_search [-iterations N]
#include "polltimer.h"
#include "searchoperation.h"
#include "simrig.h"
#include "spectrumwnd.h"

#include <QTest>

namespace {

// Fills the PollTimer role with no timer behind it and reports that none is running, so no polling
// from here mixes with the measured exchange.
struct IdlePoll final : PollTimer {
    void startPollTimer() override {}
    void killPollTimer() override {}
    bool pollTimerRunning() const override { return false; }
};

// Marks the banks with even indexes as used: of 20 banks that is 10, the half that
// setUpOfTwentyBanks expects back.
void programmed(rxsim::State &s)
{
    for (std::size_t i = 0; i < s.banks.size(); ++i) {
        rxsim::SearchBank &b = s.banks[i];
        b.used = i % 2 == 0;
        b.lowerHz = 144000000;
        b.upperHz = 146000000;
        b.stepHz = 12500;
        b.mode = 1;
        b.comment = "2M";
    }
}

} // namespace

class BenchSearch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void setUpOfTwentyBanks_data()
    {
        // The model travels as an int, which QFETCH reads without a registered metatype, and is
        // cast back to the enum in the test.
        QTest::addColumn<int>("model");
        QTest::addRow("ZELKAN, 20 banks") << int(rxsim::Model::Zelkan);
        QTest::addRow("MORVID, 10 banks") << int(rxsim::Model::Morvid);
    }
    void setUpOfTwentyBanks()
    {
        QFETCH(int, model);
        SimRigOptions options;
        options.model = rxsim::Model(model);
        options.paced = true;  // 9600 baud, as on the line
        options.latencyMs = 2;
        options.prepare = programmed;
        SimRig rig(options);
        IdlePoll poll;
        // The rig and the poll timer are declared before the search that is given them, so they
        // are destroyed after it.
        SearchOperation search(rig.rx, poll, nullptr);
        std::size_t lines = 0;
        QBENCHMARK {
            lines = search.AvailableLines().size();
        }
        // Checks the last pass only: 10 lines for 20 banks, 5 for 10.
        QCOMPARE(int(lines), search.bankCount() / 2);
    }

    void spectrumRepaintWithEveryColumnSet()
    {
        TSpectrumWnd window(nullptr, 1, 192, 500, rmMORVID);
        SweepBank bank;
        bank.present = true;
        bank.bank = "A";
        bank.lowerMHz = 144.0;
        bank.upperMHz = 146.0;
        bank.stepMHz = 0.004;
        window.BeginSweep(bank, true);
        // 500 points 0.004 apart span the bank, from 144.0 to 145.996; the levels run 0 to 63 and
        // start over at j = 64.
        for (int j = 0; j < 500; ++j)
            window.AddPoint(144.0 + j * 0.004, j % 64);
        QBENCHMARK {
            (void)window.grab();
        }
    }
};

QTEST_MAIN(BenchSearch)
#include "bench_search.moc"
