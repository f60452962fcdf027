/*
 * Screens XML bytes in one forward scan and passes only what survives to the wxWidgets parser. The
 * scan jumps from one '<' to the next, finds where each construct ends, measures it and the text
 * before it, and counts the open elements. Tag names and the matching of start and end tags are
 * left to the parser. Loading runs as read, scan, parse, and the first stage that fails decides
 * the result and the reason.
 */
#include "model/files/XmlBytePass.h"

#include <cstring>

#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/xml/xml.h>

#include "model/files/RegularFile.h"

namespace XmlBytePass
{
namespace
{
// Position of the terminator of a construct that starts at from, or npos.
std::size_t findEnd(std::string_view s, std::size_t from, const char* terminator)
{
    const std::size_t at = s.find(terminator, from);
    return at == std::string_view::npos ? at : at + std::strlen(terminator);
}

bool startsWith(std::string_view s, std::size_t at, const char* lit)
{
    return s.compare(at, std::strlen(lit), lit) == 0;
}
} // namespace

bool check(std::string_view s, std::string& reason, int maxDepth, std::size_t maxToken)
{
    if (s.size() >= 2 && ((s[0] == '\xFF' && s[1] == '\xFE') || (s[0] == '\xFE' && s[1] == '\xFF')))
    {
        reason = "it is not UTF-8 text";
        return false;
    }
    // Also catches the big-endian UTF-32 mark, which starts with two zero bytes and so slips past
    // the test above.
    if (s.find('\0') != std::string_view::npos)
    {
        reason = "it holds a NUL byte (it is not UTF-8 text)";
        return false;
    }
    const auto tooLong = [&]() {
        reason = "it holds a single token longer than " + std::to_string(maxToken) + " bytes";
        return false;
    };
    int depth = 0;
    std::size_t p = 0;
    const std::size_t n = s.size();
    while (p < n)
    {
        // Text up to the next markup.
        std::size_t lt = s.find('<', p);
        if (lt == std::string_view::npos)
            lt = n;
        if (lt - p > maxToken)
            return tooLong();
        if (lt >= n)
            break;
        std::size_t end;
        // The search starts behind the opener, so the dashes of "<!-->" cannot serve as its own
        // end. Comments and CDATA must be tested before the plain "<!" case, which refuses
        // whatever is left.
        if (startsWith(s, lt, "<!--"))
            end = findEnd(s, lt + 4, "-->");
        else if (startsWith(s, lt, "<![CDATA["))
            end = findEnd(s, lt + 9, "]]>");
        else if (startsWith(s, lt, "<?"))
            end = findEnd(s, lt + 2, "?>");
        else if (startsWith(s, lt, "<!"))
        {
            reason = "it holds a document type or other declaration";
            return false;
        }
        else
        {
            // A start, end or empty-element tag; '>' inside a quoted
            // attribute value does not end it.
            char quote = 0;
            end = std::string_view::npos;
            for (std::size_t q = lt + 1; q < n; ++q)
            {
                const char c = s[q];
                if (quote)
                {
                    if (c == quote)
                        quote = 0;
                }
                else if (c == '"' || c == '\'')
                    quote = c;
                else if (c == '>')
                {
                    end = q + 1;
                    break;
                }
                // Stops an overlong tag during the scan, for instance one whose quote is never
                // closed, instead of running on to the end of the bytes.
                if (q - lt > maxToken)
                    return tooLong();
            }
            if (end != std::string_view::npos)
            {
                // A found '>' guarantees a byte at lt + 1. For "<a><b/></a>" depth goes to 1,
                // stays there for the empty element, whose byte before '>' is '/', and returns to
                // 0. A stray end tag leaves it at 0, and with a limit of 256 the 257th open
                // element is refused.
                if (s[lt + 1] == '/')
                {
                    if (depth > 0)
                        --depth;
                }
                else if (s[end - 2] != '/' && ++depth > maxDepth)
                {
                    reason = "it is nested deeper than " + std::to_string(maxDepth) + " elements";
                    return false;
                }
            }
        }
        if (end == std::string_view::npos)
            end = n;  // an unfinished construct: the parser reports it
        if (end - lt > maxToken)
            return tooLong();
        // The end lies behind the '<', so each round moves forward and no construct is scanned
        // twice.
        p = end;
    }
    return true;
}

LoadResult loadDocument(const std::string& path, wxXmlDocument& doc, std::string& reason)
{
    std::string bytes;
    if (!RegularFile::read(path, bytes, reason))
        return LoadResult::Unreadable;
    return parseDocument(bytes, doc, reason);
}

LoadResult parseDocument(const std::string& bytes, wxXmlDocument& doc, std::string& reason)
{
    if (!check(bytes, reason))
        return LoadResult::Refused;
    // The stream reads straight from bytes without copying them, so bytes must stay unchanged
    // until Load returns.
    wxMemoryInputStream in(bytes.data(), bytes.size());
    // The parser logs its own complaint; the caller reports the result.
    wxLogNull quiet;
    if (!doc.Load(in, wxS("UTF-8"), 0) || !doc.IsOk())
    {
        reason = "it is not well-formed XML";
        return LoadResult::Malformed;
    }
    return LoadResult::Loaded;
}
} // namespace XmlBytePass
