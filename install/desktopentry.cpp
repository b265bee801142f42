/*
 * Builds the text of the three kinds of menu file as strings and leaves writing them to the
 * caller. For an item, each argument goes through QuoteExecArgument, the results are joined with
 * spaces, and EscapeValue then treats the joined line like the other string values. The menu text
 * is XML rather than key and value lines, so its names go through XmlEscape instead.
 */
#include "desktopentry.h"

namespace inst {

namespace {

// Works in one pass over the input, so the ampersand of an entity just written is not escaped
// again: "a&b" gives "a&amp;b".
std::string XmlEscape(std::string_view text)
{
    std::string escaped;
    for (char c : text) {
        switch (c) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

} // namespace

std::string QuoteExecArgument(std::string_view argument)
{
    // An argument holding one of these must be quoted, or a space would split it in two: /opt/a b
    // becomes "/opt/a b".
    constexpr std::string_view reserved = " \t\n\"'\\><~|&;$*?#()`";
    std::string quoted;
    // A literal percent sign is written "%%" in or out of quotes; field codes start with %.
    const bool needsQuotes = argument.empty() || argument.find_first_of(reserved) != std::string_view::npos;
    if (needsQuotes)
        quoted += '"';
    for (char c : argument) {
        // Inside the quotes only these four take a backslash. EscapeValue later doubles it, so a$b
        // is "a\$b" here and "a\\$b" in the finished entry.
        if (needsQuotes && (c == '"' || c == '`' || c == '$' || c == '\\'))
            quoted += '\\';
        if (c == '%')
            quoted += '%';
        quoted += c;
    }
    if (needsQuotes)
        quoted += '"';
    return quoted;
}

std::string EscapeValue(std::string_view value)
{
    std::string escaped;
    for (char c : value) {
        switch (c) {
        case '\\': escaped += "\\\\"; break;
        case '\n': escaped += "\\n"; break;
        case '\t': escaped += "\\t"; break;
        case '\r': escaped += "\\r"; break;
        default: escaped += c;
        }
    }
    // Readers drop blanks after the equals sign, so the first space must be written as \s. Later
    // spaces then survive as they are: two spaces and x give "\s x".
    if (!escaped.empty() && escaped.front() == ' ')
        escaped.replace(0, 1, "\\s");
    return escaped;
}

std::string DesktopEntryText(const DesktopItem &item)
{
    std::string exec;
    // Even an empty argument yields a pair of quotes, so exec is empty only before the first
    // argument and no separator is lost.
    for (const std::string &argument : item.exec) {
        if (!exec.empty())
            exec += ' ';
        exec += QuoteExecArgument(argument);
    }
    std::string text = "[Desktop Entry]\n"
                       "Version=1.4\n"
                       "Type=Application\n";
    text += "Name=" + EscapeValue(item.name) + '\n';
    // The Exec value is first quoted as arguments, then escaped as a string.
    text += "Exec=" + EscapeValue(exec) + '\n';
    text += "Path=" + EscapeValue(item.workingDirectory) + '\n';
    if (!item.icon.empty())
        text += "Icon=" + EscapeValue(item.icon) + '\n';
    text += "Terminal=false\n";
    return text;
}

std::string DirectoryEntryText(std::string_view name)
{
    return "[Desktop Entry]\n"
           "Version=1.4\n"
           "Type=Directory\n"
           "Name="
         + EscapeValue(name) + '\n';
}

std::string MenuText(std::string_view name, std::string_view directoryFile,
                     const std::vector<std::string> &desktopFiles)
{
    std::string text = "<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\"\n"
                       " \"https://specifications.freedesktop.org/menu/menu-1.0.dtd\">\n"
                       "<Menu>\n"
                       "  <Name>Applications</Name>\n"
                       "  <Menu>\n";
    text += "    <Name>" + XmlEscape(name) + "</Name>\n";
    text += "    <Directory>" + XmlEscape(directoryFile) + "</Directory>\n";
    text += "    <Include>\n";
    for (const std::string &file : desktopFiles)
        text += "      <Filename>" + XmlEscape(file) + "</Filename>\n";
    text += "    </Include>\n"
            "  </Menu>\n"
            "</Menu>\n";
    return text;
}

} // namespace inst
