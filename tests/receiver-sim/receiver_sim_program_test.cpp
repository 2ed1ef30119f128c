/*
 * Runs the receiver-sim program as a child process and checks it from outside. The fixture spawns
 * the program with its standard output on a pipe. It reads the first line, which names the
 * published COM link, and the tests then talk to that link through ToolEnd. The fixture keeps the
 * child's pid and the pipe's read end; stop and waitForExit reap the child and clear pid, and the
 * destructor kills and reaps any child still running. Each option is checked by its effect on the
 * answers, and rejected arguments or a help request must leave the COM directory empty.
 */
#include "tools/receiver-sim/Identity.h"
#include "tools/receiver-sim/WireFrames.h"

#include "tests/receiver-sim/ToolEnd.h"
#include "tests/support/TemporaryComDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using namespace receiver_sim_test;

class ReceiverSimProgram : public ::testing::Test {
protected:
    // A test that ends early, for example on a failed ASSERT, still has a running child; SIGKILL
    // followed by waitpid keeps it from outliving the test or staying a zombie.
    ~ReceiverSimProgram() override
    {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (output)
            fclose(output);
    }

    // Starts the program and returns the first line it prints.
    std::string start(std::vector<std::string> arguments)
    {
        // Returns an empty string when the pipe cannot be made, or when the program closes its
        // output before printing a line, as it does on rejected arguments.
        int pipeFds[2];
        if (pipe(pipeFds) != 0)
            return "";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // In the child, standard output becomes the pipe's write end and the read end is closed,
        // so the child holds only the end it writes to.
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
        // argv[0] is the program path. The char pointers point into the strings of arguments,
        // which is this function's own parameter and so lives past posix_spawn.
        arguments.insert(arguments.begin(), RECEIVER_SIM_PROGRAM);
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        posix_spawn(&pid, RECEIVER_SIM_PROGRAM, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        // The parent must drop its copy of the write end; otherwise fgets would never see end of
        // file when the child exits without printing.
        close(pipeFds[1]);
        output = fdopen(pipeFds[0], "r");
        // Only the first 63 characters of a longer line come back; restOfOutput then reads on from
        // where fgets stopped.
        char line[64] = {};
        if (!fgets(line, sizeof line, output))
            return "";
        std::string text = line;
        // fgets keeps the newline, so "COM1\n" is turned into "COM1".
        if (!text.empty() && text.back() == '\n')
            text.pop_back();
        return text;
    }

    // Returns the raw wait status, to be read with WIFEXITED and WEXITSTATUS.
    int stop(int signal)
    {
        kill(pid, signal);
        return waitForExit();
    }

    // Blocks until the child ends. Setting pid to -1 keeps the destructor from signalling or
    // waiting on a process already reaped.
    int waitForExit()
    {
        int status = 0;
        waitpid(pid, &status, 0);
        pid = -1;
        return status;
    }

    // Reads until end of file, that is until the child has closed its standard output, so it
    // blocks while the program keeps running.
    std::string restOfOutput()
    {
        std::string text;
        for (int c; (c = fgetc(output)) != EOF;)
            text += static_cast<char>(c);
        return text;
    }

    // Names the directory through ROVANTA_COM_DIR, which the program reads.
    testsupport::TemporaryComDir comDir;
    // Built from comDir, which is declared first and so is constructed before this member.
    std::filesystem::path directory = comDir.path();
    // -1 whenever there is no child left to reap.
    pid_t pid = -1;
    FILE* output = nullptr;
};

TEST_F(ReceiverSimProgram, PrintsItsComNameAnswersAsConfiguredAndCleansUpOnSignal)
{
    const std::string name = start({"--machine-number", "ABCD5678", "--module-type", "6", "--instrument-length", "38"});
    // In the empty directory the first free name is COM1.
    ASSERT_EQ(name, "COM1");
    {
        // The inner scope closes the tool's end of the port before the program is stopped.
        ToolEnd tool((directory / name).string());
        const receiver_sim::Identity identity{.machineNumber = "ABCD5678", .moduleType = 6, .instrumentDataLength = 38};
        const std::string vc = receiver_sim::instrumentInfoReply(identity);
        // A request with empty data is nine bytes: "$$", the two-letter type, a two-byte length
        // word, one checksum byte and CR LF. The answers must equal those built from an Identity
        // holding the same values as the options.
        tool.write(std::string("$$VC\x00\x00\x15\r\n", 9));
        EXPECT_EQ(tool.readAtLeast(vc.size()), vc);
        const std::string sh = receiver_sim::productInfoReply(identity);
        tool.write(std::string("$$SH\x00\x00\x1B\r\n", 9));
        EXPECT_EQ(tool.readAtLeast(sh.size()), sh);
    }
    // SIGTERM must end the program with status 0 and remove its link. symlink_status is used so
    // that a dangling link would still count as present.
    const int status = stop(SIGTERM);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(directory / name)));
}

