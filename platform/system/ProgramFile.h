#pragma once
// The program's own file, the stand-in for the Windows module
// file name and first command-line argument.
#include <optional>
#include <string>

namespace platform {

// The installed name, else the running program's file from /proc/self/exe;
// empty when neither is known.
std::string programFileName();

// Tests install a program name; nullopt restores the real one. Not for use
// while another thread asks for the name.
void installProgramFileName(std::optional<std::string> name);

// The name the program was started under, for the head of its messages: the
// last part of its first argument ("rovanta-1.3.6"), else of its running
// file. Never the installed name, which stands for a program file only.
std::string programName();

}  // namespace platform
