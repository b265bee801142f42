#include "simrig.h"

LineArray linesOf(const std::string &text)
{
    LineArray lines;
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

std::string settingsText(const std::string &device, const std::string &zelkanDelimiter,
                         const std::string &morvidDelimiter)
{
    return "[ZELKAN]\nport=1\ndevice=" + device + "\nbaud=9600\ndelimiter=" + zelkanDelimiter +
           "\nhandshake=NONE\nnosteps=1\n[MORVID]\nport=1\ndevice=" + device + "\nbaud=9600\ndelimiter=" +
           morvidDelimiter + "\nnosteps=1\n[Full Comments]\nfile=COMMENTS.TXT\n";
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
    std::string settings = settingsText(sim->ptyPath(), options.zelkanDelimiter, options.morvidDelimiter);
    for (std::size_t at = 0; (at = settings.find("baud=9600", at)) != std::string::npos; ++at)
        settings.replace(at, 9, "baud=" + std::to_string(options.baud));
    rx.SettingsLines = linesOf(settings);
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
    for (const auto &text : sim->commandTexts())
        out << QString::fromLatin1(QByteArray::fromStdString(text));
    return out;
}

std::vector<rxsim::LoggedCommand> SimRig::logged(std::size_t n) const
{
    sim->waitForCommands(n, 5000);
    return sim->commands();
}
