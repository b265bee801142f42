#include "passtransfer.h"

#include "questions.h"
#include "itemreader.h"
#include "passfile.h"
#include "passline.h"
#include "receiver.h"
#include "receivercontent.h"
#include "receiverprofile.h"

#include <algorithm>

namespace {
constexpr int readWaitMs = 250;
constexpr int clearWaitMs = 500;
constexpr int writeWaitMs = 175;

// A list per bank, each selected first and cleared alone; else one list cleared once.
bool listPerBank(const ViewState &state)
{
    return ProfileOrDefault(state.model).passListPerBank;
}


bool holdsFrequency(const std::string &line, const ModelLimits &limits)
{
    // Asks the command builder itself, so the notice counts a line as filled exactly when
    // PassSendItem would send it.
    return PassSetCommand(ParsePassLine(line), limits).has_value();
}

bool isEmptyPosition(const std::string &line)
{
    const PassRecord record = ParsePassLine(line);
    // A line under 9 characters parses to no frequency and counts as empty, as does a column of
    // blanks.
    return record.frequency.find_first_not_of(' ') == std::string::npos;
}
} // namespace

void SelectPassBank(Receiver &rx, ReceiverModel model, int bank)
{
    rx.channel.SendCommand(std::string("BN") + BankChar(model, bank));
    rx.channel.WaitMs(StandardWaitMs);
    rx.channel.FlushInput();
}

void ClearPassBank(Receiver &rx)
{
    rx.channel.SendCommand("PD%%");
    rx.channel.WaitMs(clearWaitMs);
    rx.channel.FlushInput();
}

bool PassGetItem(TransferContext &ctx, ItemReader &reader, int position)
{
    const LineFormat format = FormatOf(ctx.rx);
    const std::string reply = reader.read(
        Identifier(dkPass, format.model, position), PassReadCommand(position), readWaitMs,
        [&](std::string_view line) { return IsPassReplyOf(line, position, format.model); });
    // Without a good reply the line keeps its text, and false lets the loop go on to the next
    // position instead of the next bank.
    if (reply.empty())
        return false;
    const PassReply answer = PassLineFromReply(reply, position, format);
    StoreLine(ctx, position, answer.line);
    return answer.endOfBank;
}

bool PassSendItem(TransferContext &ctx, int position)
{
    const auto command = PassSetCommand(ParsePassLine(ctx.lines.text(position)), FormatOf(ctx.rx).limits);
    if (!command)
        return false;
    ctx.rx.channel.SendCommand(*command);
    ctx.rx.channel.WaitMs(writeWaitMs);
    return true;
}

void PassGetLoop(TransferContext &ctx)
{
    const ReceiverModel model = ctx.state.model;
    ReceiverContent &content = ReceiverContent::of(ctx.rx);
    content.beginRead(dkPass, ctx.state.LineCount);
    GetItems(ctx, {"Pass frequency", "pass frequencies"}, 1, [&](ItemReader &reader, int i) {
        if (listPerBank(ctx.state) && i % PassesPerBank == 0)
            SelectPassBank(ctx.rx, model, i / PassesPerBank);
        const int unanswered = reader.unanswered();
        const bool endOfBank = PassGetItem(ctx, reader, i);
        const int next = endOfBank ? (i / PassesPerBank + 1) * PassesPerBank : i + 1;
        // The "-" says the bank holds nothing from here on (the receiver keeps its list
        // without gaps): what the lines held before is no longer in the receiver.
        for (int p = i + 1; p < next && p < ctx.state.LineCount; ++p)
            StoreLine(ctx, p, EmptyLine(dkPass, model, p));
        if (reader.unanswered() == unanswered) {
            content.heard(i, ctx.lines.text(i));
            for (int p = i + 1; p < next; ++p)
                content.heard(p, EmptyLine(dkPass, model, p));
        }
        return next;
    });
    content.endRead();
}

int PassSendPositions(TransferContext &ctx)
{
    const ReceiverModel model = ctx.state.model;
    Receiver &rx = ctx.rx;
    int i = 0;
    int sentUpTo = -1;
    while (i < ctx.state.LineCount) {
        const bool stop = TransferItem(ctx, i, [&] {
            if (listPerBank(ctx.state) && i % PassesPerBank == 0) {
                SelectPassBank(rx, model, i / PassesPerBank);
                // A clear behind a select that did not go out would empty the bank before.
                if (LineFailed(rx))
                    return;
                ClearPassBank(rx);
            } else if (!listPerBank(ctx.state) && i == 0) {
                ClearPassBank(rx);
            }
            if (!LineFailed(rx))
                PassSendItem(ctx, i);
        });
        ++i;
        if (LineFailed(rx)) {
            ctx.report = PassSendStoppedReport(rx, model, sentUpTo);
            break;
        }
        sentUpTo = i - 1;
        if (stop)
            break;
    }
    rx.channel.FlushInput();
    return i;
}

