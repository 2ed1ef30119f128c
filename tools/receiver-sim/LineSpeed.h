#pragma once
// The baud rate a terminal is set to. Read through a pseudo-terminal's
// master it is the rate the tool set on the slave: on a pty the rate is only
// a setting, so this is how the receiver tells whether both ends agree.
namespace receiver_sim {

// 0 when the attributes cannot be read.
unsigned lineBaud(int fd);

}  // namespace receiver_sim
