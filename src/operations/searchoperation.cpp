#include "searchoperation.h"

#include "hitrecord.h"
#include "polltimer.h"
#include "receiver.h"
#include "ids.h"
#include "receivercontrol.h"
#include "spectrumwnd.h"

namespace {

constexpr int SkipResumeWaitMs = 75;
constexpr std::size_t ShortestBankReply = 31;
constexpr std::size_t BankCommentWidth = 7;
constexpr char StepUpByte[] = "\x1e";

constexpr auto none = std::string_view::npos;

} // namespace

SearchBankInfo ParseBankReply(std::string_view reply, const ModelLimits &limits)
{
    // The reply in file form, read by the banks' own reader: every field at its place
    // before the comment, and a reply that lacks one is no bank.
    if (reply.size() < ShortestBankReply)
        return {};
    LineFormat format;
    format.limits = limits;
    const StoredLine stored = StoredBankFromFile(RebuildSearchReply(reply), format);
    const auto *info = stored.record ? std::get_if<SearchBankInfo>(&*stored.record) : nullptr;
    if (!info)
        return {};
    SearchBankInfo bank = *info;
    // A reply without a comment field reads as a blank one, as wide as the field.
    if (reply.find("TT") == none)
        bank.comment.assign(BankCommentWidth, ' ');
    return bank;
}

std::string AvailableLine(std::string_view reply, const ModelLimits &limits)
{
    const SearchBankInfo info = ParseBankReply(reply, limits);
    if (info.isEmpty()) {
        // No bank to show: the reply as it came, so the user sees what was said.
        const std::string copy = RebuildSearchReply(reply);
        return copy.size() <= 15 ? std::string(Columns(copy, 2, 1)) + ' ' : copy;
    }
    std::string line = info.bank + ' ';
    line += FrequencyColumnOf(*info.lowerHz) + '\t';
    line += FrequencyColumnOf(*info.upperHz) + '\t';
    line += StepColumnOf(info.stepHz, info.stepKept, limits.SmallestStepHz) + '\t';
    line += ModeColumnOf(info.mode) + '\t';
    line += info.autoMode ? "AUTO\t" : "----\t";
    line += info.attenuator ? "ATT\t" : "---\t";
    line += info.comment;
    return line;
}

SweepBank SweepBankOf(const SearchBankInfo &info, int32_t smallestStepHz)
{
    SweepBank bank;
    bank.present = !info.isEmpty();
    bank.bank = info.bank;
    bank.comment = info.comment;
    bank.mode = ModeColumnOf(info.mode);
    bank.step = StepColumnOf(info.stepHz, info.stepKept, smallestStepHz);
    bank.lowerMHz = double(info.lowerHz.value_or(0)) / 1e6;
    bank.upperMHz = double(info.upperHz.value_or(0)) / 1e6;
    bank.stepMHz = double(info.stepHz.value_or(0)) * 1e-6;
    return bank;
}

SearchOperation::SearchOperation(Receiver &rx, PollTimer &poll, RecorderLink *recorder)
    : m_rx(rx)
    , m_poll(poll)
    , m_recorder(recorder)
{
    m_hits = QObject::connect(&rx.operation(), &OperationState::hitReceived, &rx.operation(),
                              [this](const HitRecord &record) { hit(record); });
}

SearchOperation::~SearchOperation()
{
    QObject::disconnect(m_hits);
}

int SearchOperation::bankCount() const
{
    return m_rx.profile().bankCount();
}

std::vector<std::string> SearchOperation::AvailableLines()
{
    const std::string_view banks = m_rx.profile().bankLetters;
    std::vector<std::string> lines;
    LinkLease step;
    if (!m_rx.session.takeStep(step))
        return lines;
    m_rx.channel.FlushInput();
    for (int bank = 0; bank < bankCount(); ++bank) {
        const std::string reply = m_rx.channel.Query("SR" + std::string(1, banks[std::size_t(bank)]), StandardWaitMs);
        if (!ParseBankReply(reply, m_rx.limits).isEmpty())
            lines.push_back(AvailableLine(reply, m_rx.limits));
    }
    return lines;
}

