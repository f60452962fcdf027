#pragma once
// A stand-in for the IDTF-to-U3D converter: a shell script that records each
// argument on a line of its own in <script>.args, adds a line to
// <script>.runs, waits the seconds stored in <script>.sleep (if any),
// creates the file named after "-output" and exits with the status stored in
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
               "if [ -f \"$0.sleep\" ]; then sleep $(cat \"$0.sleep\"); fi\n"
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
        for (const char* ext : {".args", ".runs", ".sleep", ".status"})
            std::filesystem::remove(script + ext);
    }

    void setStatus(int status) { std::ofstream(script + ".status") << status; }
    void setSleep(const char* seconds) { std::ofstream(script + ".sleep") << seconds; }
    std::size_t runs() const { return export_fixtures::lines(export_fixtures::readFile(script + ".runs")).size(); }
    bool ran() const { return std::filesystem::exists(script + ".args"); }
    std::vector<std::string> arguments() const
    {
        return export_fixtures::lines(export_fixtures::readFile(script + ".args"));
    }

    std::string script;
};
