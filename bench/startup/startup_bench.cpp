// Start-up of the program beside a minimal Qt Widgets program of the same
// build: the time from starting the process to its window being shown, and
// its resident memory then. Each probe runs several times in a scratch
// working folder; the median time and the largest memory are reported.
//   startup_bench <rovanta_probe> <minimal_probe> [runs]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

struct Run {
    double milliseconds = 0;
    long residentKilobytes = -1;
};

// Starts the probe and waits for its "shown" line.
Run startOnce(const std::string& program)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        std::exit(1);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);

    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ) != 0) {
        std::fprintf(stderr, "cannot start %s\n", program.c_str());
        std::exit(1);
    }
    ::close(pipeFds[1]);
    posix_spawn_file_actions_destroy(&actions);

    Run run;
    std::string line;
    char c = 0;
    while (::read(pipeFds[0], &c, 1) == 1 && c != '\n')
        line += c;
    run.milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::sscanf(line.c_str(), "shown rss_kb=%ld", &run.residentKilobytes);
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (run.residentKilobytes < 0) {
        std::fprintf(stderr, "%s did not report its window\n", program.c_str());
        std::exit(1);
    }
    return run;
}

void measure(const char* label, const std::string& program, int runs)
{
    std::vector<double> times;
    long resident = 0;
    for (int i = 0; i < runs; ++i) {
        const Run run = startOnce(program);
        times.push_back(run.milliseconds);
        resident = std::max(resident, run.residentKilobytes);
    }
    std::sort(times.begin(), times.end());
    std::printf("%-16s start to window shown: median %7.1f ms (min %7.1f, max %7.1f)   resident: %6.1f MiB\n", label,
                times[times.size() / 2], times.front(), times.back(), double(resident) / 1024.0);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <rovanta_probe> <minimal_probe> [runs]\n", argv[0]);
        return 2;
    }
    const std::string rovanta = std::filesystem::absolute(argv[1]).string();
    const std::string minimal = std::filesystem::absolute(argv[2]).string();
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 15;

    // The program reads and writes recvcfg.ini in its current directory.
    std::string folder = (std::filesystem::temp_directory_path() / "rovanta-bench-XXXXXX").string();
    if (!::mkdtemp(folder.data()) || ::chdir(folder.c_str()) != 0)
        return 1;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);  // a platform the caller chose stays

    startOnce(rovanta);  // first start writes recvcfg.ini; the runs below read it
    std::printf("%d runs each, QT_QPA_PLATFORM=%s\n", runs, ::getenv("QT_QPA_PLATFORM"));
    measure("minimal Qt", minimal, runs);
    measure("rovanta", rovanta, runs);

    std::filesystem::remove_all(folder);
    return 0;
}
