// The receiver's command interpreter and its search and scan walk. No I/O: it
// takes command texts (delimiters already cut off) and gives reply texts.
//
//   > SRA                 < SRA SL0118000000 SU0136000000 ST025000 AU0 MD2 AT0 TTAIR
//   > SG                  (walks bank A; on an active signal)  < LC5A RF0118100000 MD2 BKA
//   > <0x1E>              resumes after the hit
//   > RF                  stops
#pragma once

#include "scenario.h"
#include "state.h"

#include <string>
#include <vector>

namespace rxsim {

struct Reply
{
    std::string text;
    bool ownLineEnds = false;  // the dump ends its lines itself
};

class CommandInterpreter
{
public:
    explicit CommandInterpreter(Model model);

    const State &state() const { return m_state; }
    void setState(const State &s);
    void setScenario(Scenario scenario) { m_scenario = std::move(scenario); }
    const Scenario &scenario() const { return m_scenario; }
    // Walk speed: one tick every tickMs, stepsPerTick frequencies or channels a tick.
    void setWalk(int tickMs, int stepsPerTick);

    void handle(const std::string &text, qint64 nowMs, std::vector<Reply> &out);
    void tick(qint64 nowMs, std::vector<Reply> &out);
    // When tick() is due, or -1 while nothing runs.
    qint64 nextTickMs() const;

    // Commands that matched no form, in arrival order.
    const std::vector<std::string> &unknownCommands() const { return m_unknown; }
    void clearUnknown() { m_unknown.clear(); }

private:
    // One command as the table rows see it.
    struct Command
    {
        const std::string &text;
        std::string op;   // the two letters
        std::string arg;  // what follows them
        qint64 nowMs;
        std::vector<Reply> &out;
    };
    struct Row
    {
        const char *letters;
        void (CommandInterpreter::*run)(const Command &);
    };
    static const Row kRows[];

    void reply(const Command &c, std::string text);
    void cmdStatus(const Command &c);
    void cmdTune(const Command &c);
    void cmdFlag(const Command &c);
    void cmdLevel(const Command &c);
    void cmdReadChannel(const Command &c);
    void cmdWriteChannel(const Command &c);
    void cmdSelectBank(const Command &c);
    void cmdClearBank(const Command &c);
    void cmdReadBank(const Command &c);
    void cmdWriteBank(const Command &c);
    void cmdReadPass(const Command &c);
    void cmdAddPass(const Command &c);
    void cmdClearPasses(const Command &c);
    void cmdMemoryAccess(const Command &c);
    void cmdDump(const Command &c);
    void cmdWriteMemory(const Command &c);
    void cmdLinks(const Command &c);
    void cmdLinked(const Command &c);
    void cmdSearch(const Command &c);
    void cmdPassSearch(const Command &c);
    void cmdScan(const Command &c);
    void cmdPassScan(const Command &c);
    void cmdClearSelect(const Command &c);
    void cmdAddSelect(const Command &c);
    void cmdSelectScan(const Command &c);
    void cmdVoice(const Command &c);
    void cmdEnd(const Command &c);
    std::vector<qint64> &selectedPasses();

    void unknown(const std::string &text) { m_unknown.push_back(text); }
    void step(int direction);
    void tune(const std::string &text);
    void stop();
    void writeChannel(const std::string &arg);
    void writeBank(const std::string &arg);
    void writeMemory(const std::string &arg);
    void startSearch(qint64 nowMs);
    void startScan(std::vector<int> route, int startPosition, Activity activity, qint64 nowMs);
    void resume();
    void passHere();
    bool settingCommand(const std::string &op, const std::string &arg, std::vector<Reply> &out);
    void setLinks(std::string *links, const std::string &arg);
    bool checkHere(qint64 nowMs, std::vector<Reply> &out);
    void advance();
    void followHit(qint64 nowMs);
    int currentBank() const;
    int currentStep() const;
    int holdDelayTenths() const;
    int freeSeconds() const;

    State m_state;
    Scenario m_scenario;
    int m_tickMs = 20;
    int m_stepsPerTick = 10;
    std::vector<std::string> m_unknown;

    // The walk: search banks or channel positions in order.
    std::vector<int> m_route;
    std::size_t m_routeIndex = 0;
    bool m_checkFirst = false;
    qint64 m_nextTickMs = -1;
    qint64 m_hitFreqHz = 0;
    qint64 m_hitSinceMs = 0;
    qint64 m_goneSinceMs = -1;
};

}  // namespace rxsim
