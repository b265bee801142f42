#include "simrig.h"

LineArray linesOf(const std::string &text)
{
    LineArray lines;
    // Each piece keeps its '\n'. Without a final one, end becomes the last index: for "a\nbc" the
    // second pass has start 2 and end 3, takes "bc", and start 4 ends the loop.
    for (std::size_t start = 0, end; start < text.size(); start = end + 1) {
        end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size() - 1;
        lines.push_back(text.substr(start, end - start + 1));
    }
    return lines;
}

rxsim::SearchBank TwoMetreBank()
{
    rxsim::SearchBank bank;
    bank.used = true;
    bank.lowerHz = 144000000;
    bank.upperHz = 146000000;
    bank.stepHz = 12500;
    bank.mode = 1;
    bank.comment = "2M";
    return bank;
}

static std::string sectionText(const char *heading, const SettingsTextOptions &options,
                               const SettingsSection &section)
{
    return std::string(heading) + "\nport=" + std::to_string(options.port) + "\ndevice=" + options.device +
           "\nbaud=" + std::to_string(options.baud) + "\ndelimiter=" + section.delimiter + "\n" +
           (section.handshake ? "handshake=NONE\n" : "") + section.lists;
}

std::string settingsText(const SettingsTextOptions &options)
{
    std::string text = sectionText("[ZELKAN]", options, options.zelkan);
    if (options.withMorvid)
        text += sectionText("[MORVID]", options, options.morvid);
    return text + options.more + "[Full Comments]\nfile=COMMENTS.TXT\n";
}

std::string settingsText(const std::string &device, const std::string &zelkanDelimiter,
                         const std::string &morvidDelimiter)
{
    SettingsTextOptions options;
    options.device = device;
    options.zelkan.delimiter = zelkanDelimiter;
    options.morvid.delimiter = morvidDelimiter;
    return settingsText(options);
}

std::string stepAndModeLines(const std::vector<std::string> &steps, const std::vector<std::string> &modes)
{
    std::string text = "nosteps=" + std::to_string(steps.size()) + "\n";
    for (std::size_t i = 0; i < steps.size(); ++i)
        text += "step" + std::to_string(i) + "=" + steps[i] + "\n";
    text += "nomodes=" + std::to_string(modes.size()) + "\n";
    for (std::size_t i = 0; i < modes.size(); ++i)
        text += "mode" + std::to_string(i) + "=" + modes[i] + "\n";
    return text;
}

SimRig::SimRig(SimRigOptions options)
{
    rxsim::Options simOptions;
    simOptions.model = options.model;
    simOptions.paced = options.paced;
    simOptions.latencyMs = options.latencyMs;
    simOptions.baud = options.baud;
    const bool zelkan = options.model == rxsim::Model::Zelkan;
    const std::string &delimiter = zelkan ? options.zelkanDelimiter : options.morvidDelimiter;
    std::string lineEnd = options.lineEnd;
    if (lineEnd.empty())
        lineEnd = delimiter == "LF" ? "\n" : delimiter == "CR,LF" ? "\r\n" : "\r";
    simOptions.lineEnd = std::move(lineEnd);
    sim = std::make_unique<rxsim::Simulator>(simOptions);
    started = sim->start();
    if (options.prepare) {
        rxsim::State state = sim->state();
        options.prepare(state);
        sim->setState(state);
    }
    rx.setModel(zelkan ? "ZELKAN" : "MORVID");
    SettingsTextOptions settings;
    settings.device = sim->ptyPath();
    settings.baud = options.baud;
    settings.zelkan.delimiter = options.zelkanDelimiter;
    settings.morvid.delimiter = options.morvidDelimiter;
    rx.SettingsLines = linesOf(settingsText(settings));
    rx.LoadCommSettings();
    if (options.openPort)
        rx.channel.OpenPort();
}

static SimRigOptions optionsFor(rxsim::Model model)
{
    SimRigOptions options;
    options.model = model;
    return options;
}

SimRig::SimRig(rxsim::Model model)
    : SimRig(optionsFor(model))
{
}

QStringList SimRig::sent() const
{
    QStringList out;
    // Latin-1 maps each byte to one character, so bytes above 127 keep their value.
    for (const auto &text : sim->commandTexts())
        out << QString::fromLatin1(QByteArray::fromStdString(text));
    return out;
}

std::vector<rxsim::LoggedCommand> SimRig::logged(std::size_t n) const
{
    // The log is returned however the wait ends, so a caller checks its size before indexing.
    sim->waitForCommands(n, 5000);
    return sim->commands();
}
