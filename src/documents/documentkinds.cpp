#include "documentkinds.h"

#include <cctype>

const std::array<DocumentKindInfo, 4> &DocKinds()
{
    static const std::array<DocumentKindInfo, 4> kinds{{
        {dkMemory, "Memory View", "Memory file: ", "Memory File (*.mem)", "*.mem", "mem"},
        {dkSearch, "Search View", "Search file: ", "Search File (*.sch)", "*.sch", "sch"},
        {dkAuto, "Auto View", "Auto mode file: ", "Auto Mode Files (*.aut)", "*.aut", "aut"},
        {dkPass, "Pass View", "Pass Freq file: ", "Pass Freq Files (*.pss)", "*.pss", "pss"},
    }};
    return kinds;
}

const DocumentKindInfo &KindInfo(DocKind kind)
{
    for (const DocumentKindInfo &info : DocKinds()) {
        if (info.kind == kind)
            return info;
    }
    return DocKinds()[0];
}

std::optional<DocKind> KindForFileName(std::string_view name)
{
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || name.find('/', dot) != std::string_view::npos)
        return std::nullopt;
    std::string ext(name.substr(dot + 1));
    for (char &c : ext)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    for (const DocumentKindInfo &info : DocKinds()) {
        if (ext == info.extension)
            return info.kind;
    }
    return std::nullopt;
}

std::optional<DocKind> KindForFilter(std::string_view filter)
{
    for (const DocumentKindInfo &info : DocKinds()) {
        if (filter == info.typeText)
            return info.kind;
    }
    return std::nullopt;
}

std::string OpenFilters()
{
    std::string filters;
    for (const DocumentKindInfo &info : DocKinds())
        filters += std::string(info.typeText) + ";;";
    return filters + AllFilesFilter;
}