TEST_F(ReceiverSimProgram, FaultOptionsApplyToEveryAnswer)
{
    // --dir names a second directory, so the fixture's directory, named through the environment,
    // must stay empty.
    testsupport::TemporaryComDir other;
    const std::string name = start({"--dir", other.path(), "--garbage", "$"});
    ASSERT_EQ(name, "COM1");
    EXPECT_TRUE(std::filesystem::is_empty(directory)) << "--dir overrides the environment";
    ToolEnd tool(other.path() + "/" + name);
    // No identity options were given, so the expected answer is built from a default Identity,
    // with the --garbage text in front.
    const std::string sh = "$" + receiver_sim::productInfoReply({});
    tool.write(std::string("$$SH\x00\x00\x1B\r\n", 9));
    EXPECT_EQ(tool.readAtLeast(sh.size()), sh);
}

TEST_F(ReceiverSimProgram, HoldsSampleFilesAndTakesStaticDataOptions)
{
    const std::string name = start({"--block-size", "4000", "--transfer-fault", "checksum@2", "--static-mode"});
    ASSERT_EQ(name, "COM1");
    ToolEnd tool((directory / name).string());
    // A frame is whole once its six bytes of head and length word are in and the total reaches the
    // data length plus nine.
    const auto frameRead = [&] { return tool.readUntil([](const std::string& bytes) {
        return bytes.size() >= 6 && bytes.size() >= receiver_sim::dollarDataLength(bytes) + 9;
    }); };
    // A page request from index 0. The answer's data is three 32-byte entries, so the sample files
    // fill three entries.
    tool.write(receiver_sim::dollarFrame("FM", std::string("\x08\x00\x00", 3)));
    EXPECT_EQ(receiver_sim::dollarDataLength(frameRead()), 3u * 32u);
    // Under --static-mode a delete is refused with status 2, while a download of the same name is
    // accepted with status 0.
    tool.write(receiver_sim::dollarFrame("FD", "RV010640"));
    EXPECT_EQ(frameRead(), receiver_sim::dollarFrame("FD", "\x02"));
    tool.write(receiver_sim::dollarFrame("Ft", "RV010640"));
    EXPECT_EQ(frameRead(), receiver_sim::dollarFrame("Ft", std::string(1, '\0')));
    // The transfer fault counts the download's requests from 0, the name request. Request 1, the
    // first block, keeps a good checksum; request 2, the second block, gets a wrong one. Each
    // block holds the 4000 bytes set by --block-size.
    tool.write(receiver_sim::dollarFrame("Ft", ""));
    const std::string block = frameRead();
    EXPECT_EQ(receiver_sim::dollarDataLength(block), 4000u);
    EXPECT_TRUE(receiver_sim::dollarFrameChecksumOk(block));
    tool.write(receiver_sim::dollarFrame("Ft", ""));
    EXPECT_FALSE(receiver_sim::dollarFrameChecksumOk(frameRead()));
}

// More files than a one-byte start index reaches: the index picks the page.
TEST_F(ReceiverSimProgram, HoldsAsManyNumberedFilesAsAsked)
{
    // 264 files, so the files from 256 on lie beyond any one-byte start index.
    const std::string name = start({"--file-count", "264", "--list-fault", "silent@16"});
    ToolEnd tool((directory / name).string());
    const auto pageAt = [&](char index) {
        tool.write(receiver_sim::dollarFrame("FM", std::string{'\x08', index, '\0'}));
        return tool.readUntil([](const std::string& bytes) {
            return bytes.size() >= 6 && bytes.size() >= receiver_sim::dollarDataLength(bytes) + 9;
        });
    };
    // Index 0xF8 is 248, so this page holds eight entries, 248 to 255. Each name is "F" plus the
    // seven-digit number, followed by "DAT".
    const std::string last = pageAt('\xF8');
    ASSERT_EQ(receiver_sim::dollarDataLength(last), 8u * 32u);
    EXPECT_EQ(last.substr(6, 11), "F0000248DAT");
    EXPECT_EQ(last.substr(6 + 7 * 32, 11), "F0000255DAT");
    // With silent@16, the request at index 0x10 (16) gets no answer, so the next frame read is the
    // page from index 0.
    tool.write(receiver_sim::dollarFrame("FM", std::string("\x08\x10\x00", 3)));
    EXPECT_EQ(pageAt('\0').substr(6, 11), "F0000000DAT") << "the page from entry 16 is not answered";
}

