#pragma once
// New files that take their real name only once they are whole: each starts
// under a name no one can foresee, beside the name it is meant for.
#include <string>
#include <string_view>

namespace platform {

// Creates a new file in the directory dir (a descriptor) under a hidden name
// made from name and a random suffix, exclusively and without following any
// link, so nothing planted in the folder is ever opened for writing. Sets
// temp to the name made; the descriptor (open for writing), or -1 and errno.
int createTemporaryFile(int dir, const std::string& name, std::string& temp, unsigned mode);

// Writes all of content to fd, going on after a partial write; false and
// errno (EIO when the system wrote nothing and told no error).
bool writeAll(int fd, std::string_view content);

}  // namespace platform