SearchOperation::StartResult SearchOperation::Start(const std::vector<std::string> &selected)
{
    CommandChannel &channel = m_rx.channel;
    const unsigned ends = m_ends;
    const auto ended = [&] { return m_ends != ends; };

    LinkLease step;
    if (!m_rx.session.takeStep(step))
        return StartResult::Interrupted;
    m_rx.operation().setMode(OperationMode::Search);
    if (selected.empty())
        return StartResult::NothingSelected;
    const auto bankOf = [](const std::string &line) { return line.substr(0, 1); };

    m_bankInfo = ParseBankReply(channel.Query("SR" + bankOf(selected.front()), StandardWaitMs), m_rx.limits);
    if (ended())
        return StartResult::Interrupted;

    m_pause = PauseFromReply(channel.Query(std::string(m_rx.profile().searchExpert.freeTime), StandardWaitMs), m_pause);
    if (ended())
        return StartResult::Interrupted;

    if (selected.size() == 1) {
        channel.SendCommand("BQ0");
        channel.WaitMs(StandardWaitMs);
    } else {
        channel.FlushInput();
        const std::string echo = LinkEchoCommand("BS", channel.Query("BS", StandardWaitMs), EchoTrim::LineEnds);
        if (ended())
            return StartResult::Interrupted;
        channel.SendCommand(echo);
        channel.WaitMs(StandardWaitMs);
        if (ended())
            return StartResult::Interrupted;
        std::string banks;
        for (const std::string &line : selected)
            banks += bankOf(line);
        channel.SendCommand("BS " + banks);
        channel.WaitMs(StandardWaitMs);
        if (ended())
            return StartResult::Interrupted;
        channel.SendCommand("BQ1");
        channel.WaitMs(StandardWaitMs);
    }
    if (ended())
        return StartResult::Interrupted;

    channel.Query("SR" + bankOf(selected.back()), StandardWaitMs);
    channel.FlushInput();
    if (ended())
        return StartResult::Interrupted;

    channel.SendCommand("SG");
    channel.WaitMs(StandardWaitMs);
    channel.FlushInput();
    // A Stop or Close in this wait has already sent "RF" behind the "SG".
    if (ended())
        return StartResult::Interrupted;

    StartListening(m_rx, m_poll);
    m_rx.setReceiverPane("");
    m_rx.setActivityPane("Searching...");
    return StartResult::Started;
}

void SearchOperation::Skip()
{
    const unsigned ends = m_ends;
    LinkLease step;
    if (!m_rx.session.takeStep(step))
        return;
    StopRecording(m_recorder);
    m_rx.channel.SendCommand(StepUpByte);
    m_rx.operation().endStay();
    m_rx.channel.WaitMs(StandardWaitMs);
    // Stopped meanwhile: an "SG" now would start the receiver again with nobody listening.
    if (m_ends != ends)
        return;
    m_rx.channel.SendCommand("SG");
    m_rx.channel.WaitMs(SkipResumeWaitMs);
    m_rx.channel.FlushInput();
    if (m_ends != ends)
        return;
    m_rx.setReceiverPane("");
    m_rx.setActivityPane("Searching...");
}

void SearchOperation::Pass()
{
    const unsigned ends = m_ends;
    LinkLease step;
    if (!m_rx.session.takeStep(step))
        return;
    m_rx.channel.SendCommand("PW");
    m_rx.operation().endStay();
    m_rx.channel.WaitMs(StandardWaitMs);
    if (m_ends != ends)
        return;
    m_rx.channel.SendCommand("SG");
    m_rx.setActivityPane("Searching...");
}

void SearchOperation::end()
{
    ++m_ends;
    StopListening(m_rx, m_poll);
    StopRecording(m_recorder);
    m_rx.channel.SendCommand("RF");
    m_rx.channel.WaitMs(StandardWaitMs);
}

void SearchOperation::Stop()
{
    LinkLease step;
    m_rx.session.takeStep(step);
    end();
    m_rx.channel.FlushInput();
    RefreshStatus(m_rx, "");
    m_rx.setActivityPane("Stopped!");
}

void SearchOperation::Close()
{
    LinkLease step;
    m_rx.session.takeStep(step);
    end();
    RefreshStatus(m_rx, "");
}

void SearchOperation::Record(std::string_view hit)
{
    // Uses the pause last read by Start(); the caller has to make sure that the hit belongs to a
    // search.
    RecordHit(m_recorder, hit, m_pause);
}

void SearchOperation::setSpectrum(TSpectrumWnd *spectrum)
{
    m_spectrum = spectrum;
}

void SearchOperation::hit(const HitRecord &hit)
{
    if (hit.mode != OperationMode::Search)
        return;
    if (m_spectrum) {
        if (const auto point = FindHitPoint(hit.message))
            m_spectrum->AddPoint(point->frequencyMHz, point->level);
    }
    if (m_rx.buttonDown(ids::cmd::Sonvira))
        RecordHit(m_recorder, hit.message, m_pause);
}