// The page from entry 0 comes late the first time only.
TEST_F(ReceiverSimProgram, TakesAOneShotLatePage)
{
    // late@0:1500,once holds back the page from index 0 by 1500 ms, and only the first time it is
    // asked for.
    const std::string name = start({"--list-fault", "late@0:1500,once"});
    ASSERT_EQ(name, "COM1");
    ToolEnd tool((directory / name).string());
    const std::string firstPage = receiver_sim::dollarFrame("FM", std::string("\x08\x00\x00", 3));
    const std::string intervalRequest = receiver_sim::dollarFrame("FJ", "");
    const std::string intervalAnswer = receiver_sim::dollarFrame("FJ", std::string("\x01\x0C", 2));
    // Nine bytes of framing plus three 32-byte entries.
    const std::size_t pageSize = 9 + 3 * 32;
    tool.write(firstPage + intervalRequest);
    // First round: the interval answer arrives ahead of the delayed page.
    EXPECT_EQ(tool.readAtLeast(intervalAnswer.size() + pageSize).substr(0, intervalAnswer.size()), intervalAnswer);
    tool.write(firstPage + intervalRequest);
    // Second round: the one-shot fault is spent, so the page comes first and the interval answer
    // follows it.
    EXPECT_EQ(tool.readAtLeast(pageSize + intervalAnswer.size()).substr(pageSize), intervalAnswer);
}

TEST_F(ReceiverSimProgram, TakesFirmwareUpgradeOptions)
{
    const std::string name = start({"--upgrade-family", "88", "--upgrade-repeats", "1", "--upgrade-acks", "status2,other"});
    ASSERT_EQ(name, "COM1");
    ToolEnd tool((directory / name).string());
    // This local start hides the fixture's start method for the rest of the test.
    const std::string start = std::string("$$VS\x01\x00\x00\x04\r\n", 10);
    // With --upgrade-repeats 1 the first start request goes unanswered and the second is answered.
    // The answer carries 0x58, which is 88, the family given on the command line.
    tool.write(start);
    tool.write(start);
    EXPECT_EQ(tool.readAtLeast(11).substr(0, 8), std::string("$$VS\x01\x58\x00\x00", 8)) << "the second is answered";
    const std::string block = std::string("$$VX\x04\x00\x00\x00\x00", 9) + "abcd";
    // The two block answers differ in one byte. They follow the order of --upgrade-acks: status2
    // for the first block, other for the second.
    tool.write(block);
    EXPECT_EQ(tool.readAtLeast(12), std::string("$$VX\x01\x02\x00\x00\x00\x00\r\n", 12));
    tool.write(block);
    EXPECT_EQ(tool.readAtLeast(12), std::string("$$VX\x01\x09\x00\x00\x00\x00\r\n", 12));
}

TEST_F(ReceiverSimProgram, RejectsBadArgumentsWithoutPublishing)
{
    // Each case holds a value out of range, an unknown option, an option without its value, or a
    // fault specification the program does not accept.
    const std::vector<std::string> cases[] = {
        {"--machine-number", "123"},
        {"--host-firmware", "300"},
        {"--board-type", "-1"},
        {"--instrument-length", "70000"},
        {"--no-such-option"},
        {"--delay"},
        {"--transfer-fault", "loud@1"},
        {"--transfer-fault", "silent"},
        {"--list-fault", "early@8"},
        {"--list-fault", "silent@256"},
        {"--list-fault", "late@8"},
        {"--list-fault", "late@8:"},
        {"--list-fault", "late@8:1s"},
        {"--list-fault", "silent@8:100"},
        {"--list-fault", "silent@8,twice"},
        {"--list-fault", "late@8:100,once,once"},
        {"--upgrade-family", "256"},
        {"--upgrade-acks", "status1,,accept"},
    };
    for (const auto& arguments : cases) {
        // A rejected argument list prints no first line and exits with status 2.
        EXPECT_EQ(start(arguments), "");
        const int status = waitForExit();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << arguments.back();
        // The stream is closed and cleared here because the next start opens a new pipe into the
        // same member.
        fclose(output);
        output = nullptr;
        // Nothing may be published before the arguments are accepted.
        EXPECT_TRUE(std::filesystem::is_empty(directory));
    }
}

TEST_F(ReceiverSimProgram, PrintsItsUsageOnAskingForHelp)
{
    // Each option string is copied into a std::string for start's vector.
    for (const std::string help : {"--help", "-h"}) {
        // The help option wins over the invalid machine number given before it: usage is printed
        // and the exit status is 0.
        EXPECT_TRUE(start({"--machine-number", "123", help}).starts_with("usage: receiver-sim")) << help;
        // The full usage text, read to end of file, must mention --list-fault.
        EXPECT_NE(restOfOutput().find("--list-fault"), std::string::npos) << help;
        const int status = waitForExit();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << help;
        fclose(output);
        output = nullptr;
        EXPECT_TRUE(std::filesystem::is_empty(directory));
    }
}

}  // namespace