std::string PassSendStoppedReport(const Receiver &rx, ReceiverModel model, int sentUpTo)
{
    std::string text = SendStoppedByLine(rx) + '\n';
    text += sentUpTo < 0 ? std::string("No position is sent yet")
                         : "The positions up to " + Identifier(dkPass, model, sentUpTo) + " are sent";
    text += "; from " + Identifier(dkPass, model, sentUpTo + 1) +
            " on the receiver may hold fewer pass frequencies than the document, or the old ones.\n"
            "The document is unchanged: Send to RX again writes every position.";
    return text;
}

std::string PassBanksWithGaps(const LineStore &lines, const ViewState &state, const ModelLimits &limits, int upTo)
{
    std::string banks;
    // A cancelled Send did not go through the later positions, so upTo keeps them out of the
    // notice.
    const int end = std::min<int>(upTo, state.LineCount);
    for (int first = 0; first < end; first += PassesPerBank) {
        bool sawEmpty = false;
        for (int i = first; i < std::min(end, first + PassesPerBank); ++i) {
            const std::string line = lines.text(i);
            if (holdsFrequency(line, limits)) {
                // Only a frequency after an empty position makes a gap; empty positions at the end
                // of a bank move nothing. The break leaves the inner loop alone, so each bank is
                // named once.
                if (sawEmpty) {
                    banks += BankChar(state.model, first / PassesPerBank);
                    break;
                }
            } else {
                // Text that is no frequency in range counts as empty here, since it is not sent
                // and the later frequencies close up over it.
                sawEmpty = true;
            }
        }
    }
    return banks;
}

std::vector<int> PassLinesNotSent(const LineStore &lines, const ViewState &state, const ModelLimits &limits, int upTo)
{
    std::vector<int> out;
    const int end = std::min<int>(upTo, state.LineCount);
    for (int i = 0; i < end && i < lines.count(); ++i) {
        const std::string line = lines.text(i);
        // Picks lines with text that cannot be sent; an empty position is left out because nothing
        // of it is lost.
        if (!isEmptyPosition(line) && !holdsFrequency(line, limits))
            out.push_back(i);
    }
    return out;
}

std::string PassSendNotice(const std::string &banksWithGaps, const std::vector<int> &notSent, ReceiverModel model)
{
    std::string text;
    if (!banksWithGaps.empty()) {
        text = "The receiver keeps pass frequencies without gaps: ";
        if (!ProfileOrDefault(model).passListPerBank) {
            text += "the frequencies after an empty position";
        } else {
            text += "in bank";
            text += banksWithGaps.size() > 1 ? "s " : " ";
            for (std::size_t k = 0; k < banksWithGaps.size(); ++k)
                text += (k ? ", " : "") + std::string(1, banksWithGaps[k]);
            text += " the frequencies after an empty position";
        }
        text += " now sit one place up for each empty position before them.";
    }
    if (!notSent.empty()) {
        if (!text.empty())
            text += "\n";
        text += "Not sent, no frequency in the receiver's range: ";
        for (std::size_t k = 0; k < notSent.size() && k < 10; ++k)
            text += (k ? ", " : "") + Identifier(dkPass, model, notSent[k]);
        if (notSent.size() > 10)
            text += ", ...";
        text += ".";
    }
    return text;
}

bool PassGet(LineStore &lines, ViewState &state, Receiver &rx, ui::Questions *questions, ProgressWindows *windows)
{
    return TransferFrame(TransferDirection::Get, lines, state, rx, questions, windows, [](TransferContext &ctx) {
        // A short file was loaded: every position the loop asks for has its line.
        PadToLineCount(ctx.lines, ctx.state);
        PassGetLoop(ctx);
    });
}

bool PassSend(LineStore &lines, ViewState &state, Receiver &rx, ui::Questions *questions, ProgressWindows *windows)
{
    int reached = 0;
    bool lineFailed = false;
    const bool ran = TransferFrame(TransferDirection::Send, lines, state, rx, questions, windows, [&](TransferContext &ctx) {
        reached = PassSendPositions(ctx);
        lineFailed = !ctx.report.empty();
    });
    // After a stop on the line its report said what to do; what the receiver holds is not known.
    if (!ran || lineFailed)
        return ran;
    const ModelLimits limits = FormatOf(rx).limits;
    const std::string notice = PassSendNotice(PassBanksWithGaps(lines, state, limits, reached),
                                              PassLinesNotSent(lines, state, limits, reached), state.model);
    if (!notice.empty())
        ui::MessageBox(questions, notice, TransferCaption(TransferDirection::Send), ui::mbOk, ui::iconInformation);
    return true;
}
