#pragma once
// Block names of this test process's own, so parallel runs never meet.
#include <string>
#include <unistd.h>

inline std::string testBlockName(const std::string& what)
{
    return "rovanta-test-" + std::to_string(::getpid()) + "-" + what;
}
