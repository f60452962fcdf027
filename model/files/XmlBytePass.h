#pragma once
// A pass over the raw bytes of an XML document before any parser sees it.
// The XML tree the document becomes is destroyed recursively, and the
// parser slows down badly on huge single tokens, so documents that no real
// project or preset file resembles are refused here, in time linear in the
// file's size and without building anything:
// - elements nested deeper than maxDepth;
// - a single token (a tag with its attributes, a run of text, a comment, a
//   CDATA section or a processing instruction) longer than maxToken bytes;
// - a document type declaration (it could declare entities that expand to
//   far more than the file holds; no file of the program has one);
// - text that is not UTF-8 (a NUL byte or a UTF-16/32 byte-order mark).

#include <cstddef>
#include <string>
#include <string_view>

class wxXmlDocument;

namespace XmlBytePass
{
constexpr int kMaxDepth = 256;
constexpr std::size_t kMaxToken = std::size_t(1) << 20;

// True when the bytes pass; otherwise false with reason set to a short
// sentence part ("it is nested deeper than 256 elements").
bool check(std::string_view bytes, std::string& reason, int maxDepth = kMaxDepth,
           std::size_t maxToken = kMaxToken);

enum class LoadResult
{
    Loaded,
    Unreadable,  // no readable regular file at the path
    Refused,     // refused by the byte pass
    Malformed    // not well-formed XML
};

// Reads the regular file at path, runs the byte pass and parses it as UTF-8
// (no parse options) into doc, which should be a fresh document. Anything
// but Loaded comes with reason set; nothing is logged.
LoadResult loadDocument(const std::string& path, wxXmlDocument& doc, std::string& reason);
// The same for a document already in memory (never Unreadable).
LoadResult parseDocument(const std::string& bytes, wxXmlDocument& doc, std::string& reason);
} // namespace XmlBytePass
