#pragma once
// A stand-in for the IDTF-to-U3D converter: a shell script that records each
// argument on a line of its own in <script>.args, adds a line to
// <script>.runs, waits (at most 20 s) for <script>.go while <script>.hold
// exists, creates the file named after "-output" and exits with the status stored in
// <script>.status (0 when there is none).

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ExportFixtures.h"

struct ConverterStub
{
    explicit ConverterStub(const std::string& name)
        : script((export_fixtures::scratchDir() / name).string())
    {
        std::ofstream out(script);
        out << "#!/bin/sh\n"
               ": > \"$0.args\"\n"
               "echo run >> \"$0.runs\"\n"
               "if [ -f \"$0.hold\" ]; then\n"
               "  n=0\n"
               "  while [ ! -f \"$0.go\" ] && [ $n -lt 400 ]; do sleep 0.05; n=$((n + 1)); done\n"
               "fi\n"
               "out=\"\"\n"
               "prev=\"\"\n"
               "for a in \"$@\"; do\n"
               "  printf '%s\\n' \"$a\" >> \"$0.args\"\n"
               "  if [ \"$prev\" = \"-output\" ]; then out=\"$a\"; fi\n"
               "  prev=\"$a\"\n"
               "done\n"
               "if [ -n \"$out\" ]; then : > \"$out\"; fi\n"
               "status=0\n"
               "if [ -f \"$0.status\" ]; then status=$(cat \"$0.status\"); fi\n"
               "exit $status\n";
        out.close();
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        for (const char* ext : {".args", ".runs", ".hold", ".go", ".status"})
            std::filesystem::remove(script + ext);
    }

    void setStatus(int status) { std::ofstream(script + ".status") << status; }
    // Makes the converter wait, once started, until release() is called.
    void hold() { std::ofstream(script + ".hold") << "hold"; }
    void release() { std::ofstream(script + ".go") << "go"; }
    std::size_t runs() const { return export_fixtures::lines(export_fixtures::readFile(script + ".runs")).size(); }
    bool ran() const { return std::filesystem::exists(script + ".args"); }
    std::vector<std::string> arguments() const
    {
        return export_fixtures::lines(export_fixtures::readFile(script + ".args"));
    }

    std::string script;
};
