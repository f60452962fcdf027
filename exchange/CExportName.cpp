/*
 * Turns object names into text each export format can hold, working on a copy so the caller's name
 * is unchanged. Every other method starts from line, then replaces or quotes the characters its
 * own format reserves.
 */
#include "exchange/CExportName.h"

#include "model/ObjectName.h"

std::string CExportName::line(const std::string& name)
{
    return boundedObjectName(name);
}

std::string CExportName::gocadItem(const std::string& name)
{
    std::string item = line(name);
    // An empty name goes on to the quoting and comes out as two double quotes, so the item keeps
    // its place.
    if (!item.empty() && item.find_first_of(" \"") == std::string::npos)
        return item;
    for (char& c : item)
        if (c == '"')
            c = '\'';
    return '"' + item + '"';
}

std::string CExportName::surpacField(const std::string& name)
{
    std::string field = line(name);
    for (char& c : field)
        if (c == ',')
            c = ';';
    return field;
}

std::string CExportName::csvField(const std::string& name)
{
    const std::string field = line(name);
    if (field.find_first_of(";\"") == std::string::npos)
        return field;
    std::string quoted = "\"";
    // For example, a;b"c becomes "a;b""c".
    for (char c : field)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + '"';
}

std::string CExportName::idtfString(const std::string& name)
{
    std::string text = line(name);
    for (char& c : text)
        if (c == '"')
            c = '\'';
    return '"' + text + '"';
}

std::string CExportName::dxfLayer(const std::string& name)
{
    static const std::string refused = "<>/\\\":;?*|=`";
    std::string layer = line(name);
    // For example, A/B:1 becomes A_B_1, with its length unchanged.
    for (char& c : layer)
        if (refused.find(c) != std::string::npos)
            c = '_';
    return layer;
}
