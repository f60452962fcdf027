#pragma once
// Opening and reading input files that must be regular files. A path that
// names a FIFO, a device, a socket or a directory is refused at once: opening
// such a thing for reading can block for ever (a FIFO without a writer) or
// never reach an end (a device). Symbolic links are followed.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>

namespace RegularFile
{
// Opens the path for reading only when it names a regular file; the answer
// is a descriptor in blocking mode (close it with ::close) or -1, with
// reason set to a short sentence part such as "it is not a regular file" or
// "it cannot be opened (No such file or directory)". Never blocks on a FIFO.
int open(const std::string& path, std::string& reason);

// The whole regular file as bytes. False, with bytes untouched and reason
// set, when it cannot be opened, is no regular file, is larger than
// maxBytes ("it is larger than N bytes") or cannot be read completely.
// Memory grows with the file's size only.
bool read(const std::string& path, std::string& bytes, std::string& reason,
          std::size_t maxBytes = std::numeric_limits<std::size_t>::max());

// The same for a file already opened (a descriptor from open(), at its
// start) whose size fstat gave when it was opened: memory is taken for that
// size once (never doubled as it is read) and nothing is read past maxBytes,
// also when the file grows meanwhile. The descriptor stays open.
bool readOpened(int fd, std::uint64_t fileSize, std::string& bytes, std::string& reason,
                std::size_t maxBytes = std::numeric_limits<std::size_t>::max());

// The first maxBytes bytes of the regular file (all of it when it is
// shorter) and the file's size when it was opened, for a reader that looks
// at a file's header before it decides to read the whole file. False, with
// reason set, when the file cannot be opened, is no regular file or cannot
// be read.
bool readPrefix(const std::string& path, std::size_t maxBytes, std::string& bytes, std::uint64_t& size,
                std::string& reason);

// Hands a line-oriented reader the regular file piece by piece, so that it
// never holds the whole file: each piece is a run of whole lines, ending just
// after a line feed or carriage return (only the last piece of a file that
// does not end with a line break ends without one). Pieces hold up to
// blockBytes bytes; a line longer than that grows the buffer to hold it, and
// later pieces may then be as long as the grown buffer. The callback gets
// the piece, the offset of its first byte in the file and the file's size
// when it was opened (for progress; the file is read up to its end whatever
// that size said). False, with reason set, when the file cannot be opened, is
// no regular file or cannot be read to its end; the pieces handed before a
// read error stay handed. Exceptions of the callback pass through.
using LinePiece = std::function<void(const char* begin, const char* end, std::uint64_t offset, std::uint64_t size)>;
bool readLinePieces(const std::string& path, std::size_t blockBytes, const LinePiece& piece, std::string& reason);

// A 64-bit FNV-1a hash of the bytes: tells one version of a file from
// another (not meant against someone who crafts a collision). With the hash
// of the bytes before them as seed, the hash of all of them: a file can be
// hashed piece by piece.
constexpr std::uint64_t kHashSeed = 14695981039346656037ull;
std::uint64_t hashBytes(const char* data, std::size_t size, std::uint64_t seed = kHashSeed);

// The size and hash (hashBytes) of a file already opened, at its start,
// read piece by piece so that no more than a small buffer is held whatever
// its size. False, with reason set, when it cannot be read or holds more
// than maxBytes (it is read no further then: "it is larger than N bytes").
bool hashOpened(int fd, std::uint64_t maxBytes, std::uint64_t& size, std::uint64_t& hash, std::string& reason);

// Writes all the bytes to the descriptor, again after a signal; false
// (errno set) on a failure.
bool writeAll(int fd, const char* data, std::size_t size);

// Whether the path names a regular file (links followed), without opening it.
bool exists(const std::string& path);

// The file a path finally names once every symbolic link on it is followed
// (the path itself when it is no link); the file need not exist. False, with
// reason set, for a loop of links.
bool resolveLinks(const std::string& path, std::string& resolved, std::string& reason);

// Replaces the file at path by bytes in one step: the bytes go to a fresh
// temporary file in the folder of the file the path finally names (links
// are followed and stay links), which is flushed to disk and then renamed
// over it, so a failed write leaves the old file as it was and no temporary
// file behind. A file that is replaced keeps its permission bits and, where
// the saver may set them, its owner and group; a new file gets the usual
// permissions (0666 less the umask). False with reason set ("No space left
// on device", "a folder stands at that path", ...) on any failure.
bool writeAtomically(const std::string& path, const std::string& bytes, std::string& reason);
} // namespace RegularFile
