// libFuzzer target for the line parsers and loaders of the four kinds, the CHIRP CSV
// reader and the rigctld request parser. The first byte chooses the model and the one
// whole-file path that runs (a full 1000-line round trip is what makes a run slow); the
// rest is a file (or a receiver reply, or a display line). Beyond not crashing, a loaded
// document must always be full and every line that it shows must turn into a file line.
#include "autoline.h"
#include "chirpcsv.h"
#include "documentfile.h"
#include "documentlines.h"
#include "questions.h"
#include "linestore.h"
#include "memorychannel.h"
#include "memoryfile.h"
#include "rigctlprotocol.h"
#include "passfile.h"
#include "passline.h"
#include "searchbank.h"
#include "searchfile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

void require(bool condition)
{
    if (!condition)
        __builtin_trap();
}

const LineArray comments{"[Full Comments]\n", "BBC=BBC Radio Four\n", "AIR=Air band, approach and tower\n"};

// Every warning a loader shows is taken as read, quietly.
class Quiet final : public ui::Questions
{
public:
    int ask(const ui::MessageBoxRequest &) override { return ui::idOk; }
};
Quiet quiet;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const ReceiverModel model = (data[0] & 1) ? rmMORVID : rmZELKAN;
    const std::string_view input(reinterpret_cast<const char *>(data + 1), size - 1);
    const LineFormat format = FormatFor(model, &comments);

    // One line in each of its roles.
    const std::string_view first = input.substr(0, 200);
    MemoryChannelInfo info = ParseChannelLine(ChannelLineFromFile(first, format), format);
    (void)MemoryWriteCommand(info, format);
    (void)MemoryFileLine(info, format);
    (void)ChannelLine(ParseChannelLine(first, format), format);
    (void)ChannelLineFromTasket(first, format);
    (void)ChannelLineFromFile(RebuildMemoryReply(first, model), format);
    SearchBankInfo bank = ParseBankLine(BankLineFromFile(first, format));
    (void)SearchSetCommand(bank, format);
    (void)BankLine(ParseBankLine(first), format);
    (void)SearchFileLineOf(first, format);
    (void)BankLineFromFile(RebuildSearchReply(first), format);
    // The readers that make a line's record, and the writers that take it.
    if (const StoredLine stored = StoredChannelFromFile(first, format); stored.record)
        (void)MemoryFileLine(std::get<MemoryChannelInfo>(*stored.record), format);
    if (const StoredLine stored = StoredBankFromFile(first, format); stored.record)
        (void)SearchSetCommand(std::get<SearchBankInfo>(*stored.record), format);

    const int path = (data[0] >> 1) % 5;
    ViewState memState(dkMemory, model);
    // Whole files.
    if (path == 0) {
        DocumentLines mem;
        LoadMemoryText(input, mem, memState, format, &quiet);
        require(mem.count() >= memState.LineCount);
        const std::string memText = MemoryFileText(mem, format);
        DocumentLines memAgain;
        LoadMemoryText(memText, memAgain, memState, format, &quiet);
        require(memAgain.count() >= memState.LineCount);
        (void)ChirpCsvText(mem, format, memState.LineCount);
    }

    if (path == 1) {
        DocumentLines sch;
        ViewState schState(dkSearch, model);
        LoadSearchText(input, sch, schState, format, &quiet);
        require(sch.count() >= schState.LineCount);
        DocumentLines schAgain;
        LoadSearchText(SearchFileText(sch, format), schAgain, schState, format, &quiet);
        require(schAgain.count() >= schState.LineCount);
    }

    // A CHIRP list: what it imports exports again and reads back as the same channels.
    if (path == 2) {
        const ChirpImport csv = ReadChirpCsv(input, format, memState.LineCount);
        (void)ChirpImportDetails(csv);
        DocumentLines fromCsv;
        ViewState csvState(dkMemory, model);
        ApplyChirpImport(fromCsv, csvState, csv, format);
        const ChirpImport again = ReadChirpCsv(ChirpCsvText(fromCsv, format, csvState.LineCount).text, format,
                                               csvState.LineCount);
        require(again.channels.size() == csv.channels.size() && again.problems.empty());
    }

    // A rigctld request line.
    for (const RigctlRequest &request : ParseRigctlLine(first))
        (void)FormatRigctlReply(request, RigctlReply{});
    (void)ParsePaneStatus(first);
    (void)ParseHitStatus(first);
    // Pass files: realigned, every bank is whole.
    (void)PassLineFromReply(first, 7, format);
    if (path == 3) {
        DocumentLines pass;
        ViewState passState(dkPass, model);
        LoadPassText(input, pass, passState, format, &quiet);
        RealignBanks(pass, passState);
        require(pass.count() >= passState.LineCount);
    }
    // Auto-mode data: a dump reply decodes within its bytes, and whatever passes the
    // check can be encoded.
    if (path != 4)
        return 0;
    for (const auto &line : DecodeAutoDump(input, 0, model)) {
        if (line)
            (void)EncodeAutoLine(*line, 0, format, LineCount(dkAuto, model));
    }
    DocumentLines autoLines;
    for (const std::string &line : SplitFileLines(input, 200))
        autoLines.append(line);
    const int autoCount = LineCount(dkAuto, model);
    if (CheckAutoLines(autoLines, autoCount, format).code == acPassed) {
        for (int i = 0; i < autoLines.count() && i < autoCount; ++i)
            require(EncodeAutoLine(autoLines.text(i), i, format, autoCount).code == acPassed);
    }
    return 0;
}
