/*
 * Spawns a peer program with its standard input and output on two pipes, writes lines to it, and
 * reads lines back through a buffer of unread bytes. The pipes are close-on-exec, so the child
 * keeps only the ends dup2'd onto descriptors 0 and 1. If a pipe cannot be made, pid_ stays -1 and
 * started() is false. Closing the input asks the peer to end. Both the destructor and kill go
 * through reap, which sets pid_ to -1, so a second call does nothing.
 */
#include "tests/support/PeerProcess.h"

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace testsupport {

PeerProcess::PeerProcess(const std::vector<std::string>& arguments)
{
    int toPeer[2], fromPeer[2];
    if (::pipe2(toPeer, O_CLOEXEC) != 0 || ::pipe2(fromPeer, O_CLOEXEC) != 0)
        return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toPeer[0], 0);
    posix_spawn_file_actions_adddup2(&actions, fromPeer[1], 1);
    std::vector<char*> argv;
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // posix_spawn does not search PATH, so argv[0] must be a path to the program.
    if (::posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(toPeer[0]);
    ::close(fromPeer[1]);
    input_ = toPeer[1];
    output_ = fromPeer[0];
}

PeerProcess::~PeerProcess()
{
    reap(std::chrono::seconds(5));
    ::close(output_);
}

void PeerProcess::writeLine(const std::string& line)
{
    const std::string text = line + "\n";
    [[maybe_unused]] const ssize_t n = ::write(input_, text.data(), text.size());
}

std::string PeerProcess::readLine(std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // An earlier read may have brought more than one line, so lines already buffered are
        // returned before the pipe is read again.
        const std::size_t end = pending_.find('\n');
        if (end != std::string::npos) {
            std::string line = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            return line;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd p{output_, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&p, 1, int(left.count())) <= 0)
            return "<timeout>";
        char buffer[256];
        const ssize_t n = ::read(output_, buffer, sizeof buffer);
        if (n <= 0)
            return "<eof>";
        pending_.append(buffer, std::size_t(n));
    }
}

void PeerProcess::kill()
{
    if (pid_ > 0)
        ::kill(pid_, SIGKILL);
    reap(std::chrono::milliseconds(0));
}

void PeerProcess::reap(std::chrono::milliseconds grace)
{
    if (input_ >= 0)
        ::close(input_);
    input_ = -1;
    if (pid_ <= 0)
        return;
    const auto deadline = std::chrono::steady_clock::now() + grace;
    // Checks every 5 ms. Once the grace has passed, SIGKILL is sent on each round until waitpid
    // reaps the child.
    while (::waitpid(pid_, nullptr, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= deadline)
            ::kill(pid_, SIGKILL);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    pid_ = -1;
}

}  // namespace testsupport
