#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "exchange/CFixedFormat.h"

// One text file being written by an export writer: the text is gathered in
// one large buffer that goes to the file in a few big writes, and numbers are
// formatted without the locale (a point as decimal separator always).
//
// It also keeps the one piece of stream state the exchange formats depend on:
// colour components are written in the general format ("%g") until the first
// fixed-point number has gone into the file, and with five decimals after it.
//
// The text goes into a temporary file beside the target, which replaces the
// target only when every write and the close succeeded: a failed export
// leaves no half-written file under the target's name, and an existing target
// keeps its content. Why the last open or close failed is kept per thread for
// the caller that reports it (lastFailure).
//
// Lines end with "\n", the text line end of this platform.
class CExportFile
{
public:
    CExportFile();
    // Discards a file still open: the target stays as it was.
    virtual ~CExportFile();

    CExportFile(const CExportFile&) = delete;
    CExportFile& operator=(const CExportFile&) = delete;

    // Starts writing the file of that path. False when it cannot be written
    // (an existing target without write access, a folder in its place, a
    // missing or unwritable folder, a name the folder's file system does not
    // take, which lastFailure then says); nothing is changed then and every
    // later write is ignored.
    bool open(const std::string& path);
    bool isOpen() const { return m_file != nullptr; }

    // Writes what is buffered and puts the file in place of the target.
    // Answers whether the file opened and every write, the close and the
    // replacement succeeded; on failure the target is left as it was.
    bool close();

    // "<path>: <reason>" of the last open or close on this thread that
    // failed, empty when none did since clearLastFailure.
    static const std::string& lastFailure();
    static void clearLastFailure();

    CExportFile& text(std::string_view s);
    CExportFile& ch(char c);
    CExportFile& newline() { return ch('\n'); }
    // s followed by the line end.
    CExportFile& line(std::string_view s);
    // printf("%.*f") in the C locale; marks the file as holding fixed numbers.
    CExportFile& fixed(double v, int decimals = 5);
    CExportFile& integer(long long v);
    CExportFile& hex(unsigned long long v);
    // A colour component (0..1, single precision): "%g" until the first
    // fixed number of the file, then five decimals.
    CExportFile& colour(float v);

    // True once a fixed-point number has been written.
    bool hasFixedNumbers() const { return m_fixedWritten; }

private:
    // Makes room for n more bytes, writing the buffer out when it is full.
    char* reserve(std::size_t n)
    {
        if (m_used + n > m_capacity)
            flush();
        return m_buffer.get() + m_used;
    }
    void commit(char* end) { m_used = static_cast<std::size_t>(end - m_buffer.get()); }
    void flush();
    // Records "<target>: <reason of errno>" as the last failure.
    void fail(int error);
    // Closes and removes the temporary file.
    void discard();

    std::FILE* m_file = nullptr;
    std::string m_target;
    std::string m_temporary;
    int m_error = 0;
    std::unique_ptr<char[]> m_buffer;
    std::size_t m_capacity = 0;
    std::size_t m_used = 0;
    bool m_failed = false;
    bool m_fixedWritten = false;
};
