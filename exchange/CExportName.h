#pragma once

#include <string>

// Object names as the exchange formats can carry them. A name is written as
// stored wherever the format reads it back whole; only what would change how
// other programs split a line or a file is altered:
// - in every format a line break or other control character would end or
//   garble the line, so it becomes a blank;
// - GOCAD keyword lines split at blanks and read "double-quoted" text as one
//   item, so a name holding a blank (a tab has become one) or a double
//   quote, or an empty name, goes into double quotes there; a double quote
//   inside becomes ', since the grammar cannot carry it within quotes;
// - Surpac string files split records at commas and know no quoting, so a
//   comma in a name becomes ';';
// - CSV fields holding the separator ';' or a double quote are quoted as CSV
//   does, double quotes inside doubled;
// - IDTF strings stand in double quotes without an escape, so a double
//   quote in a name becomes ' there;
// - DXF layer names may not hold < > / \ " : ; ? * | = or `, which DXF
//   readers refuse; each becomes '_'.
class CExportName
{
public:
    virtual ~CExportName() = default;

    // The name on a line of its own or at the end of one ("name:" of GOCAD
    // headers).
    static std::string line(const std::string& name);
    // One item of a GOCAD keyword line (a Well marker's name).
    static std::string gocadItem(const std::string& name);
    // One field of a Surpac string-file record or header.
    static std::string surpacField(const std::string& name);
    // One field of a ';'-separated CSV row.
    static std::string csvField(const std::string& name);
    // A name inside an IDTF double-quoted string (node, resource, modifier
    // and parent names), quotes included.
    static std::string idtfString(const std::string& name);
    // A DXF layer name (the LAYER table entry and every entity's layer).
    static std::string dxfLayer(const std::string& name);
};
