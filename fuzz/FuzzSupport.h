#pragma once
// Shared set-up of the fuzz harnesses. FuzzSupport.cpp defines libFuzzer's
// LLVMFuzzerInitialize: wx's base library initialised once, logging
// silenced (every reader logs what it refuses), toolkit asserts turned into
// aborts, and the C numeric locale as the program sets it. Every reader
// takes a path, as the program hands it one, so each input is written to a
// file of its own in a private folder that is removed at exit.
#include <cstddef>
#include <cstdint>
#include <string>

namespace FuzzSupport
{
// The private folder of this process (created on first use), ending in "/".
const std::string& folder();
// Writes the input to folder() + name (sub-folders are created) and answers
// that path.
std::string writeInput(const std::uint8_t* data, std::size_t size, const std::string& name);
} // namespace FuzzSupport
