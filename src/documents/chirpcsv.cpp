#include "chirpcsv.h"

#include "receivervalues.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <optional>

namespace {

// CHIRP's generic CSV columns in its order, then ours.
constexpr const char *HeaderColumns[] = {
    "Location", "Name", "Frequency", "Duplex", "Offset", "Tone", "rToneFreq", "cToneFreq",
    "DtcsCode", "DtcsPolarity", "RxDtcsCode", "CrossMode", "Mode", "TStep", "Skip", "Power",
    "Comment", "URCALL", "RPT1CALL", "RPT2CALL", "DVCODE", "Attenuator",
};
// Also sizes the row array in ChirpCsvText: a value too many there does not compile, a value too
// few leaves the last columns empty.
constexpr std::size_t ColumnCount = sizeof HeaderColumns / sizeof HeaderColumns[0];

// CHIRP's default step when a list has none.
constexpr int64_t DefaultStepHz = 5000;

// Quotes only where a reader needs it. A space at either end counts, because csvRecords trims
// fields that are not quoted. The text 5" dish has no comma and still becomes "5"" dish", with the
// inner quote doubled.
std::string csvField(std::string_view text)
{
    const bool quote = text.find_first_of(",\"\r\n") != std::string_view::npos
        || (!text.empty() && (text.front() == ' ' || text.back() == ' '));
    if (!quote)
        return std::string(text);
    std::string out = "\"";
    for (char c : text) {
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + '"';
}

// Document lines are bytes in Latin-1; the file is UTF-8.
std::string latin1ToUtf8(std::string_view text)
{
    std::string out;
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            out += ch;
        } else {
            // A Latin-1 byte is its own Unicode code point, so two UTF-8 bytes hold it: 0xE9 gives
            // 0xC3 (0xC0 with the top two bits, 3) and 0xA9 (0x80 with the low six, 0x29).
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// UTF-8 back to Latin-1 bytes; characters beyond Latin-1 and control characters become
// "?" (*changed is set). A byte that is no UTF-8 is taken as Latin-1 as it stands.
std::string toLatin1(std::string_view text, bool *changed)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte says how many continuation bytes follow.
        const std::size_t extra = c >= 0xF0 && c < 0xF8 ? 3 : c >= 0xE0 && c < 0xF0 ? 2 : c >= 0xC0 && c < 0xE0 ? 1 : 0;
        uint32_t code = extra == 3 ? c & 0x07u : extra == 2 ? c & 0x0Fu : extra == 1 ? c & 0x1Fu : c;
        // A byte without continuation bytes is not "valid" here and takes the fallback below,
        // which is right for ASCII as well: the code is the byte itself.
        bool valid = extra > 0;
        for (std::size_t k = 1; valid && k <= extra; ++k) {
            if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                valid = false;
            else
                code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        // Only a complete sequence moves past its continuation bytes. After a broken one just the
        // lead byte is used up, and the bytes behind it are looked at afresh. 0xC3 0xA9 becomes
        // 0xE9; a lone 0xE9 at the end of the text stays 0xE9.
        if (valid)
            i += extra;
        else
            code = c;
        // The gap from 0x7F to 0x9F holds DEL and the second block of control characters.
        if ((code >= 0x20 && code < 0x7F) || (code >= 0xA0 && code <= 0xFF)) {
            out += char(code);
        } else {
            out += '?';
            *changed = true;
        }
    }
    return out;
}

// Works on whole Hz, so nothing is rounded: 145500000 gives "145.500000" and 5000 gives
// "0.005000". hz must not be negative, or the remainder would carry a sign into the fraction.
std::string frequencyText(int64_t hz)
{
    std::string frac = std::to_string(hz % 1000000);
    frac.insert(0, 6 - frac.size(), '0');
    return std::to_string(hz / 1000000) + '.' + frac;
}

// kHz with two decimals, three when the step is not a multiple of 10 Hz.
std::string stepKhzText(int64_t hz)
{
    // 12500 Hz gives 500 / 10 = 50 and so "12.50"; 6255 Hz is no multiple of 10 and gives "6.255".
    // The zeros put in front keep 9050 Hz at "9.05" and not "9.5".
    const bool tens = hz % 10 == 0;
    std::string frac = std::to_string(tens ? (hz % 1000) / 10 : hz % 1000);
    frac.insert(0, (tens ? 2 : 3) - frac.size(), '0');
    return std::to_string(hz / 1000) + '.' + frac;
}

// Six decimals without the trailing zeros, for messages. The point stops the first loop, so zeros
// of the whole part survive: "30.000000" shrinks to "30." and then to "30".
std::string rangeText(double mhz)
{
    std::string s = FormatFixed(mhz, 0, 6);
    while (s.back() == '0')
        s.pop_back();
    if (s.back() == '.')
        s.pop_back();
    return s;
}

std::string modelName(const LineFormat &format)
{
    return std::string(format.profile().name);
}

// The quoted flag outlives the quotes themselves: it keeps the text from being trimmed, and it
// makes an empty "" count as content in isBlank.
struct Field {
    std::string text;
    bool quoted = false;
};

// The line is the one where the record starts, since a quoted field can run over several. Only the
// first error of a record is kept.
struct Record {
    int line = 0;
    std::vector<Field> fields;
    std::string error;  // malformed: why
};

std::string trimmed(std::string_view text)
{
    std::size_t a = 0, b = text.size();
    while (a < b && (text[a] == ' ' || text[a] == '\t'))
        ++a;
    while (b > a && (text[b - 1] == ' ' || text[b - 1] == '\t'))
        --b;
    return std::string(text.substr(a, b - a));
}

// Never gives up on the data: a malformed record carries its error and reading goes on behind it.
// A last line without a line end still makes a record, and a final line end adds no empty one.
std::vector<Record> csvRecords(std::string_view data)
{
    // A byte order mark left in place would become part of the first column name, and that column
    // would not be found.
    if (data.substr(0, 3) == "\xEF\xBB\xBF")
        data.remove_prefix(3);
    std::vector<Record> records;
    int line = 1;
    std::size_t i = 0;
    while (i < data.size()) {
        Record record;
        record.line = line;
        Field field;
        bool afterQuote = false;
        bool endOfRecord = false;
        while (i < data.size() && !endOfRecord) {
            const char c = data[i];
            // A quote opens a quoted part only as the very first character of a field. Later on it
            // is ordinary text, as in ab"c, and so it is after a leading blank.
            if (c == '"' && field.text.empty() && !field.quoted && !afterQuote) {
                field.quoted = true;
                ++i;
                // The quoted part, to its closing quote; "" is one quote.
                bool closed = false;
                while (i < data.size()) {
                    if (data[i] == '"') {
                        if (i + 1 < data.size() && data[i + 1] == '"') {
                            field.text += '"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        closed = true;
                        break;
                    }
                    // Line breaks inside quotes belong to the text but still count, so later
                    // records report their true file line. Counting only the line feed makes a CR
                    // LF pair count once.
                    if (data[i] == '\n')
                        ++line;
                    field.text += data[i++];
                }
                // Without a closing quote the loop above has run to the end of the data, so this
                // record takes in the rest of the file and is the last one.
                if (!closed && record.error.empty())
                    record.error = "a quoted field is not closed";
                afterQuote = true;
                continue;
            }
            if (c == ',') {
                record.fields.push_back(std::move(field));
                field = Field();
                afterQuote = false;
                ++i;
                continue;
            }
            // CR, LF and CR LF each end a record; the pair is taken together, or it would leave an
            // empty record behind each row.
            if (c == '\r' || c == '\n') {
                ++i;
                if (c == '\r' && i < data.size() && data[i] == '\n')
                    ++i;
                ++line;
                endOfRecord = true;
                continue;
            }
            // Blanks between a closing quote and the comma are dropped, so "a" ,b reads as a and
            // b. Anything else there marks the row as malformed.
            if (afterQuote && c != ' ' && c != '\t' && record.error.empty())
                record.error = "text follows a quoted field";
            if (!afterQuote)
                field.text += c;
            ++i;
        }
        // The last field has no comma behind it and is stored here. A row "a," therefore has two
        // fields, and an empty line has one empty field, which isBlank recognises.
        record.fields.push_back(std::move(field));
        for (Field &f : record.fields) {
            if (!f.quoted)
                f.text = trimmed(f.text);
        }
        records.push_back(std::move(record));
    }
    return records;
}

// A row of nothing but commas is blank too, as spreadsheets like to leave behind the last channel.
bool isBlank(const Record &record)
{
    return std::all_of(record.fields.begin(), record.fields.end(),
                       [](const Field &f) { return f.text.empty() && !f.quoted; });
}

std::string lower(std::string_view text)
{
    std::string out(text);
    // The cast matters: std::tolower is undefined for the negative values that bytes from 0x80
    // have where char is signed.
    for (char &c : out)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// A whole field as a number; nothing else may follow it.
std::optional<double> wholeReal(std::string_view text)
{
    // ReadReal does not say how much of the text it used, so unwanted characters are sorted out
    // first. This refuses "145,5" and "1e3", and also the words for infinity and not-a-number.
    if (text.empty() || text.find_first_not_of("0123456789.+-") != std::string_view::npos)
        return std::nullopt;
    if (std::count(text.begin(), text.end(), '.') > 1)
        return std::nullopt;
    const std::optional<double> value = ReadReal(text);
    // ReadReal returns infinity for a number too large to hold; the callers round the result to an
    // integer, which infinity has none of.
    if (!value || !std::isfinite(*value))
        return std::nullopt;
    return value;
}

// Refuses a decimal point, so a Location of "5.0" is no number here.
std::optional<int64_t> wholeInteger(std::string_view text)
{
    if (text.empty() || text.find_first_not_of("0123456789+-") != std::string_view::npos)
        return std::nullopt;
    return ReadInteger(text);
}

// Empty means off, which also covers a file without the column. No value at all means a word that
// is not known, and the caller reports it.
std::optional<bool> attenuatorValue(std::string_view text)
{
    const std::string t = lower(text);
    if (t.empty() || t == "off" || t == "0" || t == "no" || t == "false")
        return false;
    if (t == "on" || t == "1" || t == "yes" || t == "true" || t == "att")
        return true;
    return std::nullopt;
}

std::string quoted(std::string_view text)
{
    return "\"" + std::string(text) + "\"";
}

} // namespace

// The digits are the indexes of modeNames in columns.cpp, so the two orders must stay the same.
// Case and blanks around the name do not matter. FM and NFM share digit 1, and ChirpModeName turns
// that back into "FM" only.
int ModeDigitOfChirp(std::string_view chirpMode)
{
    const std::string mode = lower(trimmed(chirpMode));
    if (mode == "wfm")
        return 0;
    if (mode == "fm" || mode == "nfm")
        return 1;
    if (mode == "am")
        return 2;
    if (mode == "usb")
        return 3;
    if (mode == "lsb")
        return 4;
    if (mode == "cw")
        return 5;
    return -1;
}

std::string ChirpModeName(int modeDigit)
{
    return std::string(InterchangeModeName(modeDigit));
}

ChirpExport ChirpCsvText(const LineStore &lines, const LineFormat &format, int lineCount)
{
    ChirpExport out;
    for (std::size_t c = 0; c < ColumnCount; ++c)
        out.text += std::string(c ? "," : "") + HeaderColumns[c];
    out.text += "\r\n";
    for (int i = 0; i < lines.count(); ++i) {
        const std::string line = lines.text(i);
        const MemoryChannelInfo info = ChannelAt(lines, i, format);
        if (i >= lineCount || IsKeptMemoryLine(line)) {
            if (i < lineCount || !info.isEmpty() || IsKeptMemoryLine(line))
                out.skipped.push_back(i);
            continue;
        }
        if (info.isEmpty())
            continue;
        const std::optional<int64_t> hz = info.frequencyHz;
        if (!hz || *hz <= 0) {
            out.skipped.push_back(i);
            continue;
        }
        const int64_t stepHz = info.stepHz.value_or(0);
        // "-----": a step too wide for the column, which no longer says what it was.
        if (stepHz <= 0) {
            out.skipped.push_back(i);
            continue;
        }
        const int digit = info.mode.value_or(-1);
        std::string full;
        if (!info.comment.empty() && format.comments
            && FindValue(*format.comments, "[Full Comments]", info.comment, full) == 0) {
            while (!full.empty() && (full.back() == '\r' || full.back() == '\n'))
                full.pop_back();
        }
        const std::string fields[ColumnCount] = {
            std::to_string(i), latin1ToUtf8(info.comment), frequencyText(*hz), "", "0.000000", "", "88.5",
            "88.5", "023", "NN", "023", "Tone->Tone", ChirpModeName(digit), stepKhzText(stepHz),
            "", "", latin1ToUtf8(full), "", "", "", "", info.attenuator ? "On" : ""};
        for (std::size_t c = 0; c < ColumnCount; ++c)
            out.text += (c ? "," : "") + csvField(fields[c]);
        out.text += "\r\n";
    }
    return out;
}

ChirpImport ReadChirpCsv(std::string_view data, const LineFormat &format, int lineCount)
{
    ChirpImport out;
    std::vector<Record> records = csvRecords(data);
    auto header = std::find_if(records.begin(), records.end(), [](const Record &r) { return !isBlank(r); });
    if (header == records.end()) {
        out.problems.push_back({0, "The file holds no channel list."});
        return out;
    }
    std::map<std::string, std::size_t> column;
    for (std::size_t c = 0; c < header->fields.size(); ++c)
        column.emplace(lower(trimmed(header->fields[c].text)), c);
    const auto at = [&](const char *name) -> std::optional<std::size_t> {
        auto it = column.find(lower(name));
        return it == column.end() ? std::nullopt : std::optional<std::size_t>(it->second);
    };
    const auto freqCol = at("Frequency");
    if (!freqCol) {
        out.problems.push_back({header->line, "The header has no Frequency column: this is not a CHIRP channel list."});
        return out;
    }
    const auto locCol = at("Location"), nameCol = at("Name"), modeCol = at("Mode"), stepCol = at("TStep"),
               attCol = at("Attenuator");
    const bool comments = format.profile().comments;
    const std::string model = modelName(format);
    const int64_t lowHz = std::llround(format.limits.LowestMHz * 1e6);
    const int64_t highHz = std::llround(format.limits.HighestMHz * 1e6);

    std::map<int, int> taken;  // position -> file line
    int ordinal = 0;
    int namesLeftOut = 0;
    for (auto it = header + 1; it != records.end(); ++it) {
        const Record &row = *it;
        if (isBlank(row))
            continue;
        const int order = ordinal++;
        const auto problem = [&](std::string text) { out.problems.push_back({row.line, std::move(text)}); };
        if (!row.error.empty()) {
            problem("the row is malformed: " + row.error + ".");
            continue;
        }
        if (row.fields.size() < header->fields.size()) {
            problem("the row is short: " + std::to_string(row.fields.size()) + " fields, the header has "
                    + std::to_string(header->fields.size()) + ".");
            continue;
        }
        const auto field = [&](std::optional<std::size_t> c) { return c ? row.fields[*c].text : std::string(); };
        const std::size_t before = out.problems.size();

        int position = order;
        if (locCol) {
            const std::optional<int64_t> loc = wholeInteger(field(locCol));
            if (!loc) {
                problem("Location " + quoted(field(locCol)) + " is not a number.");
                continue;
            }
            position = *loc < 0 || *loc > 1000000 ? -1 : int(*loc);
            if (position < 0) {
                problem("Location " + field(locCol) + " is outside the document (0-" + std::to_string(lineCount - 1) + ").");
                continue;
            }
        }
        if (position >= lineCount) {
            problem("Location " + std::to_string(position) + " is outside the document (0-"
                    + std::to_string(lineCount - 1) + ").");
            continue;
        }
        if (auto seen = taken.find(position); seen != taken.end()) {
            problem("Location " + std::to_string(position) + " was given before, on line "
                    + std::to_string(seen->second) + ".");
            continue;
        }

        MemoryChannelInfo info;
        info.identifier = ChannelId(format.model, position);
        const std::optional<double> mhz = wholeReal(field(freqCol));
        if (!mhz) {
            problem("Frequency " + quoted(field(freqCol)) + " is not a number of MHz.");
        } else {
            const int64_t hz = std::llround(*mhz * 1e6);
            if (hz < lowHz || hz > highHz)
                problem("Frequency " + field(freqCol) + " MHz is outside the " + model + "'s range "
                        + rangeText(format.limits.LowestMHz) + " - " + rangeText(format.limits.HighestMHz) + " MHz.");
            else
                info.frequencyHz = hz;
        }

        const std::string modeText = modeCol ? field(modeCol) : std::string("FM");
        const int digit = ModeDigitOfChirp(modeText);
        if (digit < 0)
            problem("Mode " + quoted(modeText) + " is not one the receiver has.");
        else if (!format.profile().hasMode(digit))
            problem("Mode " + modeText + " is not one the " + model + " has.");
        else
            info.mode = digit;

        const std::string stepField = field(stepCol);
        int64_t stepHz = DefaultStepHz;
        if (!stepField.empty()) {
            const std::optional<double> khz = wholeReal(stepField);
            // A negative step, or one too large for llround to hold (it would come back
            // negative), must be refused, not pass as no step at all.
            const bool outside = khz && !(*khz >= 0 && *khz < 1e9);
            stepHz = khz && !outside ? std::llround(*khz * 1000) : -1;
            if (!khz)
                problem("TStep " + quoted(stepField) + " is not a number of kHz.");
            else if (outside)
                problem("Step " + stepField + " kHz is not one the " + model + " can take ("
                        + stepKhzText(format.limits.SmallestStepHz) + " - " + stepKhzText(format.limits.LargestStepHz)
                        + " kHz in 10 Hz).");
        }
        if (stepHz >= 0) {
            info.stepHz = stepHz;
            if (stepHz < format.limits.SmallestStepHz || stepHz > format.limits.LargestStepHz
                || !StepFitsFile(stepHz))
                problem("Step " + stepKhzText(stepHz) + " kHz is not one the " + model + " can take ("
                        + stepKhzText(format.limits.SmallestStepHz) + " - " + stepKhzText(format.limits.LargestStepHz)
                        + " kHz in 10 Hz).");
            // From 100 kHz the column shows tenths of a kHz, and the line keeps the rest.
        }

        const std::optional<bool> att = attenuatorValue(field(attCol));
        if (!att)
            problem("Attenuator " + quoted(field(attCol)) + " is neither On nor Off.");
        info.attenuator = att.value_or(false);

        if (out.problems.size() != before)
            continue;

        const std::string name = field(nameCol);
        if (!comments) {
            if (!name.empty())
                ++namesLeftOut;
        } else {
            bool changed = false;
            std::string comment = toLatin1(name, &changed);
            if (changed)
                out.notes.push_back({row.line, "Name " + quoted(name) + ": characters the receiver cannot show became \"?\"."});
            if (comment.size() > MemoryCommentMax) {
                comment.resize(MemoryCommentMax);
                out.notes.push_back({row.line, "Name " + quoted(name) + " cut to " + quoted(comment) + "."});
                out.cutNames.insert(position);
            }
            info.comment = comment;
        }
        taken.emplace(position, row.line);
        out.channels.emplace_back(position, std::move(info));
    }
    if (namesLeftOut)
        out.notes.push_back({0, "The MORVID keeps no names: " + std::to_string(namesLeftOut) + " names were left out."});
    std::sort(out.channels.begin(), out.channels.end(),
              [](const auto &a, const auto &b) { return a.first < b.first; });
    out.rowLines = std::move(taken);
    return out;
}

std::string ChirpImportSummary(const ChirpImport &import)
{
    std::string text = std::to_string(import.channels.size())
        + (import.channels.size() == 1 ? " channel" : " channels") + " can be imported.";
    if (!import.problems.empty())
        text += "\n" + std::to_string(import.problems.size())
            + (import.problems.size() == 1 ? " problem: those rows" : " problems: those rows")
            + " are not imported.";
    if (!import.notes.empty())
        text += "\n" + std::to_string(import.notes.size()) + (import.notes.size() == 1 ? " note." : " notes.");
    // Asked only when there is something to write; with no channels the text ends after the
    // counts.
    if (!import.channels.empty())
        text += "\n\nWrite the channels into the document?";
    return text;
}

// Problems come before notes, each on its own line. The text is empty when there are neither, and
// TChirpReport then shows no list.
std::string ChirpImportDetails(const ChirpImport &import)
{
    std::string text;
    const auto add = [&](const ChirpIssue &issue, const char *kind) {
        text += issue.line ? "Line " + std::to_string(issue.line) + ": " : std::string();
        text += std::string(kind) + issue.text + "\n";
    };
    for (const ChirpIssue &issue : import.problems)
        add(issue, "");
    for (const ChirpIssue &issue : import.notes)
        add(issue, "note: ");
    return text;
}

void ApplyChirpImport(LineStore &lines, ViewState &state, const ChirpImport &import, const LineFormat &format)
{
    if (import.channels.empty())
        return;
    const int focus = lines.focus();
    for (const auto &[position, info] : import.channels) {
        while (lines.count() <= position)
            lines.append(EmptyLine(dkMemory, format.model, lines.count()));
        SetLine(lines, position, StoredChannel(info, format));
    }
    if (focus >= 0 && focus < lines.count())
        lines.select(focus);
    state.DirtyFlag = 1;
}
