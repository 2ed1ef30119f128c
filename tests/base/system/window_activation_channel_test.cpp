// The channel between instances: a socket file in a folder of the user's own,
// which nobody else can make or listen in.
#include "platform/events/WindowActivation.h"

#include "tests/base/files/ScopedEnvironment.h"
#include "tests/support/TestFolder.h"
#include "tests/base/system/SharedMemoryNames.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <future>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

bool readable(int fd, int timeoutMs)
{
    pollfd p{fd, POLLIN, 0};
    // Timeout 0 makes this a non-blocking check. A pending connection makes a listening socket
    // readable.
    return ::poll(&p, 1, timeoutMs) > 0;
}

// A listening socket at path, not of this library's making; closed at the end.
class PlantedListener {
public:
    explicit PlantedListener(const std::string& path)
        : fd_(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0))
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The path is copied with its NUL, and the address length counts the family field, the
        // path and the NUL.
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + path.size() + 1);
        ::unlink(path.c_str());
        // Any file at the path is unlinked first, so bind does not fail on a leftover socket file.
        listening_ = ::bind(fd_, reinterpret_cast<sockaddr*>(&address), length) == 0 && ::listen(fd_, 8) == 0;
    }
    ~PlantedListener() { ::close(fd_); }
    PlantedListener(const PlantedListener&) = delete;
    PlantedListener& operator=(const PlantedListener&) = delete;

    bool listening() const { return listening_; }
    // True once something has connected, even if no connection was accepted.
    bool calledUpon() const { return readable(fd_, 0); }

private:
    int fd_;
    bool listening_ = false;
};

class WindowActivationChannel : public ::testing::Test {
protected:
    // The runtime folder is a fresh test folder, so the channel folder "rovanta" is made inside it
    // and removed with it.
    void SetUp() override { environment.set("XDG_RUNTIME_DIR", runtime.path().string()); }

    std::string folder() const { return runtime / "rovanta"; }

    // The socket file an instance that has ended leaves behind.
    std::string leftSocketFile() const
    {
        // The listener is closed without removing its socket file, so the file stays behind as an
        // ended instance's would. The first socket found is returned, or "" if there is none.
        const int listener = platform::listenForWindowActivation(name.c_str());
        ::close(listener);
        for (const auto& entry : fs::directory_iterator(folder()))
            if (entry.is_socket())
                return entry.path().string();
        return {};
    }

    TestFolder runtime;
    ScopedEnvironment environment;
    const std::string name = testBlockName("channel");
};

TEST_F(WindowActivationChannel, IsASocketFileInAFolderOnlyTheUserCanUse)
{
    int raised = 0;
    // The raiser returns true only on its first call, and raised counts every call, so the check
    // at 586 shows exactly one raise.
    const std::uint32_t window = platform::registerWindowRaiser([&raised] { return ++raised == 1; });
    const int listener = platform::listenForWindowActivation(name.c_str());
    ASSERT_GE(listener, 0);

    struct stat status {};
    ASSERT_EQ(::lstat(folder().c_str(), &status), 0);
    EXPECT_TRUE(S_ISDIR(status.st_mode));
    // The folder must be a real directory with mode 0700, owned by the effective user and holding
    // only the socket file.
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    EXPECT_EQ(status.st_uid, ::geteuid());
    const auto entries = std::distance(fs::directory_iterator(folder()), fs::directory_iterator());
    EXPECT_EQ(entries, 1);

    // The request runs on another thread because it waits for the reply. The listener is served
    // once the connection is pending, within 5 s.
    auto request = std::async(std::launch::async, [&] { return platform::requestWindowActivation(name.c_str(), window); });
    ASSERT_TRUE(readable(listener, 5000));
    platform::serveWindowActivation(listener);
    EXPECT_EQ(request.get(), platform::ActivationAnswer::Raised);
    EXPECT_EQ(raised, 1);
    ::close(listener);
    platform::unregisterWindowRaiser(window);
}

TEST_F(WindowActivationChannel, ASocketLeftByAnEndedInstanceIsTakenOverButALiveOneIsNot)
{
    const std::string left = leftSocketFile();
    ASSERT_FALSE(left.empty());
    // A left socket file with no listener is taken over, while a live listener makes the next
    // listen return -1.
    const int next = platform::listenForWindowActivation(name.c_str());
    EXPECT_GE(next, 0);
    EXPECT_EQ(platform::listenForWindowActivation(name.c_str()), -1);
    ::close(next);
}

// An instance that is still starting has made neither the folder nor its
// socket file, or the file of an ended listener is still there: a request
// may be made again, unlike one refused.
TEST_F(WindowActivationChannel, BeforeItsListenerStartsARequestFindsNobodyListening)
{
    // No raiser is registered because no request reaches a listener.
    const std::uint32_t window = 1;
    EXPECT_EQ(platform::requestWindowActivation(name.c_str(), window), platform::ActivationAnswer::NobodyListens)
        << "no folder yet";
    ASSERT_FALSE(leftSocketFile().empty());
    EXPECT_EQ(platform::requestWindowActivation(name.c_str(), window), platform::ActivationAnswer::NobodyListens)
        << "the socket file of an ended listener";
}

// A listener planted at the socket file of the channel: neither side may
// use the channel, and no request reaches the planted listener.
void expectChannelRefused(const std::string& name, const std::string& socketFile)
{
    // The planted listener unlinks and replaces the left socket file. The request must come back
    // Refused rather than NobodyListens, must not connect to the planted listener, and a listen on
    // the same name must fail.
    const PlantedListener planted(socketFile);
    ASSERT_TRUE(planted.listening());
    const std::uint32_t window = platform::registerWindowRaiser([] { return true; });
    EXPECT_EQ(platform::requestWindowActivation(name.c_str(), window), platform::ActivationAnswer::Refused);
    EXPECT_FALSE(planted.calledUpon());
    EXPECT_EQ(platform::listenForWindowActivation(name.c_str()), -1);
    platform::unregisterWindowRaiser(window);
}

struct FolderCase {
    const char* what;
    mode_t mode;
};

TEST_F(WindowActivationChannel, AFolderOthersMayUseIsNotUsed)
{
    const std::string socketFile = leftSocketFile();
    ASSERT_FALSE(socketFile.empty());
    const FolderCase cases[] = {
        {"open to everyone", 0777},
        {"open to the group", 0750},
    };
    for (const FolderCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each mode has group or other bits set, and either one makes both sides stop using the
        // channel.
        ASSERT_EQ(::chmod(folder().c_str(), c.mode), 0);
        expectChannelRefused(name, socketFile);
    }
}

TEST_F(WindowActivationChannel, AFolderOfAnotherUserIsNotUsed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "handing a folder to another user needs root";
    const std::string socketFile = leftSocketFile();
    ASSERT_FALSE(socketFile.empty());
    const uid_t nobody = 65534;
    // chown to another uid needs root, hence the skip above.
    ASSERT_EQ(::chown(folder().c_str(), nobody, nobody), 0);
    expectChannelRefused(name, socketFile);
}

TEST_F(WindowActivationChannel, AFolderThatIsALinkIsNotUsed)
{
    const std::string socketFile = leftSocketFile();
    ASSERT_FALSE(socketFile.empty());
    const std::string elsewhere = runtime / "elsewhere";
    // The folder moves elsewhere and a symlink takes its place. The socket path now resolves
    // through the link, and the channel is refused.
    fs::rename(folder(), elsewhere);
    fs::create_directory_symlink(elsewhere, folder());
    expectChannelRefused(name, socketFile);
}

}  // namespace
