#pragma once
// A uniquely named file in /tmp holding the given text, removed again when
// the object goes.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

struct TempFile
{
    explicit TempFile(const std::string& content)
    {
        char tmpl[] = "/tmp/orvex_testXXXXXX";
        const int fd = mkstemp(tmpl);
        EXPECT_GE(fd, 0);
        path = tmpl;
        std::ofstream f(path, std::ios::binary);
        f << content;
        if (fd >= 0)
            close(fd);
    }
    ~TempFile() { std::remove(path.c_str()); }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    std::string path;
};
